// The interest page that ends sign-up, against a scripted server: the
// handed-in and fetched interest lists, the follow-all toggles, "下一步"
// with and without people to follow, its failures and its lost answers
// (read back through the people's profiles); and the framed interest card.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/base/server/WritesInFlight.h"
#include "app/base/util/Alert.h"
#include "app/frame/ZavoTabBarController.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/DigButton.h"
#include "app/people/DiscoverInterstTableViewCell.h"
#include "app/people/DiscoverInterstTableViewController.h"
#include "app/people/InteristTableViewCell.h"
#include "platform/image/UIImage.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINib.h"
#include "platform/ui/UITableView.h"
#include "tests/app/people/PeopleTestSupport.h"

namespace {

Value person(const std::string& id) {
  return {{"user_id", id},
          {"user_name", "人" + id},
          {"user_avatar", "http://127.0.0.1:1/a/" + id + ".jpg"},
          {"photoList", Value::array({{{"img_url", "/p/" + id + "1.jpg"}},
                                      {{"img_url", "/p/" + id + "2.jpg"}},
                                      {{"img_url", "/p/" + id + "3.jpg"}}})}};
}

// One interest section: its name and, in order, the people it lists. The same id may appear under
// several interests.
Value interest(const std::string& name, const std::vector<std::string>& ids) {
  Value people = Value::array();
  for (const auto& id : ids) people.push_back(person(id));
  return {{"interest_name", name}, {"interest_people", people}};
}

class DiscoverInterstTableViewControllerTest : public PeopleTest {
 protected:
  // Scripts the list reply before the push, since the page asks for the list once it is shown.
  std::shared_ptr<DiscoverInterstTableViewController> open(const Value& handedIn, const Reply& serverList) {
    // Sign-up shows the bar that carries "下一步".
    navigation->setNavigationBarHidden(false);
    server.reply("SjUser", "interest_list", serverList);
    auto page = DiscoverInterstTableViewController::initWithStyle_interestList_isPushBySignUp(UITableViewStyle::Grouped,
                                                                                              handedIn, true);
    push(page);
    return page;
  }

  // Wraps the interests in the success envelope under interest_list.
  static Reply list(const std::vector<Value>& interests) { return success({{"interest_list", listOf(interests)}}); }

  // Taps the follow-all toggle of a section's header.
  void tick(const std::shared_ptr<DiscoverInterstTableViewController>& page, NSInteger section) {
    // Asserts the section has a toggle before tapping it; a failed assertion ends only this
    // helper, so callers that need it to stop must check for fatal failures.
    const auto toggle = interestToggle(*page, section);
    ASSERT_TRUE(toggle);
    ASSERT_TRUE(Finger::tap(toggle));
  }

  void pressNext() {
    // Taps the next item by its title anywhere in the window, then waits so the follow and any
    // profile reads are answered.
    ASSERT_TRUE(Finger::tap(DiscoverInterstTableViewController::kNextTitle, window));
    waitForReplies();
  }
};

TEST_F(DiscoverInterstTableViewControllerTest, TheHandedInListShowsUntilTheServersListReplacesIt) {
  const Value handedIn = listOf({interest("风光", {"11", "12"})});
  server.reply("SjUser", "interest_list", list({interest("人像", {"21"}), interest("街拍", {"31"}),
                                                 interest("胶片", {"41"})})
                                              .heldUntil("list"));
  // Pushed by hand rather than through open(), which would script a second list reply.
  // runUntilIdle leaves the held list unanswered, so only the handed-in interest shows: one
  // section with two rows.
  auto page = DiscoverInterstTableViewController::initWithStyle_interestList_isPushBySignUp(UITableViewStyle::Grouped,
                                                                                            handedIn, true);
  navigation->pushViewController_animated(page, false);
  RunLoopTesting::runUntilIdle();
  EXPECT_EQ(page->tableView()->numberOfSections(), 1);
  EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 2);
  // followState keeps one flag per section, so it grows from 1 to 3 when the server's list
  // replaces the handed-in one.
  EXPECT_EQ(page->followState().size(), 1u);

  server.release("list");
  waitForReplies();
  EXPECT_EQ(page->tableView()->numberOfSections(), 3);
  EXPECT_EQ(page->followState().size(), 3u);
  const auto request = server.requests("SjUser", "interest_list").at(0);
  // The list request carries no form fields.
  EXPECT_TRUE(request.fields.empty());
  EXPECT_EQ(page->title(), "感兴趣的人");
}

