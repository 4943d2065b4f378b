/*
 * Builds the screen that matches address-book numbers against server users. prepareData reads the
 * contacts' numbers into phones_, and requestFriendsList sends them in one request, storing the
 * answer in a process-wide list reached through sharedFriends. The table draws that list with one
 * fixed section of two top rows, then one two-row section per friend: an avatar/follow row and a
 * covers row whose collection view reads the same list by index. The list is reset when the
 * signed-in account's generation changes, and follow observers keep it current. viewDidLoad wires
 * observers and prepares data, and viewWillAppear asks the server while the list is missing or
 * empty.
 */
#include "app/people/FindFriendsViewController.h"

#include <algorithm>
#include <cstdint>

#include "app/account/BindingPhoneViewController.h"
#include "app/base/model/ReadingRules.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/BrowserImageView.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/FollowToggle.h"
#include "app/frame/views/ImageCollectionViewCell.h"
#include "app/frame/views/RootNavigation.h"
#include "app/frame/views/UITableViewCellWithAvatarFollowButton.h"
#include "app/frame/views/UITableViewCellWithCollectionView.h"
#include "app/people/BindingPhoneTableViewCell.h"
#include "app/people/CoverPictureLoading.h"
#include "app/people/CoverRow.h"
#include "app/people/CustomFooterView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/image/UIImage.h"
#include "platform/services/WXApi.h"
#include "platform/services/WXApiObject.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINib.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITableView.h"

namespace {

// Reuse identifiers; each must match a registration in tableView(), or dequeuing with it fails.
constexpr const char* kBindingCell = "bindingCell";
constexpr const char* kPlainCell = "cell";
constexpr const char* kAvatarCell = "avatarCell";
constexpr const char* kImageCell = "imageCell";
constexpr const char* kAvatarPlaceholder = "avatarPlaceholder.jpg";
constexpr const char* kAddressBookRow = "手机通讯录";
constexpr const char* kInviteRow = "邀请微信好友";
constexpr const char* kShareFailedTitle = "分享失败";
constexpr const char* kOldWeChatMessage = "不支持的微信版本，请升级您的微信";
constexpr const char* kOK = "确定";
// Table's top offset; tableView() also subtracts it from the height, so a 667-high view gives a
// 603-high table at y 64.
constexpr CGFloat kTopBar = 64;
constexpr CGFloat kTopRowHeight = 60;
constexpr CGFloat kAvatarRowHeight = 70;
constexpr CGFloat kFirstFooterHeight = 30;
// A grouped table reads 0 as "the default height".
constexpr CGFloat kNoHeight = 0.1;
constexpr CGFloat kIndicatorSide = 50;
constexpr CGFloat kIndicatorGap = 10;
// Both the exact length preprocessNumber accepts and the tail length it keeps from "+"-prefixed
// numbers.
constexpr std::size_t kNumberLength = 11;
// Pushes a row's separator off screen.
constexpr UIEdgeInsets kHiddenSeparator = UIEdgeInsetsMake(0, 3000, 0, 0);

// Kept for the whole run, shared by every find-friends screen, and belongs to
// the account it was filled for: once the account's data is cleared (log-out,
// another account signing in) the list counts as never filled.
std::shared_ptr<FindFriendsViewController::FriendList>& sharedFriends() {
  // Function-local statics: created on first call and shared by every instance and every later
  // call.
  static std::shared_ptr<FindFriendsViewController::FriendList> list;
  // Captured on first call; each later call compares it with the current account generation and
  // empties the list on any mismatch, so callers never see the previous account's friends.
  static std::uint64_t generation = SignedInAccount::generation();
  if (generation != SignedInAccount::generation()) {
    generation = SignedInAccount::generation();
    list.reset();
  }
  return list;
}

// Missing optional strings become "" so labels and user-id comparisons never see an empty
// optional.
std::string text(const std::optional<std::string>& value) { return value.value_or(""); }

// The kept friends follow every follow the server takes, also one made while
// no find-friends screen is open (from search, a profile, a feed).
std::shared_ptr<FindFriendsViewController::FriendList> keptFriendsList(FindFriendsViewController::FriendList first) {
  auto list = std::make_shared<FindFriendsViewController::FriendList>(std::move(first));
  // The observer holds only a weak reference, so a dropped or reset list is freed rather than kept
  // alive by its own observer; after that the callback does nothing.
  const std::weak_ptr<FindFriendsViewController::FriendList> weak = list;
  FollowToggle::observe(list, [weak](const FollowToggle::FollowingChange& change) {
    if (const auto friends = weak.lock()) change.applyToUsersOf(*friends);
  });
  return list;
}

}  // namespace

