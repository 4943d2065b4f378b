/*
 * A screen for writing a work (text plus photos), a comment, a reply to a mention, or a forward.
 * Each init function builds the screen with make, sets that mode's fields, then runs commonInit
 * for the title, placeholder and navigation buttons. Views are built lazily by their getters on
 * first use, and viewDidLoad assembles them. Every callback holds only a weak pointer, so a
 * callback arriving after the screen is gone does nothing. In work mode, imageArray_ and
 * assetArray_ hold the chosen photos side by side, and imageCount_ counts the grid cells: one per
 * photo plus an add cell, with kMostPhotos as the limit.
 */
#include "app/publishing/PublishViewController.h"

#include "app/base/server/PublicMethod.h"
#include "app/base/server/SentWords.h"
#include "app/base/storage/Path.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/frame/views/BrowserImageView.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/frame/views/ZavoEmojiKeyboardView.h"
#include "app/publishing/InnerImageCollectionViewCell.h"
#include "app/publishing/TopicCollectionView.h"
#include "app/publishing/picker/ELCImagePickerController.h"
#include "app/publishing/picker/ShowBigViewController.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/image/UIImage.h"
#include "platform/services/MobClick.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UICollectionViewFlowLayout.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIToolbar.h"

namespace {

// The scroll view starts this far down, below the navigation bar.
constexpr CGFloat kNavigationBottom = 64;
constexpr CGFloat kTextStartHeight = 150;
// Height of the emoji board and of the topic board.
constexpr CGFloat kBoardHeight = 216;

// The title and text placeholder of one mode.
struct ModeTexts {
  const char* title;
  const char* placeholder;
};

ModeTexts textsFor(PublishType type) {
  switch (type) {
    case PublishTypeWork:
      return {"发布作品", "嘿，给你的作品写句话吧！第一张为组作品的封面，并用##号给作品添加标签哟~"};
    case PublishTypeForward:
      return {"转发", "说说分享心得..."};
    case PublishTypeComment:
    case PublishTypeAtMeReply:
      // The comment and reply modes break out of the switch and share the final return.
      break;
  }
  return {"发评论", "写评论..."};
}

// Casts back to the screen type, so the weak pointer must have been taken from a
// PublishViewController. It answers null once the screen is gone, and every callback checks for
// that.
std::shared_ptr<PublishViewController> selfOf(const std::weak_ptr<UIViewController>& weak) {
  return std::static_pointer_cast<PublishViewController>(weak.lock());
}

}  // namespace

// Sets only the mode. The init functions call commonInit afterwards, because commonInit uses
// shared_from_this, which needs the screen already owned by the shared_ptr made here.
std::shared_ptr<PublishViewController> PublishViewController::make(PublishType type) {
  auto screen = std::make_shared<PublishViewController>();
  screen->publishType_ = type;
  return screen;
}

std::shared_ptr<PublishViewController> PublishViewController::initForPublishSquOrNot_actID(
    bool SQU, std::optional<std::string> actID) {
  auto screen = make(PublishTypeWork);
  screen->SQU_ = SQU;
  screen->actID_ = std::move(actID);
  screen->commonInit();
  return screen;
}

std::shared_ptr<PublishViewController> PublishViewController::initForCommentWithSourceID_toCommentID_toUID(
    const std::string& sourceID, const std::string& toCommentID, const std::string& toUID) {
  auto screen = make(PublishTypeComment);
  screen->sourceID_ = sourceID;
  screen->toCommentID_ = toCommentID;
  screen->toUID_ = toUID;
  screen->commonInit();
  return screen;
}

// Builds on the plain comment initializer, so commonInit has already run. The name and the hidden
// flag are set afterwards and do not affect the title or placeholder.
std::shared_ptr<PublishViewController>
PublishViewController::initForCommentWithSourceID_toCommentID_toUID_userName_toolAccessoryViewHidden(
    const std::string& sourceID, const std::string& toCommentID, const std::string& toUID,
    const std::string& userName, bool hidden) {
  auto screen = initForCommentWithSourceID_toCommentID_toUID(sourceID, toCommentID, toUID);
  screen->isToolAccessoryViewHidden_ = hidden;
  screen->userNmae_ = userName;
  return screen;
}

