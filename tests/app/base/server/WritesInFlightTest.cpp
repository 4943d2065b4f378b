// One call at a time for an item: a second ticket is refused while the first
// is held, and the item is free again once the answer ends it, once its
// handler goes without running, or once another account is signed in. The
// kept writes whose ending is unknown: one account's own, read from its file
// as a read can settle them, and read again at a bounded pace. The
// item's waiting has that one owner: every control bound to the item
// (WaitingControl::follow) waits while its call is out and takes taps again
// when it ends, wherever it is drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/base/server/SentWords.h"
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
  const std::string like = WritesInFlight::like("f1", false);
  auto first = WritesInFlight::begin(like);
  ASSERT_TRUE(first);
  EXPECT_TRUE(WritesInFlight::isOut(like));
  EXPECT_FALSE(WritesInFlight::begin(like)) << "a second tap asks nothing";
  EXPECT_TRUE(WritesInFlight::begin(WritesInFlight::like("f2", false))) << "another work is another item";
  EXPECT_TRUE(WritesInFlight::begin(WritesInFlight::like("f1", true)))
      << "the activity's work of the same id is another work";
  EXPECT_TRUE(WritesInFlight::begin(WritesInFlight::follow("f1"))) << "a follow is another item";
  const auto square = WritesInFlight::begin(WritesInFlight::deletion("5", false));
  EXPECT_TRUE(square);
  EXPECT_TRUE(WritesInFlight::begin(WritesInFlight::deletion("5", true))) << "so is its deletion";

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
  const std::string like = WritesInFlight::like("f1", false);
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
  WaitingControl::follow(*other, WritesInFlight::like("f2", false));
  WaitingControl::follow(*reused, like);
  closed->setEnabled(false);
  WaitingControl::follow(*closed, like);
  EXPECT_FALSE(page->isEnabled());
  EXPECT_FALSE(square->isEnabled()) << "drawn while the work's call is out";
  EXPECT_FALSE(reused->isEnabled());
  WaitingControl::follow(*reused, WritesInFlight::like("f3", false));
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
  WritesInFlight::keepUnknown(WritesInFlight::follow("6"), {{"user_id", "6"}, {"follow", true}});
  EXPECT_TRUE(WritesInFlight::unknownWrites().empty()) << "nothing is kept for no one";
  signIn("token-2", "2");
  EXPECT_FALSE(kept()) << "another account never meets it";
  WritesInFlight::keepUnknown(WritesInFlight::follow("6"), {{"user_id", "6"}, {"follow", true}});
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
  const Value like = {{"feed_id", "f1"}, {"group_id", "1"}, {"activity_work", false}, {"liked", true}};
  WritesInFlight::keepUnknown(WritesInFlight::follow("5"), {{"user_id", "5"}, {"follow", true}});
  WritesInFlight::keepUnknown(WritesInFlight::like("f1", false), like);
  WritesInFlight::keepUnknown(WritesInFlight::follow("5"), {{"user_id", "5"}, {"follow", false}});
  const auto writes = WritesInFlight::unknownWrites();
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].item, WritesInFlight::like("f1", false));
  EXPECT_EQ(writes[1].item, WritesInFlight::follow("5")) << "the latest last";
  EXPECT_FALSE(writes[1].facts.value("follow", true));
}

// The account's file is named so that no user id reaches another path.
TEST_F(WritesInFlightTest, TheUnknownWritesFileIsTheAccountsOwn) {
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
}

