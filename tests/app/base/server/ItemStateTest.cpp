// The reads a deletion or review whose reply was lost asks to learn how the
// item stands, and the one check of a refusal that says an item has gone.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/base/server/ItemState.h"
#include "platform/foundation/RunLoop.h"
#include "tests/app/base/server/OperationTestSupport.h"
#include "tests/support/Patience.h"

namespace {

using Reply = LoopbackServer::Reply;

class ItemStateTest : public OperationTest {
 protected:
  // Runs `ask` and waits for its one answer.
  template <class Answer>
  std::optional<Answer> answerOf(const std::function<void(std::function<void(std::optional<Answer>)>)>& ask) {
    // Shared so the callback stays valid if it fires after this frame; a vector so that a second
    // answer is counted, not lost.
    auto answers = std::make_shared<std::vector<std::optional<Answer>>>();
    ask([answers](std::optional<Answer> answer) { answers->push_back(answer); });
    // Waits at most kPatienceSeconds; runUntilIdle then lets any extra answer land before the
    // count is checked.
    EXPECT_TRUE(RunLoopTesting::waitUntil([answers] { return !answers->empty(); }, kPatienceSeconds));
    RunLoopTesting::runUntilIdle();
    EXPECT_EQ(answers->size(), 1u) << "one answer";
    // nullopt here means either no answer or a nullopt answer; the size check above tells the two
    // apart.
    return answers->empty() ? std::nullopt : answers->front();
  }
};

// Every entry names to_user_id "2", and total_count is fixed at 99 whatever the list holds, so the
// cases end their walk on total_page alone.
Value conversationPage(std::vector<std::string> listIds, int totalPage) {
  Value list = Value::array();
  for (const auto& id : listIds) list.push_back({{"list_id", id}, {"to_user", {{"to_user_id", "2"}}}});
  return {{"status", 1}, {"data", {{"message_list", list}, {"total_page", totalPage}, {"total_count", 99}}}};
}

// A refusal counts as gone only when it carries the words for that item's kind: "会话不存在" is gone
// for a conversation but not for a work.
TEST_F(ItemStateTest, OnlyTheItemsOwnWordsSayItHasGone) {
  using ItemState::Deleted;
  const struct {
    const char* refusal;
    Deleted item;
    bool gone;
  } cases[] = {
      {"作品不存在", Deleted::Work, true},
      {"该作品不存在！", Deleted::Work, true},
      {"作品已被删除", Deleted::Work, true},
      {"会话不存在", Deleted::Conversation, true},
      {"会话已删除", Deleted::Conversation, true},
      {"活动不存在", Deleted::Activity, true},
      {"该活动已被删除", Deleted::Activity, true},
      {"用户不存在", Deleted::Person, true},
      {"该用户不存在！", Deleted::Person, true},
      // Another item's words, or another refusal, leave it where it is.
      {"会话不存在", Deleted::Work, false},
      {"作品不存在", Deleted::Conversation, false},
      {"用户不存在", Deleted::Work, false},
      {"用户不存在", Deleted::Activity, false},
      {"参与者不存在", Deleted::Activity, false},
      {"活动不存在", Deleted::Person, false},
      {"收信人不存在", Deleted::Person, false},
      {"只能删除自己的作品", Deleted::Work, false},
      {"请先登录", Deleted::Conversation, false},
      {"活动已结束", Deleted::Activity, false},
      {"", Deleted::Work, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ItemState::saysGone(c.refusal, c.item), c.gone)
        << c.refusal << " as item " << static_cast<int>(c.item);
  }
}

// The answer is true when the detail comes, false only for a refusal in the work's own words, and
// nullopt for any other refusal, a refusal without text, or a 500. Activity works read SjActivity
// actGroupDetails instead of SjSqu detail.
TEST_F(ItemStateTest, AWorkIsGoneOnlyWhenItsDetailIsRefusedAsGone) {
  const struct {
    const char* name;
    bool activityWork;
    Reply reply;
    std::optional<bool> listed;
  } cases[] = {
      {"its detail comes", false, Replies::success({{"group_id", "11"}}), true},
      {"refused as gone", false, Replies::refusal("作品不存在"), false},
      {"an activity work refused as gone", true, Replies::refusal("作品不存在"), false},
      {"refused otherwise", false, Replies::refusal("请先登录"), std::nullopt},
      {"refused without a word", false, Reply::json({{"status", 0}}), std::nullopt},
      {"the read fails", false, Reply::status(500), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears earlier replies and requests so the request count below belongs to this case alone.
    server.reset();
    const char* mod = c.activityWork ? "SjActivity" : "SjSqu";
    const char* act = c.activityWork ? "actGroupDetails" : "detail";
    server.reply(mod, act, c.reply);
    EXPECT_EQ(answerOf<bool>([&](auto answered) { ItemState::askWorkListed("11", c.activityWork, answered); }),
              c.listed);
    // Exactly one request: the ask never retries.
    ASSERT_EQ(server.requests(mod, act).size(), 1u);
    EXPECT_EQ(server.requests(mod, act)[0].field("group_id"), "11");
  }
}

// Looks for list_id "5": found on page 2 gives true after two reads; absent through the last page
// gives false; total_page 0 stops after one read; a failed second page or a refused first page
// gives nullopt.
TEST_F(ItemStateTest, AConversationIsLookedForPageByPageUntilTheListEnds) {
  const struct {
    const char* name;
    std::vector<Reply> pages;
    std::optional<bool> listed;
    std::size_t asked;
  } cases[] = {
      {"on the second page", {Reply::json(conversationPage({"4", "6"}, 2)), Reply::json(conversationPage({"5"}, 2))},
       true, 2},
      {"not on the last page", {Reply::json(conversationPage({"4"}, 2)), Reply::json(conversationPage({"6"}, 2))},
       false, 2},
      {"an empty list", {Reply::json(conversationPage({}, 0))}, false, 1},
      {"the second page fails", {Reply::json(conversationPage({"4"}, 2)), Reply::status(500)}, std::nullopt, 2},
      {"the first page is refused", {Replies::refusal("请先登录")}, std::nullopt, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.reset();
    for (std::size_t page = 0; page < c.pages.size(); ++page) {
      // Pages are numbered from 1, and each reply is matched on the page field the request sends.
      server.replyWhen("SjUserCenter", "message_list", "page", std::to_string(page + 1), c.pages[page]);
    }
    EXPECT_EQ(answerOf<bool>([](auto answered) { ItemState::askConversationListed("5", answered); }), c.listed);
    EXPECT_EQ(server.requests("SjUserCenter", "message_list").size(), c.asked);
  }
}

// User 3's entry has userStatus 1 and answers ParticipantStatusPassed; user 9 is absent and
// askParticipant answers nullopt, which cannot be told apart from an unread list.
TEST_F(ItemStateTest, AParticipantShowsAsTheListSays) {
  const Value participants = {{"status", 1},
                              {"data",
                               {{"user_list",
                                 Value::array({{{"userStatus", 0}, {"userInfo", {{"user_id", "4"}}}},
                                               {{"userStatus", 1}, {"userInfo", {{"user_id", "3"}}}}})},
                                {"total_page", 1}}}};
  server.reply("SjActivity", "addActZavofan", Reply::json(participants));
  EXPECT_EQ(answerOf<ParticipantStatus>([](auto answered) { ItemState::askParticipant("7", "3", answered); }),
            ParticipantStatusPassed);
  // The activity id goes as the actId field.
  EXPECT_EQ(server.requests("SjActivity", "addActZavofan").at(0).field("actId"), "7");

  server.reply("SjActivity", "addActZavofan", Reply::json(participants));
  EXPECT_EQ(answerOf<ParticipantStatus>([](auto answered) { ItemState::askParticipant("7", "9", answered); }),
            std::nullopt)
      << "one the list does not hold is not known";

  // The walk itself tells a list that does not hold them from one that
  // could not be read.
  const auto lookedUp = [this](const Reply& reply) {
    server.reply("SjActivity", "addActZavofan", reply);
    const auto found = answerOf<ItemState::Participant>(
        [](auto answered) { ItemState::lookUpParticipant("7", "9", answered); });
    // Folds the three outcomes into text so that each case compares in one line.
    return found ? (found->listed ? "listed" : "not listed") : "unknown";
  };
  EXPECT_EQ(lookedUp(Reply::json(participants)), std::string("not listed"));
  EXPECT_EQ(lookedUp(Reply::status(500)), std::string("unknown"));
  // A refusal with its own text is unknown too, never "not listed".
  EXPECT_EQ(lookedUp(Reply::json({{"status", 0}, {"error_info", "系统繁忙"}})), std::string("unknown"));
}

}  // namespace