std::shared_ptr<PublishViewController> PublishViewController::initForAtMeWithSourceID_toCommentID_toUID(
    const std::string& sourceID, const std::string& toCommentID, const std::string& toUID) {
  auto screen = make(PublishTypeAtMeReply);
  screen->sourceID_ = sourceID;
  screen->toCommentID_ = toCommentID;
  screen->toUID_ = toUID;
  screen->commonInit();
  return screen;
}

std::shared_ptr<PublishViewController>
PublishViewController::initForAtMeWithSourceID_toCommentID_toUID_userName_toolAccessoryViewHidden(
    const std::string& sourceID, const std::string& toCommentID, const std::string& toUID,
    const std::string& userName, bool hidden) {
  auto screen = initForAtMeWithSourceID_toCommentID_toUID(sourceID, toCommentID, toUID);
  screen->isToolAccessoryViewHidden_ = hidden;
  screen->userNmae_ = userName;
  return screen;
}

std::shared_ptr<PublishViewController> PublishViewController::initForForwardWithSourceID_curID(
    const std::string& sourceID, const std::string& curID) {
  auto screen = make(PublishTypeForward);
  screen->sourceID_ = sourceID;
  screen->curID_ = curID;
  screen->commonInit();
  return screen;
}

void PublishViewController::commonInit() {
  imageArray_.clear();
  // One cell means the grid starts with only the add cell.
  imageCount_ = 1;
  isCommentOtherComment_ = false;
  const ModeTexts texts = textsFor(publishType_);
  setTitle(texts.title);
  placeholder_ = texts.placeholder;
  setUpNavigationItems();
}

void PublishViewController::setUpNavigationItems() {
  const auto target = shared_from_this();
  sendItem_ = UIBarButtonItem::initWithTitle_style_target_action(
      "发送", UIBarButtonItemStyle::Plain, target, "send", [weak = weak_from_this()](UIBarButtonItem&) {
        if (auto self = selfOf(weak)) self->send();
      });
  // Send starts enabled only for a forward.
  sendItem_->setEnabled(publishType_ == PublishTypeForward);
  navigationItem()->setRightBarButtonItem(sendItem_);
  navigationItem()->setLeftBarButtonItem(UIBarButtonItem::initWithTitle_style_target_action(
      "取消", UIBarButtonItemStyle::Plain, target, "cancel", [weak = weak_from_this()](UIBarButtonItem&) {
        if (auto self = selfOf(weak)) self->cancel();
      }));
}

void PublishViewController::viewDidLoad() {
  assetArray_.clear();
  view()->setBackgroundColor(UIColor::whiteColor());
  setAutomaticallyAdjustsScrollViewInsets(false);
  isShowingTopic_ = false;
  isEmojiShowing_ = false;
  // Only work mode gets the photo grid below the text view.
  if (const auto navigation = navigationController()) navigation->navigationBar()->setTintColor(UIColor::orangeColor());
  getPersonalInfo();
  scrollView()->addSubview(textView());
  if (publishType_ == PublishTypeWork) scrollView()->addSubview(accessoryView());
  view()->addSubview(scrollView());
  view()->addSubview(toolbar());
  placeScrollView();
}

void PublishViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  MobClick::beginLogPageView("发布页面");
  MobClick::beginLogPageView(SQU_ ? "广场发布页面" : "活动发布页面");
  auto& center = NSNotificationCenter::defaultCenter();
  const auto observer = shared_from_this();
  // Wraps a member function in a callback that looks up the screen through the weak pointer on
  // each call.
  const auto route = [weak = weak_from_this()](void (PublishViewController::*handler)(const NSNotification&)) {
    return [weak, handler](const NSNotification& note) {
      if (auto self = selfOf(weak)) ((*self).*handler)(note);
    };
  };
  // Removing first keeps repeated appearances from registering each keyboard handler twice.
  center.removeObserver(observer.get());
  center.addObserver(observer, UIKeyboardWillShowNotification, route(&PublishViewController::keyboardWillShow));
  center.addObserver(observer, UIKeyboardWillHideNotification, route(&PublishViewController::keyboardWillHide));
  center.addObserver(observer, UIKeyboardWillChangeFrameNotification,
                     route(&PublishViewController::keyboardWillChangeFrame));
  SentWords::observeHeld(observer, [weak = weak_from_this()](const SentWords::Held& held) {
    const auto self = selfOf(weak);
    // Answers false when the screen is gone, otherwise whatever showHeldWords answers.
    return self && self->showHeldWords(held);
  });
}

