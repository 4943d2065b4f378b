// Every paged list of the app, opened as the app opens it against the sample
// world, asks for its next page when a finger takes it to its end: the
// lists that load by themselves when their end (or a row near it) shows
// under finger strokes, the lists with a load-more control when the finger
// then pulls past the end, and the chat's older messages at its top. The
// app talks to a loopback server that passes what nothing is scripted for on
// to the sample server, so every request is seen; the lists the sample world
// does not fill past one page get a first page scripted here.
//
// Against a sample server that pages every list at its own 5 a page (less
// than any list asks), every list reads each page once, in turn, at one
// size, up to the last the server says it has, and its first page once when
// it opens; a next page answered after the list was read again (a
// pull-down) is not added to what that read brought.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "app/activities/DetailViewController.h"
#include "app/base/model/ContentObject.h"
#include "app/base/server/PublicMethod.h"
#include "app/frame/ZavoTabBarController.h"
#include "app/messages/AtMeCommentDigTableViewController.h"
#include "app/messages/AtMeTableViewController.h"
#include "app/messages/ChatTableViewController.h"
#include "app/messages/MessageViewController.h"
#include "app/people/FollowOrFansViewController.h"
#include "app/people/PersonalCenterViewController.h"
#include "app/people/SearchHeader.h"
#include "app/people/SearchZavofanViewController.h"
#include "app/people/ZavoFanViewController.h"
#include "app/publishing/SearchTableViewController.h"
#include "app/activities/PerCtrTableViewCell.h"
#include "app/frame/views/DigButton.h"
#include "app/works/CommentViewController.h"
#include "app/works/ContentViewController.h"
#include "app/works/TagHeaderView.h"
#include "app/works/LikeViewController.h"
#include "app/works/TagViewController.h"
#include "app/works/WorkOpener.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ListShellCommands.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/frame/ForwardedSampleTest.h"
#include "tests/support/Patience.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace PagedListsTests {

namespace {

// How a finger takes the list to its end.
enum class Finish {
  // Strokes to the end: the list asks by itself (its end or a row near it shows).
  Strokes,
  // Strokes to the end, then a pull past it: the load-more control starts.
  Pull,
  // Strokes to the top: older messages.
  Top,
};

class PagedListsTest;

struct PagedList {
  const char* name;
  // The sample account signed in (13800000001 ... 13800000027, "sample<N>").
  int account;
  // Opens the list as a person does, on the screen shown.
  std::function<void(PagedListsTest&)> open;
  Finish finish;
  // The request the next page goes out as, and the page it asks.
  const char* mod;
  const char* act;
  const char* page;
  // The sample world fills this list one page at most: its page-1 replies
  // (those of `mod`/`act`) are passed on saying there are more pages.
  bool morePages = false;
  // The field that tells this list's reads from another's of the same call
  // on the screen (the square's flagStyle, the tag page's isUser), if any.
  const char* field = nullptr;
  const char* value = nullptr;

  bool owns(const LoopbackServer::Request& request) const {
    return request.mod == mod && request.act == act && (!field || request.field(field) == value);
  }
};

class PagedListsTest : public ForwardedSampleTest {
 protected:
  static std::vector<PagedList> lists();
  // The screens that open with a list (or a person's page), opened by
  // themselves: lists() less those a tab tapped after opening reads.
  static std::vector<PagedList> openings();

  // The list's requests asking `page`.
  std::size_t asked(const PagedList& list) const { return asked(list, list.page); }
  std::size_t asked(const PagedList& list, const std::string& page) const {
    std::size_t count = 0;
    for (const auto& request : server.requests(list.mod, list.act))
      if (list.owns(request) && (request.field("page") == page || (page == "1" && !request.hasField("page"))))
        ++count;
    return count;
  }
  // The list's requests, in order.
  std::vector<LoopbackServer::Request> readsOf(const PagedList& list) const {
    std::vector<LoopbackServer::Request> reads;
    for (const auto& request : server.requests(list.mod, list.act))
      if (list.owns(request)) reads.push_back(request);
    return reads;
  }

