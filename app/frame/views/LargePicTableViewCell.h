#pragma once
// A row showing one large picture, from the layout file "LargePicTableViewCell".

#include <memory>

#include "platform/ui/UITableViewCell.h"

class UIImageView;

class LargePicTableViewCell : public UITableViewCell {
 public:
  static constexpr const char* kNibName = "LargePicTableViewCell";

  std::shared_ptr<UIImageView> myImageView() const { return myImageView_; }
  void setMyImageView(const std::shared_ptr<UIImageView>& view) { myImageView_ = view; }

  static void registerLayoutClass();

 private:
  std::shared_ptr<UIImageView> myImageView_;
};
