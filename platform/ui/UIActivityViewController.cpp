/*
 * Implements the share sheet as a modal screen: a translucent full-screen view holding a bottom
 * panel of buttons, one for each entry that can perform with the items, plus a cancel button. The
 * rows are rebuilt each time the sheet is about to appear. A tap or a chooseActivity call goes
 * through choose, which marks the sheet as choosing, prepares the entry and dismisses the sheet.
 * Once the sheet is dismissed, choose presents the entry's own screen or performs the entry.
 * activityDidFinish or cancel then ends in report, which calls the completion handlers.
 */
#include "platform/ui/UIActivityViewController.h"

#include "platform/foundation/Log.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIView.h"

namespace {

// The sheet's view: a panel whose buttons are its entries, then 取消.
class ShareSheetView : public UIView, public ModalPanel {
 public:
  using UIView::UIView;
  // Printed as the plain view it stands in for.
  std::string dumpKind() const override { return "UIView"; }
  std::string panelKind() const override { return "UIActivityViewController"; }
  std::vector<std::shared_ptr<UIView>> panelButtons() const override { return alive(buttons); }
  // Weak copies of the controller's buttons_, filled by buildRows: the entries in order, with
  // cancel last.
  std::vector<std::weak_ptr<UIButton>> buttons;
};

constexpr CGFloat kEntryWidth = 80;
constexpr CGFloat kEntryHeight = 90;
constexpr CGFloat kCancelHeight = 50;
constexpr CGFloat kMargin = 8;
// 2 * (90 + 8) + 50 + 2 * 8 = 262. That is two entry rows, each with its top margin, the cancel
// button, a gap above cancel and a margin below it.
constexpr CGFloat kPanelHeight = 2 * (kEntryHeight + kMargin) + kCancelHeight + 2 * kMargin;
}  // namespace

std::shared_ptr<UIActivityViewController> UIActivityViewController::initWithActivityItems_applicationActivities(
    std::vector<Value> activityItems, std::vector<std::shared_ptr<UIActivity>> applicationActivities) {
  return std::make_shared<UIActivityViewController>(std::move(activityItems), std::move(applicationActivities));
}

UIActivityViewController::UIActivityViewController(std::vector<Value> activityItems,
                                                   std::vector<std::shared_ptr<UIActivity>> activities)
    : items_(std::move(activityItems)), activities_(std::move(activities)) {
  setModalPresentationStyle(UIModalPresentationStyle::OverFullScreen);
}

std::vector<std::shared_ptr<UIActivity>> UIActivityViewController::shownActivities() {
  std::vector<std::shared_ptr<UIActivity>> shown;
  // Two passes put the share row first and the action row second, each in the order of
  // activities_. Null entries and entries whose canPerformWithActivityItems(items_) is false are
  // left out. A pointer listed twice appears twice.
  for (const auto category : {UIActivityCategory::Share, UIActivityCategory::Action}) {
    for (const auto& a : activities_) {
      if (a && a->activityCategory() == category && a->canPerformWithActivityItems(items_)) shown.push_back(a);
    }
  }
  return shown;
}

void UIActivityViewController::loadView() {
  const CGRect bounds = UIScreen::mainScreen().bounds();
  auto root = std::make_shared<ShareSheetView>(bounds);
  // The backdrop is black at 0.4 alpha and covers the whole screen bounds.
  root->setBackgroundColor(UIColor::colorWithWhite_alpha(0, 0.4));
  setView(root);
  // The panel sits flush with the screen bottom. On a screen 568 high it starts at y = 568 - 262 =
  // 306 and spans the full width.
  panel_ = UIView::initWithFrame(CGRectMake(0, bounds.size.height - kPanelHeight, bounds.size.width, kPanelHeight));
  panel_->setBackgroundColor(UIColor::colorWithWhite_alpha(0.97, 1));
  root->addSubview(panel_);
}

void UIActivityViewController::viewWillAppear(bool /*animated*/) {
  // Clearing choosing_ lets a sheet that was closed and presented again accept a choice.
  // Rebuilding asks canPerform afresh.
  choosing_ = false;
  buildRows();
}

