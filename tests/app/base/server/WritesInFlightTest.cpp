// One call at a time for an item: a second ticket is refused while the first
// is held, and the item is free again once the answer ends it, once its
// handler goes without running, or once another account is signed in. The
// item's waiting has that one owner: every control bound to the item
// (WaitingControl::follow) waits while its call is out and takes taps again
// when it ends, wherever it is drawn.

#include <gtest/gtest.h>

#include "app/base/server/WritesInFlight.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/frame/views/WaitingControl.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/ui/UIButton.h"
#include "tests/app/frame/FrameTestSupport.h"

namespace {

class WritesInFlightTest : public FrameTest {};

TEST_F(WritesInFlightTest, AnItemTakesOneCallAtATime) {
  const std::string like = WritesInFlight::like("f1");
  auto first = WritesInFlight::begin(like);
  ASSERT_TRUE(first);
  EXPECT_TRUE(WritesInFlight::isOut(like));
  EXPECT_FALSE(WritesInFlight::begin(like)) << "a second tap asks nothing";
  EXPECT_TRUE(WritesInFlight::begin(WritesInFlight::like("f2"))) << "another work is another item";
  EXPECT_TRUE(WritesInFlight::begin(WritesInFlight::follow("f1"))) << "a follow is another item";

  first->end();
  first->end();
  EXPECT_FALSE(WritesInFlight::isOut(like));
  auto second = WritesInFlight::begin(like);
  ASSERT_TRUE(second) << "answered: the item may be asked about again";
  second.reset();
  EXPECT_FALSE(WritesInFlight::isOut(like)) << "a handler that goes without running ends its ticket";
}

TEST_F(WritesInFlightTest, ACallOutForOneAccountHoldsNothingBackForTheNext) {
  const std::string join = WritesInFlight::join("7");
  const auto ticket = WritesInFlight::begin(join);
  ASSERT_TRUE(ticket);
  SignedInAccount::signOut();
  EXPECT_FALSE(WritesInFlight::isOut(join)) << "signed out";
  EXPECT_TRUE(WritesInFlight::begin(join));
}

TEST_F(WritesInFlightTest, AControlBoundToAnItemWaitsOnlyWhileACallIsOutForIt) {
  const std::string like = WritesInFlight::like("f1");
  const auto control = [] { return UIButton::buttonWithType(UIButtonType::Custom); };
  // The page that sent the call, the square's row drawn while it was out, a
  // row of another work, a row drawn for the work and then reused for
  // another one, a button that takes no taps for a reason of its own, a
  // screen's button drawn before the call began (underneath the sender).
  const auto page = control();
  const auto square = control();
  const auto other = control();
  const auto reused = control();
  const auto closed = control();
  const auto underneath = control();
  other->setEnabled(false);
  WaitingControl::follow(*underneath, like);
  ASSERT_TRUE(underneath->isEnabled()) << "no call is out yet";

  auto ticket = WritesInFlight::begin(like);
  ASSERT_TRUE(ticket);
  EXPECT_FALSE(underneath->isEnabled()) << "drawn before the call began, it waits once it begins";
  WaitingControl::follow(*page, like);
  WaitingControl::follow(*square, like);
  WaitingControl::follow(*other, WritesInFlight::like("f2"));
  WaitingControl::follow(*reused, like);
  closed->setEnabled(false);
  WaitingControl::follow(*closed, like);
  EXPECT_FALSE(page->isEnabled());
  EXPECT_FALSE(square->isEnabled()) << "drawn while the work's call is out";
  EXPECT_FALSE(reused->isEnabled());
  WaitingControl::follow(*reused, WritesInFlight::like("f3"));
  EXPECT_TRUE(reused->isEnabled()) << "drawn for a work with no call out";

  ticket->end();
  EXPECT_TRUE(page->isEnabled());
  EXPECT_TRUE(square->isEnabled()) << "the call's end gives every control of the item back";
  EXPECT_TRUE(underneath->isEnabled());
  EXPECT_FALSE(other->isEnabled()) << "another item's control is left as it is";
  EXPECT_FALSE(closed->isEnabled()) << "a control that took no taps for its own reason still takes none";

  // A call of an account since signed out ends unheard: the next account's
  // call for the item goes on waiting.
  auto earlier = WritesInFlight::begin(like);
  ASSERT_TRUE(earlier);
  SignedInAccount::signOut();
  auto now = WritesInFlight::begin(like);
  ASSERT_TRUE(now);
  WaitingControl::follow(*square, like);
  earlier->end();
  EXPECT_FALSE(square->isEnabled()) << "the signed-in account's call is still out";
  now->end();
  EXPECT_TRUE(square->isEnabled());
}

// A write whose ending is unknown is kept for the account that made it, in a
// file of that account's own: a relaunch finds it, a log-out and another
// account's sign-in hide it, and the same account's next sign-in finds it
// again; once settled it is gone for good.
TEST_F(WritesInFlightTest, AnUnknownWriteIsKeptForItsAccountAcrossRelaunchAndLogOut) {
  const std::string item = WritesInFlight::follow("5");
  const auto kept = [&item] { return WritesInFlight::unknownWrite(item).has_value(); };
  signIn("token-1", "1");
  WritesInFlight::keepUnknown(item, {{"user_id", "5"}, {"follow", true}});
  ASSERT_TRUE(kept());
  EXPECT_EQ(WritesInFlight::unknownWrite(item)->facts.value("user_id", ""), "5");

  WritesInFlight::forgetLoadedForTesting();
  EXPECT_TRUE(kept()) << "a relaunch reads it back from the account's file";
  const auto relaunched = WritesInFlight::unknownWrite(item);
  ASSERT_TRUE(relaunched);
  EXPECT_EQ(relaunched->since, 0u) << "kept in an earlier run: every read now is after it";
  EXPECT_TRUE(relaunched->facts.value("follow", false));

  SignedInAccount::signOut();
  EXPECT_FALSE(kept()) << "no one signed in";
  WritesInFlight::keepUnknown(WritesInFlight::like("f1"), Value::object());
  EXPECT_TRUE(WritesInFlight::unknownWrites().empty()) << "nothing is kept for no one";
  signIn("token-2", "2");
  EXPECT_FALSE(kept()) << "another account never meets it";
  WritesInFlight::keepUnknown(WritesInFlight::like("f2"), Value::object());
  SignedInAccount::signOut();
  signIn("token-1b", "1");
  ASSERT_TRUE(kept()) << "the same account, signed in again";
  EXPECT_EQ(WritesInFlight::unknownWrites().size(), 1u) << "and only its own";

  WritesInFlight::settleUnknown(item);
  EXPECT_FALSE(kept());
  WritesInFlight::forgetLoadedForTesting();
  EXPECT_FALSE(kept()) << "settled for good";
}

TEST_F(WritesInFlightTest, AnUnknownWriteOfTheSameItemReplacesTheEarlierOne) {
  signIn();
  WritesInFlight::keepUnknown(WritesInFlight::follow("5"), {{"follow", true}});
  WritesInFlight::keepUnknown(WritesInFlight::like("f1"), {{"liked", true}});
  WritesInFlight::keepUnknown(WritesInFlight::follow("5"), {{"follow", false}});
  const auto writes = WritesInFlight::unknownWrites();
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].item, WritesInFlight::like("f1"));
  EXPECT_EQ(writes[1].item, WritesInFlight::follow("5")) << "the latest last";
  EXPECT_FALSE(writes[1].facts.value("follow", true));
}

