// 消息 with 26 conversations against the sample server, which pages them at
// the 40 the app asks, or at its own 20 whatever is asked: after every
// appearance, whatever order the reads are answered in, a finger scrolling
// down and pulling up at the end reaches every conversation, each once and in
// the server's order. Each appearance reads once; while a read is out (its
// spinner turning) no other first page is asked. The reads
// are held at the loopback server's gates (each passed on to the sample
// server when it comes, its reply held) and let go in the order a case says.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/frame/ZavoTabBarController.h"
#include "app/messages/MessageTableViewCell.h"
#include "app/messages/MessageViewController.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ListShellCommands.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIWindow.h"
#include "tests/app/frame/ForwardedSampleTest.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace ConversationsReachTests {

namespace {

constexpr int kConversations = 26;

using Names = std::vector<std::string>;

class ConversationsReachSampleTest;

// Reads held and let go in an order.
struct Crossing {
  const char* name;
  std::function<void(ConversationsReachSampleTest&)> play;
  bool needsPages = false;
};

// The server's own page size ("": it pages at the size asked).
class ConversationsReachSampleTest : public ForwardedSampleTest, public ::testing::WithParamInterface<const char*> {
 protected:
  static std::vector<Crossing> crossings();

  std::vector<std::string> sampleServerArguments() const override {
    std::vector<std::string> arguments = {"--conversations", std::to_string(kConversations)};
    if (*GetParam()) arguments.insert(arguments.end(), {"--page-size", GetParam()});
    return arguments;
  }
  void SetUp() override {
    ForwardedSampleTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(signInAs(1));
    server.forwardUnscriptedTo(origin);
  }

  // The partners' names of 小明's conversations as the server lists them,
  // page after page.
  Names serverNames() const {
    Names names;
    const std::string token = sampleServer.tokenOfSampleUser(1);
    for (int page = 1; page < 100; ++page) {
      const Value reply = sampleServer.postAs(token, "SjUserCenter", "message_list", {{"page", std::to_string(page)}});
      const Value data = SampleServerProcess::dataOf(reply);
      for (const auto& entry : data.value("message_list", Value::array()))
        names.push_back(entry["to_user"].value("to_user_name", ""));
      if (page >= data.value("total_page", 0)) break;
    }
    return names;
  }

  std::shared_ptr<MessageViewController> centre() const {
    const auto tabs = std::dynamic_pointer_cast<ZavoTabBarController>(navigation->topViewController());
    return tabs ? std::dynamic_pointer_cast<MessageViewController>(tabs->selectedViewController()) : nullptr;
  }

  // The conversation rows on screen now, by row.
  void collectRows(UITableView& table, std::map<NSInteger, std::string>& rows) {
    table.layoutIfNeeded();
    for (const auto& path : table.indexPathsForVisibleRows()) {
      if (path.section != MessageViewController::ConversationSection) continue;
      const auto cell = std::dynamic_pointer_cast<MessageCentre::MessageTableViewCell>(table.cellForRowAtIndexPath(path));
      if (cell) rows[path.row] = cell->nameLabel()->text();
    }
  }

  // What a finger reaches: from the top, strokes down a screen at a time,
  // and at the end a pull past it, then on while that brings rows. The names
  // seen, by row.
  Names reachByFinger() {
    const auto c = centre();
    if (!c) {
      ADD_FAILURE() << "消息 does not show\n" << ScreenDump::describe(window);
      return {};
    }
    const auto table = c->tableView();
    std::map<NSInteger, std::string> rows;
    ListShellCommands::strokeBy(*table, -1e9);
    for (int pulls = 0; pulls < 10; ++pulls) {
      for (int strokes = 0; strokes < 50; ++strokes) {
        collectRows(*table, rows);
        const CGFloat before = table->contentOffset().y;
        ListShellCommands::strokeBy(*table, 400);
        settle();
        if (table->contentOffset().y == before) break;
      }
      collectRows(*table, rows);
      const NSInteger shown = table->numberOfRowsInSection(MessageViewController::ConversationSection);
      const CGPoint end = table->maximumContentOffset();
      EXPECT_TRUE(table->drag(CGPointMake(end.x, end.y + RefreshControl::pullDistance + 10), CGPointZero))
          << "the finger cannot pull the list up\n"
          << ScreenDump::describe(window);
      settle();
      if (table->numberOfRowsInSection(MessageViewController::ConversationSection) == shown) break;
    }
    EXPECT_FALSE(Refresh::isFooterRefreshing(*table)) << "the pull-up still turns";
    Names names;
    for (const auto& [row, name] : rows) {
      EXPECT_EQ(row, static_cast<NSInteger>(names.size())) << "a row the finger never saw";
      names.push_back(name);
    }
    return names;
  }

  void expectEveryConversationReached(const std::string& when) {
    SCOPED_TRACE(when);
    const Names expected = serverNames();
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(kConversations));
    const Names reached = reachByFinger();
    EXPECT_EQ(reached, expected);
    EXPECT_EQ(std::set<std::string>(reached.begin(), reached.end()).size(), reached.size()) << "a conversation twice";
  }

