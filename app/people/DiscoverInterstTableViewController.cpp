#include "app/people/DiscoverInterstTableViewController.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "app/base/model/ReadingRules.h"
#include "app/base/server/ItemState.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/server/ServerCall.h"
#include "app/base/server/ServerOperation.h"
#include "app/base/server/WritesInFlight.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/frame/ZavoTabBarController.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/BrowserImageView.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/ImageCollectionViewCell.h"
#include "app/people/CoverPictureLoading.h"
#include "app/people/DiscoverInterstTableViewCell.h"
#include "app/people/InteristTableViewCell.h"
#include "platform/foundation/Log.h"
#include "platform/image/UIImage.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UINib.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITableView.h"

namespace {

constexpr const char* kRowCell = "ITCell";
constexpr const char* kCardCell = "cell";
constexpr const char* kAvatarPlaceholder = "avatarPlaceholder.jpg";
constexpr CGFloat kHeaderHeight = 40;
constexpr CGFloat kNoHeight = 0.1;
constexpr CGFloat kRowExtra = 60;
const UIColor kGreen = UIColor::colorWithRed_green_blue_alpha(153 / 255.0, 199 / 255.0, 51 / 255.0, 1);

CGFloat screenThird() { return UIScreen::mainScreen().bounds().size.width / 3; }

const Value* arrayAt(const Value& dictionary, std::string_view key) {
  const Value* found = findKey(dictionary, key);
  return found && found->is_array() ? found : nullptr;
}

}  // namespace

std::shared_ptr<DiscoverInterstTableViewController>
DiscoverInterstTableViewController::initWithStyle_interestList_isPushBySignUp(UITableViewStyle style,
                                                                              const std::optional<Value>& interestList,
                                                                              bool isPushBySignUp) {
  auto screen = std::make_shared<DiscoverInterstTableViewController>(style);
  if (isPushBySignUp && interestList && interestList->is_array()) screen->interestList_ = *interestList;
  screen->isPushBySignUp_ = isPushBySignUp;
  return screen;
}

std::weak_ptr<DiscoverInterstTableViewController> DiscoverInterstTableViewController::weakSelf() {
  return std::static_pointer_cast<DiscoverInterstTableViewController>(shared_from_this());
}

void DiscoverInterstTableViewController::viewDidLoad() {
  UITableViewController::viewDidLoad();
  followState_.assign(interestList_.size(), false);
  const auto weak = weakSelf();
  interestsRead_.setAskAgain([weak] {
    if (const auto self = weak.lock()) self->prepareData();
  });
  prepareData();
  const auto table = tableView();
  table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  DiscoverInterstTableViewCell::registerLayoutClass();
  InteristTableViewCell::registerLayoutClass();
  table->registerNib_forCellReuseIdentifier(UINib::nibWithNibName_bundle(DiscoverInterstTableViewCell::kNibName),
                                            kCardCell);
  table->registerNib_forCellReuseIdentifier(UINib::nibWithNibName_bundle(InteristTableViewCell::kNibName), kRowCell);
}

void DiscoverInterstTableViewController::viewWillAppear(bool animated) {
  UITableViewController::viewWillAppear(animated);
  setNavBar();
}

void DiscoverInterstTableViewController::prepareData() {
  ServerOperation::RecordListOperation op;
  op.mod = "SjUser";
  op.act = "interest_list";
  op.listKey = "interest_list";
  op.rules.indicator = IndicatorUse::Untouched;
  op.rules.failure = ServerOperation::FailureReport::ToastThenResponse;
  const auto weak = weakSelf();
  ServerOperation::recordListOperation(
      std::move(op), [weak](std::optional<ServerOperation::RecordPage> page, const std::string& refusal) {
        const auto self = weak.lock();
        if (!self) return;
        if (page) {
          self->interestList_ = Value::array();
          for (auto& interest : page->records) self->interestList_.push_back(std::move(interest));
          // Flags are kept by position; a longer list brings cleared flags.
          self->followState_.resize(self->interestList_.size(), false);
        } else {
          // The list handed in, if any, stays.
          Alert::showAlert(refusal);
        }
        self->interestsRead_.answered(*self->tableView(), page.has_value(), self->interestList_.empty());
        self->tableView()->reloadData();
      });
}

