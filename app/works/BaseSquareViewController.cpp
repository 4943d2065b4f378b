#include "app/works/BaseSquareViewController.h"

#include <algorithm>
#include <random>

#include "app/base/server/PublicMethod.h"
#include "app/base/server/SentWords.h"
#include "app/base/server/ServerCall.h"
#include "app/base/storage/Path.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/frame/AppDelegate.h"
#include "app/frame/views/DeleteItem.h"
#include "app/frame/views/FollowToggle.h"
#include "app/frame/views/MoreTableViewCell.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/publishing/PendingWork.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITableView.h"

namespace {

std::mt19937& randomSource() {
  static std::mt19937 source{std::random_device{}()};
  return source;
}

SquareListItem toListItem(const SquareFeedItem& item) {
  if (const auto* work = std::get_if<std::shared_ptr<SquareObject>>(&item)) return *work;
  return std::get<std::shared_ptr<SquareHD>>(item);
}

}  // namespace

std::shared_ptr<BaseSquareViewController> BaseSquareViewController::init() {
  return std::make_shared<BaseSquareViewController>();
}

BaseSquareViewController::BaseSquareViewController()
    : huodongArray_(std::make_shared<std::vector<std::shared_ptr<HuoDongObject>>>()) {}

BaseSquareViewController::~BaseSquareViewController() { NSNotificationCenter::defaultCenter().removeObserver(this); }

std::weak_ptr<BaseSquareViewController> BaseSquareViewController::weakSelf() {
  return std::static_pointer_cast<BaseSquareViewController>(shared_from_this());
}

const std::vector<std::shared_ptr<HuoDongObject>>& BaseSquareViewController::huodongArray() const {
  return *huodongArray_;
}

void BaseSquareViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  auto& center = NSNotificationCenter::defaultCenter();
  const auto self = shared_from_this();
  const auto weak = weakSelf();
  const auto route = [weak](void (BaseSquareViewController::*handler)(const NSNotification&)) {
    return [weak, handler](const NSNotification& note) {
      if (const auto s = weak.lock()) ((*s).*handler)(note);
    };
  };
  center.addObserver(self, kGoToSquareNotification, [weak](const NSNotification&) {
    if (const auto s = weak.lock()) s->gotosquar();
  });
  center.addObserver(self, GetHuoDongInfoNotification, route(&BaseSquareViewController::getHuodongArray));
  center.addObserver(self, kGetAddBookInfoNotification, route(&BaseSquareViewController::getAddBookArray));
  DeleteItem::observe(self, [weak](const std::string& groupId) {
    if (const auto s = weak.lock()) s->deletePullDown(groupId);
  });
  center.addObserver(self, PublicMethod::kFollowingChangedNotification,
                     route(&BaseSquareViewController::followingChanged));
  WorkLikes::observe(self, [weak](const WorkLikes::LikeChange& change) {
    if (const auto s = weak.lock()) s->applyLike(change);
  });
  SentWords::observeHeld(self, [weak](const SentWords::Held& held) {
    const auto s = weak.lock();
    return s && s->showHeldWords(held);
  });
  // The upload handlers hop to the main loop themselves: the start comes from the upload queue.
  center.addObserver(self, ZavoUploadDidStartNotification, route(&BaseSquareViewController::handlerUploadStart));
  center.addObserver(self, ZavoUploadDidProgressingNotification,
                     route(&BaseSquareViewController::handlerUploadProgress));
  center.addObserver(self, ZavoUploadDidFinishNotification, route(&BaseSquareViewController::handlerUploadFinish));
  center.addObserver(self, ZavoUploadDidFailNotification, route(&BaseSquareViewController::handlerUploadFail));
  center.addObserver(self, ZavoPendingWorkDidChangeNotification,
                     route(&BaseSquareViewController::handlerPendingWorkChange));

  randomNumber_ = 0;
  if (SignedInAccount::accessToken()) prepareData();

  setAutomaticallyAdjustsScrollViewInsets(false);
  const auto table = tableView();
  table->setScrollsToTop(true);
  view()->addSubview(table);
  const auto panel = buttonPanel();
  textView_->setScrollsToTop(false);
  view()->addSubview(panel);
  iskeyBoard_ = true;
}

