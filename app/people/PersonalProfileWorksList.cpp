// The works of a user's profile page: the rows below its header and works
// bar (PersonalWorksList with the profile's options), the like, comment, ding
// and share actions of the cards, the comment bar and the share menu. A work
// deleted from here is announced with DELETESUCCEED, which takes its card off
// the page (PersonalProfileTableViewController::deletePullDown).
//
// What the list needs beside the page's own state (the list, the comment bar,
// the share menu, the photo browser's answers) is kept per page in a table of
// its own, dropped with the page.

#include <algorithm>
#include <map>

#include "app/activities/CommentInputBar.h"
#include "app/activities/WorkSharing.h"
#include "app/base/model/SquareObject.h"
#include "app/base/model/UserObject.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/frame/views/BrowserDelegate.h"
#include "app/frame/views/BrowserView.h"
#include "app/frame/views/CommentSend.h"
#include "app/frame/views/DigButton.h"
#include "app/people/PersonalProfileTableViewController.h"
#include "app/people/PersonalWorksList.h"
#include "app/people/WorkCards.h"
#include "app/works/WorkLikes.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/UIViewController.h"

namespace {

constexpr NSInteger kPublishTypeComment = 1;
constexpr NSInteger kPublishTypeLike = 2;

// Answers the photo browser for the page's works (the page itself is no
// browser delegate).
class ProfileWorksBrowser : public UIViewController, public BrowserDelegate {
 public:
  std::vector<std::string> photoURLArrayForBrowser(BrowserView& browser) override {
    const auto list = list_.lock();
    return list ? list->photoURLArray(browser.tag()) : std::vector<std::string>{};
  }
  std::vector<std::shared_ptr<UIImage>> placeholderImageForBrowser(BrowserView& browser) override {
    const auto list = list_.lock();
    return list ? list->placeholderImages(browser.tag()) : std::vector<std::shared_ptr<UIImage>>{};
  }
  std::weak_ptr<PersonalWorksList> list_;
};

struct ProfileWorks {
  std::weak_ptr<PersonalProfileTableViewController> page;
  std::shared_ptr<PersonalWorksList> list;
  std::shared_ptr<CommentInputBar> bar;
  std::shared_ptr<WorkSharing> sharing;
  std::shared_ptr<ProfileWorksBrowser> browser;
};

std::map<const PersonalProfileTableViewController*, std::shared_ptr<ProfileWorks>>& registry() {
  static std::map<const PersonalProfileTableViewController*, std::shared_ptr<ProfileWorks>> pages;
  return pages;
}

// The page's works state; pages that are gone lose theirs first, so a new
// page at a freed address never finds an old one.
ProfileWorks& worksOf(PersonalProfileTableViewController& page) {
  auto& pages = registry();
  std::erase_if(pages, [](const auto& entry) { return entry.second->page.expired(); });
  auto& state = pages[&page];
  if (!state) {
    state = std::make_shared<ProfileWorks>();
    state->page = std::static_pointer_cast<PersonalProfileTableViewController>(page.shared_from_this());
  }
  return *state;
}

std::shared_ptr<SquareObject> workAt(PersonalProfileTableViewController& page, NSInteger index) {
  auto& works = page.groupListArray();
  if (index < 0 || static_cast<std::size_t>(index) >= works.size()) return nullptr;
  return works[static_cast<std::size_t>(index)];
}

void reloadCard(PersonalProfileTableViewController& page, NSInteger index) {
  const auto table = page.tableView();
  const NSInteger section = index + 1;
  if (page.isLargePic() && index >= 0 && section < table->numberOfSections()) {
    table->reloadSections_withRowAnimation(NSIndexSet{section}, UITableViewRowAnimation::Automatic);
  } else {
    table->reloadData();
  }
}

// Where the work stands in the page's list now (-1 when it has gone).
NSInteger indexOf(PersonalProfileTableViewController& page, const std::shared_ptr<SquareObject>& work) {
  const auto& works = page.groupListArray();
  const auto found = std::find(works.begin(), works.end(), work);
  return found == works.end() ? -1 : static_cast<NSInteger>(found - works.begin());
}

void likeWork(PersonalProfileTableViewController& page, DigButton& sender) {
  page.publishType = kPublishTypeLike;
  const NSInteger index = sender.tag();
  const auto work = workAt(page, index);
  if (!work) return;
  // The button has already flipped: 1 means the viewer likes the work now.
  const auto weak = std::weak_ptr<PersonalProfileTableViewController>(
      std::static_pointer_cast<PersonalProfileTableViewController>(page.shared_from_this()));
  WorkLikes::send(
      sender, work, WorkLikes::Call::Square,
      [&page, work, index] {
        WorkCards::applyLike(*work, page.selfUser(), SignedInAccount::userId().value_or(""));
        LOG_DEBUG("点赞");
        reloadCard(page, index);
      },
      [weak, work] {
        if (const auto shown = weak.lock()) reloadCard(*shown, indexOf(*shown, work));
      });
}

void sendComment(PersonalProfileTableViewController& page, const std::shared_ptr<SquareObject>& work,
                 const std::string& text) {
  if (!work || text.empty()) return;
  page.publishType = kPublishTypeComment;
  const auto viewer = page.selfUser();
  const auto added = WorkCards::applyComment(*work, viewer ? viewer->userName.value_or("") : "", text);
  reloadCard(page, indexOf(page, work));
  // Activity works too go out as square comments from this page.
  const Value parameters = WorkCards::squareCommentParameters(*work, text);
  const auto weak = std::weak_ptr<PersonalProfileTableViewController>(
      std::static_pointer_cast<PersonalProfileTableViewController>(page.shared_from_this()));
  CommentSend::send(parameters, worksOf(page).bar ? worksOf(page).bar->sendBtn() : nullptr,
                    [weak, work, added, text](const SentWords::Ending& end) {
                      if (!WorkCards::settleComment(work, added, end)) return;
                      const auto page = weak.lock();
                      if (!page) return;
                      // One that did not go: its text returns to the field to be sent again.
                      if (const auto& bar = worksOf(*page).bar) bar->giveBack(end, text);
                      reloadCard(*page, indexOf(*page, work));
                    });
}

}  // namespace