TEST_F(DiscoverInterstTableViewControllerTest, ARowShowsThePersonAndTheirThreePhotos) {
  const auto page = open(Value::array(), list({interest("风光", {"11"})}));
  settleLayout();
  const auto cell = std::dynamic_pointer_cast<InteristTableViewCell>(
      page->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->nameLabel()->text(), "人11");
  EXPECT_EQ(cell->avatar()->tag(), 11);
  EXPECT_EQ(cell->collectionView()->numberOfItemsInSection(0), 3);
}

TEST_F(DiscoverInterstTableViewControllerTest, NothingTickedOpensTheTabBarAtOnce) {
  open(Value::array(), list({interest("风光", {"11"})}));
  pressNext();
  // With nothing ticked, no follow request is sent at all.
  EXPECT_TRUE(server.requests("SjUser", "add_interest").empty());
  EXPECT_TRUE(std::dynamic_pointer_cast<ZavoTabBarController>(top()));
}

TEST_F(DiscoverInterstTableViewControllerTest, TickedInterestsFollowEachPersonOnceThenOpenTheTabBar) {
  const auto page = open(Value::array(), list({interest("风光", {"11", "12"}), interest("人像", {"12", "13"}),
                                               interest("街拍", {"14"})}));
  tick(page, 0);
  tick(page, 1);
  tick(page, 2);
  // A second tap on section 2 clears it, so only sections 0 and 1 count.
  tick(page, 2);  // twice: cleared again
  EXPECT_EQ(page->followState(), (std::vector<bool>{true, true, false}));
  server.reply("SjUser", "add_interest", success(Value::object()));
  pressNext();
  // Sections 0 (11, 12) and 1 (12, 13) are merged into one comma-joined list, and 12 is sent only
  // once: "11,12,13".
  EXPECT_EQ(sent("SjUser", "add_interest", "user_id_list"), std::vector<std::string>{"11,12,13"});
  EXPECT_EQ(sent("SjUser", "add_interest", "token"), std::vector<std::string>{kToken});
  EXPECT_TRUE(std::dynamic_pointer_cast<ZavoTabBarController>(top()));
}

TEST_F(DiscoverInterstTableViewControllerTest, ARefusedFollowStillEndsSignUp) {
  const auto page = open(Value::array(), list({interest("风光", {"11"})}));
  tick(page, 0);
  // The refusal's text is shown as a toast, and the tab bar opens anyway.
  server.reply("SjUser", "add_interest", refusal("关注失败"));
  pressNext();
  const auto shown = toasts();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "关注失败"), shown.end());
  EXPECT_TRUE(std::dynamic_pointer_cast<ZavoTabBarController>(top()));
}

// How the server holds a follow of `userId`, as the person's profile says.
void answerFollowing(LoopbackServer& server, const std::string& userId, bool followed) {
  // Answers only profile reads whose user_id field equals userId, with is_followed as text "1" or
  // "0".
  server.replyWhen("SjUserCenter", "user_profile", "user_id", userId,
                   LoopbackServer::Reply::json(
                       {{"status", 1}, {"data", {{"user_id", userId}, {"is_followed", followed ? "1" : "0"}}}}));
}

TEST_F(DiscoverInterstTableViewControllerTest, AFollowWhoseAnswerIsLostGoesOnWhenTheServerHoldsIt) {
  const auto page = open(Value::array(), list({interest("风光", {"11", "12"}), interest("人像", {"13"})}));
  tick(page, 0);
  tick(page, 1);
  // The follow request gets no answer. All three profiles read as followed, so the page goes on
  // with no toast and sends nothing more.
  server.reply("SjUser", "add_interest", Reply::unanswered());
  for (const char* id : {"11", "12", "13"}) answerFollowing(server, id, true);
  pressNext();
  EXPECT_TRUE(std::dynamic_pointer_cast<ZavoTabBarController>(top())) << testing::PrintToString(toasts());
  EXPECT_EQ(toasts(), std::vector<std::string>{}) << "no failure for follows the server made";
  EXPECT_EQ(server.requests("SjUser", "add_interest").size(), 1u) << "nothing sent twice";
  auto read = sent("SjUserCenter", "user_profile", "user_id");
  // The reads may arrive in any order, so they are sorted before comparing.
  std::sort(read.begin(), read.end());
  EXPECT_EQ(read, (std::vector<std::string>{"11", "12", "13"})) << "each person's follow read back";
}

