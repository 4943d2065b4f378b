#pragma once
// What the country picker tells the screen that opened it.

#include "app/account/CountryAndAreaCode.h"

class SecondViewControllerDelegate {
 public:
  virtual ~SecondViewControllerDelegate() = default;
  // The picked country. Optional: an opener that leaves it out gets nothing.
  virtual void setSecondData(const CountryAndAreaCode& /*country*/) {}
};