  // The next read of the conversations (page `page`) is passed on when it
  // comes and answered once `gate` is let go.
  void holdNextRead(const std::string& page, const std::string& gate) {
    server.replyWhen("SjUserCenter", "message_list", "page", page, LoopbackServer::Reply::passedOn().heldUntil(gate));
  }
  std::size_t reads() const { return server.requests("SjUserCenter", "message_list").size(); }
  void waitForRead(std::size_t count) {
    std::string asked;
    for (const auto& request : server.requests("SjUserCenter", "message_list")) asked += " " + request.field("page");
    ASSERT_TRUE(server.waitForRequests("SjUserCenter", "message_list", count))
        << "no read of the conversations came; pages asked:" << asked << "; pages taken "
        << (centre() ? centre()->currentPage() : -1) << " of " << (centre() ? centre()->totalPage() : -1) << "\n"
        << ScreenDump::describe(window);
  }
  // settle() while reads are held (HoldingReplies): the held ones are not waited for.
  void settleHeld() {
    waitForReplies();
    RunLoopTesting::advance(1);
    waitForReplies();
    settleLayout();
  }
  void tapTab(const char* tab) {
    ASSERT_TRUE(Finger::tap(tab)) << tab << ": " << Finger::lastError() << "\n" << ScreenDump::describe(window);
    settleHeld();
  }
  // The tab bar, on 消息, reads held or not.
  void openMessages() {
    navigation->pushViewController_animated(ZavoTabBarController::init(), false);
    settleHeld();
    tapTab("消息");
  }
  void pullDown() {
    const auto c = centre();
    ASSERT_TRUE(c);
    ASSERT_TRUE(Refresh::pullDown(*c->tableView())) << ScreenDump::describe(window);
    settleHeld();
  }
};

TEST_P(ConversationsReachSampleTest, EveryConversationIsReachedAfterEveryAppearance) {
  tabs("消息");
  EXPECT_EQ(reads(), 1u) << "one read an appearance";
  EXPECT_EQ(server.requests("SjUserCenter", "message_list").front().field("limit"), "40");
  expectEveryConversationReached("opened");

  for (const char* away : {"广场", "我的", "活动"}) {
    const std::size_t before = reads();
    tapText(away);
    tapText("消息");
    EXPECT_EQ(reads(), before + 1) << "one read an appearance";
    expectEveryConversationReached(std::string("back from ") + away);
  }
}

std::vector<Crossing> ConversationsReachSampleTest::crossings() {
  using T = ConversationsReachSampleTest;
  return {
      // The read still out is the newest: coming back, or pulling down,
      // asks nothing more, and the list shows once it is answered.
      {"the opening read answered late, after leaving and coming back and a pull-down",
       [](T& t) {
         {
           HoldingReplies held;
           t.holdNextRead("1", "opening");
           t.openMessages();
           ASSERT_NO_FATAL_FAILURE(t.waitForRead(1));
           EXPECT_TRUE(Refresh::isHeaderRefreshing(*t.centre()->tableView())) << "nothing says the list is coming";
           t.tapTab("广场");
           t.tapTab("消息");
           ASSERT_NO_FATAL_FAILURE(t.pullDown());
           EXPECT_EQ(t.reads(), 1u) << "a read while one is out";
           t.server.release("opening");
         }
         t.settle();
         EXPECT_FALSE(Refresh::isHeaderRefreshing(*t.centre()->tableView()));
       }},
      {"a pull-down's read answered after leaving and coming back",
       [](T& t) {
         t.openMessages();
         {
           HoldingReplies held;
           t.holdNextRead("1", "pull-down");
           ASSERT_NO_FATAL_FAILURE(t.pullDown());
           ASSERT_NO_FATAL_FAILURE(t.waitForRead(2));
           t.tapTab("我的");
           t.tapTab("消息");
           EXPECT_EQ(t.reads(), 2u) << "a read while one is out";
           t.server.release("pull-down");
         }
         t.settle();
       }},
      {"a pull-up's page answered after coming back",
       [](T& t) {
         t.openMessages();
         {
           HoldingReplies held;
           t.holdNextRead("2", "page 2");
           const auto table = t.centre()->tableView();
           ListShellCommands::strokeBy(*table, 1e9);
           const CGPoint end = table->maximumContentOffset();
           ASSERT_TRUE(table->drag(CGPointMake(end.x, end.y + RefreshControl::pullDistance + 10), CGPointZero));
           t.settleHeld();
           ASSERT_NO_FATAL_FAILURE(t.waitForRead(2));
           t.tapTab("广场");
           t.tapTab("消息");
           ASSERT_NO_FATAL_FAILURE(t.waitForRead(3));
           t.server.release("page 2");
         }
         t.settle();
         EXPECT_EQ(t.centre()->messageListArray().size(), 20u) << "page 2 put after the page read since";
       },
       // Only a server that pages at 20 has a page 2.
       true},
  };
}

// Reads answered late: the first page's while the screen was left and
// shown again (and pulled down), and a next page's after the list was read
// again.
TEST_P(ConversationsReachSampleTest, EveryConversationIsReachedWhateverOrderTheReadsAreAnsweredIn) {
  for (const auto& c : crossings()) {
    if (c.needsPages && !*GetParam()) continue;
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(c.play(*this));
    expectEveryConversationReached("after the reads");
    closeAll();
    server.reset();
    server.forwardUnscriptedTo(origin);
  }
}

INSTANTIATE_TEST_SUITE_P(ServersPageSize, ConversationsReachSampleTest, ::testing::Values("", "20"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return *info.param ? std::string("Own") + info.param : std::string("AsAsked");
                         });

}  // namespace

}  // namespace ConversationsReachTests