TEST_F(DiscoverInterstTableViewControllerTest, AFollowLostOnItsWayKeepsThePageAndTheSameTapSendsItAgain) {
  const auto page = open(Value::array(), list({interest("风光", {"11"})}));
  tick(page, 0);
  // A dropped follow, with 11 read back as not followed, keeps the page. The next item stays
  // enabled and the tick stays set.
  server.reply("SjUser", "add_interest", Reply::dropped());
  answerFollowing(server, "11", false);
  pressNext();
  EXPECT_EQ(top(), page);
  EXPECT_EQ(toasts(), std::vector<std::string>{"网络连接失败!"});
  ASSERT_TRUE(page->nextItem());
  EXPECT_TRUE(page->nextItem()->isEnabled());
  EXPECT_EQ(page->followState(), std::vector<bool>{true}) << "the choice stays";

  // The first toast fades before the second tap, so the tap finds the item uncovered. The resend
  // carries the same list, giving two requests of "11".
  RunLoopTesting::advance(Alert::kFadeDuration);
  server.reply("SjUser", "add_interest", success(Value::object()));
  pressNext();
  EXPECT_EQ(sent("SjUser", "add_interest", "user_id_list"), (std::vector<std::string>{"11", "11"}));
  EXPECT_TRUE(std::dynamic_pointer_cast<ZavoTabBarController>(top()));
}

TEST_F(DiscoverInterstTableViewControllerTest, WhenTheServerHoldsSomeTheTicksShowItAndOnlyTheRestIsAskedAgain) {
  const auto page = open(Value::array(), list({interest("风光", {"11", "12"}), interest("人像", {"13"})}));
  tick(page, 0);
  tick(page, 1);
  // 11 and 12 are read as followed and 13 is not. Section 0 is ticked and locked; section 1 keeps
  // its tick, and only "13" is sent on the next tap.
  server.reply("SjUser", "add_interest", Reply::unanswered());
  answerFollowing(server, "11", true);
  answerFollowing(server, "12", true);
  answerFollowing(server, "13", false);
  pressNext();
  EXPECT_EQ(top(), page);
  EXPECT_EQ(toasts(), std::vector<std::string>{"网络连接失败!"});
  // 风光's two are followed: ticked for good; 人像 keeps the person's tick.
  const auto held = interestToggle(*page, 0);
  ASSERT_TRUE(held);
  EXPECT_EQ(held->digStatus(), 1);
  EXPECT_FALSE(held->isEnabled()) << "unticking would not unfollow them";
  const auto rest = interestToggle(*page, 1);
  ASSERT_TRUE(rest);
  EXPECT_EQ(rest->digStatus(), 1);
  EXPECT_TRUE(rest->isEnabled());

  RunLoopTesting::advance(Alert::kFadeDuration);
  server.reply("SjUser", "add_interest", success(Value::object()));
  pressNext();
  EXPECT_EQ(sent("SjUser", "add_interest", "user_id_list"), (std::vector<std::string>{"11,12,13", "13"}));
  EXPECT_TRUE(std::dynamic_pointer_cast<ZavoTabBarController>(top()));
}

TEST_F(DiscoverInterstTableViewControllerTest, WhenTheReadFailsTooTheNextTapReadsBeforeItSends) {
  const auto page = open(Value::array(), list({interest("风光", {"11", "12"})}));
  tick(page, 0);
  server.reply("SjUser", "add_interest", Reply::unanswered());
  // Every profile read fails with status 500, so neither follow can be confirmed, and both stay
  // recorded as unknown writes.
  server.replyByDefault("SjUserCenter", "user_profile", Reply::status(500));
  pressNext();
  EXPECT_EQ(top(), page);
  EXPECT_EQ(toasts(), std::vector<std::string>{"网络连接失败!"});
  EXPECT_TRUE(page->nextItem()->isEnabled());
  EXPECT_EQ(interestToggle(*page, 0)->digStatus(), 1);
  // Nobody knows yet: each follow is kept for the account, until a read of
  // the person on any screen tells (also after a relaunch).
  EXPECT_TRUE(WritesInFlight::unknownWrite(WritesInFlight::follow("11")));
  EXPECT_TRUE(WritesInFlight::unknownWrite(WritesInFlight::follow("12")));

  // The server had made one of the two follows: the next tap reads first
  // and asks only for the other.
  RunLoopTesting::advance(Alert::kFadeDuration);
  // New answers for the next attempt: 11 is followed and 12 is not.
  answerFollowing(server, "11", true);
  answerFollowing(server, "12", false);
  server.reply("SjUser", "add_interest", success(Value::object()));
  // Counts the reads already made, so the two made by the next tap can be told apart.
  const std::size_t readsBefore = server.requests("SjUserCenter", "user_profile").size();
  pressNext();
  const auto all = server.requests();
  std::vector<std::string> order;
  // Puts follows and reads into one timeline, in the order the server received them.
  for (const auto& request : all) {
    if (request.act == "add_interest") order.push_back("follow " + request.field("user_id_list"));
    if (request.act == "user_profile") order.push_back("read " + request.field("user_id"));
  }
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(server.requests("SjUserCenter", "user_profile").size(), readsBefore + 2);
  // The last request is a follow of 12 alone, which shows the reads came before it and dropped 11.
  EXPECT_EQ(order.back(), "follow 12") << testing::PrintToString(order);
  EXPECT_TRUE(std::dynamic_pointer_cast<ZavoTabBarController>(top()));
  EXPECT_TRUE(WritesInFlight::unknownWrites().empty()) << "the reads and the answer have settled both";
}