void PublishViewController::viewDidAppear(bool animated) {
  UIViewController::viewDidAppear(animated);
  // A comment or reply that did not go comes back for the person to send.
  offerKeptWords();
  textView()->becomeFirstResponder();
}

void PublishViewController::viewWillDisappear(bool animated) {
  UIViewController::viewWillDisappear(animated);
  MobClick::endLogPageView(SQU_ ? "广场发布页面" : "活动发布页面");
  // Undoes the keyboard observations made in viewWillAppear.
  NSNotificationCenter::defaultCenter().removeObserver(this);
}

void PublishViewController::didReceiveMemoryWarning() { LOG_WARN("PublishViewController receivre mem warning"); }

void PublishViewController::getPersonalInfo() {
  const std::string userId = SignedInAccount::userId().value_or("");
  // The user name is saved to kSavedNameFile even if the screen has closed by the time the answer
  // arrives; user_ is set only while the screen still exists. A user without a name writes an
  // empty string.
  PublicMethod::getUserInfoWithUserID_CompetionBlock_responseBlock(
      userId,
      [weak = weak_from_this()](std::shared_ptr<UserObject> user) {
        if (!user) return;
        const std::string name = user->userName.value_or("");
        const std::string path = Path::dataDirectory() + "/" + kSavedNameFile;
        if (!AtomicFile::write(path, name)) LOG_WARN("cannot write {}", path);
        if (auto self = selfOf(weak)) self->user_ = std::move(user);
      },
      [](bool, const std::string&) {});
}

// ---- Views

std::shared_ptr<UIScrollView> PublishViewController::scrollView() {
  if (!scrollView_) {
    const CGSize size = view()->bounds().size;
    scrollView_ = std::make_shared<UIScrollView>(CGRectMake(0, kNavigationBottom, size.width, size.height));
    // Content one point taller than the frame keeps the scroll view always scrollable.
    scrollView_->setContentSize(CGSizeMake(size.width, size.height + 1));
    scrollView_->setTag(1000);
    scrollView_->setDelegate(std::static_pointer_cast<PublishViewController>(shared_from_this()));
  }
  return scrollView_;
}

std::shared_ptr<ZavoAtTextView> PublishViewController::textView() {
  if (!textView_) {
    textView_ = ZavoAtTextView::initWithFrame(CGRectMake(0, 0, view()->bounds().size.width, kTextStartHeight));
    textView_->setFont(UIFont::systemFontOfSize(16));
    textView_->setTextAlignment(NSTextAlignment::Left);
    textView_->setBackgroundColor(UIColor::whiteColor());
    // Scrolling is left to the outer scroll view.
    textView_->setScrollEnabled(false);
    textView_->setClipsToBounds(false);
    textView_->setPlaceholder(placeholder_);
    textView_->setPlaceholderColor(UIColor::lightGrayColor());
    textView_->setDelegate(std::static_pointer_cast<PublishViewController>(shared_from_this()));
  }
  return textView_;
}

CGFloat PublishViewController::accessoryHeight() const {
  // Integer division rounds the cell count up to whole rows of three, plus an 8-point margin. For
  // example, 4 cells give (4 + 2) / 3 = 2 rows and 3 cells give 1 row; kRowHeight is truncated to
  // a whole number first.
  return static_cast<CGFloat>((imageCount_ + 2) / 3 * static_cast<long long>(kRowHeight) + 8);
}

std::shared_ptr<UIView> PublishViewController::accessoryView() {
  if (!accessoryView_) {
    const CGFloat width = view()->bounds().size.width;
    // Placed directly under the text view's current frame, so the text view is built first if it
    // is not there yet.
    accessoryView_ = UIView::initWithFrame(
        CGRectMake(0, CGRectGetMaxY(textView()->frame()), width, accessoryHeight()));
    accessoryView_->setBackgroundColor(UIColor::whiteColor());
    accessoryView_->addSubview(imageCollectionView());
  }
  return accessoryView_;
}

