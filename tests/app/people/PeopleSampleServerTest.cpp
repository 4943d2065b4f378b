// The people screens against the built sample server, signed in with a
// sample account's number and password: the interest page that ends sign-up
// draws every person's avatar from the address the server hands it, and the
// nickname and intro are changed by finger and keys and kept by the server,
// and a search typed with blanks at its ends finds what its words find.

#include <gtest/gtest.h>

#include <limits>

#include "app/base/server/ReplyEnvelope.h"
#include "app/base/server/ServerCall.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/people/DiscoverInterstTableViewController.h"
#include "app/people/EditInfoViewController.h"
#include "app/people/EditPersonalInfoViewController.h"
#include "app/people/TableViewCellWithTextField.h"
#include "app/people/TableViewCellWithTextView.h"
#include "app/people/InteristTableViewCell.h"
#include "app/people/SearchHeader.h"
#include "app/people/SearchZavofanViewController.h"
#include "app/people/TAGTableViewCell.h"
#include "app/frame/views/FansTableViewCell.h"
#include "app/works/TagHeaderView.h"
#include "app/works/TagViewController.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UISegmentedControl.h"
#include "tests/app/base/UserInput.h"
#include "platform/image/UIImage.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UITableView.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/app/people/PeopleTestSupport.h"
#include "tests/support/Patience.h"

namespace {

// Each test starts the sample server and signs in with a sample account; teardown counts any toast
// as a failure.
class PeopleSampleServerTest : public PeopleTest {
 protected:
  void SetUp() override {
    PeopleTest::SetUp();
    std::string error;
    // If the server process does not start, the test stops with its error text.
    ASSERT_TRUE(sampleServer.start(&error)) << error;
    sampleServer.serveApp(dataRoot_->path());
    signInAs("13800000001", "sample1");
  }
  void TearDown() override {
    EXPECT_TRUE(toasts().empty()) << "a toast is a failure (server log: " << sampleServer.logPath() << ")";
    // Networking is shut down before the base teardown runs.
    HTTPRequestManager::shutdownNetworking();
    PeopleTest::TearDown();
  }

  // Signs in the way the login screen does and keeps the session it is given.
  void signInAs(const std::string& account, const std::string& password) {
    // data stays empty unless the reply carries a data dictionary; the failure callback ignores
    // its error, and the assertion after waitForReplies catches both outcomes.
    Value data;
    ServerCall::post(
        "SjUser", "authorize", {{"user", account}, {"password", password}}, IndicatorUse::Untouched,
        [&data](const ReplyEnvelope& envelope) {
          if (const Value* reply = envelope.dataDictionary()) data = *reply;
        },
        [](const NSError&) {});
    waitForReplies();
    ASSERT_TRUE(data.is_object()) << "no session for " << account;
    // A missing token or user id is passed on as "".
    signIn(data.value("access_token", ""), data.value("user_id", ""));
  }

  SampleServerProcess sampleServer;
};

TEST_F(PeopleSampleServerTest, TheInterestPageDrawsEveryPersonsAvatar) {
  // The page gets an empty list and the sign-up flag, so its people must come from the server; the
  // next check asserts it has some.
  const auto page = DiscoverInterstTableViewController::initWithStyle_interestList_isPushBySignUp(
      UITableViewStyle::Grouped, Value::array(), true);
  push(page);
  ASSERT_GT(page->interestList().size(), 0u);
  const auto table = page->tableView();
  for (NSInteger section = 0; section < table->numberOfSections(); ++section) {
    for (NSInteger row = 0; row < table->numberOfRowsInSection(section); ++row) {
      SCOPED_TRACE(testing::Message() << "person " << section << "." << row);
      const auto path = NSIndexPath::indexPathForRow_inSection(row, section);
      // Each row is scrolled into view and laid out so the table holds a cell for it.
      table->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::Middle, false);
      table->layoutIfNeeded();
      const auto cell = std::dynamic_pointer_cast<InteristTableViewCell>(table->cellForRowAtIndexPath(path));
      ASSERT_TRUE(cell && cell->avatar());
      const auto avatar = cell->avatar();
      // An avatar counts as drawn once it has an image other than the placeholder; the wait gives
      // up after kPatienceSeconds.
      const auto drawn = [&] { return avatar->image() && avatar->image()->name() != "avatarPlaceholder.jpg"; };
      EXPECT_TRUE(RunLoopTesting::waitUntil(drawn, kPatienceSeconds)) << "still the placeholder";
    }
  }
}