// The ledger loses only what is damaged: an entry that does not read (a
// byte in its words that is no UTF-8, a line cut short) is dropped alone,
// in the file's form and in the form an earlier version wrote (one list);
// an entry or a file of another account is never loaded; a file that does
// not read at all is set aside, never overwritten; and what was not loaded
// is kept beside the ledger before it is written again.
TEST_F(WritesInFlightTest, TheLedgerLosesOnlyWhatIsDamaged) {
  const auto files = NSFileManager::defaultManager();
  const auto words = [](const std::string& group, const std::string& text) {
    return Value{{"place", SentWords::Place::comments(group, false).facts()}, {"words", text}, {"state", "unsent"}};
  };
  const auto entry = [](const std::string& item, const Value& facts, const std::string& account) {
    Value line = {{"item", item}, {"facts", facts}};
    if (!account.empty()) line["account"] = account;
    return toJSON(line);
  };
  const std::string header = R"({"ledger":"unknown-writes","version":2,"account":"3"})";
  const std::string first = entry("words:comments:SjSqu:g1#a", words("g1", "第一句"), "3");
  // Its words "第二句" with a byte that is no UTF-8 in their middle.
  std::string damaged = entry("words:comments:SjSqu:g2#b", words("g2", "第二句"), "3");
  damaged[damaged.find("二")] = '\xff';
  const std::string third = entry(WritesInFlight::follow("5"), {{"user_id", "5"}, {"follow", true}}, "3");
  const std::string theirs = entry("words:comments:SjSqu:g4#d", words("g4", "她的"), "2");
  const std::string legacyFirst = entry("words:comments:SjSqu:g1#a", words("g1", "第一句"), "");
  std::string legacyDamaged = entry("words:comments:SjSqu:g2#b", words("g2", "第二句"), "");
  legacyDamaged[legacyDamaged.find("二")] = '\xff';
  const std::string legacyThird = entry(WritesInFlight::follow("5"), {{"user_id", "5"}, {"follow", true}}, "");
  const std::vector<std::string> theTwoIntact = {"words:comments:SjSqu:g1#a", WritesInFlight::follow("5")};
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> loaded;
    // A copy of the file, as it was, kept beside the ledger.
    bool setAside;
  } cases[] = {
      {"intact", header + "\n" + first + "\n" + third + "\n", theTwoIntact, false},
      {"a damaged byte in one entry", header + "\n" + first + "\n" + damaged + "\n" + third + "\n", theTwoIntact,
       true},
      {"the last entry cut short", header + "\n" + first + "\n" + third + "\n" + damaged.substr(0, 30),
       theTwoIntact, true},
      {"another account's entry among them", header + "\n" + first + "\n" + theirs + "\n" + third + "\n",
       theTwoIntact, true},
      {"the file of another account", R"({"ledger":"unknown-writes","version":2,"account":"2"})" "\n" + theirs + "\n",
       {}, true},
      {"the earlier form, intact", "[" + legacyFirst + "," + legacyThird + "]", theTwoIntact, false},
      {"the earlier form, a damaged byte in one entry", "[" + legacyFirst + "," + legacyDamaged + "," + legacyThird + "]",
       theTwoIntact, true},
      {"the earlier form cut short", "[" + legacyFirst + "," + legacyThird.substr(0, 20), {}, true},
      {"not the ledger's form", "\"text\"", {}, true},
      {"not even text", std::string("\x89PNG\r\n\x1a\n", 8), {}, true},
  };
  signIn("token", "3");
  const std::string file = WritesInFlight::unknownWritesFile();
  const std::string folder = file.substr(0, file.rfind('/'));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    (void)files->removeItemAtPath(folder);
    ASSERT_TRUE(files->createDirectoryAtPath_withIntermediateDirectories(folder, true));
    ASSERT_TRUE(AtomicFile::write(file, c.text));
    for (const char* when : {"read from the file", "read again as written back"}) {
      SCOPED_TRACE(when);
      WritesInFlight::forgetLoadedForTesting();
      std::vector<std::string> items;
      for (const auto& write : WritesInFlight::unknownWrites()) items.push_back(write.item);
      EXPECT_EQ(items, c.loaded);
    }
    const std::string aside = file + ".unreadable-1";
    EXPECT_EQ(files->fileExistsAtPath(aside), c.setAside);
    if (c.setAside) {
      const auto kept = files->contentsAtPath(aside);
      ASSERT_TRUE(kept);
      EXPECT_EQ(std::string(kept->begin(), kept->end()), c.text) << "kept as it was";
    }
    // The next write makes a ledger of the file's form beside what was set aside.
    WritesInFlight::keepUnknown(WritesInFlight::follow("6"), {{"user_id", "6"}, {"follow", true}});
    WritesInFlight::forgetLoadedForTesting();
    EXPECT_EQ(WritesInFlight::unknownWrites().size(), c.loaded.size() + 1);
    const auto written = files->stringWithContentsOfFile(file);
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->starts_with(header + "\n")) << *written;
    EXPECT_FALSE(files->fileExistsAtPath(file + ".unreadable-2")) << "set aside once";
  }
}

