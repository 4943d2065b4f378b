// Find friends against a scripted server and a contacts file: normalising
// the numbers, the permission cases, the shared friends list, the rows it
// shows, following, the binding row and the WeChat invitation.

#include <gtest/gtest.h>

#include <fstream>

#include "app/account/BindingPhoneTextField.h"
#include "app/account/BindingPhoneViewController.h"
#include "app/account/ConfirmVerifyCodeViewController.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/FansTableViewCell.h"
#include "app/frame/views/GreenColorButton.h"
#include "app/frame/views/UITableViewCellWithAvatarFollowButton.h"
#include "app/frame/views/UITableViewCellWithCollectionView.h"
#include "app/people/BindingPhoneTableViewCell.h"
#include "app/people/CustomFooterView.h"
#include "app/people/FindFriendsViewController.h"
#include "app/people/SearchHeader.h"
#include "app/people/SearchZavofanViewController.h"
#include "app/works/ContentViewController.h"
#include "platform/foundation/Settings.h"
#include "platform/services/ABAddressBook.h"
#include "platform/services/WXApi.h"
#include "platform/services/WXApiObject.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ModalAlert.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/people/PeopleTestSupport.h"
#include "tests/support/Patience.h"

namespace {

// Spaces and dashes are stripped, and a "+86" prefix is dropped. Only numbers that end up 11
// characters long are kept. "8613800138000" has no plus, so it stays 13 digits and is dropped.
TEST(FindFriendsNumbersTest, NumbersAreNormalisedToElevenCharacters) {
  const struct {
    const char* written;
    const char* sent;  // nullptr: dropped
  } cases[] = {
      {"138 0013 8000", "13800138000"},
      {"138-0013-8000", "13800138000"},
      {"+86 138 0013 8000", "13800138000"},
      {"+8613800138000", "13800138000"},
      {"8613800138000", nullptr},
      {"010-87654321", "01087654321"},
      {"12345", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    const auto number = FindFriendsViewController::preprocessNumber(c.written);
    if (c.sent == nullptr) {
      EXPECT_FALSE(number);
    } else {
      // value_or("(none)") makes a missing number fail with a readable value instead of stopping
      // the loop.
      EXPECT_EQ(number.value_or("(none)"), c.sent);
    }
  }
}

class FindFriendsViewControllerTest : public PeopleTest {
 protected:
  void SetUp() override {
    PeopleTest::SetUp();
    // By default the server reports no bound number (an empty tel), so the binding row starts
    // unbound unless a test scripts a number.
    server.replyByDefault("SjOther", "isBindingMoblie", success({{"tel", ""}}));
  }

  void TearDown() override {
    // Clears alerts a test left open, so they cannot cover the next test's screens.
    ModalAlert::dismissAllForTesting();
    PeopleTest::TearDown();
  }

  // A contacts file of people, each with its numbers.
  void writeContacts(const Value& people) {
    // The contacts file lives under dataRoot_, so no test's contacts outlast it.
    const std::string path = dataRoot_->path() + "/contacts.json";
    std::ofstream(path) << people.dump();
    ABAddressBook::setContactsFile(path);
  }

  // 甲's "12345" is dropped, which leaves three usable numbers across the two people, in that
  // order.
  static Value twoContacts() {
    return Value::array({{{"name", "甲"}, {"phones", {"138 0013 8000", "12345", "+86 139-0013-9000"}}},
                         {{"name", "乙"}, {"phones", {"137-0013-7000"}}}});
  }

  // The friends reply holds its entries under "group_list".
  static Reply friends(const std::vector<Value>& entries) { return success({{"group_list", listOf(entries)}}); }

  std::shared_ptr<FindFriendsViewController> open() {
    auto screen = FindFriendsViewController::init();
    push(screen);
    return screen;
  }

  // Scrolls the row to the middle before asking. A table view gives a cell only for rows on
  // screen, and friends' rows can lie below the fold.
  std::shared_ptr<UITableViewCell> row(const std::shared_ptr<FindFriendsViewController>& screen, NSInteger row,
                                       NSInteger section) {
    const auto table = screen->tableView();
    const auto path = NSIndexPath::indexPathForRow_inSection(row, section);
    table->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::Middle, false);
    table->layoutIfNeeded();
    return table->cellForRowAtIndexPath(path);
  }
};

TEST_F(FindFriendsViewControllerTest, EveryUsableNumberGoesInOneRequestAndTheFriendsAreListed) {
  ABAddressBook::setAuthorizationStatus(kABAuthorizationStatusAuthorized);
  writeContacts(twoContacts());
  server.reply("SjOther", "phoneUserList", friends({userEntry("5", 4), userEntry("6", 0)}));
  const auto screen = open();
  // The numbers go in contact order, joined by commas, in one request.
  EXPECT_EQ(screen->phones(), "13800138000,13900139000,13700137000");
  EXPECT_EQ(sent("SjOther", "phoneUserList", "phone_numbers"),
            std::vector<std::string>{"13800138000,13900139000,13700137000"});
  EXPECT_EQ(sent("SjOther", "phoneUserList", "access_token"), std::vector<std::string>{kToken});
  EXPECT_FALSE(screen->indicator()->isAnimating());

  const auto table = screen->tableView();
  // One section for the binding and invite rows, then one per friend: 1 + 2 = 3.
  EXPECT_EQ(table->numberOfSections(), 3);
  EXPECT_EQ(screen->footerView()->content(), "共有2位通讯录好友");
  // Three covers and their gaps fill the width.
  const CGFloat third = (UIScreen::mainScreen().bounds().size.width - 5) / 3;
  EXPECT_NEAR(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(1, 1)).size.height, third, 0.5);
  // The second friend's entry was built with 0, and its covers row has no height.
  EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(1, 2)).size.height, 0);
  const auto coverRow = std::dynamic_pointer_cast<UITableViewCellWithCollectionView>(row(screen, 1, 1));
  ASSERT_TRUE(coverRow);
  const auto covers = coverRow->collectionView();
  covers->layoutIfNeeded();
  EXPECT_EQ(covers->numberOfItemsInSection(0), 3);

  // A finger on a cover opens its work by its group id.
  server.reply("SjSqu", "detail", success({{"group_id", "52"}, {"group_descr", "封面作品"}}));
  const auto cover = covers->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(1, 0));
  ASSERT_TRUE(cover);
  ASSERT_TRUE(Finger::tap(cover)) << Finger::lastError();
  waitForReplies();
  RunLoopTesting::advance(1);
  // The work is fetched by the group id of the cover that was tapped.
  EXPECT_EQ(sent("SjSqu", "detail", "group_id"), std::vector<std::string>{"52"});
  const auto detail = std::dynamic_pointer_cast<ContentViewController>(top());
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->contentObject()->content.value_or(""), "封面作品");
  navigation->popViewControllerAnimated(false);
  waitForReplies();
}

