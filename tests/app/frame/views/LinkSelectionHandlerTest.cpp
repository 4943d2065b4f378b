// A tapped #tag# opens the tag page; any other link opens the profile of
// the user it names, looked up by name, as the own profile for one's name.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/base/storage/EncryptedPreferences.h"
#include "app/frame/views/LinkSelectionHandler.h"
#include "app/frame/views/ZavoAtLabel.h"
#include "app/people/PersonalProfileTableViewController.h"
#include "app/works/TagViewController.h"
#include "platform/ui/Finger.h"
#include "tests/app/frame/views/ViewsTestSupport.h"

namespace {

using Reply = LoopbackServer::Reply;

class LinkSelectionHandlerTest : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    signIn();
    EncryptedPreferences::setEncryptedValue_forKey("小明", "user_name");
    server.replyByDefault("SjUserCenter", "user_profile",
                          Reply::json({{"status", 1}, {"data", {{"user_id", "12"}, {"user_name", "someone"}}}}));
    // The tag page searches its tag as it opens.
    server.replyByDefault("SjOther", "searchKeyWorks",
                          Reply::json({{"status", 1}, {"data", {{"dataList", Value::array()}, {"total_page", 1}}}}));
  }
  std::shared_ptr<UIViewController> afterReplies() {
    waitForReplies();
    return navigation->topViewController();
  }
};

TEST_F(LinkSelectionHandlerTest, TagsOpenTheTagPageAndOtherLinksAProfileByName) {
  const struct {
    const char* link;
    std::optional<std::string> tag;           // the tag page's keyword
    std::optional<std::string> profileName;  // the name asked of the server
    bool custom;
  } cases[] = {
      {"#街拍#", "街拍", std::nullopt, false},
      {"##", "Zavo", std::nullopt, false},  // the page's own word for an empty tag
      {"@小红", std::nullopt, "小红", true},
      {"@小明", std::nullopt, "小明", false},
      {"@", std::nullopt, "", true},
      {"#街拍", std::nullopt, "街拍", true},
      {"@小红@小明", std::nullopt, "小红@小明", true},
      {"@小明 ", std::nullopt, "小明 ", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    navigation->popToRootViewControllerAnimated(false);
    std::size_t asked = 0;
    for (const auto& request : server.requests("SjUserCenter", "user_profile")) asked += request.hasField("user_name");
    linkSelectionHandler(NSMakeRange(0, 1), c.link);
    const auto top = afterReplies();
    // Only the look-ups by name: an opened profile page asks by id itself.
    std::vector<LoopbackServer::Request> requests;
    for (const auto& request : server.requests("SjUserCenter", "user_profile"))
      if (request.hasField("user_name")) requests.push_back(request);
    if (c.tag) {
      const auto tagPage = std::dynamic_pointer_cast<TagViewController>(top);
      ASSERT_TRUE(tagPage);
      EXPECT_EQ(tagPage->keyWord(), *c.tag);
      EXPECT_EQ(requests.size(), asked);
      continue;
    }
    ASSERT_EQ(requests.size(), asked + 1);
    EXPECT_EQ(requests.back().field("user_name"), *c.profileName);
    EXPECT_EQ(requests.back().field("access_token"), "token-abc");
    const auto profile = std::dynamic_pointer_cast<PersonalProfileTableViewController>(top);
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->isCustom(), c.custom);
    EXPECT_EQ(profile->userID(), "12") << "the id the server found for the name";
  }
}

TEST_F(LinkSelectionHandlerTest, ALinkThatNamesNothingOpensNothing) {
  for (const char* link : {"#", ""}) {
    SCOPED_TRACE(link);
    linkSelectionHandler(NSMakeRange(0, 1), link);
    EXPECT_EQ(afterReplies(), home);
  }
  EXPECT_TRUE(server.requests("SjUserCenter", "user_profile").empty());
}

TEST_F(LinkSelectionHandlerTest, WithoutASignedInNameEveryProfileIsAnothers) {
  EncryptedPreferences::removeEncryptedValueForKey("user_name");
  linkSelectionHandler(NSMakeRange(0, 1), "@");
  const auto profile = std::dynamic_pointer_cast<PersonalProfileTableViewController>(afterReplies());
  ASSERT_TRUE(profile);
  EXPECT_TRUE(profile->isCustom());
}

TEST_F(LinkSelectionHandlerTest, ALabelsTappedTagOpensItsPage) {
  const auto label = ZavoAtLabel::initWithFrame(CGRectMake(0, 100, 320, 40));
  label->setText("#夜景#");
  label->setSelectionHandler(linkSelectionHandler);
  home->view()->addSubview(label);
  RunLoopTesting::runUntilIdle();
  const CGPoint onText = label->convertPoint_toView(CGPointMake(10, 20), nullptr);
  ASSERT_TRUE(Finger::tap(onText, window));
  const auto tagPage = std::dynamic_pointer_cast<TagViewController>(afterReplies());
  ASSERT_TRUE(tagPage);
  EXPECT_EQ(tagPage->keyWord(), "夜景");
}

}  // namespace