bool PersonalProfileTableViewController::showHeldWords(const SentWords::Held& held) {
  const bool changed = WorkCards::showHeldComment(groupListArray_, held);
  if (const auto& bar = worksOf(*this).bar) bar->letGoOf(held);
  if (changed) reloadCard(*this, -1);
  return changed;
}

void PersonalProfileTableViewController::setupWorksList() {
  auto& state = worksOf(*this);
  const auto self = std::static_pointer_cast<PersonalProfileTableViewController>(shared_from_this());
  const std::weak_ptr<PersonalProfileTableViewController> weak = self;

  PersonalWorksList::Host host;
  host.works = [this]() -> const std::vector<std::shared_ptr<SquareObject>>& { return groupListArray_; };
  host.isLargePic = [this] { return isLargePic_; };
  host.hasMorePages = [this] { return paging_.hasMore(); };
  host.request = [this] { return request_; };
  // The viewer's own likes show whether or not their profile has come: until
  // it has, the account signed in names them.
  host.selfUser = [this] {
    if (selfUser_) return selfUser_;
    auto viewer = UserObject::init();
    viewer->user_id = SignedInAccount::userId();
    viewer->userName = SignedInAccount::userName();
    return viewer;
  };
  // A person without works shows only the header; a failed first page says so.
  host.emptyListText = [this]() -> std::optional<std::string> {
    if (!worksRead_.hasFailed()) return std::nullopt;
    return ListReadState::kFailedPullDown;
  };
  host.iLike = [weak](DigButton& sender) {
    if (const auto page = weak.lock()) likeWork(*page, sender);
  };
  host.comment = [weak](DigButton& sender) {
    const auto page = weak.lock();
    if (!page) return;
    page->publishType = kPublishTypeComment;
    page->commentIndexButton = sender.tag();
    worksOf(*page).bar->comment(sender.tag(), workAt(*page, sender.tag()));
  };
  // The ding button of a profile card does nothing.
  host.digGroup = [](DigButton&) {};
  host.share = [weak](DigButton& sender) {
    if (const auto page = weak.lock()) worksOf(*page).sharing->share(sender.tag(), page->view());
  };
  // The list lives in the page's entry and goes with it.
  state.list = PersonalWorksList::initWithPage_options_host(self, PersonalWorksList::profileOptions(), std::move(host));
  state.browser = std::make_shared<ProfileWorksBrowser>();
  state.browser->list_ = state.list;
  state.list->setBrowserDelegate(state.browser);
  state.list->registerCells(*tableView());

  state.bar = CommentInputBar::initWithHostView(view());
  state.bar->setOnSend([weak](const std::shared_ptr<SquareObject>& work, const std::string& text) {
    if (const auto page = weak.lock()) sendComment(*page, work, text);
  });
  SentWords::observeHeld(self, [weak](const SentWords::Held& held) {
    const auto page = weak.lock();
    return page && page->showHeldWords(held);
  });
  state.sharing = WorkSharing::initWithWorks([weak] {
    const auto page = weak.lock();
    return page ? page->groupListArray() : std::vector<std::shared_ptr<SquareObject>>{};
  });
}

NSInteger PersonalProfileTableViewController::worksNumberOfRowsInSection(UITableView&, NSInteger section) {
  return worksOf(*this).list->numberOfRowsInSection(section);
}

std::shared_ptr<UITableViewCell> PersonalProfileTableViewController::worksCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  return worksOf(*this).list->cellForRowAtIndexPath(tableView, indexPath);
}

CGFloat PersonalProfileTableViewController::worksHeightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  return worksOf(*this).list->heightForRowAtIndexPath(indexPath, view()->bounds().size.width);
}

void PersonalProfileTableViewController::worksDidSelectRowAtIndexPath(UITableView& tableView,
                                                                      const NSIndexPath& indexPath) {
  worksOf(*this).list->didSelectRowAtIndexPath(tableView, indexPath);
}

bool PersonalProfileTableViewController::worksShouldHighlightRowAtIndexPath(UITableView&, const NSIndexPath&) {
  return isLargePic_;
}

void PersonalProfileTableViewController::worksDidHighlightRowAtIndexPath(UITableView& tableView,
                                                                         const NSIndexPath& indexPath,
                                                                         bool highlighted) {
  PersonalWorksList::highlightCard(tableView, indexPath, highlighted);
}

NSInteger PersonalProfileTableViewController::collectionView_numberOfItemsInSection(UICollectionView& collectionView,
                                                                                   NSInteger section) {
  return worksOf(*this).list->collectionView_numberOfItemsInSection(collectionView, section);
}

std::shared_ptr<UICollectionViewCell> PersonalProfileTableViewController::collectionView_cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& indexPath) {
  return worksOf(*this).list->collectionView_cellForItemAtIndexPath(collectionView, indexPath);
}

void PersonalProfileTableViewController::collectionView_didSelectItemAtIndexPath(UICollectionView& collectionView,
                                                                                const NSIndexPath& indexPath) {
  worksOf(*this).list->collectionView_didSelectItemAtIndexPath(collectionView, indexPath);
}