TEST_F(FindFriendsViewControllerTest, ABookWithoutUsableNumbersSendsNothingAndShowsNoFriends) {
  ABAddressBook::setAuthorizationStatus(kABAuthorizationStatusAuthorized);
  // "12345" is too short and "8613800138000" lacks the plus, so no number is usable.
  writeContacts(Value::array({{{"name", "丙"}, {"phones", {"12345", "8613800138000"}}}}));
  const auto screen = open();
  EXPECT_TRUE(server.requests("SjOther", "phoneUserList").empty());
  EXPECT_FALSE(screen->indicator()->isAnimating());
  EXPECT_EQ(screen->tableView()->numberOfSections(), 1);
  // With no friends, the footer drops the count.
  EXPECT_EQ(screen->footerView()->content(), "通讯录好友");
}

TEST_F(FindFriendsViewControllerTest, WithoutPermissionAnAlertShowsAndNothingIsSent) {
  ABAddressBook::setAuthorizationStatus(kABAuthorizationStatusDenied);
  writeContacts(twoContacts());
  open();
  const auto alert = ModalAlert::topAlert();
  ASSERT_TRUE(alert);
  // The denied title and message are the screen's own constants.
  EXPECT_EQ(alert->title(), FindFriendsViewController::kDeniedTitle);
  EXPECT_EQ(alert->message(), FindFriendsViewController::kDeniedMessage);
  EXPECT_TRUE(server.requests("SjOther", "phoneUserList").empty());
}