// The account's file is named so that no user id reaches another path, and a
// file that does not read (cut short, or not the app's) keeps nothing.
TEST_F(WritesInFlightTest, TheUnknownWritesFileIsTheAccountsOwnAndAFileThatDoesNotReadKeepsNothing) {
  const struct {
    const char* userId;
    const char* fileName;
  } accounts[] = {{"17", "u17.json"}, {"../../Library/x", nullptr}, {"a/b", nullptr}};
  for (const auto& account : accounts) {
    SCOPED_TRACE(account.userId);
    signIn("token", account.userId);
    const std::string file = WritesInFlight::unknownWritesFile();
    const std::string folder = file.substr(0, file.rfind('/'));
    EXPECT_TRUE(folder.ends_with("/unknownWrites")) << file;
    const std::string name = file.substr(file.rfind('/') + 1);
    if (account.fileName != nullptr) {
      EXPECT_EQ(name, account.fileName);
    } else {
      EXPECT_TRUE(name.starts_with("x") && name.find("..") == std::string::npos) << name;
    }
  }
  signIn("token", "3");
  for (const char* text : {"{\"item\":", "[{\"item\": 5, \"facts\": {}}, {\"facts\": {}}]", "\"text\""}) {
    SCOPED_TRACE(text);
    const std::string file = WritesInFlight::unknownWritesFile();
    ASSERT_TRUE(NSFileManager::defaultManager()->createDirectoryAtPath_withIntermediateDirectories(
        file.substr(0, file.rfind('/')), true));
    ASSERT_TRUE(AtomicFile::write(file, text));
    WritesInFlight::forgetLoadedForTesting();
    EXPECT_TRUE(WritesInFlight::unknownWrites().empty());
  }
}

}  // namespace