void DiscoverInterstTableViewController::setNavBar() {
  if (!isPushBySignUp_) {
    // Offered inside the main tab bar, whose own item the bar shows.
    if (const auto tabs = tabBarController()) {
      const auto item = tabs->navigationItem();
      item->setHidesBackButton(true);
      item->setRightBarButtonItem(nullptr);
      item->setLeftBarButtonItem(nullptr);
      item->setTitleView(nullptr);
      item->setTitle(kTitle);
      if (const auto navigation = tabs->navigationController()) {
        navigation->navigationBar()->setBarTintColor(kGreen);
      }
    }
  }
  const auto weak = weakSelf();
  nextItem_ = UIBarButtonItem::initWithTitle_style_target_action(kNextTitle, UIBarButtonItemStyle::Plain,
                                                                 shared_from_this(), "next",
                                                                 [weak](UIBarButtonItem&) {
                                                                   if (const auto self = weak.lock()) self->next();
                                                                 });
  navigationItem()->setRightBarButtonItem(nextItem_);
  setTitle(kTitle);
}

void DiscoverInterstTableViewController::follow(UIControl& sender) {
  const auto* button = dynamic_cast<DigButton*>(&sender);
  const NSInteger section = sender.tag();
  if (!button || section < 0 || static_cast<std::size_t>(section) >= followState_.size()) return;
  followState_[static_cast<std::size_t>(section)] = button->digStatus() != 0;
}

void DiscoverInterstTableViewController::pushTabBar() {
  if (const auto navigation = navigationController()) {
    navigation->pushViewController_animated(ZavoTabBarController::init(), true);
  }
}

std::vector<std::string> DiscoverInterstTableViewController::peopleIds(std::size_t section) const {
  std::vector<std::string> ids;
  if (section >= interestList_.size()) return ids;
  if (const Value* people = arrayAt(interestList_[section], "interest_people")) {
    // Only ids go to the server: never "(null)" or the dump of a collection.
    for (const Value& person : *people) {
      if (auto id = Reading::plain(person, "user_id"); id && !id->empty()) ids.push_back(std::move(*id));
    }
  }
  return ids;
}

bool DiscoverInterstTableViewController::followedOnServer(std::size_t section) const {
  const auto ids = peopleIds(section);
  return !ids.empty() && std::all_of(ids.begin(), ids.end(),
                                     [this](const std::string& id) { return followedOnServer_.contains(id); });
}

void DiscoverInterstTableViewController::setWaiting(bool waiting) {
  waiting_ = waiting;
  if (nextItem_) nextItem_->setEnabled(!waiting);
  // The headers show the toggles' state afresh.
  tableView()->reloadData();
}

void DiscoverInterstTableViewController::next() {
  if (waiting_) return;
  std::set<std::string> ids;
  for (std::size_t i = 0; i < followState_.size() && i < interestList_.size(); ++i) {
    if (!followState_[i]) continue;
    for (auto& id : peopleIds(i)) {
      // A follow the server was found to hold is not asked for again.
      if (!followedOnServer_.contains(id)) ids.insert(std::move(id));
    }
  }
  if (ids.empty()) {
    pushTabBar();
    return;
  }
  setWaiting(true);
  if (followsUnsettled_) {
    // The last request may have been carried out: the server says first.
    readBackFollows(ids, true);
  } else {
    sendFollows(ids);
  }
}

void DiscoverInterstTableViewController::sendFollows(const std::set<std::string>& ids) {
  std::string list;
  for (const auto& id : ids) {
    if (!list.empty()) list += ',';
    list += id;
  }
  const Value form = {
      {"token", SignedInAccount::token()},
      {"user_id_list", list}};
  const auto weak = weakSelf();
  ServerCall::post(
      "SjUser", "add_interest", form, IndicatorUse::OffAfterCallbacks,
      [weak, ids](const ReplyEnvelope& envelope) {
        // Taken, the server holds them: follows whose ending was unknown are settled.
        if (envelope.succeeded()) {
          for (const auto& id : ids) WritesInFlight::settleUnknown(WritesInFlight::follow(id));
        }
        const auto self = weak.lock();
        if (!self) return;
        self->setWaiting(false);
        // A refusal still ends sign-up.
        if (!envelope.succeeded()) Alert::showAlert(envelope.errorInfo());
        self->pushTabBar();
      },
      [weak, ids](const NSError& error) {
        LOG_WARN("following the interests got no answer: {}", error.description());
        if (const auto self = weak.lock()) self->readBackFollows(ids, false);
      });
}

