// A tapped #tag# opens the tag page; any other link opens the profile of
// the user it names, looked up by name, as the own profile for one's name.
// An "@" with no name after it names nobody: it is no link wherever a text
// shows it, and a tap on it opens no profile.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/base/storage/EncryptedPreferences.h"
#include "app/base/server/PublicMethod.h"
#include "app/frame/views/LinkSelectionHandler.h"
#include "app/frame/views/SquCommentTableViewCell.h"
#include "app/frame/views/ZavoAtLabel.h"
#include "app/people/PersonalProfileTableViewController.h"
#include "app/people/WorkCards.h"
#include "app/works/TagViewController.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UINib.h"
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
  for (const char* link : {"#", "", "@", "@ ", "@\n"}) {
    SCOPED_TRACE(link);
    linkSelectionHandler(NSMakeRange(0, 1), link);
    EXPECT_EQ(afterReplies(), home);
  }
  EXPECT_TRUE(server.requests("SjUserCenter", "user_profile").empty());
}

TEST_F(LinkSelectionHandlerTest, WithoutASignedInNameEveryProfileIsAnothers) {
  EncryptedPreferences::removeEncryptedValueForKey("user_name");
  linkSelectionHandler(NSMakeRange(0, 1), "@小明");
  const auto profile = std::dynamic_pointer_cast<PersonalProfileTableViewController>(afterReplies());
  ASSERT_TRUE(profile);
  EXPECT_TRUE(profile->isCustom());
}

// A point over the character at UTF-16 `index` of the label, in window coordinates.
std::optional<CGPoint> pointOverTextUnit(const UILabel& label, unsigned long index) {
  const CGRect bounds = label.bounds();
  for (CGFloat y = 0.5; y < bounds.size.height; y += 1) {
    for (CGFloat x = 0.5; x < bounds.size.width; x += 1) {
      if (label.characterIndexAtPoint(CGPointMake(x, y)) == index)
        return label.convertPoint_toView(CGPointMake(x, y), nullptr);
    }
  }
  return std::nullopt;
}

// Where a text with mentions shows: a work's, comment's or notice's text
// (the @-label with the shared link behaviour), and a comment line of the
// square, the activity works and the person pages ("name : text", whose
// text means the comment list).
enum class Surface { AtLabel, CommentLine };

TEST_F(LinkSelectionHandlerTest, AMentionWithoutANameNamesNobodyWhereverItIsTapped) {
  const struct {
    const char* text;
    const char* tapped;  // the character the finger lands on, by its first place after `after`
    std::size_t after;
    std::vector<std::string> links;  // on the @-label
    std::optional<std::string> profile;  // the name asked of the server, if any
  } cases[] = {
      {"@", "@", 0, {}, std::nullopt},
      {"拍得真好 结尾@", "@", 0, {}, std::nullopt},
      {"@@", "@", 1, {}, std::nullopt},
      {"@@", "@", 0, {}, std::nullopt},
      {"@ 小红", "@", 0, {}, std::nullopt},
      {"@\n小红", "@", 0, {}, std::nullopt},
      {"@小红", "@", 0, {"@小红"}, "小红"},
      {"@小红", "红", 0, {"@小红"}, "小红"},
      {"@@小红", "小", 0, {"@小红"}, "小红"},
      {"看 @小红@", "@", 3, {"@小红"}, std::nullopt},
      {"看 @小红@ 好", "红", 0, {"@小红"}, "小红"},
  };
  const auto lineOf = [](const std::string& text) { return std::string("阿青 : ") + text; };
  for (const Surface surface : {Surface::AtLabel, Surface::CommentLine}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(surface == Surface::AtLabel ? "@-label: " : "comment line: ") + c.text + " at \"" +
                   c.tapped + "\"");
      navigation->popToRootViewControllerAnimated(false);
      RunLoopTesting::runUntilIdle();
      // Only the look-ups by name: an opened profile page asks by id itself.
      const auto byName = [this] {
        std::vector<LoopbackServer::Request> found;
        for (const auto& request : server.requests("SjUserCenter", "user_profile"))
          if (request.hasField("user_name")) found.push_back(request);
        return found;
      };
      const std::size_t askedBefore = byName().size();
      int commentsOpened = 0;

      std::shared_ptr<UILabel> drawn;
      std::shared_ptr<UIView> holder;
      std::string shown = c.text;
      if (surface == Surface::AtLabel) {
        const auto label = ZavoAtLabel::initWithFrame(CGRectMake(0, 100, 320, 60));
        label->setText(c.text);
        label->setSelectionHandler(linkSelectionHandler);
        std::vector<std::string> links;
        for (const auto& link : label->links()) links.push_back(link.text);
        EXPECT_EQ(links, c.links);
        drawn = label;
        holder = label;
      } else {
        SquCommentTableViewCell::registerLayoutClass();
        const auto objects =
            UINib::nibWithNibName_bundle(SquCommentTableViewCell::kNibName)->instantiateWithOwner_options(nullptr);
        ASSERT_FALSE(objects.empty());
        const auto cell = std::dynamic_pointer_cast<SquCommentTableViewCell>(objects.back());
        ASSERT_TRUE(cell && cell->textForSquCommet());
        cell->setFrame(CGRectMake(0, 100, 320, 60));
        shown = lineOf(c.text);
        cell->setInTextForSquCommet(shown);
        cell->textForSquCommet()->setSelectionHandler([&commentsOpened](NSRange range, const std::string& tapped) {
          WorkCards::openCommentLineTap(range, tapped, [&commentsOpened] { ++commentsOpened; });
        });
        drawn = cell->textForSquCommet();
        holder = cell;
      }
      home->view()->addSubview(holder);
      RunLoopTesting::runUntilIdle();

      const std::u16string units = Text::toUTF16(shown);
      const std::size_t from = units.size() - Text::toUTF16(c.text).size() + c.after;
      const std::size_t index = units.find(Text::toUTF16(c.tapped), from);
      ASSERT_NE(index, std::u16string::npos);
      const auto point = pointOverTextUnit(*drawn, index);
      ASSERT_TRUE(point);
      ASSERT_TRUE(Finger::tap(*point, window));
      waitForReplies();

      const auto asked = byName();
      if (c.profile) {
        ASSERT_EQ(asked.size(), askedBefore + 1);
        EXPECT_EQ(asked.back().field("user_name"), *c.profile);
        EXPECT_TRUE(std::dynamic_pointer_cast<PersonalProfileTableViewController>(navigation->topViewController()));
      } else {
        EXPECT_EQ(asked.size(), askedBefore) << "no profile is looked up";
        EXPECT_EQ(navigation->topViewController(), home) << "nothing opens";
      }
      // On a comment line, a tap on the comment's text means its comments.
      EXPECT_EQ(commentsOpened, surface == Surface::CommentLine && !c.profile ? 1 : 0);
      holder->removeFromSuperview();
    }
  }
}

TEST_F(LinkSelectionHandlerTest, TheOpenerOfAProfileByNameOpensNoneForNoName) {
  for (const char* name : {"", " ", "\n"}) {
    SCOPED_TRACE(std::string("\"") + name + "\"");
    PublicMethod::pushToPersonalProfileTableViewControllerWithCustom_userName(true, name);
    EXPECT_EQ(afterReplies(), home);
  }
  EXPECT_TRUE(server.requests("SjUserCenter", "user_profile").empty());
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