  // Every request that asked a page, for a failure's message.
  std::string pagesAsked() const {
    std::string out;
    for (const auto& request : server.requests())
      if (request.hasField("page")) out += request.mod + "/" + request.act + " page " + request.field("page") + "\n";
    return out;
  }

  // A finger takes the list on screen to its end (or its top).
  void finish(const PagedList& list) {
    window->layoutIfNeeded();
    const auto scrollView = ListShellCommands::scrollViewUnderFinger(window);
    ASSERT_TRUE(scrollView) << "nothing scrolls\n" << ScreenDump::describe(window);
    const bool up = list.finish == Finish::Top;
    ListShellCommands::strokeBy(*scrollView, up ? -1e9 : 1e9);
    if (list.finish != Finish::Pull) return;
    const auto footer = scrollView->refreshFooter();
    ASSERT_TRUE(footer) << "the list has no load-more control\n" << ScreenDump::describe(window);
    const int before = footer->timesCalledBack();
    const CGPoint end = scrollView->maximumContentOffset();
    ASSERT_TRUE(scrollView->drag(CGPointMake(end.x, end.y + RefreshControl::pullDistance + 10), CGPointZero))
        << "the finger cannot pull the list\n" << ScreenDump::describe(window);
    RunLoopTesting::runUntilIdle();
    EXPECT_GT(footer->timesCalledBack(), before) << "the pull started no load\n" << ScreenDump::describe(window);
  }

  // The page-1 replies of the list's request say there are `pages` pages.
  void sayPages(const PagedList& list, int pages) {
    const std::string mod = list.mod, act = list.act;
    server.forwardUnscriptedTo(origin, [mod, act, pages](const LoopbackServer::Request& request, Value& reply) {
      // A first page may go out without a page number.
      if (request.mod != mod || request.act != act) return;
      if (request.hasField("page") && request.field("page") != "1") return;
      Value* data = reply.contains("data") ? &reply["data"] : nullptr;
      if (!data || !data->is_object()) return;
      for (auto& [key, value] : data->items()) {
        if (key != "total_page" && key != "totalPage") continue;
        value = value.is_string() ? Value(std::to_string(pages)) : Value(pages);
      }
    });
  }
  void sayMorePages(const PagedList& list) { sayPages(list, 3); }

  // The pages the conversations' scripted first page says there are.
  int conversationPages = 3;

  // The rows of every table and the items of every collection on screen, as
  // their data sources gave them.
  std::size_t listedRows() const {
    window->layoutIfNeeded();
    std::size_t count = 0;
    const std::function<void(const std::shared_ptr<UIView>&)> walk = [&](const std::shared_ptr<UIView>& view) {
      if (const auto table = std::dynamic_pointer_cast<UITableView>(view)) {
        for (NSInteger section = 0; section < table->numberOfSections(); ++section)
          count += static_cast<std::size_t>(table->numberOfRowsInSection(section));
      } else if (const auto collection = std::dynamic_pointer_cast<UICollectionView>(view)) {
        for (NSInteger section = 0; section < collection->numberOfSections(); ++section)
          count += static_cast<std::size_t>(collection->numberOfItemsInSection(section));
      }
      for (const auto& subview : view->subviews()) walk(subview);
    };
    walk(window);
    return count;
  }

