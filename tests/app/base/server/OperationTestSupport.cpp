/*
 * Implements the canned replies and the OperationTest fixture. SetUp signs a user in against the
 * loopback server and starts capturing log lines at Debug; TearDown undoes the logging in reverse
 * order. waitForAnswer scans the captured lines for a call's status or failure line, and
 * expectRows drives one scripted reply per row through it. The scan position persists across
 * waits, so each wait consumes one answer line.
 */
#include "tests/app/base/server/OperationTestSupport.h"

#include "app/base/storage/EncryptedPreferences.h"
#include "platform/foundation/Log.h"
#include "tests/support/Patience.h"

namespace Replies {

LoopbackServer::Reply refusal(const std::string& errorInfo) {
  return LoopbackServer::Reply::json({{"status", 0}, {"error_info", errorInfo}});
}

LoopbackServer::Reply success(const Value& data) {
  return LoopbackServer::Reply::json({{"status", 1}, {"info", "好"}, {"data", data}});
}

// Carries totals and page numbers but no list key, so a list operation sees status 1 yet has no
// list to read.
LoopbackServer::Reply withoutList() {
  return success({{"total_page", 3}, {"total_count", 25}, {"cur_page", 2}, {"total", 25}});
}

LoopbackServer::Reply dataNotADictionary() { return LoopbackServer::Reply::json({{"status", 1}, {"data", "oops"}}); }

LoopbackServer::Reply transportFailure() { return LoopbackServer::Reply::status(500); }

}  // namespace Replies

void OperationTest::SetUp() {
  AppTest::SetUp();
  server.installSettings();
  window = showKeyWindow();
  EncryptedPreferences::setEncryptedValue_forKey(kToken, "access_token");
  EncryptedPreferences::setEncryptedValue_forKey(kUserId, "user_id");
  level_ = Log::level();
  Log::setLevel(Log::Level::Debug);
  // Drops lines captured before the test, so logLines starts from this test's own output.
  Log::takeCaptured();
  Log::setCapturing(true);
}

void OperationTest::TearDown() {
  Log::setCapturing(false);
  Log::takeCaptured();
  Log::setLevel(level_);
  AppTest::TearDown();
}

const std::vector<std::string>& OperationTest::logLines() {
  for (auto& line : Log::takeCaptured()) lines_.push_back(std::move(line));
  return lines_;
}

void OperationTest::waitForAnswer(const std::string& mod, const std::string& act) {
  const std::string call = mod + "/" + act;
  const auto answered = [&] {
    const auto& lines = logLines();
    // scanned_ survives between calls, so a second wait for the same call needs a new answer line.
    // The explicit ++scanned_ steps past the matched line, because returning skips the loop's own
    // increment.
    for (; scanned_ < lines.size(); ++scanned_) {
      const std::string& line = lines[scanned_];
      if (line.find(call + " status ") != std::string::npos || line.find(call + " failed") != std::string::npos) {
        ++scanned_;
        return true;
      }
    }
    return false;
  };
  ASSERT_TRUE(RunLoopTesting::waitUntil(answered, kPatienceSeconds)) << "no answer to " << call;
  // Runs what the handled reply queued, such as toasts, before the caller checks anything.
  settle();
}

void OperationTest::expectRows(const std::string& mod, const std::string& act, const std::vector<ReplyRow>& rows,
                               const std::function<void(const std::shared_ptr<CallLog>&)>& invoke) {
  for (const auto& row : rows) {
    SCOPED_TRACE(mod + "/" + act + ": " + row.name);
    // A fresh key window per row, so toastTexts sees only this row's toasts.
    window = showKeyWindow();
    server.reply(mod, act, row.reply);
    const auto log = CallLog::make();
    invoke(log);
    waitForAnswer(mod, act);
    EXPECT_EQ(log->calls, row.calls);
    EXPECT_EQ(toastTexts(window), row.toasts);
    EXPECT_FALSE(indicatorOn());
  }
}

std::map<std::string, std::string> OperationTest::sentFields(const std::string& mod, const std::string& act) const {
  const auto sent = server.requests(mod, act);
  std::map<std::string, std::string> fields;
  // When nothing was sent, records a failure and returns an empty map, which also fails the
  // caller's comparison.
  if (sent.empty()) {
    ADD_FAILURE() << "nothing was sent to " << mod << "/" << act;
    return fields;
  }
  for (const auto& [key, value] : sent.back().fields) fields[key] = value;
  return fields;
}
