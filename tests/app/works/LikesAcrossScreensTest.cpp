// A like or unlike shows on every screen that shows the work, whichever
// screen sent it. The fault this guards: a work unliked on its detail page
// (opened from the square through its tag) still showed liked with the old
// count on the square once the person came back, while the server held it
// unliked; each screen kept its own copy of the work and only the sender's
// changed. Now every screen that shows works hears what the server holds
// (taken, refused as already so, or read back after a lost reply) and shows
// it with its own count rule and likers; the sender, which showed it already,
// does not count it twice.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "app/base/server/ServerCall.h"
#include "app/base/server/WritesInFlight.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/UITableViewCellWithDigButton.h"
#include "app/works/ContentViewController.h"
#include "app/works/WorkLikes.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITableView.h"
#include "tests/app/works/ContentTestSupport.h"
#include "tests/app/works/LikeScreens.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace LikesAcrossScreensTests {

namespace {

using Reply = LoopbackServer::Reply;
using LikeScreens::Shown;

using LikesAcrossScreensTest = LikeScreensTest;

// How a like's answer ends: answered, or lost and then read back (the server
// took it, did not, or the read fails too).
enum class Loss { None, Done, NotDone, Unread };

// The fault in full, as a person meets it: the square shows a work liked
// (4 likes); its tag's page, the work's detail page, the likers' tab and
// its like button, each by finger; the server takes the unlike; back twice:
// the square shows it unliked with 3 likes and without the person among its
// likers. Then the same way back to a like.
TEST_F(LikesAcrossScreensTest, ALikeSentFromTheDetailPageShowsOnTheSquareOnceThePersonComesBack) {
  Value entry = work({"1", "2", 3});
  entry["source"]["content"] = "#胶片# 一卷 Portra 400";
  Value likers = Value::array({LikeScreens::viewer()});
  for (const auto& liker : entry["feed_digg_user_list"]) likers.push_back(liker);
  entry["feed_digg_user_list"] = likers;
  entry["feed_data_count"]["is_digged"] = "1";
  entry["feed_data_count"]["digg_count"] = "4";
  server.reply("SjIndex", "index", success(feedPage(Value::array({entry}), 1)));
  showSquare();
  const auto feed = shownAs<SquareFeedUnderTest>();
  const auto squareTop = top();
  const auto square = [&] {
    const auto bar = rowIn<UITableViewCellWithDigButton>(feed->tableView(), 0, 2);
    const auto& work = *SquareListItems::work(feed->groupListArray()[0]);
    return std::make_tuple(bar && bar->iLikeButton()->isSelected(),
                           bar ? bar->iLikeButton()->titleForState(UIControlStateNormal).value_or("") : "",
                           work.likeArray.size(), bar && bar->iLikeButton()->isEnabled());
  };
  ASSERT_EQ(square(), std::make_tuple(true, std::string("  4   "), std::size_t{4}, true));

  server.replyByDefault("SjSqu", "comment_squ_list",
                        success({{"user_list", Value::array()}, {"total_page", 0}, {"total_count", 0}}));
  // The server's work as it stands each time the page opens.
  const auto detailOf = [](bool liked, int count) {
    return success({{"group_id", "1"},
                    {"app_row_id", "f1"},
                    {"group_descr", "#胶片# 一卷 Portra 400"},
                    {"user_info", person("2", "作者2")},
                    {"group_data",
                     {{"comment_count", "0"}, {"digg_count", std::to_string(count)}, {"is_digged", liked ? 1 : 0}}}});
  };
  const struct {
    const char* name;
    bool liked;
    int count;
    const char* act;
  } steps[] = {{"unliked on the detail page", true, 4, "del_digg"}, {"liked again", false, 3, "add_digg"}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    server.reply("SjSqu", "detail", detailOf(step.liked, step.count));
    Value likerList = Value::array({person("101", "赞1")});
    if (step.liked) likerList.push_back(LikeScreens::viewer());
    server.reply("SjSqu", "digg_squ_list",
                 success({{"user_list", likerList}, {"total_page", 1}, {"total_count", step.count}}));

    // The tag's page from the work's text, the work from its grid, its
    // likers' tab, then its like button.
    ASSERT_NO_FATAL_FAILURE(openDetailThroughTag(*feed, "#胶片#"));
    const auto detail = std::dynamic_pointer_cast<ContentViewController>(top());
    ASSERT_TRUE(detail);
    ASSERT_EQ(detail->likeButton()->digStatus() == 1, step.liked);
    server.reply("SjSqu", step.act, success(Value::object()));
    ASSERT_TRUE(Finger::tap(detail->likeButton())) << Finger::lastError();
    settle();
    ASSERT_EQ(server.requests("SjSqu", step.act).size(), 1u);
    const int held = step.liked ? step.count - 1 : step.count + 1;
    EXPECT_EQ(detail->contentObject()->likeCount, std::to_string(held)) << "the detail page counts it once";

    ASSERT_NO_FATAL_FAILURE(backTo(squareTop));
    EXPECT_EQ(square(), std::make_tuple(!step.liked, "  " + std::to_string(held) + "   ",
                                        std::size_t(step.liked ? 3 : 4), true))
        << "the square shows what the server holds: liked, its count, the person among the likers";
  }
}

// Each screen that sends a like, and each screen that shows the same work
// meanwhile (opened first, under the sender): while the call is out the
// other screen's button, drawn before it began, waits too (a tap on it would
// ask nothing); once the answer is settled, however it ended, the person
// goes back and finds the work as the server holds it, on the sender and on
// the other screen alike, its button taking taps.
TEST_F(LikesAcrossScreensTest, EveryScreenThatShowsTheWorkShowsWhatTheServerHolds) {
  const Shown unliked{false, false, "2", 2, true};
  const Shown liked{true, true, "3", 3, true};
  const struct {
    const char* name;
    bool like;
    Reply reply;
    Loss loss;
    // The read after a lost reply answers this count.
    const char* readCount;
    // What the server holds in the end, and so what every screen shows.
    Shown after;
    std::optional<const char*> toast;
  } endings[] = {
      {"like taken", true, ok(Value::object()), Loss::None, nullptr, liked, std::nullopt},
      {"unlike taken", false, ok(Value::object()), Loss::None, nullptr, unliked, std::nullopt},
      {"like refused as already so", true, refusal("已赞过"), Loss::None, nullptr, liked, "已赞过"},
      {"like refused", true, refusal("点赞失败，请稍后再试"), Loss::None, nullptr, unliked, "点赞失败，请稍后再试"},
      {"unlike refused", false, refusal("操作太频繁"), Loss::None, nullptr, liked, "操作太频繁"},
      {"unlike refused without a text", false, Reply::json({{"status", 0}, {"error_info", "(null)"}}), Loss::None,
       nullptr, liked, "取消点赞失败"},
      // The read's count is the server's, not the screen's own by one.
      {"like's reply lost, the server took it", true, Reply::unanswered(), Loss::Done, "7",
       {true, true, "7", 3, true}, std::nullopt},
      {"unlike's reply lost, the server took it", false, Reply::unanswered(), Loss::Done, "5",
       {false, false, "5", 2, true}, std::nullopt},
      {"like's reply lost, nothing done", true, Reply::unanswered(), Loss::NotDone, "2", unliked,
       "网络连接失败!"},
      {"unlike's reply lost, the read fails too", false, Reply::unanswered(), Loss::Unread, nullptr, liked,
       "网络连接失败!"},
  };
  for (const auto& sender : LikeScreens::all()) {
    for (const auto& other : LikeScreens::all()) {
      // A square work and a work inside an activity are two works, whatever
      // their ids (the test below).
      if (sender.activityWork != other.activityWork) continue;
      for (const auto& e : endings) {
        SCOPED_TRACE(std::string("sent from the ") + sender.name + ", shown on the " + other.name + ": " + e.name);
        resetServer();
        other.open(*this, !e.like);
        const auto otherScreen = shown();
        const auto otherTop = top();
        const Shown before = other.shown(*this);
        ASSERT_EQ(before, e.like ? unliked : liked);
        // The other screen's button as it was drawn before the call.
        const auto otherButton = other.button(*this);
        ASSERT_TRUE(otherButton);
        sender.open(*this, !e.like);
        ASSERT_NE(top(), otherTop);

        const char* act = e.like ? "add_digg" : "del_digg";
        server.reply("SjSqu", act, e.reply.heldUntil("answer"));
        if (e.loss == Loss::Unread) {
          server.reply(sender.readMod, sender.readAct, refusal("系统繁忙"));
        } else if (e.loss != Loss::None) {
          Value detail = LikeScreens::detailOf(e.loss == Loss::Done ? e.like : !e.like);
          detail["group_data"]["digg_count"] = e.readCount;
          server.reply(sender.readMod, sender.readAct, ok(detail));
        }
        const auto button = sender.button(*this);
        ASSERT_TRUE(button);
        ASSERT_TRUE(Finger::tap(button)) << Finger::lastError();
        ASSERT_TRUE(server.waitForRequests("SjSqu", act, 1));
        RunLoopTesting::advance(0.5);
        EXPECT_FALSE(otherButton->isEnabled()) << "the screen underneath waits for the call too";
        EXPECT_EQ(otherButton->digStatus() == 1, !e.like) << "showing what it showed";
        server.release("answer");
        settle();
        ASSERT_EQ(server.requests("SjSqu", act).size(), 1u);
        EXPECT_EQ(sender.shown(*this), e.after) << "the screen that sent it counts it once";
        EXPECT_EQ(toastTexts(window), e.toast ? std::vector<std::string>{*e.toast} : std::vector<std::string>{});

        ASSERT_NO_FATAL_FAILURE(backTo(otherTop));
        read(otherScreen);
        EXPECT_EQ(other.shown(*this), e.after) << "the other screen shows what the server holds";
        leave();
      }
    }
  }
}

// The work's detail page opened from a screen's grid while that screen's
// unlike is out: the page is made from the screen's records, which show the
// unlike before the server holds it. The fault this guards: on an activity's
// page, an unlike refused late went back to liked there, while the detail
// page opened meanwhile stayed unliked with one like fewer than the server
// holds (its likers strip, read from the server, listing the person). Now the
// page's button waits while the call is out, and every ending, refusals
// included, brings both screens to what the server holds.
TEST_F(LikesAcrossScreensTest, ADetailPageOpenedWhileAnUnlikeIsOutShowsWhatTheServerHoldsOnceItEnds) {
  const Shown liked{true, true, "3", 3, true};
  const Shown unliked{false, false, "2", 2, true};
  const struct {
    const char* name;
    Reply reply;
    Loss loss;
    // What the server holds in the end.
    Shown after;
  } endings[] = {
      {"refused", refusal("示例服务器拒绝了 SjSqu/del_digg"), Loss::None, liked},
      {"refused without a text", Reply::json({{"status", 0}, {"error_info", nullptr}}), Loss::None, liked},
      {"taken", ok(Value::object()), Loss::None, unliked},
      {"reply lost, the server took it", Reply::unanswered(), Loss::Done, unliked},
      {"reply lost, nothing done", Reply::unanswered(), Loss::NotDone, liked},
  };
  const auto screens = LikeScreens::all();
  const auto detailPage = std::find_if(screens.begin(), screens.end(),
                                       [](const auto& s) { return std::string(s.name) == "work detail page"; });
  ASSERT_NE(detailPage, screens.end());
  for (const auto& sender : screens) {
    if (!sender.openDetailFromGrid) continue;
    for (const auto& e : endings) {
      SCOPED_TRACE(std::string("unliked on the ") + sender.name + ", " + e.name);
      resetServer();
      sender.open(*this, true);
      const auto senderScreen = shown();
      const auto senderTop = top();
      ASSERT_EQ(sender.shown(*this), liked);

      // While the call is out the server still holds the like: the page's
      // likers strip, read meanwhile, lists the person.
      const Value likers = Value::array({person("201", "喜欢者1"), person("202", "喜欢者2"), LikeScreens::viewer()});
      const Value empty = {{"user_list", Value::array()}, {"data_list", Value::array()}, {"total_page", 0},
                           {"total_count", 0}};
      server.replyByDefault("SjSqu", "comment_squ_list", ok(empty));
      server.replyByDefault("SjActivity", "comment_act_list", ok(empty));
      server.replyByDefault("SjSqu", "digg_squ_list",
                            ok({{"user_list", likers}, {"total_page", 1}, {"total_count", 3}}));
      server.replyByDefault("SjActivity", "actGroupDiggList",
                            ok({{"data_list", likers}, {"total_page", 1}, {"total_count", 3}}));
      server.reply("SjSqu", "del_digg", e.reply.heldUntil("answer"));
      if (e.loss != Loss::None) {
        Value detail = LikeScreens::detailOf(e.loss == Loss::NotDone);
        server.reply(sender.readMod, sender.readAct, ok(detail));
      }
      ASSERT_TRUE(Finger::tap(sender.button(*this))) << Finger::lastError();
      ASSERT_TRUE(server.waitForRequests("SjSqu", "del_digg", 1));
      std::shared_ptr<ContentViewController> detail;
      {
        const HoldingReplies unlike;
        RunLoopTesting::advance(0.5);
        ASSERT_NO_FATAL_FAILURE(sender.openDetailFromGrid(*this));
        detail = std::dynamic_pointer_cast<ContentViewController>(top());
        ASSERT_TRUE(detail) << "the work's detail page";
        read(detail);
        // Its likers' tab, which shows the like button.
        ASSERT_NO_FATAL_FAILURE(ContentTest::showTabs(detail));
        ASSERT_TRUE(Finger::tap(detail->iLikeButton())) << Finger::lastError();
        settle();
        EXPECT_FALSE(detailPage->shown(*this).enabled) << "the page's like button waits for the call";
      }

      server.release("answer");
      settle();
      ASSERT_EQ(server.requests("SjSqu", "del_digg").size(), 1u);
      EXPECT_EQ(detailPage->shown(*this), e.after) << "the page opened meanwhile shows what the server holds";

      ASSERT_NO_FATAL_FAILURE(backTo(senderTop));
      read(senderScreen);
      ASSERT_NO_FATAL_FAILURE(sender.showList(*this));
      EXPECT_EQ(sender.shown(*this), e.after) << "and so does the screen that sent it";
      leave();
    }
  }
}

// A square work and a work inside an activity with the same ids are two
// works through a lost reply too. A like of one whose reply is lost leaves
// the other's button taking taps while the call is out, and the other work
// as it was however the like ends (read back as done, or the read failing
// too, the like kept with its ending unknown); a read of the other work
// (the server saying it is not liked) settles nothing of the kept like, and
// the liked work's own read settles it without touching the other.
TEST_F(LikesAcrossScreensTest, ASquareWorkAndAnActivityWorkWithTheSameIdsStayApartThroughALostReply) {
  const Shown unliked{false, false, "2", 2, true};
  // A read of a work's detail as any screen makes it, answered with `reply`.
  const auto readDetail = [this](const LikeScreens::Screen& of, const std::string& groupId, const Reply& reply) {
    server.reply(of.readMod, of.readAct, reply);
    bool answered = false;
    ServerCall::post(
        of.readMod, of.readAct, {{"access_token", SignedInAccount::token()}, {"group_id", groupId}},
        IndicatorUse::Untouched, [&answered](const ReplyEnvelope&) { answered = true; },
        [&answered](const NSError&) { answered = true; });
    ASSERT_TRUE(RunLoopTesting::waitUntil([&answered] { return answered; }, kPatienceSeconds));
    settle();
  };
  for (const auto& sender : LikeScreens::all()) {
    for (const auto& other : LikeScreens::all()) {
      if (sender.activityWork == other.activityWork) continue;
      for (const Loss loss : {Loss::Done, Loss::Unread}) {
        SCOPED_TRACE(std::string("liked on the ") + sender.name + ", the same ids shown on the " + other.name +
                     (loss == Loss::Done ? ": read back as done" : ": the read fails too"));
        // A fatal failure ends this case alone; the next goes on.
        [&] {
          resetServer();
          other.open(*this, false);
          const auto otherScreen = shown();
          const auto otherTop = top();
          const auto otherButton = other.button(*this);
          ASSERT_TRUE(otherButton);
          sender.open(*this, false);
          ASSERT_NE(top(), otherTop);

          server.reply("SjSqu", "add_digg", Reply::unanswered().heldUntil("answer"));
          if (loss == Loss::Done) {
            Value detail = LikeScreens::detailOf(true);
            detail["group_data"]["digg_count"] = "7";
            server.reply(sender.readMod, sender.readAct, ok(detail));
          } else {
            server.reply(sender.readMod, sender.readAct, refusal("系统繁忙"));
          }
          const auto button = sender.button(*this);
          ASSERT_TRUE(button);
          ASSERT_TRUE(Finger::tap(button)) << Finger::lastError();
          ASSERT_TRUE(server.waitForRequests("SjSqu", "add_digg", 1));
          RunLoopTesting::advance(0.5);
          EXPECT_TRUE(otherButton->isEnabled()) << "the other work's button takes taps: no call is out for it";
          server.release("answer");
          settle();
          const std::string item = WritesInFlight::like("f1", sender.activityWork);
          EXPECT_EQ(WritesInFlight::unknownWrite(item).has_value(), loss == Loss::Unread);
          EXPECT_FALSE(WritesInFlight::unknownWrite(WritesInFlight::like("f1", other.activityWork)))
              << "nothing kept for the other work";

          ASSERT_NO_FATAL_FAILURE(backTo(otherTop));
          read(otherScreen);
          EXPECT_EQ(other.shown(*this), unliked) << "the other work as it was";
          if (loss == Loss::Unread) {
            // The work the like was kept for, by its group id.
            const auto kept = WritesInFlight::unknownWrite(item);
            ASSERT_TRUE(kept);
            const std::string group = kept->facts.value("group_id", "");
            Value notLiked = LikeScreens::detailOf(false);
            notLiked["group_id"] = group;
            ASSERT_NO_FATAL_FAILURE(readDetail(other, group, ok(notLiked)));
            EXPECT_TRUE(WritesInFlight::unknownWrite(item)) << "the other work's read settles nothing of it";
            Value detail = LikeScreens::detailOf(true);
            detail["group_id"] = group;
            detail["group_data"]["digg_count"] = "7";
            ASSERT_NO_FATAL_FAILURE(readDetail(sender, group, ok(detail)));
            EXPECT_FALSE(WritesInFlight::unknownWrite(item)) << "its own work's read settles it";
            EXPECT_EQ(other.shown(*this), unliked) << "and the other work stays as it was";
          }
          leave();
        }();
      }
    }
  }
}

// Which listed work a change is about: the like calls name a work by its feed
// id; a screen that knows only its group id matches on that; but a square
// work and an activity work may share either id and are different works.
TEST(LikeChangeTest, AChangeIsAboutTheWorkOfItsFeedIdElseOfItsGroupIdInTheSameTable) {
  using WorkLikes::LikedWork;
  const struct {
    const char* name;
    LikedWork changed;
    LikedWork shown;
    bool concerns;
  } cases[] = {
      {"same feed id", {"f1", "1", false}, {"f1", "9", false}, true},
      {"same feed id, the other table", {"f1", "1", false}, {"f1", "9", true}, false},
      {"same group id, same table", {"", "1", true}, {"f2", "1", true}, true},
      {"same group id, the other table", {"f9", "1", false}, {"f2", "1", true}, false},
      {"another work", {"f1", "1", false}, {"f2", "2", false}, false},
      {"no ids at all", {"", "", false}, {"", "", false}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WorkLikes::LikeChange change{c.changed, true, std::nullopt};
    EXPECT_EQ(change.concerns(c.shown), c.concerns);
    // As every screen hears it.
    NSNotification note;
    note.object = change.toValue();
    EXPECT_EQ(WorkLikes::LikeChange::fromNotification(note).concerns(c.shown), c.concerns);
  }
}

}  // namespace

}  // namespace LikesAcrossScreensTests