TEST_F(FindFriendsViewControllerTest, AFirstGrantReadsTheNumbersAndAsksForTheFriendsOnTheSameVisit) {
  // Access is only asked for here, so the numbers are read after the grant returns and not during
  // open().
  ABAddressBook::setGrantsAccessWhenAsked(true);
  writeContacts(twoContacts());
  server.reply("SjOther", "phoneUserList", friends({userEntry("5")}));
  const auto screen = open();
  // Waits for the numbers to be read after the grant, then for the request they start.
  ASSERT_TRUE(RunLoopTesting::waitUntil([&] { return !screen->phones().empty(); }, kPatienceSeconds));
  EXPECT_EQ(screen->phones(), "13800138000,13900139000,13700137000");
  ASSERT_TRUE(server.waitForRequests("SjOther", "phoneUserList", 1));
  waitForReplies();
  EXPECT_EQ(sent("SjOther", "phoneUserList", "phone_numbers"),
            std::vector<std::string>{"13800138000,13900139000,13700137000"});
  // One section for the binding and invite rows plus one for the single friend.
  EXPECT_EQ(screen->tableView()->numberOfSections(), 2);
  EXPECT_EQ(screen->footerView()->content(), "共有1位通讯录好友");

  // Found, they are not asked for again on the next appearance.
  navigation->pushViewController_animated(std::make_shared<UIViewController>(), false);
  navigation->popViewControllerAnimated(false);
  waitForReplies();
  EXPECT_EQ(server.requests("SjOther", "phoneUserList").size(), 1u);
}

TEST_F(FindFriendsViewControllerTest, TheFriendsFoundAreSharedWithTheNextScreenWithoutAskingAgain) {
  ABAddressBook::setAuthorizationStatus(kABAuthorizationStatusAuthorized);
  writeContacts(twoContacts());
  server.reply("SjOther", "phoneUserList", friends({userEntry("5"), userEntry("6")}));
  server.reply("SjUser", "add_interest", success(Value::object()));
  const auto first = open();
  const auto followCell = std::dynamic_pointer_cast<UITableViewCellWithAvatarFollowButton>(row(first, 0, 1));
  ASSERT_TRUE(followCell);
  const auto button = followCell->followButton();
  ASSERT_FALSE(button->isHidden());
  ASSERT_TRUE(Finger::tap(button));
  waitForReplies();
  // The rows are drawn again with the follow: the friend's row as it is now.
  const auto followed = std::dynamic_pointer_cast<UITableViewCellWithAvatarFollowButton>(row(first, 0, 1));
  ASSERT_TRUE(followed);
  EXPECT_TRUE(followed->followButton()->isHidden());
  // The follow sends the friend's id in user_id_list.
  EXPECT_EQ(sent("SjUser", "add_interest", "user_id_list"), std::vector<std::string>{"5"});
  navigation->popViewControllerAnimated(false);
  waitForReplies();

  // A second screen takes the kept friendsList: no second request, and it never reads the numbers,
  // so phones() stays empty.
  const auto second = open();
  EXPECT_EQ(server.requests("SjOther", "phoneUserList").size(), 1u);
  EXPECT_TRUE(second->phones().empty());
  EXPECT_EQ(second->tableView()->numberOfSections(), 3);
  const auto again = std::dynamic_pointer_cast<UITableViewCellWithAvatarFollowButton>(row(second, 0, 1));
  ASSERT_TRUE(again);
  // The follow made on the first screen is in the kept list, so the second screen shows no button
  // for friend 5.
  EXPECT_TRUE(again->followButton()->isHidden());
  const auto other = std::dynamic_pointer_cast<UITableViewCellWithAvatarFollowButton>(row(second, 0, 2));
  ASSERT_TRUE(other);
  EXPECT_FALSE(other->followButton()->isHidden());

  // A memory warning drops the list: the screen then shows no friends.
  second->didReceiveMemoryWarning();
  EXPECT_FALSE(FindFriendsViewController::friendsList());
  second->tableView()->reloadData();
  EXPECT_EQ(second->tableView()->numberOfSections(), 1);
}

