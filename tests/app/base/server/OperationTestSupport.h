#pragma once
// What the tests of the server operations share: a loopback server with a
// signed-in user, a record of the callbacks an operation calls (in order,
// with their values), a wait for one call's answer, and a runner for tables
// of replies.

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base/server/ServerCallbacks.h"
#include "platform/foundation/Log.h"
#include "platform/ui/UIApplication.h"
#include "tests/app/base/AppTestSupport.h"
#include "tests/support/LoopbackServer.h"

// The callbacks of one request as texts, in the order they ran:
// "C 2" (a list of two), "C nil", "C" (a record), "R YES text", "R NO text",
// "I first second". The last list or record handed on is kept in `result`.
class CallLog : public std::enable_shared_from_this<CallLog> {
 public:
  static std::shared_ptr<CallLog> make() { return std::make_shared<CallLog>(); }

  std::vector<std::string> calls;
  std::any result;

  ResponseBlock response() {
    return [self = shared_from_this()](bool success, const std::string& text) {
      self->calls.push_back(std::string("R ") + (success ? "YES" : "NO") + (text.empty() ? "" : " " + text));
    };
  }
  InfoBlock info() {
    return [self = shared_from_this()](const std::string& first, const std::string& second) {
      self->calls.push_back("I " + first + " " + second);
    };
  }
  template <class Item>
  ListCompletionBlock<Item> list() {
    return [self = shared_from_this()](std::optional<std::vector<Item>> items) {
      self->calls.push_back(items ? "C " + std::to_string(items->size()) : "C nil");
      if (items) self->result = std::move(*items);
    };
  }
  template <class T>
  CompletionBlock<T> record() {
    return [self = shared_from_this()](std::shared_ptr<T> record) {
      self->calls.push_back(record ? "C" : "C nil");
      if (record) self->result = std::move(record);
    };
  }
  template <class T>
  T resultAs() const {
    return std::any_cast<T>(result);
  }
};

// One reply and what it must lead to.
struct ReplyRow {
  std::string name;
  LoopbackServer::Reply reply;
  std::vector<std::string> calls;
  std::vector<std::string> toasts = {};
};

class OperationTest : public AppTest {
 protected:
  static constexpr const char* kToken = "token-abc";
  static constexpr const char* kUserId = "1";

  void SetUp() override;
  void TearDown() override;

  // Pumps the main loop until the request of (mod, act) has been answered
  // (its reply handled or its failure reported), then runs what is queued.
  void waitForAnswer(const std::string& mod, const std::string& act);
  // Scripts each row's reply, runs `invoke` with a fresh log, waits for the
  // answer and checks the calls, the toasts and that the indicator is off.
  void expectRows(const std::string& mod, const std::string& act, const std::vector<ReplyRow>& rows,
                  const std::function<void(const std::shared_ptr<CallLog>&)>& invoke);
  // The form fields of the last request of (mod, act).
  std::map<std::string, std::string> sentFields(const std::string& mod, const std::string& act) const;
  // Log lines captured so far (the test's own, scrubbed).
  const std::vector<std::string>& logLines();

  static bool indicatorOn() { return UIApplication::sharedApplication().isNetworkActivityIndicatorVisible(); }

  LoopbackServer server;
  std::shared_ptr<UIWindow> window;

 private:
  std::vector<std::string> lines_;
  std::size_t scanned_ = 0;
  Log::Level level_ = Log::Level::Debug;
};

// The toast every operation shows when the server cannot be reached.
inline constexpr const char* kOffline = "网络连接失败!";

// Replies most failure tables use.
namespace Replies {
LoopbackServer::Reply refusal(const std::string& errorInfo = "不行");
LoopbackServer::Reply success(const Value& data);
// status 1 with a data dictionary that has no list.
LoopbackServer::Reply withoutList();
// status 1 with data that is not a dictionary.
LoopbackServer::Reply dataNotADictionary();
LoopbackServer::Reply transportFailure();
}  // namespace Replies
