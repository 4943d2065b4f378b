// The interest page that ends sign-up, against a scripted server: the
// handed-in and fetched interest lists, the follow-all toggles, "下一步"
// with and without people to follow, and its failures; and the framed
// interest card.

#include <gtest/gtest.h>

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

Value interest(const std::string& name, const std::vector<std::string>& ids) {
  Value people = Value::array();
  for (const auto& id : ids) people.push_back(person(id));
  return {{"interest_name", name}, {"interest_people", people}};
}

class DiscoverInterstTableViewControllerTest : public PeopleTest {
 protected:
  std::shared_ptr<DiscoverInterstTableViewController> open(const Value& handedIn, const Reply& serverList) {
    // Sign-up shows the bar that carries "下一步".
    navigation->setNavigationBarHidden(false);
    server.reply("SjUser", "interest_list", serverList);
    auto page = DiscoverInterstTableViewController::initWithStyle_interestList_isPushBySignUp(UITableViewStyle::Grouped,
                                                                                              handedIn, true);
    push(page);
    return page;
  }

  static Reply list(const std::vector<Value>& interests) { return success({{"interest_list", listOf(interests)}}); }

  // Taps the follow-all toggle of a section's header.
  void tick(const std::shared_ptr<DiscoverInterstTableViewController>& page, NSInteger section) {
    const auto table = page->tableView();
    table->scrollToRowAtIndexPath_atScrollPosition_animated(NSIndexPath::indexPathForRow_inSection(0, section),
                                                            UITableViewScrollPosition::Middle, false);
    table->layoutIfNeeded();
    const auto header = table->headerViewForSection(section);
    ASSERT_TRUE(header);
    std::shared_ptr<DigButton> toggle;
    for (const auto& view : header->subviews()) {
      if (auto button = std::dynamic_pointer_cast<DigButton>(view)) toggle = button;
    }
    ASSERT_TRUE(toggle);
    ASSERT_TRUE(Finger::tap(toggle));
  }

  void pressNext() {
    ASSERT_TRUE(Finger::tap(DiscoverInterstTableViewController::kNextTitle, window));
    waitForReplies();
  }
};

TEST_F(DiscoverInterstTableViewControllerTest, TheHandedInListShowsUntilTheServersListReplacesIt) {
  const Value handedIn = listOf({interest("风光", {"11", "12"})});
  server.reply("SjUser", "interest_list", list({interest("人像", {"21"}), interest("街拍", {"31"}),
                                                 interest("胶片", {"41"})})
                                              .heldUntil("list"));
  auto page = DiscoverInterstTableViewController::initWithStyle_interestList_isPushBySignUp(UITableViewStyle::Grouped,
                                                                                            handedIn, true);
  navigation->pushViewController_animated(page, false);
  RunLoopTesting::runUntilIdle();
  EXPECT_EQ(page->tableView()->numberOfSections(), 1);
  EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 2);
  EXPECT_EQ(page->followState().size(), 1u);

  server.release("list");
  waitForReplies();
  EXPECT_EQ(page->tableView()->numberOfSections(), 3);
  EXPECT_EQ(page->followState().size(), 3u);
  const auto request = server.requests("SjUser", "interest_list").at(0);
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
  EXPECT_TRUE(server.requests("SjUser", "add_interest").empty());
  EXPECT_TRUE(std::dynamic_pointer_cast<ZavoTabBarController>(top()));
}

TEST_F(DiscoverInterstTableViewControllerTest, TickedInterestsFollowEachPersonOnceThenOpenTheTabBar) {
  const auto page = open(Value::array(), list({interest("风光", {"11", "12"}), interest("人像", {"12", "13"}),
                                               interest("街拍", {"14"})}));
  tick(page, 0);
  tick(page, 1);
  tick(page, 2);
  tick(page, 2);  // twice: cleared again
  EXPECT_EQ(page->followState(), (std::vector<bool>{true, true, false}));
  server.reply("SjUser", "add_interest", success(Value::object()));
  pressNext();
  EXPECT_EQ(sent("SjUser", "add_interest", "user_id_list"), std::vector<std::string>{"11,12,13"});
  EXPECT_EQ(sent("SjUser", "add_interest", "token"), std::vector<std::string>{kToken});
  EXPECT_TRUE(std::dynamic_pointer_cast<ZavoTabBarController>(top()));
}

TEST_F(DiscoverInterstTableViewControllerTest, ARefusedFollowStillEndsSignUp) {
  const auto page = open(Value::array(), list({interest("风光", {"11"})}));
  tick(page, 0);
  server.reply("SjUser", "add_interest", refusal("关注失败"));
  pressNext();
  const auto shown = toasts();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "关注失败"), shown.end());
  EXPECT_TRUE(std::dynamic_pointer_cast<ZavoTabBarController>(top()));
}

TEST_F(DiscoverInterstTableViewControllerTest, AnUndeliveredFollowKeepsThePageAndLetsTheUserTryAgain) {
  const auto page = open(Value::array(), list({interest("风光", {"11"})}));
  tick(page, 0);
  server.reply("SjUser", "add_interest", Reply::dropped());
  pressNext();
  EXPECT_EQ(top(), page);
  EXPECT_EQ(toasts(), std::vector<std::string>{"网络连接失败!"});
  ASSERT_TRUE(page->nextItem());
  EXPECT_TRUE(page->nextItem()->isEnabled());
}

TEST_F(DiscoverInterstTableViewControllerTest, ARefusedListKeepsTheHandedInOneWithTheServersText) {
  const auto page = open(listOf({interest("风光", {"11"})}), refusal("稍后再试"));
  EXPECT_EQ(page->tableView()->numberOfSections(), 1);
  EXPECT_EQ(toasts(), std::vector<std::string>{"稍后再试"});
}

TEST_F(DiscoverInterstTableViewControllerTest, TheInterestCardIsInsetAndFramedAndItsToggleFlips) {
  DiscoverInterstTableViewCell::registerLayoutClass();
  const auto objects = UINib::nibWithNibName_bundle(DiscoverInterstTableViewCell::kNibName)
                           ->instantiateWithOwner_options(nullptr);
  ASSERT_FALSE(objects.empty());
  const auto card = std::dynamic_pointer_cast<DiscoverInterstTableViewCell>(objects.back());
  ASSERT_TRUE(card);
  EXPECT_EQ(card->layer()->borderWidth(), 1);
  ASSERT_TRUE(card->avatarView(6) && card->nameLabel(1) && card->titleLabel());

  const auto table = std::make_shared<UITableView>(CGRectMake(0, 0, 375, 600));
  table->addSubview(card);
  card->UIView::setFrame(CGRectMake(0, 0, 375, 110));
  card->layoutIfNeeded();
  EXPECT_EQ(card->frame().origin.x, 10);
  EXPECT_EQ(card->frame().size.width, 355);

  const auto toggle = card->followButton();
  ASSERT_TRUE(toggle);
  ASSERT_TRUE(toggle->imageNormal() && toggle->imageSelected());
  EXPECT_EQ(toggle->imageNormal()->name(), "greenAdd");
  EXPECT_EQ(toggle->imageSelected()->name(), "blueAdded");
  toggle->sendActionsForControlEvents(UIControlEventTouchUpInside);
  EXPECT_EQ(toggle->digStatus(), 1);
  toggle->sendActionsForControlEvents(UIControlEventTouchUpInside);
  EXPECT_EQ(toggle->digStatus(), 0);
  EXPECT_TRUE(server.requests().empty());
}

}  // namespace