std::shared_ptr<FindFriendsViewController> FindFriendsViewController::init() {
  return std::make_shared<FindFriendsViewController>();
}

FindFriendsViewController::FindFriendsViewController() = default;
FindFriendsViewController::~FindFriendsViewController() = default;

const std::shared_ptr<FindFriendsViewController::FriendList>& FindFriendsViewController::friendsList() {
  return sharedFriends();
}

void FindFriendsViewController::dropFriendsList() { sharedFriends().reset(); }

// Requires the controller to be owned by a shared_ptr (as init() does); shared_from_this throws
// otherwise.
std::weak_ptr<FindFriendsViewController> FindFriendsViewController::weakSelf() {
  return std::static_pointer_cast<FindFriendsViewController>(shared_from_this());
}

// Maps a table section, button tag, avatar tag or collection-view tag to a friend; out-of-range or
// negative indexes and a missing list all yield null, which every caller checks.
std::shared_ptr<ZavoFanObject> FindFriendsViewController::friendAt(NSInteger index) const {
  const auto& list = sharedFriends();
  if (!list || index < 0 || static_cast<std::size_t>(index) >= list->size()) return nullptr;
  return (*list)[static_cast<std::size_t>(index)];
}

std::optional<std::string> FindFriendsViewController::preprocessNumber(const std::string& number) {
  // Strips only spaces and hyphens; brackets, dots or other separators stay in and usually make
  // the length check fail.
  std::string digits = number;
  digits.erase(std::remove_if(digits.begin(), digits.end(), [](char c) { return c == ' ' || c == '-'; }),
               digits.end());
  // Characters, as the platform counts them: a number with other scripts in it still counts each once.
  const auto length = [](const std::string& s) {
    // Counts UTF-8 lead bytes, skipping 10xxxxxx continuation bytes, so a multi-byte character
    // counts once.
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
  };
  const std::size_t count = length(digits);
  // Exactly 11 characters pass through unchanged, e.g. "138 0013 8000" becomes "13800138000"; a
  // 13-character "8613800138000" without "+" gets nothing.
  if (count == kNumberLength) return digits;
  if (count > kNumberLength && digits.front() == '+') {
    // The last 11 characters, cut on a character boundary.
    std::size_t start = digits.size();
    // Walks back from the end counting lead bytes until 11 are seen, so start lands on a
    // character's first byte and never splits one.
    for (std::size_t seen = 0; seen < kNumberLength && start > 0;) {
      --start;
      if ((digits[start] & 0xC0) != 0x80) ++seen;
    }
    return digits.substr(start);
  }
  return std::nullopt;
}

std::string FindFriendsViewController::getNumbers(const ABAddressBookRef& book) {
  std::string numbers;
  // Contacts and their numbers are visited in book order; unusable numbers are skipped silently,
  // and duplicates are kept.
  for (const auto& person : ABAddressBookCopyArrayOfAllPeople(book)) {
    const auto phoneList = ABRecordCopyValue(person, kABPersonPhoneProperty);
    for (const auto& value : ABMultiValueCopyArrayOfAllValues(phoneList)) {
      if (const auto number = preprocessNumber(value)) {
        numbers += *number;
        numbers += ',';
      }
    }
  }
  // Drops the trailing comma; an empty book or one with no usable number gives "", which
  // requestFriendsList treats as nothing to send.
  if (!numbers.empty()) numbers.pop_back();
  return numbers;
}