void UIActivityViewController::buildRows() {
  // The old buttons leave the panel first, so a rebuild does not stack a second set on it.
  for (const auto& b : buttons_) b->removeFromSuperview();
  buttons_.clear();
  const CGFloat width = panel_->bounds().size.width;
  std::weak_ptr<UIViewController> weak = weak_from_this();
  // Each row has its own column counter. The nth entry of a row sits at x = n * 80, with y = 8 for
  // the share row and 8 + 98 = 106 for the action row. For example, the third share entry is at
  // (160, 8).
  int column[2] = {0, 0};
  for (const auto& activity : shownActivities()) {
    const int row = activity->activityCategory() == UIActivityCategory::Share ? 0 : 1;
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(CGRectMake(column[row]++ * kEntryWidth, kMargin + row * (kEntryHeight + kMargin), kEntryWidth,
                                kEntryHeight));
    button->setTitle_forState(activity->activityTitle(), UIControlStateNormal);
    button->setTitleColor_forState(UIColor::darkGrayColor(), UIControlStateNormal);
    button->setImage_forState(activity->activityImage(), UIControlStateNormal);
    std::weak_ptr<UIActivity> weakActivity = activity;
    button->addTarget_action_forControlEvents(nullptr, "choose", UIControlEventTouchUpInside,
                                              [weak, weakActivity](UIControl&) {
                                                auto sheet = std::static_pointer_cast<UIActivityViewController>(weak.lock());
                                                auto chosen = weakActivity.lock();
                                                if (sheet && chosen) sheet->choose(chosen);
                                              });
    panel_->addSubview(button);
    buttons_.push_back(button);
  }
  auto cancelButton = UIButton::buttonWithType(UIButtonType::System);
  // Cancel spans the panel width less 8 on each side and sits 8 above the panel bottom: y = 262 -
  // 8 - 50 = 204.
  cancelButton->setFrame(CGRectMake(kMargin, kPanelHeight - kMargin - kCancelHeight, width - 2 * kMargin, kCancelHeight));
  cancelButton->setTitle_forState("取消", UIControlStateNormal);
  cancelButton->setBackgroundColor(UIColor::whiteColor());
  cancelButton->addTarget_action_forControlEvents(nullptr, "cancel", UIControlEventTouchUpInside, [weak](UIControl&) {
    if (auto sheet = std::static_pointer_cast<UIActivityViewController>(weak.lock())) sheet->cancel();
  });
  panel_->addSubview(cancelButton);
  buttons_.push_back(cancelButton);
  // The button list is handed over only when the view really is a ShareSheetView. Any other view
  // is left untouched.
  if (const auto sheet = std::dynamic_pointer_cast<ShareSheetView>(view()))
    sheet->buttons.assign(buttons_.begin(), buttons_.end());
}

bool UIActivityViewController::onScreen() const {
  // False while a choice or cancel is dismissing the sheet (choosing_ is set), so further taps and
  // calls are refused until viewWillAppear clears it.
  return presentingViewController() != nullptr && !choosing_ &&
         (appearance() == UIViewControllerAppearance::Appeared || appearance() == UIViewControllerAppearance::Appearing);
}

bool UIActivityViewController::chooseActivityAtIndex(std::size_t index) {
  const auto shown = shownActivities();
  // An out-of-range index, or a sheet that is not on screen, returns false and changes nothing.
  if (!onScreen() || index >= shown.size()) return false;
  choose(shown[index]);
  return true;
}

bool UIActivityViewController::chooseActivityWithTitle(const std::string& title) {
  const auto shown = shownActivities();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // The first entry with exactly this title wins. If none matches, the result is false.
    if (shown[i]->activityTitle() == title) return chooseActivityAtIndex(i);
  }
  return false;
}

void UIActivityViewController::choose(const std::shared_ptr<UIActivity>& activity) {
  if (!onScreen()) return;
  // Set before dismissing, so a second tap during the dismissal fails onScreen.
  choosing_ = true;
  chosen_ = activity;
  // The entry keeps only a weak link back to the sheet. Its activityDidFinish reaches this sheet
  // without the entry owning it.
  activity->setActivityViewController(std::static_pointer_cast<UIActivityViewController>(shared_from_this()));
  activity->prepareWithActivityItems(items_);
  // The presenter and the entry's own screen are read before the dismissal starts and carried into
  // the completion.
  auto presenter = presentingViewController();
  auto own = activity->activityViewController();
  // The sheet stays alive until the entry has run, whoever else holds it.
  auto keep = shared_from_this();
  // When both exist, the entry's screen is presented from the same presenter and performActivity
  // is not called. Otherwise performActivity runs; its default finishes at once with completed =
  // false.
  dismissViewControllerAnimated_completion(true, [keep, activity, own, presenter] {
    if (own && presenter) {
      presenter->presentViewController_animated_completion(own, true);
      return;
    }
    activity->performActivity();
  });
}

void UIActivityViewController::activityDidFinish(UIActivity& activity, bool completed) {
  // Only the chosen entry's first finish counts. Once chosen_ is cleared, later calls, and calls
  // from any other entry, stop here, so the handlers hear once.
  if (chosen_.get() != &activity) return;
  auto finished = std::move(chosen_);
  chosen_.reset();
  // The entry's own screen, if it is still presented, is dismissed before the report.
  if (auto own = finished->activityViewController(); own && own->presentingViewController())
    own->dismissViewControllerAnimated_completion(true);
  report(finished->activityType(), completed);
}

bool UIActivityViewController::cancel() {
  if (!onScreen()) return false;
  choosing_ = true;
  auto keep = shared_from_this();
  dismissViewControllerAnimated_completion(true, [keep] {
    // Cancel reports no type and not completed, and only after the dismissal finishes.
    std::static_pointer_cast<UIActivityViewController>(keep)->report(std::nullopt, false);
  });
  return true;
}

void UIActivityViewController::report(const std::optional<std::string>& type, bool completed) {
  LOG_DEBUG("share sheet finished: {} {}", type.value_or("(cancelled)"), completed ? "completed" : "not completed");
  if (completion_) completion_(type, completed);
  // The items handler always gets an empty list of returned items and a null error.
  if (completionWithItems_) completionWithItems_(type, completed, {}, nullptr);
}
