/*
 * Shows the preset tags as a grid of toggle buttons in a collection view, with a help label and a
 * custom-tag button beneath it. The board keeps two parallel vectors: the tag texts and a "1"/"0"
 * flag for each. Cells take their title, tag and selected state from these vectors by item index,
 * so reused cells show the right state. A tap maps the button's tag back to that index, records
 * the new state and tells the delegate. Confirming the custom-tag alert appends a tag to both
 * vectors, already on, and reloads the grid.
 */
#include "app/publishing/TopicCollectionView.h"

#include <mutex>

#include "app/frame/views/DigButton.h"
#include "app/publishing/InnerTopicCollectionViewCell.h"
#include "platform/foundation/Log.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICollectionViewFlowLayout.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"

namespace {

const UIColor kBoardColour = UIColor::rgb255(245, 245, 245);

// The main screen's width, read on each call. It sizes the board, the grid and the label, and
// centres the custom-tag button.
CGFloat screenWidth() { return UIScreen::mainScreen().bounds().size.width; }

// The weak pointer must refer to a TopicCollectionView, since the cast is unchecked. It yields
// null once the board is gone.
std::shared_ptr<TopicCollectionView> selfOf(const std::weak_ptr<UIView>& weak) {
  return std::static_pointer_cast<TopicCollectionView>(weak.lock());
}

}  // namespace

// The vector is built once on first use and shared; setUp copies it, so tags added to one board
// never reach the presets.
const std::vector<std::string>& TopicCollectionView::presetTopics() {
  static const std::vector<std::string> presets = {
      "#人像#", "#风景#", "#纪实#", "#旅行#", "#胶片#", "#手机#", "#LOMO#", "#黑白#", "#人文#", "#建筑#", "#观念#",
      "#街头#", "#体育#", "#动物#", "#微距#", "#静物#", "#美食#", "#婚礼#", "#儿童#", "#海外#", "#其他#"};
  return presets;
}

// setUp runs only after make_shared, because the lazy getters it calls use shared_from_this, which
// needs a shared owner.
std::shared_ptr<TopicCollectionView> TopicCollectionView::initWithFrame(const CGRect& frame) {
  auto board = std::make_shared<TopicCollectionView>(frame);
  board->setUp();
  return board;
}

void TopicCollectionView::awakeFromNib() {
  UIView::awakeFromNib();
  // A layout file's frame does not hold either.
  fitToScreen();
}

// Origin 0,0, the screen's width and a height of 216, whatever frame was given. The grid takes
// 0–150, the label 150–180 and the button 180–210.
void TopicCollectionView::fitToScreen() { setFrame(CGRectMake(0, 0, screenWidth(), kHeight)); }

void TopicCollectionView::setUp() {
  fitToScreen();
  setBackgroundColor(kBoardColour);
  layer()->setBorderWidth(0.5);
  layer()->setBorderColor(UIColor::lightGrayColor());
  topicArray_ = presetTopics();
  // The flags are sized after the tags are copied, one "0" for each of the 21 presets, so every
  // tag starts off.
  selectedTag_.assign(topicArray_.size(), "0");
  addSubview(topicCollectionView());
  addSubview(topicLabel());
  addSubview(customTopicButton());
}

// An index past the end counts as not selected. Otherwise the stored "1"/"0" text is read through
// boolValue.
bool TopicCollectionView::isTopicSelected(std::size_t index) const {
  return index < selectedTag_.size() && boolValue(Value(selectedTag_[index]));
}

std::shared_ptr<UICollectionView> TopicCollectionView::topicCollectionView() {
  if (!topicCollectionView_) {
    topicCollectionView_ = UICollectionView::initWithFrame_collectionViewLayout(
        CGRectMake(0, 0, screenWidth(), kBoardHeight), UICollectionViewFlowLayout::init());
    topicCollectionView_->setBackgroundColor(kBoardColour);
    topicCollectionView_->setScrollEnabled(true);
    topicCollectionView_->setShowsVerticalScrollIndicator(false);
    // The board is its own data source and delegate. The cell class is registered before any
    // dequeue asks for the reuse identifier.
    auto self = std::static_pointer_cast<TopicCollectionView>(shared_from_this());
    topicCollectionView_->setDataSource(self);
    topicCollectionView_->setDelegate(self);
    topicCollectionView_->registerClass_forCellWithReuseIdentifier<InnerTopicCollectionViewCell>(
        InnerTopicCollectionViewCell::kReuseIdentifier);
  }
  return topicCollectionView_;
}

std::shared_ptr<UILabel> TopicCollectionView::topicLabel() {
  if (!topicLabel_) {
    topicLabel_ = std::make_shared<UILabel>(CGRectMake(0, kBoardHeight, screenWidth(), kLabelHeight));
    topicLabel_->setText("神马？标签不够？点击这里可以");
    topicLabel_->setTextColor(UIColor::lightGrayColor());
    topicLabel_->setTextAlignment(NSTextAlignment::Center);
  }
  return topicLabel_;
}

