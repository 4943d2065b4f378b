#pragma once
// The tag row of user and tag search, from the layout file "TAGTableViewCell":
// the tag between # signs and how many works carry it.

#include <memory>

#include "platform/ui/UITableViewCell.h"

class UILabel;

class TAGTableViewCell : public UITableViewCell {
 public:
  static constexpr const char* kNibName = "TAGTableViewCell";

  std::shared_ptr<UILabel> tagLab() const { return tagLab_; }
  void setTagLab(const std::shared_ptr<UILabel>& label) { tagLab_ = label; }
  std::shared_ptr<UILabel> numberLab() const { return numberLab_; }
  void setNumberLab(const std::shared_ptr<UILabel>& label) { numberLab_ = label; }

  static void registerLayoutClass();

 private:
  std::shared_ptr<UILabel> tagLab_;
  std::shared_ptr<UILabel> numberLab_;
};