void BaseSquareViewController::prepareData() {
  addBookArray_.clear();
  zavofanArray_.clear();
  huodongArray_ = std::make_shared<std::vector<std::shared_ptr<HuoDongObject>>>();
  groupListArray_.clear();
  doneUpload_ = true;
  shouldShowUploadView_ = false;
  const auto sameToken = NSUserDefaults::standardUserDefaults()->objectForKey(PreferenceKeys::kIsSameToken);
  if (!sameToken || integerValue(*sameToken) == 0) sendDeviceToken();
  user_ = UserObject::init();
  user_->user_id = SignedInAccount::userId();
  user_->userName = SignedInAccount::userName();
  user_->avatarURL = SignedInAccount::userAvatar();
}

void BaseSquareViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  if (!huodongArray_->empty()) {
    randomNumber_ = static_cast<std::int32_t>(randomSource()() % huodongArray_->size());
  }
  // A feed whose first page has not come yet loads it, also when it holds
  // nothing but the pending work's row (the upload began before it loaded).
  if (groupListArray_.empty() || !squFinish_) Refresh::headerBeginRefreshing(*tableView());
}

void BaseSquareViewController::viewDidAppear(bool animated) {
  UIViewController::viewDidAppear(animated);
  tableView()->reloadData();
  hasSavedPath_ =
      NSFileManager::defaultManager()->fileExistsAtPath(Path::imageDirectory() + "/" + kSavedAvatarFile);
}

void BaseSquareViewController::didReceiveMemoryWarning() { UIViewController::didReceiveMemoryWarning(); }

void BaseSquareViewController::setRefreshButtonEnabled(bool enabled) {
  const auto tabs = tabBarController();
  if (!tabs) return;
  if (const auto button = tabs->navigationItem()->rightBarButtonItem()) button->setEnabled(enabled);
}

void BaseSquareViewController::endRefreshing() {
  if (tableView_) Refresh::headerEndRefreshing(*tableView_);
}

void BaseSquareViewController::PullDown() {
  request_ = false;
  if (doneUpload_) {
    shouldShowUploadView_ = false;
    reuploadParameter_.reset();
  } else {
    shouldShowUploadView_ = true;
  }
  // A feed already showing its works is not reloaded under a running
  // upload; one that has not loaded yet (made at a sign-in or launch while
  // the account's work still uploads, or a segment not shown before) loads.
  if (squFinish_ && uploadStatus() == UploadStatusUploading) {
    endRefreshing();
    return;
  }
  setRefreshButtonEnabled(false);
  UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(true);
  view()->setUserInteractionEnabled(false);
  // A next page on its way is dropped with its answer.
  requestPage(paging_.first());
}

void BaseSquareViewController::PushUp() {
  // One page at a time, while the server says there are more.
  const auto read = paging_.next();
  if (!read) return;
  request_ = false;
  requestPage(*read);
}

void BaseSquareViewController::requestPage(const ListPaging::Read& read) {
  Value parameters = {{PreferenceKeys::kAccessToken, SignedInAccount::token()},
                      {"flagStyle", std::to_string(style_)}};
  paging_.addTo(parameters, read);
  const bool first = read.isFirstPage();
  const auto weak = weakSelf();
  // Every answer ends in the response: a read list (its completion first),
  // a refusal, or a reply that could not be read or came not at all.
  const auto merged = std::make_shared<bool>(false);
  // The number of list entries the table showed before a next page, and the
  // entries the page gave.
  const auto shownItems = std::make_shared<std::size_t>(0);
  const auto rows = std::make_shared<std::size_t>(0);
  PublicMethod::getSquareInfoWithParameter_completionBlock_responseBlock(
      parameters,
      [weak, read, first, merged, shownItems, rows](std::optional<std::vector<SquareFeedItem>> items) {
        const auto self = weak.lock();
        // Only the newest read's answer is taken.
        if (!self || !self->paging_.counts(read)) return;
        *merged = true;
        *shownItems = self->groupListArray_.size();
        std::vector<SquareFeedItem> list = items ? std::move(*items) : std::vector<SquareFeedItem>{};
        *rows = list.size();
        if (first) {
          self->mergeFirstPage(std::move(list));
        } else {
          self->mergeNextPage(std::move(list));
        }
      },
      [weak, read, first, merged, shownItems, rows](bool success, const std::string& text) {
        const auto self = weak.lock();
        if (!self || !self->paging_.counts(read)) return;
        if (success) {
          self->paging_.took(read, *rows, ListPaging::pagesIn(text));
        } else {
          // The same page is asked for next time.
          self->paging_.failed(read);
        }
        if (success && !*merged) {
          *shownItems = self->groupListArray_.size();
          if (first) {
            self->mergeFirstPage({});
          } else {
            self->mergeNextPage({});
          }
        }
        if (first) {
          if (success) {
            self->isnew_ = false;
          } else if (!text.empty()) {
            // A transport failure has already shown its own toast.
            Alert::showAlert(text);
          }
          // A failed first page leaves the feed as it was, and says so where
          // it holds nothing; the refresh button and the pull-down ask again.
          self->feedRead_.answered(*self->tableView(), success, self->groupListArray_.empty());
          self->setRefreshButtonEnabled(true);
          self->view()->setUserInteractionEnabled(true);
          self->endRefreshing();
        } else if (!success) {
          if (!text.empty()) Alert::showAlert(text);
          // The "more" spinner stops, and the next scroll to the end asks
          // again. Nothing changed in the list: no reload, which would show
          // the rows near the end again and ask again at once.
          self->request_ = true;
          self->stopMoreSpinner();
          return;
        }
        if (!first && success) {
          self->appendPage(*shownItems);
        } else {
          self->tableView()->reloadData();
        }
      });
}

