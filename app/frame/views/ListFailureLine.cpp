/*
 * Swaps a failure line in and out as a table's footer as first pages are answered, keeping the
 * replaced footer to put back. State sits in a shared Line so the tap can reach it weakly.
 */
#include "app/frame/views/ListFailureLine.h"

#include <utility>

#include "platform/ui/UIButton.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"

namespace {

constexpr CGFloat kLineHeight = 60;
constexpr CGFloat kFontSize = 15;

void style(UILabel& label) {
  label.setTextAlignment(NSTextAlignment::Center);
  label.setFont(UIFont::systemFontOfSize(kFontSize));
  label.setNumberOfLines(0);
}

}  // namespace

ListFailureLine::ListFailureLine(std::string failedText) : line_(std::make_shared<Line>()) {
  line_->failedText = std::move(failedText);
}

void ListFailureLine::answered(UITableView& table, bool success, bool listIsEmpty) {
  // Only a failed read over an empty list shows the line; a failure while rows remain keeps it
  // hidden.
  const bool show = listIsEmpty && !success;
  // Without this, a second failure while showing would record the line itself as the footer
  // before.
  if (show == line_->showing) return;
  if (!show) {
    line_->hide(table);
    return;
  }
  line_->showing = true;
  if (!line_->view) line_->make(table);
  line_->footerBefore = table.tableFooterView();
  table.setTableFooterView(line_->view);
}

void ListFailureLine::Line::hide(UITableView& table) {
  showing = false;
  // The old footer returns only while the line still is the footer; one set meanwhile stays.
  if (table.tableFooterView() == view) table.setTableFooterView(std::exchange(footerBefore, nullptr));
}

void ListFailureLine::Line::make(UITableView& table) {
  const CGRect frame = CGRectMake(0, 0, table.bounds().size.width, kLineHeight);
  // The view's kind is fixed when made: an askAgain set later does not turn a label into a button.
  if (!askAgain) {
    const auto label = UILabel::initWithFrame(frame);
    label->setText(failedText);
    label->setTextColor(UIColor::lightGrayColor());
    style(*label);
    view = label;
    return;
  }
  const auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setFrame(frame);
  button->setTitle_forState(failedText, UIControlStateNormal);
  button->setTitleColor_forState(UIColor::grayColor(), UIControlStateNormal);
  if (const auto title = button->titleLabel()) style(*title);
  const std::weak_ptr<Line> weakLine = shared_from_this();
  const std::weak_ptr<UITableView> weakTable = std::static_pointer_cast<UITableView>(table.shared_from_this());
  button->addTarget_action_forControlEvents(nullptr, "askAgain", UIControlEventTouchUpInside,
                                            [weakLine, weakTable](UIControl&) {
                                              const auto line = weakLine.lock();
                                              if (!line) return;
                                              // Hidden before askAgain runs, so a new failed
                                              // answer can show the line again.
                                              if (const auto shown = weakTable.lock()) line->hide(*shown);
                                              if (line->askAgain) line->askAgain();
                                            });
  view = button;
}