TEST_F(DiscoverInterstTableViewControllerTest, WhileTheFollowIsOutNothingOnThePageTakesTaps) {
  const auto page = open(Value::array(), list({interest("风光", {"11"}), interest("人像", {"13"})}));
  tick(page, 0);
  // The follow is held, so the page can be checked while it is out. Both the next item and the
  // other section's toggle refuse taps until the release.
  server.reply("SjUser", "add_interest", success(Value::object()).heldUntil("follow"));
  ASSERT_TRUE(Finger::tap(DiscoverInterstTableViewController::kNextTitle, window));
  RunLoopTesting::runUntilIdle();
  EXPECT_FALSE(page->nextItem()->isEnabled());
  EXPECT_FALSE(interestToggle(*page, 1)->isEnabled());
  server.release("follow");
  waitForReplies();
  EXPECT_TRUE(std::dynamic_pointer_cast<ZavoTabBarController>(top()));
}

TEST_F(DiscoverInterstTableViewControllerTest, ARefusedListKeepsTheHandedInOneWithTheServersText) {
  // The refused list leaves the handed-in interest as the single section and shows the server's
  // text unchanged.
  const auto page = open(listOf({interest("风光", {"11"})}), refusal("稍后再试"));
  EXPECT_EQ(page->tableView()->numberOfSections(), 1);
  EXPECT_EQ(toasts(), std::vector<std::string>{"稍后再试"});
}

TEST_F(DiscoverInterstTableViewControllerTest, TheInterestCardIsInsetAndFramedAndItsToggleFlips) {
  // Registered before the nib is loaded, so the loaded card can lay itself out.
  DiscoverInterstTableViewCell::registerLayoutClass();
  const auto objects = UINib::nibWithNibName_bundle(DiscoverInterstTableViewCell::kNibName)
                           ->instantiateWithOwner_options(nullptr);
  ASSERT_FALSE(objects.empty());
  // The last object in the nib is expected to be the card.
  const auto card = std::dynamic_pointer_cast<DiscoverInterstTableViewCell>(objects.back());
  ASSERT_TRUE(card);
  EXPECT_EQ(card->layer()->borderWidth(), 1);
  ASSERT_TRUE(card->avatarView(6) && card->nameLabel(1) && card->titleLabel());

  const auto table = std::make_shared<UITableView>(CGRectMake(0, 0, 375, 600));
  table->addSubview(card);
  // The qualified call reaches UIView's own setFrame, skipping any override in the card. After
  // layout, a full-width 375 frame becomes x 10 and width 355: 10 points in from each side.
  card->UIView::setFrame(CGRectMake(0, 0, 375, 110));
  card->layoutIfNeeded();
  EXPECT_EQ(card->frame().origin.x, 10);
  EXPECT_EQ(card->frame().size.width, 355);

  const auto toggle = card->followButton();
  ASSERT_TRUE(toggle);
  ASSERT_TRUE(toggle->imageNormal() && toggle->imageSelected());
  EXPECT_EQ(toggle->imageNormal()->name(), "greenAdd");
  EXPECT_EQ(toggle->imageSelected()->name(), "blueAdded");
  // Each touch flips digStatus between 1 and 0 on the bare card. No request reaches the server.
  toggle->sendActionsForControlEvents(UIControlEventTouchUpInside);
  EXPECT_EQ(toggle->digStatus(), 1);
  toggle->sendActionsForControlEvents(UIControlEventTouchUpInside);
  EXPECT_EQ(toggle->digStatus(), 0);
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