// Lazily built once; later calls return the same table, so the registrations and subviews below
// run a single time.
const std::shared_ptr<UITableView>& FindFriendsViewController::tableView() {
  if (tableView_) return tableView_;
  const CGRect bounds = view()->bounds();
  tableView_ = UITableView::initWithFrame_style(
      CGRectMake(0, kTopBar, bounds.size.width, bounds.size.height - kTopBar), UITableViewStyle::Grouped);
  // The controller is both data source and delegate, so every row, height and footer comes from
  // the methods below.
  const auto self = std::static_pointer_cast<FindFriendsViewController>(shared_from_this());
  tableView_->setDataSource(self);
  tableView_->setDelegate(self);
  tableView_->setSeparatorInset(UIEdgeInsetsMake(0, 0, 0, 0));
  tableView_->registerClass_forCellReuseIdentifier<BindingPhoneTableViewCell>(kBindingCell);
  tableView_->registerClass_forCellReuseIdentifier<UITableViewCell>(kPlainCell);
  tableView_->registerClass_forCellReuseIdentifier<UITableViewCellWithAvatarFollowButton>(kAvatarCell);
  UITableViewCellWithCollectionView::registerLayoutClass();
  tableView_->registerNib_forCellReuseIdentifier(
      UINib::nibWithNibName_bundle(UITableViewCellWithCollectionView::kNibName), kImageCell);
  // The spinner lives inside the table so it scrolls with the rows; placeIndicator positions it.
  tableView_->addSubview(indicator());
  return tableView_;
}

const std::shared_ptr<CustomFooterView>& FindFriendsViewController::footerView() {
  if (!footerView_) {
    // Its 30 matches the section-0 footer height returned by tableView_heightForFooterInSection.
    footerView_ = CustomFooterView::initWithFrame(CGRectMake(0, 0, view()->bounds().size.width, kFirstFooterHeight));
    footerView_->setBackgroundColor(UIColor::whiteColor());
  }
  return footerView_;
}

const std::shared_ptr<UIActivityIndicatorView>& FindFriendsViewController::indicator() {
  if (!indicator_) {
    indicator_ = UIActivityIndicatorView::initWithActivityIndicatorStyle(UIActivityIndicatorViewStyle::Gray);
    indicator_->setBounds(CGRectMake(0, 0, kIndicatorSide, kIndicatorSide));
  }
  return indicator_;
}

// Centres the spinner horizontally just below section 0: with a 375-wide table the x is (375-50)/2
// = 162.5, and y is the section's bottom plus 10.
void FindFriendsViewController::placeIndicator() {
  const auto& table = tableView();
  const CGRect section = table->rectForSection(0);
  indicator()->setFrame(CGRectMake((table->bounds().size.width - kIndicatorSide) / 2,
                                   section.origin.y + section.size.height + kIndicatorGap, kIndicatorSide,
                                   kIndicatorSide));
}

void FindFriendsViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  view()->setBackgroundColor(UIColor::whiteColor());
  // The kept list has taken the change; the rows show it.
  const auto weak = weakSelf();
  // Keyed on this controller; the list observer has already applied the change, so this only
  // reloads when a listed friend's user id is concerned.
  FollowToggle::observe(shared_from_this(), [weak](const FollowToggle::FollowingChange& change) {
    const auto self = weak.lock();
    const auto& list = sharedFriends();
    if (!self || !list) return;
    const bool shown = std::any_of(list->begin(), list->end(), [&change](const auto& person) {
      return person && person->user && change.concerns(text(person->user->user_id));
    });
    if (shown) self->tableView()->reloadData();
  });
  // A tap on the failure line re-sends the request; weak capture keeps the line from holding the
  // controller.
  friendsRead_.setAskAgain([weak] {
    if (const auto self = weak.lock()) self->requestFriendsList();
  });
  // Runs before the table joins the view; the address-book answer may arrive later on another
  // queue.
  prepareData();
  view()->addSubview(tableView());
  setAutomaticallyAdjustsScrollViewInsets(false);
}

void FindFriendsViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  setTitle(kTitle);
  const auto& list = sharedFriends();
  // Also covers the Authorized case of prepareData, which filled phones_ without asking the
  // server; a list seeded with entries skips the request.
  if (!list || list->empty()) requestFriendsList();
  const auto weak = weakSelf();
  // Asked on every appearance, so returning from the binding screen refreshes the row's state.
  PublicMethod::isBindingMobilePhoneWithCompetionBlock([weak](const std::string& tel, bool bound) {
    const auto self = weak.lock();
    if (!self) return;
    self->bindedPhone_ = tel;
    self->isBinding_ = bound;
    LOG_DEBUG("{}", bound ? "YES" : "NO");
    // The binding row shows the answer at once (after a bind, on the way back).
    self->tableView()->reloadData();
  });
}

void FindFriendsViewController::viewWillDisappear(bool animated) { UIViewController::viewWillDisappear(animated); }

void FindFriendsViewController::didReceiveMemoryWarning() {
  UIViewController::didReceiveMemoryWarning();
  // Releases the shared list for every screen; the next viewWillAppear's request only refills it
  // once a prepareData has rebuilt it.
  dropFriendsList();
}

void FindFriendsViewController::prepareData() {
  auto& list = sharedFriends();
  // A missing list is created seeded with the opener's addBookArray_ and starts following follow
  // changes.
  if (!list) list = keptFriendsList(addBookArray_);
  // A list that already has entries is shown as is; the address book is not read and phones_ stays
  // empty.
  if (!list->empty()) return;
  phones_.clear();
  const ABAddressBookRef book = ABAddressBookCreateWithOptions(Value::object(), nullptr);
  switch (ABAddressBookGetAuthorizationStatus()) {
    case kABAuthorizationStatusAuthorized:
      phones_ = getNumbers(book);
      break;
    // Access not yet asked for: the request shows the system prompt, and a refusal leaves phones_
    // empty, so no server request is ever made.
    case kABAuthorizationStatusNotDetermined: {
      // The answer comes on the address book's own queue: the numbers are
      // read there and handed to the main queue, which alone touches the screen.
      const auto weak = weakSelf();
      ABAddressBookRequestAccessWithCompletion(book, [weak, book](bool granted, const NSError*) {
        if (!granted) return;
        std::string numbers = getNumbers(book);
        dispatch_async(dispatch_get_main_queue(), [weak, numbers = std::move(numbers)] {
          const auto self = weak.lock();
          if (!self) return;
          self->phones_ = numbers;
          // The friends are asked for as soon as the numbers are known, not
          // only at the next appearance: the first visit shows them too.
          const auto& list = sharedFriends();
          if (list && list->empty()) self->requestFriendsList();
        });
      });
      break;
    }
    // Denied or restricted access only shows the alert; phones_ stays empty, so requestFriendsList
    // returns at once.
    default: {
      const auto alert = UIAlertView::initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles(
          kDeniedTitle, kDeniedMessage, nullptr, std::string(kOK), {});
      alert->show();
      break;
    }
  }
}