std::shared_ptr<UICollectionView> PublishViewController::imageCollectionView() {
  if (!imageCollectionView_) {
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setItemSize(CGSizeMake(kCellSide, kCellSide));
    layout->setSectionInset(UIEdgeInsetsMake(8, 8, 8, 8));
    layout->setMinimumLineSpacing(8);
    layout->setMinimumInteritemSpacing(8);
    const CGFloat width = view()->bounds().size.width - 16;
    // Inset 8 points on each side, with scrolling off; its height comes from accessoryHeight, so
    // every row shows at once.
    imageCollectionView_ =
        UICollectionView::initWithFrame_collectionViewLayout(CGRectMake(8, 0, width, accessoryHeight()), layout);
    imageCollectionView_->setBackgroundColor(UIColor::whiteColor());
    imageCollectionView_->setScrollEnabled(false);
    imageCollectionView_->setTag(0);
    imageCollectionView_->registerClass_forCellWithReuseIdentifier(
        [](const CGRect& frame) { return InnerImageCollectionViewCell::initWithFrame(frame); },
        InnerImageCollectionViewCell::kReuseIdentifier);
    const auto self = std::static_pointer_cast<PublishViewController>(shared_from_this());
    imageCollectionView_->setDataSource(self);
    imageCollectionView_->setDelegate(self);
  }
  return imageCollectionView_;
}

std::shared_ptr<UIToolbar> PublishViewController::toolbar() {
  if (!toolbar_) {
    const CGSize size = view()->bounds().size;
    toolbar_ = std::make_shared<UIToolbar>(CGRectMake(0, size.height - kToolbarHeight, size.width, kToolbarHeight));
    toolbar_->setBackgroundColor(UIColor::lightGrayColor());
    toolbar_->setBarTintColor(UIColor::lightGrayColor());
    toolbar_->setTintColor(UIColor::lightGrayColor());
    const bool work = publishType_ == PublishTypeWork;
    // toolActions_ and images are parallel by index: the first action gets the first image. In
    // work mode there are five buttons; other modes have three.
    toolActions_ = work ? std::vector<std::string>{"pickImage", "atSomebody", "pickTopic", "pickEmoj", "pressKeyboard"}
                        : std::vector<std::string>{"atSomebody", "pickEmoj", "pressKeyboard"};
    const std::vector<std::string> images =
        work ? std::vector<std::string>{"+", "at2", "#", "smile2", "2"} : std::vector<std::string>{"at2", "smile2", "2"};
    const auto target = shared_from_this();
    std::vector<std::shared_ptr<UIBarButtonItem>> items;
    for (std::size_t i = 0; i < toolActions_.size(); ++i) {
      if (i > 0) {
        // A flexible space between each pair of buttons spreads them across the bar.
        items.push_back(
            UIBarButtonItem::initWithBarButtonSystemItem_target_action(UIBarButtonSystemItem::FlexibleSpace, nullptr, "",
                                                                       nullptr));
      }
      const std::string action = toolActions_[i];
      items.push_back(UIBarButtonItem::initWithImage_style_target_action(
          UIImage::imageNamed(images[i]), UIBarButtonItemStyle::Plain, target, action,
          [weak = weak_from_this(), action](UIBarButtonItem&) {
            const auto self = selfOf(weak);
            if (!self) return;
            if (action == "pickImage") self->pickImage();
            if (action == "atSomebody") self->atSomebody();
            if (action == "pickTopic") self->pickTopic();
            if (action == "pickEmoj") self->pickEmoj();
            if (action == "pressKeyboard") self->pressKeyboard();
          }));
    }
    toolbar_->setItems(std::move(items));
  }
  return toolbar_;
}

// Answers null before the toolbar is built or when no button has that action. The flexible spaces
// have an empty action, so they never match.
std::shared_ptr<UIBarButtonItem> PublishViewController::toolItem(const std::string& action) const {
  if (!toolbar_) return nullptr;
  for (const auto& item : toolbar_->items()) {
    if (item->action() == action) return item;
  }
  return nullptr;
}