void DiscoverInterstTableViewController::readBackFollows(const std::set<std::string>& ids, bool sendRest) {
  const auto weak = weakSelf();
  ItemState::askFollowingEach(
      std::vector<std::string>(ids.begin(), ids.end()),
      [weak, ids, sendRest](std::optional<std::set<std::string>> followed) {
        // Each follow asked is kept for the account until a read of the
        // person, on any screen, tells (ItemState's follow kind); read, the
        // server has said how each stands.
        for (const auto& id : ids) {
          WritesInFlight::readBackEnded(WritesInFlight::follow(id), followed.has_value(),
                                        {{"user_id", id}, {"follow", true}});
        }
        const auto self = weak.lock();
        if (!self) return;
        if (!followed) {
          LOG_INFO("the interests' follows could not be read: the next 下一步 reads first");
          self->followsUnsettled_ = true;
          ItemState::sayFailed();
          self->setWaiting(false);
          return;
        }
        self->followsUnsettled_ = false;
        self->followedOnServer_.insert(followed->begin(), followed->end());
        std::set<std::string> rest;
        std::set_difference(ids.begin(), ids.end(), followed->begin(), followed->end(),
                            std::inserter(rest, rest.end()));
        LOG_INFO("the server holds {} of the {} follows asked", followed->size(), ids.size());
        if (rest.empty()) {
          self->setWaiting(false);
          self->pushTabBar();
        } else if (sendRest) {
          self->sendFollows(rest);
        } else {
          ItemState::sayFailed();
          self->setWaiting(false);
        }
      });
}

const Value* DiscoverInterstTableViewController::peopleOf(NSInteger section) const {
  if (section < 0 || static_cast<std::size_t>(section) >= interestList_.size()) return nullptr;
  return arrayAt(interestList_[static_cast<std::size_t>(section)], "interest_people");
}

const Value* DiscoverInterstTableViewController::personAt(NSInteger section, NSInteger row) const {
  const Value* people = peopleOf(section);
  if (!people || row < 0 || static_cast<std::size_t>(row) >= people->size()) return nullptr;
  return &(*people)[static_cast<std::size_t>(row)];
}

std::optional<NSInteger> DiscoverInterstTableViewController::numberOfSectionsInTableView(UITableView&) {
  return static_cast<NSInteger>(interestList_.size());
}

NSInteger DiscoverInterstTableViewController::tableView_numberOfRowsInSection(UITableView&, NSInteger section) {
  const Value* people = peopleOf(section);
  return people ? static_cast<NSInteger>(people->size()) : 0;
}

std::shared_ptr<UITableViewCell> DiscoverInterstTableViewController::tableView_cellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  const auto dequeued = tableView.dequeueReusableCellWithIdentifier_forIndexPath(kRowCell, indexPath);
  const auto cell = std::dynamic_pointer_cast<InteristTableViewCell>(dequeued);
  const Value* person = personAt(indexPath.section, indexPath.row);
  if (!cell || !person) return dequeued;
  if (const auto avatar = cell->avatar()) {
    const std::string address = Reading::plain(*person, "user_avatar").value_or("");
    avatar->setImageWithURL_placeholderImage(address, UIImage::imageNamed(kAvatarPlaceholder));
    avatar->setTag(static_cast<NSInteger>(integerValue(Value(Reading::plain(*person, "user_id").value_or("")))));
  }
  if (const auto name = cell->nameLabel()) name->setText(Reading::name(*person, "user_name").value_or(""));
  if (const auto strip = cell->collectionView()) {
    const auto self = std::static_pointer_cast<DiscoverInterstTableViewController>(shared_from_this());
    strip->setDataSource(self);
    strip->setDelegate(self);
    strip->setTag(indexPath.section * kStripTagBase + indexPath.row);
    strip->reloadData();
  }
  return cell;
}

std::optional<CGFloat> DiscoverInterstTableViewController::tableView_heightForRowAtIndexPath(UITableView&,
                                                                                            const NSIndexPath&) {
  return screenThird() + kRowExtra;
}