// The friends are kept for the app run: one followed meanwhile on another
// screen (here search), while no find-friends screen is open, has no
// "+关注" on the next visit.
TEST_F(FindFriendsViewControllerTest, AFriendFollowedFromSearchMeanwhileHasNoFollowButtonOnTheNextVisit) {
  ABAddressBook::setAuthorizationStatus(kABAuthorizationStatusAuthorized);
  writeContacts(twoContacts());
  server.reply("SjOther", "phoneUserList", friends({userEntry("5"), userEntry("6")}));
  open();
  navigation->popViewControllerAnimated(false);
  waitForReplies();

  const auto search = SearchZavofanViewController::init();
  push(search);
  // keyWordsNum is scripted too, because the search asks for it with the results.
  server.reply("SjOther", "searchUserName", success({{"group_list", listOf({userEntry("5")})}, {"total_page", 1}}));
  server.reply("SjOther", "keyWordsNum", success({{"total_count", 0}}));
  const auto field = search->header()->txtField();
  ASSERT_TRUE(Finger::tap(field)) << Finger::lastError();
  ASSERT_TRUE(field->insertText("用户5"));
  ASSERT_TRUE(field->pressReturn());
  waitForReplies();
  // Lets the search table lay out its result row before the cell is fetched.
  settleLayout();
  const auto found = std::dynamic_pointer_cast<FansTableViewCell>(
      search->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)));
  ASSERT_TRUE(found);
  server.reply("SjUser", "add_interest", success(Value::object()));
  ASSERT_TRUE(Finger::tap(found->fansButton())) << Finger::lastError();
  waitForReplies();
  navigation->popViewControllerAnimated(false);
  waitForReplies();

  const auto again = open();
  // Only the follow state comes from the search; the list itself is not asked for again.
  EXPECT_EQ(server.requests("SjOther", "phoneUserList").size(), 1u) << "the kept list, not asked again";
  const auto followed = std::dynamic_pointer_cast<UITableViewCellWithAvatarFollowButton>(row(again, 0, 1));
  ASSERT_TRUE(followed);
  EXPECT_TRUE(followed->followButton()->isHidden());
  const auto other = std::dynamic_pointer_cast<UITableViewCellWithAvatarFollowButton>(row(again, 0, 2));
  ASSERT_TRUE(other);
  EXPECT_FALSE(other->followButton()->isHidden());
}

TEST_F(FindFriendsViewControllerTest, ARefusedRequestOrFollowShowsTheServersTextAndKeepsTheList) {
  ABAddressBook::setAuthorizationStatus(kABAuthorizationStatusAuthorized);
  writeContacts(twoContacts());
  server.reply("SjOther", "phoneUserList", refusal("号码太多"));
  const auto screen = open();
  // A refused phoneUserList shows the server's own text, stops the indicator and keeps no list.
  EXPECT_EQ(toasts(), std::vector<std::string>{"号码太多"});
  EXPECT_FALSE(screen->indicator()->isAnimating());
  EXPECT_EQ(screen->tableView()->numberOfSections(), 1);
  // Three seconds pass, so the later toasts() check sees only the follow's refusal.
  RunLoopTesting::advance(3);

  // A follow not taken leaves the friend unfollowed, the button there to try again.
  server.reply("SjOther", "phoneUserList", friends({userEntry("5")}));
  // With no list kept after the refusal, appearing again asks for the friends once more.
  navigation->pushViewController_animated(std::make_shared<UIViewController>(), false);
  navigation->popViewControllerAnimated(false);
  waitForReplies();
  server.reply("SjUser", "add_interest", refusal("关注太频繁"));
  auto cell = std::dynamic_pointer_cast<UITableViewCellWithAvatarFollowButton>(row(screen, 0, 1));
  ASSERT_TRUE(cell);
  ASSERT_TRUE(Finger::tap(cell->followButton()));
  waitForReplies();
  EXPECT_EQ(toasts(), std::vector<std::string>{"关注太频繁"});
  EXPECT_FALSE(cell->followButton()->isHidden());
  // digStatus 0 together with a visible button leaves the friend open to another follow.
  EXPECT_EQ(cell->followButton()->digStatus(), 0);
  // The refusal does not mark the friend followed in the shared list, so a reload draws the button
  // again.
  EXPECT_FALSE(FindFriendsViewController::friendsList()->at(0)->user->isFollowed);
  screen->tableView()->reloadData();
  cell = std::dynamic_pointer_cast<UITableViewCellWithAvatarFollowButton>(row(screen, 0, 1));
  EXPECT_FALSE(cell->followButton()->isHidden());
}

TEST_F(FindFriendsViewControllerTest, TheBindingRowOpensBindingWithTheNumberTheServerLastReported) {
  ABAddressBook::setAuthorizationStatus(kABAuthorizationStatusAuthorized);
  // Replaces the default empty tel, so the screen takes this number as bound.
  server.reply("SjOther", "isBindingMoblie", success({{"tel", "13800000000"}}));
  const auto screen = open();
  EXPECT_TRUE(screen->isBinding());
  EXPECT_EQ(screen->bindedPhone(), "13800000000");
  const auto bindingRow = std::dynamic_pointer_cast<BindingPhoneTableViewCell>(row(screen, 0, 0));
  ASSERT_TRUE(bindingRow);
  EXPECT_EQ(bindingRow->label()->text(), "已绑定");

  ASSERT_TRUE(Finger::tap("手机通讯录", window));
  waitForReplies();
  const auto binding = std::dynamic_pointer_cast<BindingPhoneViewController>(top());
  ASSERT_TRUE(binding);
  // The binding screen receives the number the server reported.
  EXPECT_EQ(binding->bindedPhone().value_or(""), "13800000000");
}

