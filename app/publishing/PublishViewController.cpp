#include "app/publishing/PublishViewController.h"

#include "app/base/util/SafeStringForKey.h"
#include "app/publishing/SearchTableViewController.h"
#include "app/publishing/TopicCollectionView.h"
#include "app/publishing/picker/ELCImagePickerController.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIView.h"

namespace {

constexpr long long kMostPhotos = 9;

std::shared_ptr<PublishViewController> selfOf(const std::weak_ptr<UIViewController>& weak) {
  return std::static_pointer_cast<PublishViewController>(weak.lock());
}

}  // namespace

std::shared_ptr<PublishViewController> PublishViewController::initForPublishSquOrNot_actID(
    bool forSquare, std::optional<std::string> actID) {
  auto screen = std::make_shared<PublishViewController>();
  screen->forSquare_ = forSquare;
  screen->actID_ = forSquare ? std::nullopt : std::move(actID);
  screen->publishType_ = PublishTypeWork;
  screen->setUp();
  return screen;
}

std::shared_ptr<PublishViewController>
PublishViewController::initForCommentWithSourceID_toCommentID_toUID_userName_toolAccessoryViewHidden(
    const std::string& sourceID, const std::string& toCommentID, const std::string& toUID,
    const std::string& userName, bool hidden) {
  auto screen = std::make_shared<PublishViewController>();
  screen->publishType_ = PublishTypeComment;
  screen->sourceID_ = sourceID;
  screen->toCommentID_ = toCommentID;
  screen->toUID_ = toUID;
  screen->userName_ = userName;
  screen->setIsToolAccessoryViewHidden(hidden);
  screen->setUp();
  return screen;
}

void PublishViewController::setUp() {
  setTitle("发布");
  navigationItem()->setLeftBarButtonItem(UIBarButtonItem::initWithTitle_style_target_action(
      "取消", UIBarButtonItemStyle::Plain, shared_from_this(), "cancel",
      [weak = weak_from_this()](UIBarButtonItem&) {
        if (auto self = selfOf(weak)) self->cancel();
      }));
}

void PublishViewController::viewDidLoad() {
  view()->setBackgroundColor(UIColor::whiteColor());
  addPickerButton("选择照片", 84, [](PublishViewController& screen) { screen.pickPhotos(); });
  addPickerButton("@联系人", 124, [](PublishViewController& screen) { screen.pickPerson(); });
  addPickerButton("#标签#", 164, [](PublishViewController& screen) { screen.toggleTopics(); });
  summary_ = std::make_shared<UILabel>(CGRectMake(20, 204, view()->bounds().size.width - 40, 60));
  summary_->setNumberOfLines(0);
  view()->addSubview(summary_);
}

void PublishViewController::addPickerButton(const std::string& title, CGFloat y,
                                            std::function<void(PublishViewController&)> action) {
  auto button = UIButton::buttonWithType(UIButtonType::System);
  button->setFrame(CGRectMake(20, y, 120, 30));
  button->setTitle_forState(title, UIControlStateNormal);
  button->addTarget_action_forControlEvents(shared_from_this(), title, UIControlEventTouchUpInside,
                                            [weak = weak_from_this(), action = std::move(action)](UIControl&) {
                                              if (auto self = selfOf(weak)) action(*self);
                                            });
  view()->addSubview(button);
}

void PublishViewController::showSummary(const std::string& text) {
  if (summary_) summary_->setText(text);
}

void PublishViewController::cancel() { dismissViewControllerAnimated_completion(true); }

void PublishViewController::pickPhotos() {
  const auto picker = ELCImagePickerController::initImagePicker();
  picker->setMaximumImagesCount(kMostPhotos - static_cast<long long>(pickedPhotos_.size()));
  picker->setReturnsImage(true);
  picker->setReturnsOriginalImage(false);
  picker->setOnOrder(true);
  picker->setImagePickerDelegate(std::static_pointer_cast<PublishViewController>(shared_from_this()));
  presentViewController_animated_completion(picker, true);
}

void PublishViewController::pickPerson() {
  const auto picker = SearchTableViewController::initWithStyle(UITableViewStyle::Plain);
  picker->setDeleagte(std::static_pointer_cast<PublishViewController>(shared_from_this()));
  picker->setTitle("@联系人");
  presentViewController_animated_completion(UINavigationController::initWithRootViewController(picker), true);
}

void PublishViewController::toggleTopics() {
  if (!topics_) {
    topics_ = TopicCollectionView::init();
    topics_->setDelegate(std::static_pointer_cast<PublishViewController>(shared_from_this()));
  }
  if (topics_->superview()) {
    topics_->removeFromSuperview();
    return;
  }
  CGRect frame = topics_->frame();
  frame.origin.y = view()->bounds().size.height - frame.size.height;
  topics_->setFrame(frame);
  view()->addSubview(topics_);
}

void PublishViewController::elcImagePickerController_didFinishPickingMediaWithInfo(
    ELCImagePickerController&, const std::vector<PickedPhotoInfo>& info) {
  pickedPhotos_.insert(pickedPhotos_.end(), info.begin(), info.end());
  showSummary("已选" + std::to_string(pickedPhotos_.size()) + "张照片");
  dismissViewControllerAnimated_completion(true);
}

void PublishViewController::elcImagePickerControllerDidCancel(ELCImagePickerController&) {
  dismissViewControllerAnimated_completion(true);
}

void PublishViewController::SearchTableViewController_DidSelectedInfo(SearchTableViewController&,
                                                                     const Value& selectedInfo) {
  dismissViewControllerAnimated_completion(true);
  showSummary("@" + SafeStringForKey::safeStringForKey(selectedInfo, "title") + " ");
}

void PublishViewController::TopicCollectionView_didSelectTopic(TopicCollectionView&, const std::string& topic) {
  showSummary(topic);
}

void PublishViewController::TopicCollectionView_didDeselectTopic(TopicCollectionView&, const std::string& topic) {
  showSummary("-" + topic);
}
