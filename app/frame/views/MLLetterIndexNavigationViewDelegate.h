#pragma once
// What the picker's index bar tells its owner: index 0 for the search icon
// (when shown), else the letter's position plus one; without the icon, the
// letter's position.

#include "platform/ui/UITypes.h"

class MLLetterIndexNavigationView;

class MLLetterIndexNavigationViewDelegate {
 public:
  virtual ~MLLetterIndexNavigationViewDelegate() = default;
  virtual void mlLetterIndexNavigationView_didSelectIndex(MLLetterIndexNavigationView& view, NSInteger index) = 0;
};
