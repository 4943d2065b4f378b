// Words sent into a list (a comment, a message) whose answer may be lost:
// the list's latest page is read before the write (nothing is written
// without it); after a failed request it is read again, and the words count
// as sent only when the signed-in user's entry with them is new on it. A
// refusal reads nothing; a failure that cannot be told says it failed, once,
// and is kept in the account's ledger until a read of its list, from any
// screen or before the next send, tells how it ended.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "app/base/server/PublicMethod.h"
#include "app/base/server/ServerCall.h"
#include "app/base/server/SentWords.h"
#include "app/base/server/WritesInFlight.h"
#include "app/base/server/ItemState.h"
#include "app/base/storage/SignedInAccount.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/net/HTTPRequestManager.h"
#include "tests/app/base/server/OperationTestSupport.h"

namespace SentWordsTests {

namespace {

using Reply = LoopbackServer::Reply;
using SentWords::Entry;
using SentWords::Page;

Page page(std::vector<Entry> entries) {
  Page read;
  read.entries = std::move(entries);
  return read;
}

TEST(SentWordsMatchTest, AnEntryCountsOnlyWhenItIsTheUsersOwnWithTheWordsAndNewSinceTheSend) {
  const std::string words = "好的";
  const Entry earlier{"c1", true, words};
  const Entry fresh{"c9", true, words};
  const struct {
    const char* name;
    std::optional<Page> before;
    Page after;
    bool held;
  } cases[] = {
      {"new on the page", page({}), page({fresh}), true},
      {"new, beside an earlier one with the same words", page({earlier}), page({fresh, earlier}), true},
      {"only the earlier one with the same words", page({earlier}), page({earlier}), false},
      {"another person's with the same words", page({}), page({{"c9", false, words}}), false},
      {"the user's own with other words", page({}), page({{"c9", true, "好的。"}}), false},
      {"no page before: only an absence can be told", std::nullopt, page({fresh}), false},
      {"no page before, nothing there", std::nullopt, page({}), false},
      {"without ids: one more than before", page({{"", true, words}}), page({{"", true, words}, {"", true, words}}),
       true},
      {"without ids: as many as before", page({{"", true, words}}), page({{"", true, words}}), false},
      {"stored without the blanks around the words", page({}), page({{"c9", true, " 好的\n"}}), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SentWords::holdsNewEntry(c.before, c.after, words), c.held);
  }
}

class SentWordsTest : public OperationTest {
 protected:
  // Sends `words` as a comment on work "g1" (the square's list) and answers
  // how it ended, with the toasts it showed.
  std::optional<SentWords::Ending> sendComment(const std::string& words, const std::string& list = "comment_squ_list",
                                              const std::string& work = "g1") {
    SentWords::Send send;
    send.into = SentWords::commentsOf(work, list == "comment_act_list");
    send.words = words;
    send.write = [words, work](ResponseBlock answered) {
      PublicMethod::sendCommentWithParameters_responseBlock(
          {{"access_token", SignedInAccount::token()}, {"content", words}, {"source_id", work}}, std::move(answered));
    };
    send.failure = "评论失败";
    return sent(std::move(send));
  }
  // Sends and waits for the one ending.
  std::optional<SentWords::Ending> sent(SentWords::Send send) {
    std::optional<SentWords::Ending> ended;
    SentWords::send(std::move(send), [&ended](const SentWords::Ending& end) { ended = end; });
    EXPECT_TRUE(RunLoopTesting::waitUntil([&ended] { return ended.has_value(); }, kPatienceSeconds));
    settle();
    return ended;
  }
  // Signs in as the account of that user (another than the one signed in
  // clears the first one's data, as a sign-in does).
  static void signInAs(const std::string& token, const std::string& userId) {
    SignedInAccount::store(Value{{"access_token", token}, {"user_id", userId}}, {"access_token", "user_id"});
  }
  // "晚上见" sent as a message (SjUserCenter/`act`) into `place`, whose page
  // read before it is `before`: its answer lost and the read after it too,
  // so that its ending is unknown and it is kept. Wrap in
  // ASSERT_NO_FATAL_FAILURE.
  void keepUnknownMessage(const SentWords::Place& place, const Page& before, const std::string& act) {
    auto reads = std::make_shared<int>(0);
    SentWords::Send send;
    send.into = {place, [reads, before](std::function<void(std::optional<Page>)> answered) {
                   if (++*reads > 1) {
                     answered(std::nullopt);
                     return;
                   }
                   answered(before);
                 }};
    send.words = "晚上见";
    send.write = [act](ResponseBlock answered) {
      PublicMethod::sendMSGWithParameters_act_responseBlock({{"access_token", kToken}, {"content", "晚上见"}}, act,
                                                           std::move(answered));
    };
    send.failure = "网络连接失败！";
    server.reply("SjUserCenter", act, Reply::unanswered());
    ASSERT_TRUE(sent(std::move(send)));
    ASSERT_TRUE(SentWords::isUnknown(place, "晚上见"));
    RunLoopTesting::advance(3);
  }
  // "拍得真好" commented on work "g1" after a read of its list answered
  // `before`, its answer lost and the read after it failing, so that its
  // ending is unknown and it is kept. Wrap in ASSERT_NO_FATAL_FAILURE.
  void keepUnknownComment(const LoopbackServer::Reply& before) {
    server.reset();
    SentWords::resetForTesting();
    server.reply("SjSqu", "comment_squ_list", before);
    server.reply("SjSqu", "add_comment", Reply::unanswered());
    server.reply("SjSqu", "comment_squ_list", Reply::status(500));
    ASSERT_TRUE(sendComment("拍得真好"));
  }
  // A read of `mod`/`act` with `form` (and the signed-in token) as any
  // screen makes it, answered with `reply`'s data; waits until answered.
  void readAsAScreenDoes(const char* mod, const char* act, Value form, const Reply& reply) {
    server.reply(mod, act, reply);
    form["access_token"] = kToken;
    bool answered = false;
    ServerCall::post(
        mod, act, form, IndicatorUse::Untouched, [&answered](const ReplyEnvelope&) { answered = true; },
        [&answered](const NSError&) { answered = true; });
    ASSERT_TRUE(RunLoopTesting::waitUntil([&answered] { return answered; }, kPatienceSeconds));
    settle();
  }
  static Value commentList(std::vector<Value> entries) {
    Value list = Value::array();
    for (auto& entry : entries) list.push_back(std::move(entry));
    return {{"user_list", list}, {"total_page", 1}, {"total_count", list.size()}};
  }
};

// How the comment lists name an entry's author and words.
Value byUserInfo(const std::string& id, const std::string& uid, const std::string& text) {
  return {{"userInfo", {{"user_id", uid}, {"user_name", "某人"}}},
          {"content", text},
          {"comment_info", {{"comment_id", id}, {"content", text}}}};
}

TEST_F(SentWordsTest, ALostAnswerIsReadBackFromTheWorksComments) {
  const Value earlier = byUserInfo("c1", kUserId, "拍得真好");
  const struct {
    const char* name;
    Value after;
    bool held;
  } cases[] = {
      {"there, named by userInfo", byUserInfo("c9", kUserId, "拍得真好"), true},
      {"there, named by uid alone",
       {{"uid", kUserId}, {"content", "拍得真好"}, {"comment_info", {{"comment_id", "c9"}}}},
       true},
      {"there, its words only in comment_info",
       {{"uid", kUserId}, {"comment_info", {{"comment_id", "c9"}, {"content", "拍得真好"}}}},
       true},
      {"the same words by someone else", byUserInfo("c9", "2", "拍得真好"), false},
      {"the earlier one only", earlier, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fatal failure ends this case alone; the next goes on.
    [&] {
      server.reset();
      server.reply("SjSqu", "comment_squ_list", Replies::success(commentList({earlier})));
      server.reply("SjSqu", "add_comment", Reply::unanswered());
      server.reply("SjSqu", "comment_squ_list",
                   Replies::success(c.after == earlier ? commentList({earlier}) : commentList({c.after, earlier})));
      const auto ended = sendComment("拍得真好");
      ASSERT_TRUE(ended);
      EXPECT_EQ(ended->held, c.held);
      ASSERT_TRUE(ended->server);
      EXPECT_EQ(ended->server->totalCount, c.after == earlier ? "1" : "2") << "the server's count";
      EXPECT_EQ(toastTexts(window), c.held ? std::vector<std::string>{} : std::vector<std::string>{"评论失败"});
      const auto reads = server.requests("SjSqu", "comment_squ_list");
      ASSERT_EQ(reads.size(), 2u) << "once before the write, once after the lost answer";
      EXPECT_EQ(reads[0].field("group_id"), "g1");
      EXPECT_EQ(reads[0].field("page"), "1");
      EXPECT_EQ(reads[1].field("access_token"), kToken);
      RunLoopTesting::advance(3);
    }();
  }
}

TEST_F(SentWordsTest, AnAnswerNeedsNoReadAndAFailureThatCannotBeToldSaysSoOnce) {
  const Reply emptyPage = Replies::success(commentList({}));
  const struct {
    const char* name;
    Reply readBefore;
    Reply write;
    std::vector<Reply> readsAfter;
    bool held;
    std::string text;
    std::vector<std::string> toasts;
    std::size_t reads;
    std::size_t writes;
  } cases[] = {
      {"taken", emptyPage, Replies::success(Value::object()), {}, true, "好", {}, 1, 1},
      {"refused", emptyPage, Replies::refusal("评论太快了"), {}, false, "评论太快了", {"评论太快了"}, 1, 1},
      {"lost, and the read after it fails", emptyPage, Reply::unanswered(), {Reply::status(500)}, false, "",
       {"评论失败"}, 2, 1},
      // Without the page before, the user's comment there afterwards could be
      // an earlier one: nothing is written.
      {"the read before it fails", Reply::status(500), Replies::success(Value::object()), {}, false, "", {"评论失败"}, 1,
       0},
      {"the read before it is refused", Replies::refusal("请稍后"), Replies::success(Value::object()), {}, false, "",
       {"评论失败"}, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fatal failure ends this case alone; the next goes on.
    [&] {
      server.reset();
      SentWords::resetForTesting();
      server.reply("SjSqu", "comment_squ_list", c.readBefore);
      server.reply("SjSqu", "add_comment", c.write);
      for (const auto& reply : c.readsAfter) server.reply("SjSqu", "comment_squ_list", reply);
      const auto ended = sendComment("拍得真好");
      ASSERT_TRUE(ended);
      EXPECT_EQ(ended->held, c.held);
      EXPECT_EQ(ended->text, c.text);
      EXPECT_EQ(toastTexts(window), c.toasts);
      EXPECT_EQ(server.requests("SjSqu", "comment_squ_list").size(), c.reads);
      EXPECT_EQ(server.requests("SjSqu", "add_comment").size(), c.writes)
          << "never sent again, and never without the page before";
      RunLoopTesting::advance(3);
    }();
  }
}

// A comment whose answer was lost and whose read-back failed too: its ending
// is unknown until a read answers for it, which the next send into the same
// work makes first. The server then holds the words once whatever it did.
TEST_F(SentWordsTest, ASendWhoseEndingIsUnknownIsLookedForBeforeTheNextOne) {
  const Value earlier = byUserInfo("c1", kUserId, "拍得真好");
  const Value stored = byUserInfo("c9", kUserId, "拍得真好");
  const Reply without = Replies::success(commentList({earlier}));
  const Reply with = Replies::success(commentList({stored, earlier}));
  // The new account's own comment with these words, beside the first one's.
  const Reply withTheirs = Replies::success(commentList({byUserInfo("c8", "5", "拍得真好"), earlier}));
  enum class Then { Found, NotThere, ReadFails, OtherWords, OtherWork, OtherAccount };
  const struct {
    const char* name;
    Then then;
    // The next send: its words, its work, the read before it and whether a
    // write follows (and is taken).
    std::string words;
    std::string work;
    Reply readBefore;
    bool writes;
    bool held;
    std::vector<std::string> toasts;
    // Whether the first send still awaits a read afterwards.
    bool stillUnconfirmed;
  } cases[] = {
      {"the same words, there now: shown as sent, nothing sent", Then::Found, "拍得真好", "g1", with, false, true, {},
       false},
      {"the same words, blanks around them, there now", Then::Found, " 拍得真好 ", "g1", with, false, true, {}, false},
      {"the same words, not there: sent", Then::NotThere, "拍得真好", "g1", without, true, true, {}, false},
      {"the same words, the read fails again: nothing sent", Then::ReadFails, "拍得真好", "g1", Reply::status(500),
       false, false, {"评论失败"}, true},
      // Edited: other words go as any send; the read answered for the first.
      {"other words, the first there now: sent", Then::OtherWords, "拍得真好！", "g1", with, true, true, {}, false},
      {"the same words on another work: sent", Then::OtherWork, "拍得真好", "g2", with, true, true, {}, true},
      // The user's own entries are the new account's: its earlier comment with
      // these words is never taken for the first account's send.
      {"the same words from another account: sent", Then::OtherAccount, "拍得真好", "g1", withTheirs, true, true, {},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fatal failure ends this case alone; the next goes on.
    [&] {
      server.reset();
      SentWords::resetForTesting();
      server.reply("SjSqu", "comment_squ_list", without);
      server.reply("SjSqu", "add_comment", Reply::unanswered());
      server.reply("SjSqu", "comment_squ_list", Reply::status(500));
      const auto first = sendComment("拍得真好");
      ASSERT_TRUE(first);
      EXPECT_FALSE(first->held);
      EXPECT_EQ(toastTexts(window), std::vector<std::string>{"评论失败"});
      EXPECT_TRUE(SentWords::isUnknown(SentWords::commentsOf("g1", false).place, "拍得真好"));
      RunLoopTesting::advance(3);

      if (c.then == Then::OtherAccount) signInAs("token-5", "5");
      server.reply("SjSqu", "comment_squ_list", c.readBefore);
      if (c.writes) server.reply("SjSqu", "add_comment", Replies::success(Value::object()));
      const auto next = sendComment(c.words, "comment_squ_list", c.work);
      ASSERT_TRUE(next);
      EXPECT_EQ(next->held, c.held);
      EXPECT_EQ(toastTexts(window), c.toasts);
      EXPECT_EQ(server.requests("SjSqu", "add_comment").size(), c.writes ? 2u : 1u);
      EXPECT_EQ(server.requests("SjSqu", "comment_squ_list").back().field("group_id"), c.work);
      if (c.held && !c.writes) {
        ASSERT_TRUE(next->server) << "the page that told";
        EXPECT_EQ(next->server->totalCount, "2");
      }
      EXPECT_EQ(SentWords::isUnknown(SentWords::commentsOf("g1", false).place, "拍得真好"), c.stillUnconfirmed);
      RunLoopTesting::advance(3);
    }();
  }
  signInAs(kToken, kUserId);
}

// A comment whose ending is unknown, then a read of a list that any screen
// makes: only the first page of the work's own comments, or of the other
// table's list for the same work, counts; the words there are held (every
// screen that shows the list is told, and with none showing them they stay
// kept, as found, for the next send), and only the work's own list, reaching
// back past the send, says they did not go.
TEST_F(SentWordsTest, AReadOfTheListFromAnyScreenTellsTheEnding) {
  const Value earlier = byUserInfo("c1", kUserId, "拍得真好");
  const Value stored = byUserInfo("c9", kUserId, "拍得真好");
  Value others = Value::array();
  for (int i = 0; i < 30; ++i) others.push_back(byUserInfo("o" + std::to_string(i), "2", "好"));
  const auto page = [](std::vector<Value> entries, int totalPage) {
    Value list = commentList(std::move(entries));
    list["total_page"] = totalPage;
    list["total_count"] = 99;
    return list;
  };
  enum class Ending { Held, NotHeld, Unknown };
  const struct {
    const char* name;
    const char* mod;
    const char* act;
    Value form;
    Value reply;
    Ending ending;
  } cases[] = {
      {"its own list, the words there", "SjSqu", "comment_squ_list", {{"group_id", "g1"}, {"page", "1"}, {"limit", "10"}},
       page({stored, earlier}, 3), Ending::Held},
      {"its own list without a page asked, the words there", "SjSqu", "comment_squ_list", {{"group_id", "g1"}},
       page({stored, earlier}, 3), Ending::Held},
      {"its own list, reaching back to the earlier comment, without them", "SjSqu", "comment_squ_list",
       {{"group_id", "g1"}, {"page", "1"}}, page({earlier}, 3), Ending::NotHeld},
      {"its own list, the whole of it, without them", "SjSqu", "comment_squ_list", {{"group_id", "g1"}, {"page", "1"}},
       commentList({}), Ending::NotHeld},
      {"its own list, thirty others: cannot tell", "SjSqu", "comment_squ_list", {{"group_id", "g1"}, {"page", "1"}},
       page(std::vector<Value>(others.begin(), others.end()), 3), Ending::Unknown},
      {"the other table's list, the words there", "SjActivity", "comment_act_list", {{"group_id", "g1"}},
       page({stored, earlier}, 1), Ending::Held},
      {"the other table's list, the whole of it, without them: says nothing", "SjActivity", "comment_act_list",
       {{"group_id", "g1"}}, commentList({earlier}), Ending::Unknown},
      // Any page shows the words to the person; only the first tells they are not there.
      {"another page of its own list, the words there", "SjSqu", "comment_squ_list",
       {{"group_id", "g1"}, {"page", "2"}}, page({stored, earlier}, 3), Ending::Held},
      {"another page of its own list, reaching back without them", "SjSqu", "comment_squ_list",
       {{"group_id", "g1"}, {"page", "2"}}, page({earlier}, 3), Ending::Unknown},
      // The works lists carry each work's latest comments.
      {"a feed listing the work with the comment", "SjIndex", "index", {{"flagStyle", "1"}, {"page", "1"}},
       {{"feedList", Value::array({{{"group_id", "g1"},
                                    {"comment_list", Value::array({stored, earlier})},
                                    {"feed_data_count", {{"comment_count", "99"}}}}})}},
       Ending::Held},
      {"an activity's works listing the work with the comment", "SjActivity", "actWorks", {{"actId", "3"}},
       {{"feedList", Value::array({{{"group_id", "g1"},
                                    {"comment_list", Value::array({stored})},
                                    {"feed_data_count", {{"comment_count", "99"}}}}})}},
       Ending::Held},
      {"a feed listing the work without it: says nothing", "SjIndex", "index", {{"flagStyle", "1"}, {"page", "1"}},
       {{"feedList", Value::array({{{"group_id", "g1"},
                                    {"comment_list", Value::array({earlier})},
                                    {"feed_data_count", {{"comment_count", "1"}}}}})}},
       Ending::Unknown},
      {"another work's list", "SjSqu", "comment_squ_list", {{"group_id", "g2"}, {"page", "1"}},
       page({stored, earlier}, 1), Ending::Unknown},
  };
  const auto place = SentWords::commentsOf("g1", false).place;
  auto& center = NSNotificationCenter::defaultCenter();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fatal failure ends this case alone; the next goes on.
    [&] {
      ASSERT_NO_FATAL_FAILURE(keepUnknownComment(Replies::success(commentList({earlier}))));
      ASSERT_TRUE(SentWords::isUnknown(place, "拍得真好"));
      RunLoopTesting::advance(3);

      center.setRecording(true);
      (void)center.takeRecorded();
      ASSERT_NO_FATAL_FAILURE(readAsAScreenDoes(c.mod, c.act, c.form, Replies::success(c.reply)));
      std::vector<NSNotification> told;
      for (auto& note : center.takeRecorded()) {
        if (note.name == SentWords::kWordsHeldNotification) told.push_back(std::move(note));
      }
      center.setRecording(false);
      ASSERT_EQ(told.size(), c.ending == Ending::Held ? 1u : 0u);
      EXPECT_EQ(SentWords::isUnknown(place, "拍得真好"), c.ending == Ending::Unknown);
      if (c.ending == Ending::NotHeld) {
        const auto kept = SentWords::keptIn(place);
        ASSERT_EQ(kept.size(), 1u) << "the words stay the person's";
        EXPECT_EQ(kept[0].state, SentWords::Kept::State::Unsent);
        EXPECT_TRUE(kept[0].waits());
      }
      if (c.ending != Ending::Held) return;
      const auto held = SentWords::Held::fromNotification(told[0]);
      EXPECT_TRUE(held.isCommentOn("g1"));
      EXPECT_EQ(held.words, "拍得真好");
      EXPECT_EQ(held.entryId, "c9");
      EXPECT_EQ(held.totalCount, "99") << "the server's count";
      // No screen showed them: kept as found, and the next send of the same
      // words shows them as sent and sends nothing.
      EXPECT_TRUE(SentWords::isKept(place, "拍得真好"));
      server.reply("SjSqu", "comment_squ_list", Replies::success(commentList({stored, earlier})));
      const auto next = sendComment("拍得真好");
      ASSERT_TRUE(next);
      EXPECT_TRUE(next->held);
      EXPECT_TRUE(next->told);
      EXPECT_EQ(server.requests("SjSqu", "add_comment").size(), 1u) << "nothing sent again";
      EXPECT_FALSE(SentWords::isKept(place, "拍得真好"));
      RunLoopTesting::advance(3);
    }();
  }
}

// A message kept by the partner alone (a chat begun for a person whose
// conversation was not found yet) is found by a read of the conversation's
// messages, which names the partner in message_info; one kept by the list
// id alone, by the list id of a read that names no partner. A first message
// kept without a list id did not go when the whole conversation list has
// none with the partner.
TEST_F(SentWordsTest, AConversationIsFoundByItsListIdOrItsPartner) {
  const auto messages = [](const std::string& partner) {
    Value list = Value::array();
    list.push_back({{"message_id", "m9"}, {"content", "晚上见"}, {"is_me_send", 1}});
    Value page = {{"message_detail_list", list}, {"total_page", 1}, {"total_count", 1}};
    if (!partner.empty()) page["message_info"] = {{"to_user_id", partner}, {"list_id", "7"}};
    return page;
  };
  const Value noConversation = {{"message_list", Value::array()}, {"total_page", 1}, {"total_count", 0}};
  const Value anotherPartnersOnly = {
      {"message_list", Value::array({{{"list_id", "8"}, {"to_user", {{"to_user_id", "6"}}}}})},
      {"total_page", 1},
      {"total_count", 1}};
  const struct {
    const char* name;
    SentWords::Place kept;
    const char* mod;
    const char* act;
    Value form;
    Value reply;
    bool stillKept;
  } cases[] = {
      {"kept by the partner, read by the list id naming them", SentWords::Place::conversation("", "5"), "SjUserCenter",
       "message_detail", {{"list_id", "7"}, {"page", "1"}}, messages("5"), false},
      {"kept by the partner, read of another partner's conversation", SentWords::Place::conversation("", "5"),
       "SjUserCenter", "message_detail", {{"list_id", "8"}, {"page", "1"}}, messages("6"), true},
      {"kept by the list id, read by it without a partner", SentWords::Place::conversation("7", ""), "SjUserCenter",
       "message_detail", {{"list_id", "7"}, {"page", "1"}}, messages(""), false},
      {"kept by the partner, no conversation with them at all", SentWords::Place::conversation("", "5"),
       "SjUserCenter", "message_list", {{"page", "1"}}, noConversation, false},
      {"kept by the partner, the whole list with another partner's conversation only",
       SentWords::Place::conversation("", "5"), "SjUserCenter", "message_list", {{"page", "1"}}, anotherPartnersOnly,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fatal failure ends this case alone; the next goes on.
    [&] {
      server.reset();
      SentWords::resetForTesting();
      // No conversation with the partner yet: the whole of it is empty.
      Page none;
      none.wholeList = true;
      ASSERT_NO_FATAL_FAILURE(keepUnknownMessage(c.kept, none, "message_create"));

      ASSERT_NO_FATAL_FAILURE(readAsAScreenDoes(c.mod, c.act, c.form, Replies::success(c.reply)));
      EXPECT_EQ(SentWords::isUnknown(c.kept, "晚上见"), c.stillKept);
      RunLoopTesting::advance(3);
    }();
  }
}

// A message kept by the partner alone is read again when a screen appears:
// the conversation list is walked, every page at one size, until the
// partner's conversation turns up (here on page 2, the server paging at its
// own size), and that conversation's messages tell how the message ended.
TEST_F(SentWordsTest, AMessageKeptByItsPartnerIsReadAgainFromTheirConversationOnAnyPage) {
  const auto kept = SentWords::Place::conversation("", "5");
  Page none;
  none.wholeList = true;
  ASSERT_NO_FATAL_FAILURE(keepUnknownMessage(kept, none, "message_create"));
  const auto conversations = [](const char* listId, const char* partner) {
    return Replies::success({{"message_list", Value::array({{{"list_id", listId}, {"to_user", {{"to_user_id", partner}}}}})},
                             {"total_page", 2},
                             {"total_count", 2}});
  };
  server.replyWhen("SjUserCenter", "message_list", "page", "1", conversations("8", "6"));
  server.replyWhen("SjUserCenter", "message_list", "page", "2", conversations("7", "5"));
  Value messages = Value::array();
  messages.push_back({{"message_id", "m9"}, {"content", "晚上见"}, {"is_me_send", 1}});
  server.reply("SjUserCenter", "message_detail",
               Replies::success({{"message_detail_list", messages},
                                 {"message_info", {{"to_user_id", "5"}, {"list_id", "7"}}},
                                 {"total_page", 1},
                                 {"total_count", 1}}));
  ItemState::readUnknownAgain();
  EXPECT_TRUE(RunLoopTesting::waitUntil([&] { return !SentWords::isUnknown(kept, "晚上见"); }, kPatienceSeconds))
      << "the conversation on page 2 was never read";
  std::vector<std::string> pages;
  for (const auto& read : server.requests("SjUserCenter", "message_list")) {
    pages.push_back(read.field("page"));
    EXPECT_EQ(read.field("limit"), server.requests("SjUserCenter", "message_list").front().field("limit"));
  }
  EXPECT_EQ(pages, (std::vector<std::string>{"1", "2"}));
  const auto details = server.requests("SjUserCenter", "message_detail");
  ASSERT_FALSE(details.empty());
  EXPECT_EQ(details.back().field("list_id"), "7");
  RunLoopTesting::advance(3);
}

// Words into a list the server says is gone (a work's own comments refused
// as "作品不存在", a conversation's messages as "会话不存在") have nothing
// left to tell: they are let go, and no screen's appearance reads them
// again. A refusal that says nothing of the list, or one about another
// list, keeps them.
TEST_F(SentWordsTest, WordsIntoAListThatIsGoneAreLetGo) {
  const auto comments = SentWords::commentsOf("g1", false).place;
  const auto conversation = SentWords::Place::conversation("7", "5");
  const struct {
    const char* name;
    const SentWords::Place& kept;
    const char* mod;
    const char* act;
    Value form;
    const char* refusal;
    bool letGo;
  } cases[] = {
      {"the work's comments: gone", comments, "SjSqu", "comment_squ_list", {{"group_id", "g1"}, {"page", "1"}},
       "作品不存在", true},
      {"the work's comments: busy", comments, "SjSqu", "comment_squ_list", {{"group_id", "g1"}, {"page", "1"}},
       "系统繁忙", false},
      {"the other table's work of that id: gone", comments, "SjActivity", "comment_act_list",
       {{"group_id", "g1"}, {"page", "1"}}, "作品不存在", false},
      {"another work's comments: gone", comments, "SjSqu", "comment_squ_list", {{"group_id", "g2"}, {"page", "1"}},
       "作品不存在", false},
      {"the conversation's messages: gone", conversation, "SjUserCenter", "message_detail",
       {{"list_id", "7"}, {"page", "1"}}, "会话不存在", true},
      {"another conversation's messages: gone", conversation, "SjUserCenter", "message_detail",
       {{"list_id", "8"}, {"page", "1"}}, "会话不存在", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fatal failure ends this case alone; the next goes on.
    [&] {
      server.reset();
      SentWords::resetForTesting();
      ASSERT_NO_FATAL_FAILURE(keepUnknownMessage(c.kept, page({{"m1", false, "早"}}), "message_send"));

      ASSERT_NO_FATAL_FAILURE(readAsAScreenDoes(c.mod, c.act, c.form, Replies::refusal(c.refusal)));
      EXPECT_EQ(SentWords::isKept(c.kept, "晚上见"), !c.letGo);
      RunLoopTesting::advance(3);
    }();
  }
}

// A send into a place whose own read answers that it is gone: the person is
// told with the server's text (never a failure of the network), and the
// send is let go with every record of the place, none added per tap. So
// when the read after a lost answer says so.
TEST_F(SentWordsTest, ASendIntoAPlaceThatIsGoneIsLetGoWithTheServersText) {
  const auto place = SentWords::commentsOf("g1", false).place;
  const struct {
    const char* name;
    // The read before refused as gone; else the answer lost and the read
    // after it refused so.
    bool before;
    const char* refusal;
  } cases[] = {
      {"the read before the send", true, "作品不存在"},
      {"the read after a lost answer", false, "作品已被删除"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fatal failure ends this case alone; the next goes on.
    [&] {
      server.reset();
      SentWords::resetForTesting();
      // Words of the place left unsent earlier.
      server.reply("SjSqu", "comment_squ_list", Reply::status(500));
      ASSERT_TRUE(sendComment("早些的话"));
      ASSERT_EQ(SentWords::keptIn(place).size(), 1u);
      (void)toastTexts(window);
      RunLoopTesting::advance(3);

      for (int tap = 0; tap < 2; ++tap) {
        if (c.before) {
          server.reply("SjSqu", "comment_squ_list", Replies::refusal(c.refusal));
        } else {
          server.reply("SjSqu", "comment_squ_list", Replies::success(commentList({})));
          server.reply("SjSqu", "add_comment", Reply::unanswered());
          server.reply("SjSqu", "comment_squ_list", Replies::refusal(c.refusal));
        }
        const auto ended = sendComment("拍得真好");
        ASSERT_TRUE(ended);
        EXPECT_FALSE(ended->held);
        EXPECT_EQ(ended->gone, c.refusal);
        EXPECT_EQ(ended->stays, SentWords::Ending::Stays::No);
        EXPECT_EQ(toastTexts(window), std::vector<std::string>{c.refusal}) << "the server's text, not 评论失败";
        EXPECT_TRUE(SentWords::keptIn(place).empty()) << "nothing kept for a place no screen can reach";
        RunLoopTesting::advance(3);
      }
      EXPECT_EQ(server.requests("SjSqu", "add_comment").size(), c.before ? 0u : 2u);
    }();
  }
}

TEST_F(SentWordsTest, ConversationsAndActivityWorksAreReadFromTheirOwnLists) {
  // An activity work's comments.
  server.reply("SjActivity", "comment_act_list", Replies::success(commentList({})));
  server.reply("SjSqu", "add_comment", Reply::unanswered());
  server.reply("SjActivity", "comment_act_list",
               Replies::success(commentList({byUserInfo("c9", kUserId, "拍得真好")})));
  const auto comment = sendComment("拍得真好", "comment_act_list");
  ASSERT_TRUE(comment);
  EXPECT_TRUE(comment->held);
  EXPECT_TRUE(server.requests("SjSqu", "comment_squ_list").empty());

  // A conversation: the user's own messages are the ones is_me_send marks.
  const auto messages = [](bool mine) {
    Value list = Value::array();
    list.push_back({{"message_id", "m9"}, {"content", "晚上见"}, {"is_me_send", mine ? 1 : 0}});
    return Value{{"message_detail_list", list}, {"total_page", 1}, {"total_count", 1}};
  };
  for (const bool mine : {true, false}) {
    SCOPED_TRACE(mine ? "sent by the user" : "sent by the partner");
    server.reset();
    server.reply("SjUserCenter", "message_detail",
                 Replies::success({{"message_detail_list", Value::array()}, {"total_page", 0}}));
    server.reply("SjUserCenter", "message_send", Reply::unanswered());
    server.reply("SjUserCenter", "message_detail", Replies::success(messages(mine)));
    SentWords::Send send;
    send.into = SentWords::conversation("7");
    send.words = "晚上见";
    send.write = [](ResponseBlock answered) {
      PublicMethod::sendMSGWithParameters_act_responseBlock(
          {{"access_token", kToken}, {"content", "晚上见"}, {"list_id", "7"}}, "message_send", std::move(answered));
    };
    send.failure = "网络连接失败！";
    const auto ended = sent(std::move(send));
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->held, mine);
    EXPECT_EQ(server.requests("SjUserCenter", "message_detail").back().field("list_id"), "7");
    RunLoopTesting::advance(3);
  }
}

// The words are the person's from the tap: a record in the account's
// ledger before anything goes out, reading, then writing; a run that ends
// there leaves them unsent (nothing was written) or with an ending unknown
// (the write was out). Each send has its own record.
TEST_F(SentWordsTest, EverySendIsKeptFromTheTapAndARunThatEndsLeavesItUnsentOrUnknown) {
  const auto place = SentWords::commentsOf("g1", false).place;
  const struct {
    const char* name;
    // The run ends while the read before is out, else while the write is.
    bool whileReading;
    SentWords::Kept::State after;
  } cases[] = {{"ended while the page before is read", true, SentWords::Kept::State::Unsent},
               {"ended while the write is out", false, SentWords::Kept::State::Unknown}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fatal failure ends this case alone; the next goes on.
    [&] {
      server.reset();
      SentWords::resetForTesting();
      server.reply("SjSqu", "comment_squ_list", Replies::success(commentList({})).heldUntil("read"));
      server.reply("SjSqu", "add_comment", Replies::success(Value::object()).heldUntil("write"));
      bool ended = false;
      SentWords::Send send;
      send.into = SentWords::commentsOf("g1", false);
      send.words = "拍得真好";
      send.write = [](ResponseBlock answered) {
        PublicMethod::sendCommentWithParameters_responseBlock(
            {{"access_token", SignedInAccount::token()}, {"content", "拍得真好"}, {"source_id", "g1"}},
            std::move(answered));
      };
      send.failure = "评论失败";
      SentWords::send(std::move(send), [&ended](const SentWords::Ending&) { ended = true; });
      auto kept = SentWords::keptIn(place);
      ASSERT_EQ(kept.size(), 1u) << "kept before the read answers";
      EXPECT_EQ(kept[0].state, SentWords::Kept::State::Sending);
      EXPECT_FALSE(kept[0].waits());
      if (!c.whileReading) {
        server.release("read");
        ASSERT_TRUE(RunLoopTesting::waitUntil([this] { return !server.requests("SjSqu", "add_comment").empty(); },
                                              kPatienceSeconds));
        settle();
      }
      // The run ends: nothing of it goes on.
      HTTPRequestManager::shutdownNetworking();
      SentWords::forgetSendsForTesting();
      WritesInFlight::forgetLoadedForTesting();
      kept = SentWords::keptIn(place);
      ASSERT_EQ(kept.size(), 1u);
      EXPECT_EQ(kept[0].state, c.after);
      EXPECT_TRUE(kept[0].waits()) << "to be sent again where the place shows";
      EXPECT_EQ(kept[0].words, "拍得真好");
      EXPECT_FALSE(ended);
      server.release("read");
      server.release("write");
    }();
  }
}

TEST_F(SentWordsTest, TwoSendsIntoOnePlaceAreTwoRecords) {
  const auto place = SentWords::commentsOf("g1", false).place;
  for (const char* words : {"第一句", "第二句"}) {
    server.reply("SjSqu", "comment_squ_list", Reply::status(500));
    ASSERT_TRUE(sendComment(words));
  }
  const auto kept = SentWords::keptIn(place);
  ASSERT_EQ(kept.size(), 2u) << "neither replaces the other";
  EXPECT_EQ(kept[0].words, "第一句");
  EXPECT_EQ(kept[1].words, "第二句");
  for (const auto& words : kept) EXPECT_EQ(words.state, SentWords::Kept::State::Unsent);

  // Let go: forgotten.
  SentWords::discard(kept[0].record);
  ASSERT_EQ(SentWords::keptIn(place).size(), 1u);
  // Words sent from a bar stand for the unsent words it gave back, and for
  // no others: what no bar shows stays.
  for (const bool givenBack : {false, true}) {
    SCOPED_TRACE(givenBack ? "a bar shows them" : "no bar shows them");
    const auto bar = std::make_shared<int>();
    const std::string record = kept[1].record;
    SentWords::answerShownInBars(bar, [givenBack, record] {
      return givenBack ? std::vector<std::string>{record} : std::vector<std::string>{};
    });
    server.reply("SjSqu", "comment_squ_list", Replies::success(commentList({})));
    server.reply("SjSqu", "add_comment", Replies::success(Value::object()));
    const auto other = sendComment(givenBack ? "另一句" : "又一句");
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->held);
    EXPECT_EQ(SentWords::keptIn(place).empty(), givenBack);
  }
}

// A comment whose reply and read-back were lost may be on the server. Its
// record keeps that, and the page read before its write, through the next
// step, wherever that step is cut: "重发" (or the same words tapped again)
// killed while its read is out or while the question shows, a log-out in
// between, the read failing again, "取消". One record of the words is left,
// its ending unknown; a read that shows them new since that page settles it
// held with nothing written again, one that reaches back without them lets
// the next 发送 write them once.
TEST_F(SentWordsTest, WhatASendHasLearnedStaysLearnedThroughEveryLaterStep) {
  const Value earlier = byUserInfo("c1", "2", "早");
  const Value stored = byUserInfo("c9", kUserId, "拍得真好");
  const auto place = SentWords::commentsOf("g1", false).place;
  Value others = Value::array();
  for (int i = 0; i < SentWords::kLatestPageSize; ++i) others.push_back(byUserInfo("o" + std::to_string(i), "2", "好"));
  // Thirty comments by others and more pages behind them, the next of which
  // fails: the read cannot tell, and the person is asked.
  Value cannotTell = commentList(std::vector<Value>(others.begin(), others.end()));
  cannotTell["total_page"] = 3;
  cannotTell["total_count"] = 70;
  enum class Next { SendAgainFromTheRecord, SameWordsTyped };
  enum class Cut { KillWhileReading, KillWhileAsked, LogOutWhileReading, ReadFails, KeepWaiting };
  const struct {
    const char* name;
    Next next;
    Cut cut;
    bool stored;
  } cases[] = {
      {"重发 killed while its read is out, stored", Next::SendAgainFromTheRecord, Cut::KillWhileReading, true},
      {"重发 killed while its read is out, not stored", Next::SendAgainFromTheRecord, Cut::KillWhileReading, false},
      {"重发 killed while the question shows", Next::SendAgainFromTheRecord, Cut::KillWhileAsked, true},
      {"重发, a log-out while its read is out", Next::SendAgainFromTheRecord, Cut::LogOutWhileReading, true},
      {"the same words typed again, killed while the read is out", Next::SameWordsTyped, Cut::KillWhileReading, true},
      {"the same words typed again, killed while the question shows", Next::SameWordsTyped, Cut::KillWhileAsked,
       false},
      {"the same words typed again while the list cannot be read", Next::SameWordsTyped, Cut::ReadFails, true},
      {"the same words typed again, 取消 on the question", Next::SameWordsTyped, Cut::KeepWaiting, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fatal failure ends this case alone; the next goes on.
    [&] {
      ASSERT_NO_FATAL_FAILURE(keepUnknownComment(Replies::success(commentList({earlier}))));
      auto kept = SentWords::keptIn(place);
      ASSERT_EQ(kept.size(), 1u);
      const std::string record = kept[0].record;
      RunLoopTesting::advance(3);

      // The next step, cut where the case says.
      switch (c.cut) {
        case Cut::KillWhileReading:
        case Cut::LogOutWhileReading:
          server.reply("SjSqu", "comment_squ_list", Replies::success(commentList({earlier})).heldUntil("read"));
          break;
        case Cut::KillWhileAsked:
        case Cut::KeepWaiting:
          server.reply("SjSqu", "comment_squ_list", Replies::success(cannotTell));
          server.reply("SjSqu", "comment_squ_list", Reply::status(500));
          break;
        case Cut::ReadFails:
          server.reply("SjSqu", "comment_squ_list", Reply::status(500));
          break;
      }
      const std::size_t readsBefore = server.requests("SjSqu", "comment_squ_list").size();
      std::function<void(bool)> question;
      bool ended = false;
      SentWords::Send send;
      send.into = SentWords::commentsOf("g1", false);
      send.words = c.next == Next::SameWordsTyped ? " 拍得真好" : "拍得真好";
      send.write = [](ResponseBlock answered) {
        PublicMethod::sendCommentWithParameters_responseBlock(
            {{"access_token", kToken}, {"content", "拍得真好"}, {"source_id", "g1"}}, std::move(answered));
      };
      send.failure = "评论失败";
      send.ask = [&question](std::function<void(bool)> answered) { question = std::move(answered); };
      if (c.next == Next::SendAgainFromTheRecord) send.record = record;
      SentWords::send(std::move(send), [&ended](const SentWords::Ending&) { ended = true; });
      EXPECT_EQ(SentWords::keptIn(place).size(), 1u) << "the same words tapped again are that send";
      switch (c.cut) {
        case Cut::KillWhileReading:
        case Cut::LogOutWhileReading:
          ASSERT_TRUE(RunLoopTesting::waitUntil(
              [&] { return server.requests("SjSqu", "comment_squ_list").size() > readsBefore; }, kPatienceSeconds));
          settle();
          if (c.cut == Cut::LogOutWhileReading) {
            SignedInAccount::signOut();
            server.release("read");
            settle();
            signInAs(kToken, kUserId);
          } else {
            HTTPRequestManager::shutdownNetworking();
            SentWords::forgetSendsForTesting();
            WritesInFlight::forgetLoadedForTesting();
            server.release("read");
          }
          break;
        case Cut::KillWhileAsked:
        case Cut::KeepWaiting:
          ASSERT_TRUE(RunLoopTesting::waitUntil([&] { return static_cast<bool>(question); }, kPatienceSeconds));
          if (c.cut == Cut::KeepWaiting) {
            question(false);
          } else {
            HTTPRequestManager::shutdownNetworking();
            SentWords::forgetSendsForTesting();
            WritesInFlight::forgetLoadedForTesting();
          }
          break;
        case Cut::ReadFails:
          ASSERT_TRUE(RunLoopTesting::waitUntil([&] { return ended; }, kPatienceSeconds));
          break;
      }
      settle();
      kept = SentWords::keptIn(place);
      ASSERT_EQ(kept.size(), 1u) << "one record of the words";
      EXPECT_EQ(kept[0].state, SentWords::Kept::State::Unknown) << "they may be on the server still";
      EXPECT_EQ(server.requests("SjSqu", "add_comment").size(), 1u);
      (void)toastTexts(window);

      // The list reads again: the words there, new since the first write's
      // page, are held, nothing sent; not there, reaching back to it, they go once.
      server.reply("SjSqu", "comment_squ_list",
                   Replies::success(c.stored ? commentList({stored, earlier}) : commentList({earlier})));
      server.reply("SjSqu", "add_comment", Replies::success(Value::object()));
      const auto last = sendComment("拍得真好");
      ASSERT_TRUE(last);
      EXPECT_TRUE(last->held);
      EXPECT_EQ(last->told, c.stored);
      EXPECT_EQ(server.requests("SjSqu", "add_comment").size(), c.stored ? 1u : 2u) << "the words held once";
      EXPECT_TRUE(SentWords::keptIn(place).empty());
      RunLoopTesting::advance(3);
    }();
  }
}

// A send whose ending is unknown, then others write more than a page: the
// read before the next send cannot tell from its first page, and reads
// back, page after page, down to an entry of the page read before the first
// send. When even the last page it reads cannot tell, nothing goes without
// the person: "取消" keeps the words unknown, "重发" sends them.
TEST_F(SentWordsTest, AReadThatCannotTellReadsFurtherBackAndElseAsksBeforeSending) {
  const Value earlier = byUserInfo("c1", "2", "早");
  const Value stored = byUserInfo("c9", kUserId, "拍得真好");
  const auto others = [](int from, int count) {
    std::vector<Value> entries;
    for (int i = from; i < from + count; ++i) entries.push_back(byUserInfo("o" + std::to_string(i), "2", "好"));
    return entries;
  };
  const auto pageOf = [](std::vector<Value> entries, int total) {
    Value list = commentList(std::move(entries));
    list["total_page"] = (total + SentWords::kLatestPageSize - 1) / SentWords::kLatestPageSize;
    list["total_count"] = total;
    return Replies::success(list);
  };
  enum class Asked { No, Cancel, Resend };
  const struct {
    const char* name;
    // Others' comments since the first send, and whether it was stored.
    int since;
    bool stored;
    Asked asked;
    std::size_t pagesRead;
    std::size_t writes;
  } cases[] = {
      {"35 since, the first stored: found on page 2, nothing sent", 35, true, Asked::No, 2, 1},
      {"35 since, the first not stored: page 2 reaches back, sent", 35, false, Asked::No, 2, 2},
      {"300 since: ten pages cannot tell, the person keeps waiting", 300, false, Asked::Cancel, 10, 1},
      {"300 since: ten pages cannot tell, the person sends again", 300, false, Asked::Resend, 10, 2},
  };
  const auto place = SentWords::commentsOf("g1", false).place;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fatal failure ends this case alone; the next goes on.
    [&] {
      ASSERT_NO_FATAL_FAILURE(keepUnknownComment(pageOf({earlier}, 1)));
      ASSERT_TRUE(SentWords::isUnknown(place, "拍得真好"));
      RunLoopTesting::advance(3);

      // Newest first: the others' comments, then the first send's, then the earlier one.
      std::vector<Value> all = others(0, c.since);
      if (c.stored) all.push_back(stored);
      all.push_back(earlier);
      const int total = static_cast<int>(all.size());
      for (int page = 0; page * SentWords::kLatestPageSize < total; ++page) {
        const auto from = all.begin() + page * SentWords::kLatestPageSize;
        const auto to = all.begin() + std::min(total, (page + 1) * SentWords::kLatestPageSize);
        server.reply("SjSqu", "comment_squ_list", pageOf({from, to}, total));
      }
      server.reply("SjSqu", "add_comment", Replies::success(Value::object()));
      std::vector<std::string> asked;
      SentWords::Send send;
      send.into = SentWords::commentsOf("g1", false);
      send.words = "拍得真好";
      send.write = [](ResponseBlock answered) {
        PublicMethod::sendCommentWithParameters_responseBlock(
            {{"access_token", kToken}, {"content", "拍得真好"}, {"source_id", "g1"}}, std::move(answered));
      };
      send.failure = "评论失败";
      send.ask = [&asked, &c](std::function<void(bool)> answered) {
        asked.push_back("asked");
        answered(c.asked == Asked::Resend);
      };
      const auto next = sent(std::move(send));
      ASSERT_TRUE(next);
      EXPECT_EQ(asked.size(), c.asked == Asked::No ? 0u : 1u);
      const auto reads = server.requests("SjSqu", "comment_squ_list");
      ASSERT_EQ(reads.size(), 2 + c.pagesRead) << "the first send's two, then the pages read before the next";
      EXPECT_EQ(reads.back().field("page"), std::to_string(c.pagesRead));
      EXPECT_EQ(server.requests("SjSqu", "add_comment").size(), c.writes) << "never sent blind";
      EXPECT_EQ(next->held, c.asked != Asked::Cancel);
      EXPECT_EQ(next->told, c.stored);
      EXPECT_EQ(SentWords::isUnknown(place, "拍得真好"), c.asked == Asked::Cancel) << "取消 keeps them unknown";
      if (c.asked == Asked::Cancel) {
        EXPECT_EQ(next->stays, SentWords::Ending::Stays::Unknown);
        EXPECT_EQ(SentWords::keptIn(place).size(), 1u) << "one record of the words";
      }
      RunLoopTesting::advance(3);
    }();
  }
}

// A lost answer whose read after it finds more than a page written since the
// page before: it reads back to tell the words there or not.
TEST_F(SentWordsTest, TheReadAfterALostAnswerReadsBackPastOthersWords) {
  const Value earlier = byUserInfo("c1", "2", "早");
  const Value stored = byUserInfo("c9", kUserId, "拍得真好");
  for (const bool wasStored : {true, false}) {
    SCOPED_TRACE(wasStored ? "stored" : "not stored");
    server.reset();
    SentWords::resetForTesting();
    std::vector<Value> all;
    for (int i = 0; i < 40; ++i) all.push_back(byUserInfo("o" + std::to_string(i), "2", "好"));
    if (wasStored) all.push_back(stored);
    all.push_back(earlier);
    const auto reply = [&all](std::size_t from, std::size_t to) {
      Value list = commentList({all.begin() + static_cast<std::ptrdiff_t>(from),
                                all.begin() + static_cast<std::ptrdiff_t>(std::min(to, all.size()))});
      list["total_page"] = 2;
      list["total_count"] = all.size();
      return Replies::success(list);
    };
    server.reply("SjSqu", "comment_squ_list", Replies::success(commentList({earlier})));
    server.reply("SjSqu", "add_comment", Reply::unanswered());
    server.reply("SjSqu", "comment_squ_list", reply(0, 30));
    server.reply("SjSqu", "comment_squ_list", reply(30, 60));
    const auto ended = sendComment("拍得真好");
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->held, wasStored);
    EXPECT_EQ(ended->stays, wasStored ? SentWords::Ending::Stays::No : SentWords::Ending::Stays::Unsent);
    EXPECT_EQ(server.requests("SjSqu", "comment_squ_list").size(), 3u);
    EXPECT_EQ(toastTexts(window), wasStored ? std::vector<std::string>{} : std::vector<std::string>{"评论失败"});
    RunLoopTesting::advance(3);
  }
}

}  // namespace

}  // namespace SentWordsTests