void FindFriendsViewController::requestFriendsList() {
  // Nothing to match yet, or no usable numbers: no request, no spinner.
  if (phones_.empty()) return;
  placeIndicator();
  indicator()->startAnimating();
  Value parameters = Value::object();
  SignedInAccount::addToken(parameters);
  // All numbers travel as one comma-joined string, e.g. "13800138000,13900139000".
  parameters["phone_numbers"] = phones_;
  const auto weak = weakSelf();
  PublicMethod::findFriendsWithParameters_competionBlock_responseBlock(
      parameters,
      [](std::optional<std::vector<std::shared_ptr<ZavoFanObject>>> found) {
        // A dropped list has nowhere to put them.
        const auto& list = sharedFriends();
        // A list dropped meanwhile (memory warning or account change) and an unreadable answer
        // both leave things untouched; otherwise the answer replaces the entries wholesale.
        if (!list || !found) return;
        *list = std::move(*found);
      },
      [weak](bool success, const std::string& text) {
        const auto self = weak.lock();
        if (!self) return;
        if (!success) Alert::showAlert(text);
        // A failed read leaves the friends as they were; none says so, and a tap asks again.
        const auto& list = sharedFriends();
        // Passes whether the list is still empty, so the failure line shows only when there is
        // nothing else to see.
        self->friendsRead_.answered(*self->tableView(), success, !list || list->empty());
        self->tableView()->reloadData();
        self->indicator()->stopAnimating();
      });
}

void FindFriendsViewController::follow(UIControl& sender) {
  // The button's tag is the friend index set in friendRow, so the tap resolves to the friend shown
  // on that row.
  const auto person = friendAt(sender.tag());
  if (!person || !person->user) return;
  // Following only: the button goes once the server holds the follow.
  const auto weak = weakSelf();
  // The true asks for following; the callback updates the shared list before reloading, so the row
  // redraws with the server's state even if this screen has gone.
  FollowToggle::send(sender, text(person->user->user_id), true,
                     [weak](const FollowToggle::FollowingChange& change) {
                       const auto& list = sharedFriends();
                       if (list) change.applyToUsersOf(*list);
                       if (const auto self = weak.lock()) self->tableView()->reloadData();
                     });
}

std::optional<NSInteger> FindFriendsViewController::numberOfSectionsInTableView(UITableView&) {
  const auto& list = sharedFriends();
  // One top section plus one per friend; with no list only the top section is drawn.
  return static_cast<NSInteger>(1 + (list ? list->size() : 0));
}

// Every section has two rows: top rows (binding, invite) or a friend's avatar row and covers row.
NSInteger FindFriendsViewController::tableView_numberOfRowsInSection(UITableView&, NSInteger) { return 2; }

std::shared_ptr<UITableViewCell> FindFriendsViewController::tableView_cellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  return indexPath.section == 0 ? topRow(tableView, indexPath) : friendRow(tableView, indexPath);
}

std::shared_ptr<UITableViewCell> FindFriendsViewController::topRow(UITableView& tableView,
                                                                  const NSIndexPath& indexPath) {
  if (indexPath.row == 0) {
    const auto dequeued = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kBindingCell, indexPath);
    if (const auto cell = std::dynamic_pointer_cast<BindingPhoneTableViewCell>(dequeued)) {
      cell->textLabel()->setText(kAddressBookRow);
      cell->imageView()->setImage(UIImage::imageNamed("phone"));
      cell->setIsBinding(isBinding_);
      cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    }
    return dequeued;
  }
  const auto cell = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kPlainCell, indexPath);
  cell->textLabel()->setText(kInviteRow);
  cell->imageView()->setImage(UIImage::imageNamed("weixin"));
  cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
  return cell;
}