std::optional<CGFloat> DiscoverInterstTableViewController::tableView_heightForHeaderInSection(UITableView&,
                                                                                             NSInteger) {
  return kHeaderHeight;
}

std::optional<CGFloat> DiscoverInterstTableViewController::tableView_heightForFooterInSection(UITableView&,
                                                                                             NSInteger) {
  return kNoHeight;
}

std::shared_ptr<UIView> DiscoverInterstTableViewController::tableView_viewForHeaderInSection(UITableView& tableView,
                                                                                           NSInteger section) {
  const CGFloat width = view()->bounds().size.width;
  auto header = std::make_shared<UIView>(CGRectMake(0, 0, tableView.bounds().size.width, kHeaderHeight));
  header->setBackgroundColor(UIColor::whiteColor());

  auto name = std::make_shared<UILabel>(CGRectMake(5, 5, 200, 30));
  name->setFont(UIFont::systemFontOfSize(15));
  name->setBackgroundColor(UIColor::clearColor());
  if (static_cast<std::size_t>(section) < interestList_.size()) {
    name->setText(Reading::plain(interestList_[static_cast<std::size_t>(section)], "interest_name").value_or(""));
  }
  header->addSubview(name);

  auto toggle = DigButton::initWithFrame(CGRectMake(width - 60, 5, 50, 30));
  toggle->titleLabel()->setFont(UIFont::systemFontOfSize(14));
  toggle->setTitle_forState(kFollowTitle, UIControlStateNormal);
  toggle->setTitleColor_forState(kGreen, UIControlStateNormal);
  toggle->setImage_forState(UIImage::imageNamed("greenAdd"), UIControlStateNormal);
  toggle->setTitle_forState(std::string(), UIControlStateSelected);
  toggle->setTitleColor_forState(UIColor::clearColor(), UIControlStateSelected);
  toggle->setImage_forState(UIImage::imageNamed("blueAdded"), UIControlStateSelected);
  // A header made again after scrolling shows what its interest will get,
  // or that the server already holds it.
  const auto index = static_cast<std::size_t>(section);
  const bool held = followedOnServer(index);
  const bool ticked = held || (index < followState_.size() && followState_[index]);
  toggle->setDigStatus(ticked ? 1 : 0);
  toggle->setEnabled(!held && !waiting_);
  toggle->setTag(section);
  const auto weak = weakSelf();
  toggle->addTarget_action_forControlEvents(shared_from_this(), "follow:", UIControlEventTouchUpInside,
                                            [weak](UIControl& sender) {
                                              if (const auto self = weak.lock()) self->follow(sender);
                                            });
  header->addSubview(toggle);
  return header;
}

NSInteger DiscoverInterstTableViewController::collectionView_numberOfItemsInSection(UICollectionView&, NSInteger) {
  return kStripItems;
}

std::shared_ptr<UICollectionViewCell> DiscoverInterstTableViewController::collectionView_cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& indexPath) {
  const auto dequeued = collectionView.dequeueReusableCellWithReuseIdentifier_forIndexPath(
      InteristTableViewCell::kStripCellIdentifier, indexPath);
  const auto cell = std::dynamic_pointer_cast<ImageCollectionViewCell>(dequeued);
  if (!cell) return dequeued;
  const NSInteger tag = collectionView.tag();
  const Value* person = personAt(tag / kStripTagBase, tag % kStripTagBase);
  const Value* photos = person ? arrayAt(*person, "photoList") : nullptr;
  std::optional<std::string> address;
  // A person with fewer than three photos leaves the rest of the strip empty.
  if (photos && static_cast<std::size_t>(indexPath.item()) < photos->size()) {
    address = PublicMethod::getImageP168AddressWithSuburl(
        Reading::plain((*photos)[static_cast<std::size_t>(indexPath.item())], "img_url").value_or(""));
  }
  CoverPictureLoading::load(cell->imageView(), address);
  return cell;
}

std::optional<CGSize> DiscoverInterstTableViewController::collectionView_layout_sizeForItemAtIndexPath(
    UICollectionView&, UICollectionViewLayout&, const NSIndexPath&) {
  return CGSizeMake(screenThird(), screenThird());
}

std::optional<NSInteger> DiscoverInterstTableViewController::userIDForAvatarImageVIew(AvatarImageView& avatar) {
  return avatar.tag();
}