void BaseSquareViewController::appendPage(std::size_t shownItems) {
  // A next page only adds works at the end (and the "more" row moves after
  // them or goes): the table inserts their sections and keeps the rest as it
  // is, instead of loading every section again.
  const auto table = tableView();
  const auto items = static_cast<NSInteger>(groupListArray_.size());
  const auto before = static_cast<NSInteger>(shownItems);
  const NSInteger shownMore = table->numberOfSections() - before;
  if (items <= before || shownMore < 0 || shownMore > 1) {
    table->reloadData();
    return;
  }
  NSIndexSet added;
  for (NSInteger section = before; section < items + (hasMoreSection() ? 1 : 0); ++section) added.insert(section);
  table->beginUpdates();
  if (shownMore == 1) table->deleteSections_withRowAnimation({before}, UITableViewRowAnimation::None);
  table->insertSections_withRowAnimation(added, UITableViewRowAnimation::None);
  table->endUpdates();
}

void BaseSquareViewController::stopMoreSpinner() {
  if (!tableView_) return;
  const auto more = NSIndexPath::indexPathForRow_inSection(0, static_cast<NSInteger>(groupListArray_.size()));
  if (const auto cell = std::dynamic_pointer_cast<MoreTableViewCell>(tableView_->cellForRowAtIndexPath(more)))
    if (const auto spinner = cell->indicator()) spinner->stopAnimating();
}

void BaseSquareViewController::mergeFirstPage(std::vector<SquareFeedItem> items) {
  if (!items.empty()) {
    groupListArray_.clear();
    for (const auto& item : items) groupListArray_.push_back(toListItem(item));
    groupListCount_ = static_cast<long long>(groupListArray_.size());
    if (!huodongArray_->empty()) {
      if (groupListArray_.size() < 4) {
        insertChosenActivity(groupListArray_.size());
      } else if (!std::holds_alternative<std::shared_ptr<HuoDongObject>>(groupListArray_[2])) {
        insertChosenActivity(2);
      }
    }
    groupListCount_ = static_cast<long long>(groupListArray_.size());
  }
  // Also on an empty page: the pending work's row is always within reach.
  keepPendingPlaceholder();
  squFinish_ = true;
  request_ = true;
  setRefreshButtonEnabled(true);
}

void BaseSquareViewController::mergeNextPage(std::vector<SquareFeedItem> items) {
  if (!items.empty()) {
    std::vector<SquareListItem> page;
    page.reserve(items.size());
    for (const auto& item : items) page.push_back(toListItem(item));
    // Pages overlap when new works arrive in between: a work shown already
    // is not shown again. Banners and a work without a group id are never
    // taken for another.
    ListPaging::appendNew(groupListArray_, std::move(page), [](const SquareListItem& item) {
      const auto work = SquareListItems::work(item);
      return work && !work->isFake && work->source ? work->source->gruopID.value_or("") : std::string();
    });
    groupListCount_ = static_cast<long long>(groupListArray_.size());
  }
  request_ = true;
}