std::shared_ptr<UITableViewCell> FindFriendsViewController::friendRow(UITableView& tableView,
                                                                     const NSIndexPath& indexPath) {
  // Section 1 is friend 0, since section 0 holds the top rows.
  const NSInteger index = indexPath.section - 1;
  const auto person = friendAt(index);
  const auto self = std::static_pointer_cast<FindFriendsViewController>(shared_from_this());
  if (indexPath.row == 0) {
    const auto dequeued = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kAvatarCell, indexPath);
    const auto cell = std::dynamic_pointer_cast<UITableViewCellWithAvatarFollowButton>(dequeued);
    // A missing friend or unexpected cell type returns the blank dequeued cell rather than stale
    // content.
    if (!cell || !person || !person->user) return dequeued;
    const UserObject& user = *person->user;
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    cell->setSeparatorInset(kHiddenSeparator);
    const auto avatar = cell->avatar();
    const auto placeholder = UIImage::imageNamed(kAvatarPlaceholder);
    // With no usable avatar address the placeholder is set directly, so a reused cell never keeps
    // another friend's picture.
    if (const auto address = PublicMethod::getImageP100AddressWithSuburl(text(user.avatarURL))) {
      avatar->setImageWithURL_placeholderImage(*address, placeholder);
    } else {
      avatar->setImage(placeholder);
    }
    avatar->setDelegate(self);
    // Avatar and follow-button tags both carry the friend index, read back by
    // userIDForAvatarImageVIew and follow.
    avatar->setTag(index);
    cell->nickNameLabel()->setText(text(user.userName));
    cell->setIsClockImageHidden(true);
    cell->timeLabel()->setText(text(user.descr));
    const auto button = cell->followButton();
    button->setTag(index);
    FollowToggle::showOn(*button, text(user.user_id), user.isFollowed);
    // showOn sets the button's state first; the hide check reads the state it just set.
    button->setHidden(button->digStatus() == 1);
    const auto weak = weakSelf();
    // The handler captures the controller weakly, so cells do not keep the controller alive.
    button->addTarget_action_forControlEvents(shared_from_this(), "follow:", UIControlEventTouchUpInside,
                                              [weak](UIControl& sender) {
                                                if (const auto owner = weak.lock()) owner->follow(sender);
                                              });
    return cell;
  }
  const auto dequeued = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kImageCell, indexPath);
  const auto cell = std::dynamic_pointer_cast<UITableViewCellWithCollectionView>(dequeued);
  if (!cell) return dequeued;
  // The last argument tells the row whether any cover is shown; the height method gives the row 0
  // when none is.
  CoverRow::configure(*cell, self, self, index, person && CoverRow::shownCovers(*person) > 0);
  return cell;
}

std::optional<CGFloat> FindFriendsViewController::tableView_heightForRowAtIndexPath(UITableView&,
                                                                                   const NSIndexPath& indexPath) {
  if (indexPath.section == 0) return kTopRowHeight;
  if (indexPath.row == 0) return kAvatarRowHeight;
  const auto person = friendAt(indexPath.section - 1);
  // Zero for a friend with no shown covers, so the covers row collapses; otherwise the row is one
  // cover side high.
  return person && CoverRow::shownCovers(*person) > 0 ? CoverRow::side() : 0;
}

std::optional<CGFloat> FindFriendsViewController::tableView_heightForHeaderInSection(UITableView&, NSInteger) {
  return kNoHeight;
}

std::optional<CGFloat> FindFriendsViewController::tableView_heightForFooterInSection(UITableView&,
                                                                                    NSInteger section) {
  // Only section 0 has a visible footer; kNoHeight keeps the others from taking the grouped
  // table's default.
  return section == 0 ? kFirstFooterHeight : kNoHeight;
}

std::shared_ptr<UIView> FindFriendsViewController::tableView_viewForFooterInSection(UITableView&, NSInteger section) {
  if (section != 0) return nullptr;
  const auto& footer = footerView();
  const auto& list = sharedFriends();
  if (list && !list->empty()) {
    // With 3 friends the footer shows the count 3; an empty or missing list shows the footer's
    // default text.
    footer->setContent("共有" + std::to_string(list->size()) + "位通讯录好友");
  } else {
    footer->setContent(CustomFooterView::kDefaultContent);
  }
  return footer;
}

void FindFriendsViewController::tableView_didSelectRowAtIndexPath(UITableView& tableView,
                                                                 const NSIndexPath& indexPath) {
  tableView.deselectRowAtIndexPath_animated(indexPath, true);
  if (indexPath.section != 0) return;
  if (indexPath.row == 0) {
    auto binding = BindingPhoneViewController::init();
    // The binding screen receives the number the server last reported, "" until that answer
    // arrives.
    binding->setBindedPhone(bindedPhone_);
    // Falls back to the root navigation when this controller is not inside a navigation stack.
    if (const auto navigation = navigationController()) {
      navigation->pushViewController_animated(binding, true);
    } else {
      RootNavigation::push(binding);
    }
    return;
  }
  inviteWeChatFriends();
}

