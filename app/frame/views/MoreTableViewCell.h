#pragma once
// The load-more row at the end of a paged list, from the layout file
// "MoreTableViewCell": a spinner on the page grey. Owners start and stop it.

#include <memory>

#include "platform/ui/UITableViewCell.h"

class UIActivityIndicatorView;

class MoreTableViewCell : public UITableViewCell {
 public:
  static constexpr const char* kNibName = "MoreTableViewCell";

  std::shared_ptr<UIActivityIndicatorView> indicator() const { return indicator_; }
  void setIndicator(const std::shared_ptr<UIActivityIndicatorView>& view) { indicator_ = view; }

  void awakeFromNib() override;
  static void registerLayoutClass();

 private:
  std::shared_ptr<UIActivityIndicatorView> indicator_;
};
