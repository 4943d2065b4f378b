// Every paged list of the app, opened as the app opens it against the sample
// world, asks for its next page when a finger takes it to its end: the
// lists that load by themselves when their end (or a row near it) shows
// under finger strokes, the lists with a load-more control when the finger
// then pulls past the end, and the chat's older messages at its top. The
// app talks to a loopback server that passes what nothing is scripted for on
// to the sample server, so every request is seen; the lists the sample world
// does not fill past one page get a first page scripted here.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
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
#include "platform/ui/UIScrollView.h"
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
};

class PagedListsTest : public ForwardedSampleTest {
 protected:
  static std::vector<PagedList> lists();

  // The requests of (mod, act) asking `page`.
  std::size_t asked(const PagedList& list) const {
    std::size_t count = 0;
    for (const auto& request : server.requests(list.mod, list.act))
      if (request.field("page") == list.page) ++count;
    return count;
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
      {"square 热门", 8, [](T& t) { t.tabs("广场", "热门"); }, Finish::Strokes, "SjIndex", "index", "2"},
      {"square 最新", 8, [](T& t) { t.tabs("广场", "最新"); }, Finish::Strokes, "SjIndex", "index", "2"},
      {"square 关注", 8, [](T& t) { t.tabs("广场", "关注"); }, Finish::Strokes, "SjIndex", "index", "2"},
      {"personal centre works, grid", 7, [](T& t) { t.tabs("我的"); }, Finish::Strokes, "SjIndex", "index", "2"},
      {"personal centre works, cards", 7,
       [](T& t) {
         t.tabs("我的");
         ASSERT_TRUE(UserInput::tapPicture("bcolor"));
         t.settle();
       },
       Finish::Pull, "SjIndex", "index", "2"},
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
      {"activities 最新", 8, [](T& t) { t.tabs("活动", "最新"); }, Finish::Strokes, "SjActivity", "index", "2"},
      {"activities 往期", 8, [](T& t) { t.tabs("活动", "往期"); }, Finish::Strokes, "SjActivity", "oldIndex", "2",
       true},
      {"activities 关注", 7, [](T& t) { t.tabs("活动", "关注"); }, Finish::Strokes, "SjActivity", "index", "2",
       true},
      {"activity page works", 8, [=](T& t) { ASSERT_TRUE(openActivity(t)); }, Finish::Pull, "SjActivity",
       "actWorks", "2", true},
      {"activity page participants", 8,
       [=](T& t) {
         const auto page = openActivity(t);
         ASSERT_TRUE(page && page->header());
         t.tapButton(page->header()->zavofanButton());
       },
       Finish::Pull, "SjActivity", "addActZavofan", "2", true},
      {"tag page works", 8, [=](T& t) { openTag(t); }, Finish::Pull, "SjOther", "searchKeyWorks", "2"},
      {"tag page people", 8,
       [=](T& t) {
         const auto tag = openTag(t);
         ASSERT_TRUE(tag->header());
         t.tapButton(tag->header()->fansButton());
       },
       Finish::Pull, "SjOther", "searchKeyWorks", "2", true},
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
       Finish::Pull, "SjIndex", "index", "2"},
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

}  // namespace

}  // namespace PagedListsTests