// item is a position in toolActions_; an index past the end is ignored.
void PublishViewController::setToolImage(std::size_t item, const std::string& imageName) {
  if (item >= toolActions_.size()) return;
  if (const auto button = toolItem(toolActions_[item])) button->setImage(UIImage::imageNamed(imageName));
}

std::shared_ptr<ZavoEmojiKeyboardView> PublishViewController::emojiView() {
  if (!emojiView_) {
    emojiView_ = ZavoEmojiKeyboardView::initWithFrame(CGRectMake(0, 0, view()->bounds().size.width, kBoardHeight));
    emojiView_->setDeleagte(std::static_pointer_cast<PublishViewController>(shared_from_this()));
  }
  return emojiView_;
}

std::shared_ptr<TopicCollectionView> PublishViewController::topicView() {
  if (!topicView_) {
    topicView_ = TopicCollectionView::initWithFrame(CGRectMake(0, 0, view()->bounds().size.width, kBoardHeight));
    topicView_->setDelegate(std::static_pointer_cast<PublishViewController>(shared_from_this()));
    topicView_->customTopicButton()->addTarget_action_forControlEvents(
        shared_from_this(), "addCustomTopic", UIControlEventTouchUpInside, [weak = weak_from_this()](UIControl&) {
          if (auto self = selfOf(weak)) self->addCustomTopic();
        });
  }
  return topicView_;
}

std::shared_ptr<UIView> PublishViewController::toolAccessoryView() {
  if (!toolAccessoryView_) {
    const CGFloat width = view()->bounds().size.width;
    // A 40-point strip just above the toolbar.
    toolAccessoryView_ = UIView::initWithFrame(CGRectMake(0, toolbar()->frame().origin.y - 40, width, 40));
    toolAccessoryView_->setBackgroundColor(UIColor::whiteColor());
    toolAccessoryView_->addSubview(accessoryButton());
    auto label = std::make_shared<UILabel>(CGRectMake(CGRectGetMaxX(accessoryButton()->frame()) + 8, 5, 200, 30));
    // Only the comment and forward modes give the label text.
    if (publishType_ == PublishTypeComment) label->setText("同时转发");
    if (publishType_ == PublishTypeForward) label->setText("同时评论");
    toolAccessoryView_->addSubview(label);
  }
  return toolAccessoryView_;
}

std::shared_ptr<DigButton> PublishViewController::accessoryButton() {
  if (!accessoryButton_) {
    accessoryButton_ = DigButton::initWithFrame(CGRectMake(8, 5, 30, 30));
    accessoryButton_->setImageNormal(UIImage::imageNamed("unconfirm"));
    accessoryButton_->setImageSelected(UIImage::imageNamed("confirm"));
  }
  return accessoryButton_;
}

// ---- Photo grid

NSInteger PublishViewController::collectionView_numberOfItemsInSection(UICollectionView&, NSInteger) {
  // Includes the add cell when there is one.
  return static_cast<NSInteger>(imageCount_);
}

std::shared_ptr<UICollectionViewCell> PublishViewController::collectionView_cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& path) {
  auto cell = std::static_pointer_cast<InnerImageCollectionViewCell>(
      collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(InnerImageCollectionViewCell::kReuseIdentifier,
                                                                         path));
  const auto row = static_cast<std::size_t>(path.row);
  if (row < imageArray_.size()) {
    cell->imageView()->setImage(imageArray_[row]);
  } else {
    cell->imageView()->setImage(UIImage::imageNamed("add"));
  }
  return cell;
}

std::optional<CGSize> PublishViewController::collectionView_layout_sizeForItemAtIndexPath(UICollectionView&,
                                                                                         UICollectionViewLayout&,
                                                                                         const NSIndexPath&) {
  return CGSizeMake(kCellSide, kCellSide);
}