TEST_F(FindFriendsViewControllerTest, AfterABindTheBindingRowShowsTheBoundStateOnTheWayBack) {
  ABAddressBook::setAuthorizationStatus(kABAuthorizationStatusAuthorized);
  const auto screen = open();
  // Fetched again each time, because the row is redrawn when the bind comes back.
  const auto bindingRow = [&] { return std::dynamic_pointer_cast<BindingPhoneTableViewCell>(row(screen, 0, 0)); };
  ASSERT_TRUE(bindingRow());
  EXPECT_EQ(bindingRow()->label()->text(), "未绑定");

  ASSERT_TRUE(Finger::tap("手机通讯录", window));
  waitForReplies();
  const auto step1 = std::dynamic_pointer_cast<BindingPhoneViewController>(top());
  ASSERT_TRUE(step1);
  ASSERT_TRUE(UserInput::typeInto(step1->phoneNumberTextFiled(), "13912345678"));
  server.reply("SjOther", "bindingPhoneFirst", success(Value::object()));
  ASSERT_TRUE(Finger::tap(step1->confirmButton()));
  waitForReplies();
  const auto step2 = std::dynamic_pointer_cast<ConfirmVerifyCodeViewController>(top());
  ASSERT_TRUE(step2);
  ASSERT_TRUE(UserInput::typeInto(step2->verifyCodeTextField(), "123456"));
  server.reply("SjOther", "bindingPhoneTwo", success(Value::object()));
  // Scripted before the last step, so the check made on the way back finds the new number.
  server.reply("SjOther", "isBindingMoblie", success({{"tel", "13912345678"}}));
  ASSERT_TRUE(Finger::tap(step2->confirmButton()));
  waitForReplies();
  // The success alert's 确定 pops back to the find-friends screen.
  ASSERT_TRUE(Finger::tapAlertButton("确定"));
  waitForReplies();
  ASSERT_EQ(top(), screen);
  EXPECT_EQ(screen->bindedPhone(), "13912345678");
  ASSERT_TRUE(bindingRow());
  EXPECT_EQ(bindingRow()->label()->text(), "已绑定");
}

TEST_F(FindFriendsViewControllerTest, TheInvitationGoesToAWeChatChatOrSaysTheVersionIsUnsupported) {
  ABAddressBook::setAuthorizationStatus(kABAuthorizationStatusAuthorized);
  const auto screen = open();
  // Without the WeChat app, the alert shows and no request is sent.
  WXApi::setWXAppInstalled(false);
  ASSERT_TRUE(Finger::tap("邀请微信好友", window));
  const auto alert = ModalAlert::topAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "分享失败");
  EXPECT_EQ(alert->message(), "不支持的微信版本，请升级您的微信");
  ModalAlert::dismissAllForTesting();
  EXPECT_TRUE(WXApi::sentRequests().empty());

  WXApi::setWXAppInstalled(true);
  // Both installed and API support are needed before a request goes out.
  WXApi::setWXAppSupportApi(true);
  ASSERT_TRUE(Finger::tap("邀请微信好友", window));
  ASSERT_EQ(WXApi::sentRequests().size(), 1u);
  const auto request = std::dynamic_pointer_cast<SendMessageToWXReq>(WXApi::sentRequests()[0]);
  ASSERT_TRUE(request && request->message);
  EXPECT_EQ(request->scene, WXSceneSession);
  // bText false means a media message: a web page with a title, a description and a tag, sent to a
  // single chat.
  EXPECT_FALSE(request->bText);
  EXPECT_EQ(request->message->title, FindFriendsViewController::kInviteTitle);
  EXPECT_EQ(request->message->description, FindFriendsViewController::kInviteDescription);
  EXPECT_EQ(request->message->mediaTagName, "WECHAT_TAG_JUMP_SHOWRANK");
  const auto page = std::dynamic_pointer_cast<WXWebpageObject>(request->message->mediaObject);
  ASSERT_TRUE(page);
  // The invitation page is the store page URL from Settings.
  EXPECT_EQ(page->webpageUrl, Settings::shared().storePageURL);
}

}  // namespace