void BaseSquareViewController::insertChosenActivity(std::size_t atIndex) {
  const std::size_t count = huodongArray_->size();
  if (count == 0) return;
  // The page may carry a banner of the chosen activity itself: the next one
  // of the list not shown yet goes in its place, so no activity shows twice
  // in a row of banners.
  const auto shown = [this](const HuoDongObject& activity) {
    return std::any_of(groupListArray_.begin(), groupListArray_.end(), [&activity](const SquareListItem& item) {
      return SquareListItems::isBanner(item) && SquareListItems::activityID(item) == activity.activity_id;
    });
  };
  const std::size_t first = static_cast<std::size_t>(randomNumber_) < count ? static_cast<std::size_t>(randomNumber_) : 0;
  std::shared_ptr<HuoDongObject> chosen;
  for (std::size_t step = 0; step < count && !chosen; ++step) {
    const auto& candidate = (*huodongArray_)[(first + step) % count];
    if (candidate && !shown(*candidate)) chosen = candidate;
  }
  if (!chosen) return;
  atIndex = std::min(atIndex, groupListArray_.size());
  groupListArray_.insert(groupListArray_.begin() + static_cast<std::ptrdiff_t>(atIndex), chosen);
}

void BaseSquareViewController::refresh() {
  if (tableView_) Refresh::headerBeginRefreshing(*tableView_);
}

void BaseSquareViewController::followingChanged(const NSNotification& note) {
  applyFollowing(FollowToggle::FollowingChange::fromNotification(note));
}

void BaseSquareViewController::applyFollowing(const FollowToggle::FollowingChange& change) {
  bool changed = false;
  for (const auto& item : groupListArray_) {
    const auto work = SquareListItems::work(item);
    if (work && work->user && change.applyTo(*work->user)) changed = true;
  }
  if (changed && tableView_) tableView_->reloadData();
}

void BaseSquareViewController::gotosquar() {
  if (const auto tabs = tabBarController()) tabs->setSelectedIndex(0);
}

void BaseSquareViewController::getHuodongArray(const NSNotification& note) {
  if (auto list = std::static_pointer_cast<HuoDongList>(note.sender)) huodongArray_ = std::move(list);
  if (!huodongArray_->empty()) huodongFinish_ = true;
  if (!(squFinish_ && huodongFinish_)) return;
  insertChosenActivity(groupListArray_.size() < 3 ? groupListArray_.size() : 2);
  groupListCount_ = static_cast<long long>(groupListArray_.size());
  endRefreshing();
  if (tableView_) tableView_->reloadData();
}

void BaseSquareViewController::getAddBookArray(const NSNotification& note) {
  if (auto list = std::static_pointer_cast<std::vector<std::shared_ptr<ZavoFanObject>>>(note.sender)) {
    addBookArray_ = *list;
  } else {
    addBookArray_.clear();
  }
  LOG_INFO("address-book friends: {}", addBookArray_.size());
}

void BaseSquareViewController::deletePullDown(const std::string& deleted) {
  const auto pending = PendingWork::shared();
  std::size_t listed = 0;
  std::erase_if(groupListArray_, [&deleted, &pending, &listed](const SquareListItem& item) {
    const auto work = SquareListItems::work(item);
    if (!work) return false;
    // A placeholder of the work this run published goes with it.
    if (work->isFake) return !deleted.empty() && pending->publishedAs(work->pendingWorkId) == deleted;
    const bool gone = work->source && work->source->gruopID == deleted;
    if (gone) ++listed;
    return gone;
  });
  // The server's later pages moved up.
  paging_.removed(listed);
  if (tableView_) tableView_->reloadData();
}

void BaseSquareViewController::getSquArray(std::vector<SquareListItem> list) { groupListArray_ = std::move(list); }

void BaseSquareViewController::getZavofanArray(std::vector<std::shared_ptr<ZavoFanObject>> list) {
  zavofanArray_ = std::move(list);
}

std::int32_t BaseSquareViewController::getRandomNumber_to(std::int32_t from, std::int32_t to) {
  const auto width = static_cast<std::uint32_t>(to - from + 1);
  if (width == 0) return from;
  return from + static_cast<std::int32_t>(randomSource()() % width);
}

void BaseSquareViewController::sendDeviceToken() {
  const auto stored = NSUserDefaults::standardUserDefaults()->objectForKey(PreferenceKeys::kDeviceToken);
  if (!stored || stored->is_null()) return;
  std::string hex = stored->is_string() ? stored->get<std::string>() : describe(*stored);
  std::erase_if(hex, [](char c) { return c == '<' || c == '>' || c == ' '; });
  if (hex.empty()) return;
  const Value parameters = {{PreferenceKeys::kAccessToken, SignedInAccount::token()}, {"mobile_token", hex}};
  // The reply is read and nothing is done with it; a failure is not reported.
  ServerCall::post(
      "SjUser", "reDeviceTokens", parameters, IndicatorUse::Untouched,
      [](const ReplyEnvelope& envelope) { (void)envelope.succeeded(); }, [](const NSError&) {});
}