  // settle() while a test holds replies out (HoldingReplies).
  void settleHeld() {
    waitForReplies();
    RunLoopTesting::advance(1);
    waitForReplies();
    settleLayout();
  }
};

// The same lists against a server whose own page size is smaller than any
// list asks.
class PagedListsSmallPagesTest : public PagedListsTest {
 protected:
  virtual int serversPageSize() const { return 5; }
  std::vector<std::string> sampleServerArguments() const override {
    return {"--page-size", std::to_string(serversPageSize())};
  }
  // The conversations' page is scripted and the chat's older messages are
  // the chat's own: the other lists read the sample world as it pages.
  static bool readsTheWorld(const PagedList& list) {
    return std::string(list.name) != "conversations" && std::string(list.name) != "chat's older messages";
  }
};

Value conversationRecord(int n) {
  const std::string id = std::to_string(n);
  return {{"list_id", id},
          {"to_user", {{"to_user_id", std::to_string(8 + n % 20)}, {"to_user_name", "用户" + id}, {"to_user_avatar", ""}}},
          {"last_message", {{"content", "说" + id}}},
          {"date", {{"create_format_time", "5分钟前"}}},
          {"new_message_count", "0"}};
}

std::vector<PagedList> PagedListsTest::lists() {
  using T = PagedListsTest;
  const auto openTag = [](T& t) {
    const auto tag = TagViewController::init();
    tag->setKeyWord("风光");
    t.show(tag);
    return tag;
  };
  // 山野晨光: a work and participants of its own.
  const auto openActivity = [](T& t) {
    PublicMethod::pushToActivityDetailWithActID("3");
    t.settle();
    return std::dynamic_pointer_cast<DetailViewController>(t.navigation->topViewController());
  };
  const auto openWork = [](T& t) {
    WorkOpener::open("103", false, t.navigation);
    t.settle();
    return std::dynamic_pointer_cast<ContentViewController>(t.navigation->topViewController());
  };
  return {
      {"square 热门", 8, [](T& t) { t.tabs("广场", "热门"); }, Finish::Strokes, "SjIndex", "index", "2", false, "flagStyle", "14"},
      {"square 最新", 8, [](T& t) { t.tabs("广场", "最新"); }, Finish::Strokes, "SjIndex", "index", "2", false, "flagStyle", "1"},
      {"square 关注", 8, [](T& t) { t.tabs("广场", "关注"); }, Finish::Strokes, "SjIndex", "index", "2", false, "flagStyle", "9"},
      {"personal centre works, grid", 7, [](T& t) { t.tabs("我的"); }, Finish::Strokes, "SjIndex", "index", "2", false,
       "flagStyle", "5"},
      {"personal centre works, cards", 7,
       [](T& t) {
         t.tabs("我的");
         ASSERT_TRUE(UserInput::tapPicture("bcolor"));
         t.settle();
       },
       Finish::Pull, "SjIndex", "index", "2", false, "flagStyle", "5"},
      {"conversations", 8,
       [](T& t) {
         Value list = Value::array();
         for (int n = 1; n <= MessageViewController::kPageLimit; ++n) list.push_back(conversationRecord(n));
         t.server.replyByDefault("SjUserCenter", "message_list",
                                 success({{"message_list", list},
                                          {"total_page", t.conversationPages},
                                          {"total_count", 99}}));
         t.tabs("消息");
       },
       Finish::Pull, "SjUserCenter", "message_list", "2"},
      {"activities 最新", 8, [](T& t) { t.tabs("活动", "最新"); }, Finish::Strokes, "SjActivity", "index", "2", false,
       "flag", "1"},
      {"activities 往期", 8, [](T& t) { t.tabs("活动", "往期"); }, Finish::Strokes, "SjActivity", "oldIndex", "2",
       true},
      {"activities 关注", 7, [](T& t) { t.tabs("活动", "关注"); }, Finish::Strokes, "SjActivity", "index", "2",
       true, "flag", "4"},
      {"activity page works", 8, [=](T& t) { ASSERT_TRUE(openActivity(t)); }, Finish::Pull, "SjActivity",
       "actWorks", "2", true},
      {"activity page participants", 8,
       [=](T& t) {
         const auto page = openActivity(t);
         ASSERT_TRUE(page && page->header());
         t.tapButton(page->header()->zavofanButton());
       },
       Finish::Pull, "SjActivity", "addActZavofan", "2", true},
      {"tag page works", 8, [=](T& t) { openTag(t); }, Finish::Pull, "SjOther", "searchKeyWorks", "2", false, "isUser",
       "0"},
      {"tag page people", 8,
       [=](T& t) {
         const auto tag = openTag(t);
         ASSERT_TRUE(tag->header());
         t.tapButton(tag->header()->fansButton());
       },
       Finish::Pull, "SjOther", "searchKeyWorks", "2", true, "isUser", "1"},
      {"comments", 8,
       [](T& t) {
         auto content = ContentObject::init();
         content->groupID = "100";
         content->appRowID = "100";
         content->user->user_id = "7";
         const auto comments = CommentViewController::init();
         comments->setContentObject(content);
         comments->setActivitySeed(false);
         t.show(comments);
       },
       Finish::Pull, "SjSqu", "comment_squ_list", "2"},
      {"work page comments", 8,
       [](T& t) {
         WorkOpener::open("100", false, t.navigation);
         t.settle();
       },
       Finish::Pull, "SjSqu", "comment_squ_list", "2"},
      {"work page likers", 8,
       [=](T& t) {
         const auto page = openWork(t);
         ASSERT_TRUE(page);
         t.tapButton(page->iLikeButton());
       },
       Finish::Pull, "SjSqu", "digg_squ_list", "2", true},
      {"likers", 8,
       [](T& t) {
         const auto likers = LikeViewController::init();
         likers->setGroupId("103");
         likers->setTitle("喜欢");
         t.show(likers);
       },
       Finish::Pull, "SjSqu", "digg_squ_list", "2", true},
      {"profile works", 8,
       [](T& t) {
         PublicMethod::pushToPersonalProfileTableViewControllerWithCustom_userName(true, "光与影");
         t.settle();
       },
       Finish::Pull, "SjIndex", "index", "2", false, "flagStyle", "5"},
      {"fans", 8, [](T& t) { t.show(FollowOrFansViewController::initWithCustom_isFans_userID(false, true, "1")); },
       Finish::Pull, "SjUserCenter", "followed_list", "2"},
      {"follows", 8, [](T& t) { t.show(FollowOrFansViewController::initWithCustom_isFans_userID(false, false, "1")); },
       Finish::Pull, "SjUserCenter", "follow_list", "2", true},
      {"users page", 8, [](T& t) { t.show(ZavoFanViewController::init()); }, Finish::Pull, "SjOther", "findZavoFans",
       "2"},
      {"user search", 8,
       [](T& t) {
         const auto search = SearchZavofanViewController::init();
         t.show(search);
         const auto field = search->header()->txtField();
         ASSERT_TRUE(UserInput::typeInto(field, "光"));
         ASSERT_TRUE(field->pressReturn());
         t.settle();
       },
       Finish::Pull, "SjOther", "searchUserName", "2", true},
      {"@-me notices", 1,
       [](T& t) { t.show(AtMeCommentDigTableViewController::initWithStyleForAtMe(UITableViewStyle::Grouped)); },
       Finish::Pull, "SjUserCenter", "at_me_list", "2", true},
      {"comment notices", 7,
       [](T& t) { t.show(AtMeCommentDigTableViewController::initWithStyleForComment(UITableViewStyle::Grouped)); },
       Finish::Pull, "SjUserCenter", "comment_me_list", "2"},
      {"like notices", 7,
       [](T& t) { t.show(AtMeCommentDigTableViewController::initWithStyleForDig(UITableViewStyle::Grouped)); },
       Finish::Pull, "SjUserCenter", "digg_me_list", "2"},
      {"older @-me list", 1, [](T& t) { t.show(AtMeTableViewController::init()); }, Finish::Pull, "SjUserCenter",
       "at_me_list", "2", true},
      {"chat's older messages", 1,
       [](T& t) {
         const auto chat = ChatTableViewController::initWithListID("3");
         chat->setUserName("林间拍客");
         t.show(chat);
       },
       Finish::Top, "SjUserCenter", "message_detail", "2"},
  };
}

std::vector<PagedList> PagedListsTest::openings() {
  const std::set<std::string> tabbed = {"personal centre works, cards", "activity page participants",
                                        "tag page people", "work page likers"};
  std::vector<PagedList> screens;
  for (const auto& list : lists())
    if (!tabbed.contains(list.name)) screens.push_back(list);
  using T = PagedListsTest;
  const auto profile = [](bool custom, const char* name) {
    return [custom, name](T& t) {
      PublicMethod::pushToPersonalProfileTableViewControllerWithCustom_userName(custom, name);
      t.settle();
    };
  };
  screens.push_back({"one's own profile page", 7, profile(false, "光与影"), Finish::Pull, "SjIndex", "index", "2"});
  screens.push_back({"one's own profile page by name", 7, profile(true, "光与影"), Finish::Pull, "SjIndex", "index", "2"});
  return screens;
}

TEST_F(PagedListsTest, EveryPagedListAsksItsNextPageWhenAFingerTakesItToItsEnd) {
  for (const auto& list : lists()) {
    SCOPED_TRACE(list.name);
    ASSERT_NO_FATAL_FAILURE(signInAs(list.account));
    server.forwardUnscriptedTo(origin);
    if (list.morePages) sayMorePages(list);
    ASSERT_NO_FATAL_FAILURE(list.open(*this));
    EXPECT_EQ(asked(list), 0u) << "the next page before the finger came to the end\n" << ScreenDump::describe(window);
    ASSERT_NO_FATAL_FAILURE(finish(list));
    const bool seen = RunLoopTesting::waitUntil([&] { return asked(list) > 0; }, kPatienceSeconds);
    EXPECT_TRUE(seen) << "no " << list.mod << "/" << list.act << " page " << list.page << " asked; asked:\n"
                      << pagesAsked() << ScreenDump::describe(window);
    settle();
    closeAll();
    server.reset();
  }
}

// The same lists with one page only: the finger at the end asks nothing
// more, and nothing stays spinning or holds the screen.
TEST_F(PagedListsTest, AtItsLastPageNoListAsksAPagePastIt) {
  conversationPages = 1;
  for (const auto& list : lists()) {
    SCOPED_TRACE(list.name);
    ASSERT_NO_FATAL_FAILURE(signInAs(list.account));
    server.forwardUnscriptedTo(origin);
    sayPages(list, 1);
    ASSERT_NO_FATAL_FAILURE(list.open(*this));
    window->takeShownTexts();
    ASSERT_NO_FATAL_FAILURE(finish(list));
    settle();
    EXPECT_EQ(asked(list), 0u) << "a page past the last; asked:\n" << pagesAsked() << ScreenDump::describe(window);
    const auto scrollView = ListShellCommands::scrollViewUnderFinger(window);
    ASSERT_TRUE(scrollView);
    EXPECT_FALSE(Refresh::isFooterRefreshing(*scrollView)) << ScreenDump::describe(window);
    EXPECT_TRUE(window->takeShownTexts().empty()) << "something said at the last page";
    closeAll();
    server.reset();
  }
}

// Each list reads page 1 once when it opens, then, as a finger takes it to
// its end again and again, pages 2, 3, ... once each, all at the size page 1
// asked, up to the last page the server said there is, and none past it.
TEST_F(PagedListsSmallPagesTest, EveryListReadsItsPagesInTurnAtOneSizeUpToTheLastTheServerSays) {
  for (const auto& list : lists()) {
    if (!readsTheWorld(list)) continue;
    SCOPED_TRACE(list.name);
    ASSERT_NO_FATAL_FAILURE(signInAs(list.account));
    // The pages the server says the list has, from its page-1 reply.
    struct Said {
      std::mutex mutex;
      long long totalPages = -1;
    };
    const auto said = std::make_shared<Said>();
    server.forwardUnscriptedTo(origin, [list, said](const LoopbackServer::Request& request, Value& reply) {
      if (!list.owns(request) || request.field("page") != "1") return;
      const Value* data = reply.contains("data") ? &reply["data"] : nullptr;
      if (!data || !data->is_object()) return;
      const std::lock_guard lock(said->mutex);
      for (const char* key : {"total_page", "totalPage"})
        if (data->contains(key)) said->totalPages = integerValue((*data)[key]);
    });
    ASSERT_NO_FATAL_FAILURE(list.open(*this));
    EXPECT_EQ(asked(list, "1"), 1u) << "page 1 read more than once as the list opened; asked:\n" << pagesAsked();
    for (int pass = 0; pass < 40; ++pass) {
      const std::size_t before = readsOf(list).size();
      ASSERT_NO_FATAL_FAILURE(finish(list));
      settle();
      if (readsOf(list).size() == before) break;
    }
    std::vector<std::string> pages, inTurn;
    for (const auto& read : readsOf(list)) {
      pages.push_back(read.hasField("page") ? read.field("page") : "(none)");
      inTurn.push_back(std::to_string(inTurn.size() + 1));
      EXPECT_EQ(read.field("limit"), readsOf(list).front().field("limit")) << "page " << read.field("page");
    }
    EXPECT_EQ(pages, inTurn) << "asked:\n" << pagesAsked();
    {
      const std::lock_guard lock(said->mutex);
      EXPECT_EQ(static_cast<long long>(pages.size()), std::max(1LL, said->totalPages))
          << "the pages read are not the pages the server said";
    }
    closeAll();
    server.reset();
  }
}

// Two a page: nearly every list of the sample world has a page 2.
class PagedListsTinyPagesTest : public PagedListsSmallPagesTest {
 protected:
  int serversPageSize() const override { return 2; }
};

// A next page asked, then the list pulled down before that page is
// answered. Where the pull-down reads the list again, the late page is not
// put after what the new read brought, and the next pulls bring the pages
// after the new first page; where it reads nothing while a page is out (the
// screen takes no touches then, or reads its list once), the page out comes
// when it is answered.
TEST_F(PagedListsTinyPagesTest, ANextPageAnsweredAfterTheListWasReadAgainIsNotAddedToIt) {
  // The sample world holds one page of these even at two a page; a work
  // page's pull-down reads its comments, whatever tab shows.
  const std::set<std::string> onePage = {"activities 往期", "activity page works", "tag page people", "follows",
                                         "user search", "work page likers"};
  for (const auto& list : lists()) {
    if (!readsTheWorld(list) || onePage.contains(list.name)) continue;
    SCOPED_TRACE(list.name);
    ASSERT_NO_FATAL_FAILURE(signInAs(list.account));
    server.forwardUnscriptedTo(origin);
    ASSERT_NO_FATAL_FAILURE(list.open(*this));
    // The page after those read so far (a list whose end shows reads on by itself).
    int next = 2;
    while (asked(list, std::to_string(next)) > 0) ++next;
    const std::string page = std::to_string(next);
    const std::string gate = std::string(list.name) + " page " + page;
    server.replyWhen(list.mod, list.act,
                     [list, page](const LoopbackServer::Request& request) {
                       return list.owns(request) && request.field("page") == page;
                     },
                     LoopbackServer::Reply::passedOn().heldUntil(gate));
    std::size_t rows = 0;
    bool pulled = false;
    std::size_t readsBeforeTheRelease = 0;
    std::shared_ptr<UIScrollView> scrollView;
    {
      HoldingReplies held;
      ASSERT_NO_FATAL_FAILURE(finish(list));
      ASSERT_TRUE(RunLoopTesting::waitUntil([&] { return asked(list, page) == 1; }, 5))
          << "no page " << page << " asked; asked:\n" << pagesAsked();
      settleHeld();
      window->layoutIfNeeded();
      scrollView = ListShellCommands::scrollViewUnderFinger(window);
      ASSERT_TRUE(scrollView) << ScreenDump::describe(window);
      const std::size_t firstPages = asked(list, "1");
      Refresh::pullDown(*scrollView);
      settleHeld();
      // Some screens read nothing while a page is out (they take no touches,
      // or read once what they hold).
      pulled = asked(list, "1") > firstPages;
      rows = listedRows();
      readsBeforeTheRelease = readsOf(list).size();
      server.release(gate);
    }
    settle();
    if (!pulled) {
      // The page out is still the newest read: it comes.
      EXPECT_GT(listedRows(), rows) << "the page out was lost\n" << ScreenDump::describe(window);
    } else {
      EXPECT_EQ(listedRows(), rows) << "the page asked before the pull-down was added after it\n"
                                    << ScreenDump::describe(window);
      ASSERT_NO_FATAL_FAILURE(finish(list));
      settle();
      EXPECT_GT(readsOf(list).size(), readsBeforeTheRelease) << "no page asked after; asked:\n" << pagesAsked();
      EXPECT_GT(listedRows(), rows) << "no page added\n" << ScreenDump::describe(window);
    }
    closeAll();
    server.reset();
  }
}

// The person picker has no next page to pull: it asks for everyone
// followed in one page. A server paging at its own 2 answers fewer, and
// the picker reads on, page by page at one size, up to the last the server
// says, then lists everyone (老周的胶片 follows three people).
TEST_F(PagedListsTinyPagesTest, ThePersonPickerListsEveryoneFollowedHoweverTheServerPagesThem) {
  ASSERT_NO_FATAL_FAILURE(signInAs(5));
  server.forwardUnscriptedTo(origin);
  tabs("消息");
  tapText("发起聊天");
  const auto wrapper = std::dynamic_pointer_cast<UINavigationController>(navigation->presentedViewController());
  ASSERT_TRUE(wrapper) << ScreenDump::describe(window);
  const auto picker = std::dynamic_pointer_cast<SearchTableViewController>(wrapper->topViewController());
  ASSERT_TRUE(picker) << ScreenDump::describe(window);
  std::multiset<std::string> listed;
  for (const auto& section : picker->sortedSectionArray())
    for (const auto& person : section) listed.insert(person.lastName);
  EXPECT_EQ(listed, (std::multiset<std::string>{"小明", "阿青", "林间拍客"})) << ScreenDump::describe(window);
  std::vector<std::string> pages;
  const auto reads = server.requests("SjUserCenter", "new_follow_list");
  for (const auto& read : reads) {
    pages.push_back(read.field("page"));
    EXPECT_EQ(read.field("limit"), reads.front().field("limit"));
  }
  EXPECT_EQ(pages, (std::vector<std::string>{"1", "2"}));
  ASSERT_TRUE(picker->spinner());
  EXPECT_FALSE(picker->spinner()->isAnimating()) << "the picker still spins after its last page";
  closeAll();
}

// Opening a screen reads each thing it shows once: no two requests alike
// (the unread poll aside).
TEST_F(PagedListsTest, OpeningAScreenReadsEachThingOnce) {
  const std::vector<PagedList> screens = openings();
  for (const auto& list : screens) {
    SCOPED_TRACE(list.name);
    ASSERT_NO_FATAL_FAILURE(signInAs(list.account));
    server.forwardUnscriptedTo(origin);
    ASSERT_NO_FATAL_FAILURE(list.open(*this));
    std::map<std::string, int> alike;
    for (const auto& request : server.requests()) {
      if (request.method != "POST" || request.act == "get_new_notify") continue;
      ++alike[request.mod + "/" + request.act + " " + toJSON(request.form())];
    }
    for (const auto& [request, times] : alike) EXPECT_EQ(times, 1) << request << " asked " << times << " times";
    closeAll();
    server.reset();
  }
}

}  // namespace

}  // namespace PagedListsTests
