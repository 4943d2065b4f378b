#include "app/frame/views/ListFailureLine.h"

#include <utility>

#include "platform/ui/UIFont.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"

namespace {

constexpr CGFloat kLineHeight = 60;
constexpr CGFloat kFontSize = 15;

}  // namespace

ListFailureLine::ListFailureLine(std::string failedText) : failedText_(std::move(failedText)) {}

void ListFailureLine::answered(UITableView& table, bool success, bool listIsEmpty) {
  state_.answered(success);
  update(table, listIsEmpty);
}

void ListFailureLine::update(UITableView& table, bool listIsEmpty) {
  const bool show = listIsEmpty && state_.hasFailed();
  if (show == showing_) return;
  showing_ = show;
  if (!show) {
    if (table.tableFooterView() == label_) table.setTableFooterView(std::exchange(footerBefore_, nullptr));
    return;
  }
  if (!label_) {
    label_ = UILabel::initWithFrame(CGRectMake(0, 0, table.bounds().size.width, kLineHeight));
    label_->setText(failedText_);
    label_->setTextAlignment(NSTextAlignment::Center);
    label_->setTextColor(UIColor::lightGrayColor());
    label_->setFont(UIFont::systemFontOfSize(kFontSize));
    label_->setNumberOfLines(0);
  }
  footerBefore_ = table.tableFooterView();
  table.setTableFooterView(label_);
}
