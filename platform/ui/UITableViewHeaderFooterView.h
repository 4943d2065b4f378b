#pragma once
// A reusable section header or footer: a content view and a title label made
// on first use. Tables make one for a section that has only a title.

#include <memory>
#include <string>

#include "platform/ui/UIView.h"

class UILabel;

class UITableViewHeaderFooterView : public UIView {
 public:
  static std::shared_ptr<UITableViewHeaderFooterView> initWithReuseIdentifier(const std::string& reuseIdentifier);
  explicit UITableViewHeaderFooterView(std::string reuseIdentifier = {});

  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }
  std::shared_ptr<UIView> contentView();
  std::shared_ptr<UILabel> textLabel();
  std::shared_ptr<UILabel> detailTextLabel();
  std::shared_ptr<UIView> backgroundView() const { return backgroundView_; }
  void setBackgroundView(const std::shared_ptr<UIView>& view);

  virtual void prepareForReuse() {}

  void layoutSubviews() override;
  void describeForDump(DumpLine& line) const override;

 private:
  std::string reuseIdentifier_;
  std::shared_ptr<UIView> contentView_;
  std::shared_ptr<UILabel> textLabel_;
  std::shared_ptr<UILabel> detailTextLabel_;
  std::shared_ptr<UIView> backgroundView_;
};