void FindFriendsViewController::inviteWeChatFriends() {
  // Either no WeChat app or one too old for the API ends in the same alert, and nothing is sent.
  if (!WXApi::isWXAppInstalled() || !WXApi::isWXAppSupportApi()) {
    UIAlertView::initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles(
        kShareFailedTitle, kOldWeChatMessage, nullptr, std::string(kOK), {})
        ->show();
    return;
  }
  auto message = WXMediaMessage::message();
  message->title = kInviteTitle;
  message->description = kInviteDescription;
  message->setThumbImage(UIImage::imageNamed("180"));
  message->mediaTagName = kInviteTag;
  auto page = WXWebpageObject::object();
  page->webpageUrl = Settings::shared().storePageURL;
  message->mediaObject = page;
  auto request = SendMessageToWXReq::init();
  // bText false sends the media message (webpage card) rather than plain text.
  request->bText = false;
  request->message = message;
  // The session scene sends to a chosen chat rather than to moments.
  request->scene = WXSceneSession;
  WXApi::sendReq(request);
}

NSInteger FindFriendsViewController::collectionView_numberOfItemsInSection(UICollectionView& collectionView,
                                                                          NSInteger) {
  // Collection views carry the friend index as their tag; a missing friend gives no items.
  const auto person = friendAt(collectionView.tag());
  return person ? static_cast<NSInteger>(CoverRow::shownCovers(*person)) : 0;
}

std::shared_ptr<UICollectionViewCell> FindFriendsViewController::collectionView_cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& indexPath) {
  const auto dequeued = collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(
      UITableViewCellWithCollectionView::kImageCellIdentifier, indexPath);
  const auto cell = std::dynamic_pointer_cast<ImageCollectionViewCell>(dequeued);
  const auto person = friendAt(collectionView.tag());
  if (!cell || !person) return dequeued;
  // at() throws on an index past cover_list; the item count from shownCovers is what keeps indexes
  // in range.
  const Value& cover = person->cover_list.at(static_cast<std::size_t>(indexPath.item()));
  CoverPictureLoading::load(cell->imageView(), PublicMethod::getImageP168AddressWithSuburl(
                                                   Reading::plain(cover, "cover_url").value_or("")));
  return cell;
}

std::optional<CGSize> FindFriendsViewController::collectionView_layout_sizeForItemAtIndexPath(
    UICollectionView&, UICollectionViewLayout&, const NSIndexPath&) {
  return CGSizeMake(CoverRow::side(), CoverRow::side());
}

void FindFriendsViewController::collectionView_didSelectItemAtIndexPath(UICollectionView& collectionView,
                                                                        const NSIndexPath& indexPath) {
  // A tap leaves no cover selected behind the work it opens.
  collectionView.deselectItemAtIndexPath_animated(indexPath, true);
  const auto person = friendAt(collectionView.tag());
  // Rejects indexes outside the shown covers before at(), so a tap after the list changed opens
  // nothing.
  if (!person || indexPath.item() < 0 || static_cast<std::size_t>(indexPath.item()) >= CoverRow::shownCovers(*person))
    return;
  CoverRow::openWork(person->cover_list.at(static_cast<std::size_t>(indexPath.item())), shared_from_this());
}

std::optional<NSInteger> FindFriendsViewController::userIDForAvatarImageVIew(AvatarImageView& avatar) {
  const auto person = friendAt(avatar.tag());
  // A missing friend or user yields 0 rather than no value; otherwise the string user id is read
  // as an integer.
  if (!person || !person->user) return 0;
  return static_cast<NSInteger>(integerValue(Value(text(person->user->user_id))));
}
