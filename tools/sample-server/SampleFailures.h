#pragma once
// Calls the sample server makes fail on purpose, by action, so a test or a
// person at the shell can see how the app meets every way a call can end: a
// refusal with the server's text or without one, a reply that comes late, a
// reply lost after the call was carried out, a request lost before it. Switched with --fail and
// POST /sample/fail (see SampleServer.h); --refuse-follows, --refuse-likes
// and --drop-replies are cases of it.
//
// A switch reads ACTS=OUTCOME. ACTS names actions split by commas: "add_digg"
// (any module), "SjSqu/add_digg" (that module only) or "*" (every call); the
// most particular name a call matches decides. OUTCOME is one of
//   refuse          {"status":0,"error_info":"示例服务器拒绝了 MOD/ACT"}, nothing done
//   refuse:TEXT     the same with TEXT ("refuse:" an empty text, "refuse:(null)"
//                   the placeholder some servers send); TEXT runs to the end
//   refuse-silent   {"status":0} without error_info
//   refuse-null     {"status":0,"error_info":null}
//   drop            carried out, then the connection closes without a reply
//   lose            not carried out: the connection closes without a reply,
//                   as when the request is lost on its way in
//   answer          carried out and answered as usual (with delay: only late)
//   garble:KIND     not carried out; answered 200 with a body no client can
//                   read as an answer (see SampleFailure::garbledKinds: "{}",
//                   nulls, a cut-off text, invalid UTF-8, nesting too deep,
//                   1e400, an HTML error page, an empty body, ...)
//   edit:PATH       carried out; answered as usual but without the member
//                   PATH names: "data" (the reply without data) or
//                   "data.regisiter_token" (data without that member), each
//                   name of the path a plain name
//   edit:PATH=JSON  the same with the member set to JSON ("null", "[]",
//                   "\"\"", "{}" ...); JSON runs to the end
//   none            the actions' switch is taken off
// Before the outcome, joined to it with "+" (or a blank, which is what a form
// sent unencoded makes of "+"), may come:
//   delay:SECONDS   the outcome waits that long on the server's clock (under
//                   the manual clock, until the clock is moved on that far)
//   times:N, once   only for the next N calls (once: 1), then taken off
// e.g. "add_digg,del_digg=delay:3+refuse", "register_step2=once+drop",
// "message_send=refuse:(null)", "authorize=once+edit:data.user_id=null".
// "delay:2" alone is "delay:2+answer".

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/sample-server/Call.h"
#include "tools/sample-server/ServerReply.h"

// Action names listed with commas ("add_comment, message_send"); blanks and
// empty names do not count.
std::set<std::string> actionList(const std::string& text);

struct SampleFailure {
  enum class Outcome { Answer, Refuse, Drop, Lose, Garble, Edit };
  // What a refusal's error_info holds.
  enum class Text { Default, Given, Absent, Null };

  Outcome outcome = Outcome::Answer;
  Text text = Text::Default;
  std::string refusalText;
  // The kind of garbled body (for Outcome::Garble), one of garbledKinds().
  std::string garbleKind;
  // The member an edit changes (for Outcome::Edit), by its path of names
  // from the reply's top, and what it becomes (nothing: it goes).
  std::vector<std::string> editPath;
  std::optional<Value> editValue;
  double delaySeconds = 0;
  // Calls left before the switch goes off; 0 for every call.
  int times = 0;

  // The refusal `call` gets (for Outcome::Refuse).
  ServerReply refusal(const Call& call) const;
  // The garbled reply (for Outcome::Garble): status 200, labelled text/html
  // as every reply of the server is.
  ServerReply garbled() const;
  // The reply as an edit leaves it (for Outcome::Edit): a JSON object with
  // the member changed; a member whose path goes through no dictionary, and
  // a body that is no JSON object, stay as they were.
  ServerReply edited(const ServerReply& reply) const;
  // The kinds garble: takes, each with the body it answers ("cut": a reply
  // cut off in its middle). Every one of them fails to read as an answer.
  static const std::vector<std::pair<std::string, std::string>>& garbledKinds();
  // The outcome as a switch writes it ("delay:3+refuse:点赞失败").
  std::string written() const;
};

// A switch as given: the actions it names and what they get (nothing: the
// switch is taken off).
struct SampleFailureSwitch {
  std::set<std::string> acts;
  std::optional<SampleFailure> failure;

  // "ACTS=OUTCOME"; nothing with the reason when it cannot be read.
  static std::optional<SampleFailureSwitch> parse(const std::string& text, std::string* error);
  // ACTS and OUTCOME given apart (the HTTP form's fields).
  static std::optional<SampleFailureSwitch> make(const std::string& acts, const std::string& outcome,
                                                 std::string* error);
};

// The switches in force. Safe from any thread.
class SampleFailures {
 public:
  void apply(const SampleFailureSwitch& change);
  // Takes off every switch (of one outcome only, when given).
  void clear(std::optional<SampleFailure::Outcome> only = std::nullopt);
  // What the call gets, counting it against a switch of a few times.
  std::optional<SampleFailure> take(const std::string& mod, const std::string& act);
  // One line a switch, "SjSqu/add_digg=refuse:点赞失败", or "no call fails\n".
  std::string listing() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, SampleFailure> switches_;
};