// The ledger keeps only what a read can settle: an entry of no kind, or
// without the ids its kind reads the item by (a like without its group id, a
// follow of nobody), is dropped as the file is read and never kept; one kept
// by an earlier version under the name of its id alone (a like by its feed
// id, a deletion by its group id) takes its name with the work's table, so
// nothing a person had kept is lost. The file is written again so.
TEST_F(WritesInFlightTest, TheLedgerKeepsWhatAReadCanSettleUnderTheNameItsFactsGive) {
  signIn("token", "3");
  const std::string file = WritesInFlight::unknownWritesFile();
  const Value like = {{"feed_id", "f1"}, {"group_id", "1"}, {"activity_work", false}, {"liked", true}};
  Value unliked = like;
  unliked["liked"] = false;
  const Value words = {{"place", SentWords::Place::comments("g1", false).facts()}, {"words", "早"}};
  const Value entries = Value::array({
      {{"item", "like:f1"}, {"facts", like}},
      {{"item", "delete:5"}, {"facts", {{"group_id", "5"}, {"activity_work", true}}}},
      {{"item", "like:f2"}, {"facts", {{"feed_id", "f2"}, {"liked", true}}}},
      {{"item", "follow:"}, {"facts", {{"user_id", ""}, {"follow", true}}}},
      {{"item", "follow:5"}, {"facts", {{"follow", true}}}},
      {{"item", "review:3:"}, {"facts", {{"activity_id", "3"}, {"status", 1}}}},
      {{"item", "profile:age"}, {"facts", {{"field", "age"}, {"value", "18"}}}},
      {{"item", "words:nowhere"}, {"facts", {{"words", "早"}}}},
      {{"item", "poke:3"}, {"facts", Value::object()}},
      {{"item", 7}, {"facts", Value::object()}},
      {{"item", "join:1"}, {"facts", {{"activity_id", "1"}}}},
      {{"item", "words:comments:SjSqu:g1"}, {"facts", words}},
      {{"item", WritesInFlight::like("f1", false)}, {"facts", unliked}},
  });
  ASSERT_TRUE(NSFileManager::defaultManager()->createDirectoryAtPath_withIntermediateDirectories(
      file.substr(0, file.rfind('/')), true));
  ASSERT_TRUE(AtomicFile::write(file, toJSON(entries)));

  const std::vector<std::string> expected = {WritesInFlight::deletion("5", true), WritesInFlight::join("1"),
                                             "words:comments:SjSqu:g1", WritesInFlight::like("f1", false)};
  for (const char* when : {"read from the file", "read again from the file as written back"}) {
    SCOPED_TRACE(when);
    WritesInFlight::forgetLoadedForTesting();
    std::vector<std::string> items;
    for (const auto& write : WritesInFlight::unknownWrites()) items.push_back(write.item);
    EXPECT_EQ(items, expected);
    const auto kept = WritesInFlight::unknownWrite(WritesInFlight::like("f1", false));
    EXPECT_TRUE(kept && !kept->facts.value("liked", true)) << "of two entries of one like, the later stands";
  }
  EXPECT_EQ(NSFileManager::defaultManager()->stringWithContentsOfFile(file).value_or("").find("poke"),
            std::string::npos);

  // Nor is such a write kept in the first place.
  WritesInFlight::keepUnknown(WritesInFlight::like("f9", false), {{"feed_id", "f9"}, {"liked", true}});
  WritesInFlight::keepUnknown(WritesInFlight::follow(""), {{"user_id", ""}, {"follow", true}});
  WritesInFlight::keepUnknown("poke:3", Value::object());
  EXPECT_EQ(WritesInFlight::unknownWrites().size(), expected.size());
}

// The reads made again as screens appear are paced on the run loop's clock:
// one at a time for an item, then not before a minute; twice as long after
// each read that could not tell (an hour at most), a minute again after one
// that told. A relaunch, or a new write of an item once settled, reads at once.
TEST_F(WritesInFlightTest, AKeptWriteIsReadAgainAtMostOnceAMinuteAndLessWhileItsReadsFail) {
  signIn();
  const std::string item = WritesInFlight::follow("5");
  const Value facts = {{"user_id", "5"}, {"follow", true}};
  EXPECT_FALSE(WritesInFlight::beginReadAgain(item)) << "nothing kept, nothing read";
  WritesInFlight::keepUnknown(item, facts);
  const auto least = WritesInFlight::kReadAgainPace.least;
  // Whether a read may go now; when it may, it ends as `told` says.
  const auto readNow = [&item](bool told) {
    auto ended = WritesInFlight::beginReadAgain(item);
    if (ended) ended(told);
    return static_cast<bool>(ended);
  };

  auto first = WritesInFlight::beginReadAgain(item);
  ASSERT_TRUE(first) << "kept just now: read at the next appearance";
  EXPECT_FALSE(WritesInFlight::beginReadAgain(item)) << "one read at a time";
  first(false);
  RunLoopTesting::advance(least - 1);
  EXPECT_FALSE(readNow(false)) << "not within a minute";
  RunLoopTesting::advance(1);
  EXPECT_TRUE(readNow(false)) << "a minute after the first failed";
  RunLoopTesting::advance(2 * least - 1);
  EXPECT_FALSE(readNow(true)) << "failed twice: not within two minutes";
  RunLoopTesting::advance(1);
  EXPECT_TRUE(readNow(true)) << "two minutes after";
  RunLoopTesting::advance(least);
  EXPECT_TRUE(readNow(false)) << "a read that told brings it back to a minute";

  // Failing for ever, it is still read within the hour.
  double wait = least;
  for (int failed = 1; failed <= 10; ++failed) {
    RunLoopTesting::advance(wait - 1);
    EXPECT_FALSE(readNow(false)) << failed << " failed";
    RunLoopTesting::advance(1);
    EXPECT_TRUE(readNow(false)) << failed << " failed";
    wait = std::min(wait * 2, WritesInFlight::kReadAgainPace.most);
  }
  EXPECT_EQ(wait, 3600);

  auto beforeRelaunch = WritesInFlight::beginReadAgain(item);
  EXPECT_FALSE(beforeRelaunch);
  WritesInFlight::forgetLoadedForTesting();
  auto afterRelaunch = WritesInFlight::beginReadAgain(item);
  EXPECT_TRUE(afterRelaunch) << "a relaunch reads it at once";
  afterRelaunch(false);
  WritesInFlight::settleUnknown(item);
  WritesInFlight::keepUnknown(item, facts);
  EXPECT_TRUE(readNow(false)) << "a new write of a settled item is read at once";
}

}  // namespace