std::shared_ptr<UIButton> TopicCollectionView::customTopicButton() {
  if (!customTopicButton_) {
    customTopicButton_ = UIButton::buttonWithType(UIButtonType::System);
    // A 100-wide button centred under the label; on a 375-wide screen its x is 375/2 − 50 = 137.5.
    customTopicButton_->setFrame(CGRectMake(screenWidth() / 2 - 50, kBoardHeight + kLabelHeight, 100, 30));
    customTopicButton_->setTitle_forState("#自定义标签#", UIControlStateNormal);
    customTopicButton_->setTitleColor_forState(UIColor::rgb255(153, 199, 51), UIControlStateNormal);
  }
  return customTopicButton_;
}

NSInteger TopicCollectionView::collectionView_numberOfItemsInSection(UICollectionView&, NSInteger) {
  return static_cast<NSInteger>(topicArray_.size());
}

std::shared_ptr<UICollectionViewCell> TopicCollectionView::collectionView_cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& path) {
  auto cell = std::static_pointer_cast<InnerTopicCollectionViewCell>(
      collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(InnerTopicCollectionViewCell::kReuseIdentifier,
                                                                          path));
  // A cell asked for past the end of the tags comes back untouched.
  const auto index = static_cast<std::size_t>(path.item());
  if (index >= topicArray_.size()) return cell;
  const auto button = cell->topicButton();
  button->setTitle_forState(topicArray_[index], UIControlStateNormal);
  // Same target and action: kept once however often the cell is reused.
  const std::weak_ptr<UIView> weak = weak_from_this();
  button->addTarget_action_forControlEvents(shared_from_this(), "clickTopic:", UIControlEventTouchUpInside,
                                            [weak](UIControl& sender) {
                                              const auto self = selfOf(weak);
                                              auto* tapped = dynamic_cast<DigButton*>(&sender);
                                              if (self && tapped) self->clickTopic(*tapped);
                                            });
  // The item index becomes the button's tag; clickTopic reads it back to find the tag's text and
  // flag.
  button->setTag(path.item());
  // A reused cell's button may still show another tag's state, so it is reset from the stored
  // flag.
  button->setSelected(isTopicSelected(index));
  InnerTopicCollectionViewCell::pressButton(*button);
  return cell;
}

void TopicCollectionView::clickTopic(DigButton& button) {
  const NSInteger tag = button.tag();
  // A negative tag or one past the end is ignored, so nothing is recorded.
  if (tag < 0 || static_cast<std::size_t>(tag) >= topicArray_.size()) return;
  const auto index = static_cast<std::size_t>(tag);
  // The button's own selected state is taken as the tag's new state. The flag is recorded even
  // when no delegate is set.
  const bool on = button.isSelected();
  selectedTag_[index] = on ? "1" : "0";
  const std::string topic = topicArray_[index];
  const auto d = delegate();
  if (!d) return;
  if (on) {
    d->TopicCollectionView_didSelectTopic(*this, topic);
  } else {
    d->TopicCollectionView_didDeselectTopic(*this, topic);
  }
}

void TopicCollectionView::addCustomTopic() {
  const auto alert = UIAlertView::initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles(
      "自定义标签", "", std::static_pointer_cast<TopicCollectionView>(shared_from_this()), std::string("取消"),
      {"确定"});
  alert->setAlertViewStyle(UIAlertViewStyle::PlainTextInput);
  alert->show();
  LOG_DEBUG("zidingyiBIAOQIAN");
}

// Only button index 1, the single other button, adds a tag; the cancel button (index 0) does
// nothing.
void TopicCollectionView::alertView_clickedButtonAtIndex(UIAlertView& alertView, NSInteger index) {
  if (index != 1) return;
  const auto field = alertView.textFieldAtIndex(0);
  // The typed text is wrapped in "#": "night" becomes "#night#", and an empty field gives "##". A
  // tag already on the board is added again.
  const std::string topic = "#" + (field ? field->text() : std::string()) + "#";
  topicArray_.push_back(topic);
  // A "1" is pushed alongside the tag so the two vectors stay parallel and the new tag starts on.
  selectedTag_.push_back("1");
  topicCollectionView()->reloadData();
  if (const auto d = delegate()) d->TopicCollectionView_didCustomedTopic(*this, topic);
}

void TopicCollectionView::registerLayoutClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    // call_once keeps repeated calls from registering twice. The factory goes through init, so a
    // board made this way also runs setUp.
    LayoutClassRegistry::registerClass<TopicCollectionView>(
        "TopicCollectionView", "UIView", [] { return std::static_pointer_cast<UIView>(TopicCollectionView::init()); });
  });
}