void PublishViewController::collectionView_didSelectItemAtIndexPath(UICollectionView& collectionView,
                                                                  const NSIndexPath& path) {
  // The photo chosen is kept here: nothing stays selected behind the
  // picker or preview it opens.
  collectionView.deselectItemAtIndexPath_animated(path, true);
  selectedIndex_ = path;
  hideKeyboard();
  const auto row = static_cast<std::size_t>(path.row);
  // Tapping the add cell opens the picker; tapping a photo opens its preview.
  if (row >= imageArray_.size()) {
    openPhotoPicker();
  } else {
    openPreview();
  }
}

void PublishViewController::pickImage() {
  // At the limit, an alert is shown instead of the picker.
  if (static_cast<long long>(imageArray_.size()) >= kMostPhotos) {
    UIAlertView::initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles(
        "", "最多能选择" + std::to_string(kMostPhotos) + "张图片", nullptr, "好的", {})
        ->show();
    return;
  }
  openPhotoPicker();
}

void PublishViewController::openPhotoPicker() {
  const auto picker = ELCImagePickerController::initImagePicker();
  // Allows only the free places. With 3 photos kept, the picker accepts kMostPhotos minus 3 more.
  picker->setMaximumImagesCount(kMostPhotos - static_cast<long long>(imageArray_.size()));
  picker->setReturnsImage(true);
  picker->setReturnsOriginalImage(false);
  picker->setOnOrder(true);
  picker->setImagePickerDelegate(std::static_pointer_cast<PublishViewController>(shared_from_this()));
  presentViewController_animated_completion(picker, true);
}

void PublishViewController::openPreview() {
  const auto preview = ShowBigViewController::init();
  preview->setReturArray(assetArray_);
  preview->setFromEL(false);
  preview->setArrayOK(imageArray_);
  // The preview reports the position of a photo to delete; a negative position is ignored.
  preview->setSelectBlock([weak = weak_from_this()](NSInteger position) {
    if (auto self = selfOf(weak); self && position >= 0) self->removePhotoAt(static_cast<std::size_t>(position));
  });
  if (const auto navigation = navigationController()) navigation->pushViewController_animated(preview, true);
}

void PublishViewController::removePhotoAt(std::size_t index) {
  // Each list is erased only when the index lies inside it, so an assetArray_ shorter than
  // imageArray_ does not cause an out-of-range erase.
  if (index < imageArray_.size()) imageArray_.erase(imageArray_.begin() + static_cast<std::ptrdiff_t>(index));
  if (index < assetArray_.size()) assetArray_.erase(assetArray_.begin() + static_cast<std::ptrdiff_t>(index));
  // After a removal there are fewer photos than the limit, so the add cell always comes back.
  imageCount_ = static_cast<long long>(imageArray_.size()) + 1;
  // The first photo stands for the whole work, or nothing when no photo is left.
  thumbnail_ = imageArray_.empty() ? nullptr : imageArray_.front();
  photosChanged();
}

// Reloads the grid before the accessory view and scroll content are resized to the new row count.
void PublishViewController::photosChanged() {
  imageCollectionView()->reloadData();
  layoutAccessoryView();
  updateScrollViewContentSize();
}

void PublishViewController::elcImagePickerController_didFinishPickingMediaWithInfo(
    ELCImagePickerController&, const std::vector<PickedPhotoInfo>& info) {
  // The two lists stay side by side, photo for photo: the preview deletes by
  // place in both, and a sent work keeps where each photo came from.
  for (const auto& record : info) {
    // Once the limit is reached, any remaining picked records are dropped.
    if (static_cast<long long>(imageArray_.size()) >= kMostPhotos) break;
    // A record with no image adds nothing to either list, so the two lists stay the same length.
    if (!record.originalImage) continue;
    imageArray_.push_back(record.originalImage);
    assetArray_.push_back(record);
  }
  // Counted from the photos kept, so a record without an image adds no empty cell.
  imageCount_ = std::min(static_cast<long long>(imageArray_.size()) + 1, kMostPhotos);
  photosChanged();
  dismissViewControllerAnimated_completion(true);
  // Set after the picker closes, from the first photo kept.
  thumbnail_ = imageArray_.empty() ? nullptr : imageArray_.front();
}

void PublishViewController::elcImagePickerControllerDidCancel(ELCImagePickerController&) {
  // Cancelling leaves both lists and the grid unchanged.
  dismissViewControllerAnimated_completion(true);
}