TEST_F(PeopleSampleServerTest, TheNicknameAndTheIntroAreChangedByTypingAndTheServerKeepsThem) {
  const auto profileEditor = EditPersonalInfoViewController::init();
  push(profileEditor);
  ASSERT_EQ(profileEditor->userName(), "小明");
  // Row 1 is the nickname and row 2 the intro; kept names the profile field where the server
  // returns the saved text.
  const struct {
    const char* name;
    NSInteger row;
    const char* typed;
    const char* kept;
  } cases[] = {{"nickname", 1, "小明的新名字", "user_name"}, {"intro", 2, "在街头用胶片记录光影", "descr"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The row's button over its text opens the editor.
    const auto table = profileEditor->tableView();
    // The row may be either a text-field cell or a text-view cell; the cast that succeeds picks
    // which view the finger taps.
    const auto cell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(c.row, 0));
    const auto field = std::dynamic_pointer_cast<TableViewCellWithTextField>(cell);
    const auto view = std::dynamic_pointer_cast<TableViewCellWithTextView>(cell);
    ASSERT_TRUE(field || view);
    const std::shared_ptr<UIView> shownText =
        field ? std::static_pointer_cast<UIView>(field->textField()) : std::static_pointer_cast<UIView>(view->textView());
    ASSERT_TRUE(Finger::tap(shownText)) << Finger::lastError();
    // One second lets the editor's push finish before the top controller is read.
    RunLoopTesting::advance(1);
    const auto editor = std::dynamic_pointer_cast<EditInfoViewController>(navigation->topViewController());
    ASSERT_TRUE(editor) << "the row opened no editor";

    // A finger on the input, then the keys: everything selected and deleted, the new text typed.
    const std::shared_ptr<UIView> input = c.row == 1 ? std::static_pointer_cast<UIView>(editor->NameTf())
                                                     : std::static_pointer_cast<UIView>(editor->descrTv());
    ASSERT_TRUE(Finger::tap(input)) << Finger::lastError();
    ASSERT_TRUE(input->isFirstResponder()) << "the finger did not reach the input";
    auto& keys = *dynamic_cast<UITextInput*>(input.get());
    // A selection from 0 to the largest length covers the whole text whatever its length; deleting
    // is skipped when there is no text.
    ASSERT_TRUE(keys.setSelection(NSMakeRange(0, std::numeric_limits<unsigned long>::max())));
    if (keys.hasText()) {
      ASSERT_TRUE(keys.deleteBackward());
    }
    ASSERT_TRUE(keys.type(c.typed));
    ASSERT_TRUE(Finger::tap("保存")) << Finger::lastError();
    // Waiting, advancing and waiting again lets the save reply, the editor's pop and any request
    // that follows all finish.
    waitForReplies();
    RunLoopTesting::advance(1);
    waitForReplies();

    EXPECT_EQ(navigation->topViewController(), profileEditor) << "a saved editor leaves";
    const auto reloaded = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(c.row, 0));
    if (const auto row = std::dynamic_pointer_cast<TableViewCellWithTextField>(reloaded)) {
      EXPECT_EQ(row->textField()->text(), c.typed);
    } else if (const auto row = std::dynamic_pointer_cast<TableViewCellWithTextView>(reloaded)) {
      EXPECT_EQ(row->textView()->text(), c.typed);
    } else {
      ADD_FAILURE() << "no row after the reload";
    }
    // The server is asked directly, so the check does not rest on the app's own copy of the
    // profile.
    const Value profile = sampleServer.post("SjUserCenter", "user_profile", {{"access_token", SignedInAccount::token()}});
    ASSERT_TRUE(profile.contains("data")) << profile.dump();
    EXPECT_EQ(profile["data"].value(c.kept, ""), c.typed) << "what the server keeps";
  }
}

// Input methods leave blanks at the ends of a search: " 老周 " finds
// 老周的胶片 as "老周" does, and "胶片" with a full-width blank after it is the
// tag 胶片, its count and its page those of the server.
TEST_F(PeopleSampleServerTest, ASearchWithBlanksAtItsEndsFindsWhatTheWordsFind) {
  const auto page = SearchZavofanViewController::init();
  page->setTitle("搜索");
  push(page);
  // A failed ASSERT inside the lambda only returns from the lambda, which is why each call is
  // wrapped in ASSERT_NO_FATAL_FAILURE.
  const auto search = [&](const std::string& typed) {
    const auto field = page->header()->txtField();
    ASSERT_TRUE(UserInput::typeInto(field, typed));
    EXPECT_TRUE(field->pressReturn());
    waitForReplies();
    settleLayout();
  };
  const auto firstRow = [&] {
    const auto table = page->tableView();
    table->layoutIfNeeded();
    return table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0));
  };

  ASSERT_NO_FATAL_FAILURE(search(" 老周 "));
  // One row means one person was found, not the not-found row.
  ASSERT_EQ(page->tableView()->numberOfRowsInSection(0), 1);
  const auto user = std::dynamic_pointer_cast<FansTableViewCell>(firstRow());
  ASSERT_TRUE(user) << "a person found, not the not-found row";
  EXPECT_EQ(user->nameLabel()->text(), "老周的胶片");

  // The trailing blank is U+3000, the full-width space.
  ASSERT_NO_FATAL_FAILURE(search("胶片\u3000"));
  const Value counted = sampleServer.post("SjOther", "keyWordsNum",
                                          {{"access_token", SignedInAccount::token()}, {"keyWords", "胶片"}});
  // A reply without data or total_count gives 0, which the next assertion rejects.
  const long long works = counted.value("data", Value::object()).value("total_count", 0LL);
  ASSERT_GT(works, 0) << counted.dump();
  // Segment 1 switches the results to tags.
  ASSERT_TRUE(UserInput::tapSegment(page->header()->segment1(), 1));
  settleLayout();
  const auto tag = std::dynamic_pointer_cast<TAGTableViewCell>(firstRow());
  ASSERT_TRUE(tag);
  EXPECT_EQ(tag->tagLab()->text(), "#胶片#");
  EXPECT_EQ(tag->numberLab()->text(), std::to_string(works) + "张作品");
  ASSERT_TRUE(page->tableView()->tapRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0)))
      << Finger::lastError();
  waitForReplies();
  const auto tagPage = std::dynamic_pointer_cast<TagViewController>(navigation->topViewController());
  ASSERT_TRUE(tagPage);
  ASSERT_TRUE(tagPage->header());
  EXPECT_EQ(tagPage->header()->keyWordLabel()->text(), "#胶片#");
  EXPECT_EQ(tagPage->header()->imageCountLabel()->text(), std::to_string(works));
  // The tag page must load as many works as the server counted.
  EXPECT_EQ(static_cast<long long>(tagPage->groupListArray().size()), works);
}

}  // namespace
