/*
 * Turns text such as add_digg,del_digg=delay:2+refuse into switches that make chosen calls fail,
 * and builds the faulty reply a caught call gets. SampleFailureSwitch::parse and make check the
 * text and yield action names with a failure, or with none to lift them. SampleFailures keeps the
 * switches in a mutex-guarded map by action name: apply stores them, take finds one per call and
 * counts down limited ones, and listing writes each back through written. The SampleFailure
 * methods shape the reply as a refusal, a fixed broken body or one edited JSON field.
 */
#include "tools/sample-server/SampleFailures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"

namespace {

// The longest delay a switch takes: a day.
constexpr double kLongestDelay = 24 * 3600;

// True only for a non-empty run of ASCII letters, digits and underscores; any byte of another
// script fails the name.
bool isNamePart(const std::string& part) {
  if (part.empty()) return false;
  for (const char c : part) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!plain) return false;
  }
  return true;
}

// "act", "Mod/act" or "*".
bool isActionName(const std::string& name) {
  // Only the first slash splits, so "a/b/c" fails: its second part still holds a slash.
  if (name == "*") return true;
  const auto slash = name.find('/');
  if (slash == std::string::npos) return isNamePart(name);
  return isNamePart(name.substr(0, slash)) && isNamePart(name.substr(slash + 1));
}

std::optional<double> secondsIn(const std::string& text) {
  char* end = nullptr;
  const double seconds = std::strtod(text.c_str(), &end);
  // The number must fill the whole text, so "2s" fails; an empty text leaves end on its own
  // terminator and needs its own check, and NaN or infinity fail isfinite.
  if (text.empty() || *end != '\0' || !std::isfinite(seconds) || seconds < 0 || seconds > kLongestDelay) {
    return std::nullopt;
  }
  return seconds;
}

std::optional<int> countIn(const std::string& text) {
  char* end = nullptr;
  const long count = std::strtol(text.c_str(), &end, 10);
  // Base 10, filling the text, in 1..INT_MAX: "0" and "-1" fail, as times 0 is what take treats as
  // no limit.
  if (text.empty() || *end != '\0' || count < 1 || count > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(count);
}

// "data" or "data.regisiter_token": plain names joined by points.
std::optional<std::vector<std::string>> pathIn(const std::string& text) {
  std::vector<std::string> path = Text::componentsSeparatedByString(text, ".");
  // An empty name between points, as in "data..x" or a trailing point, fails isNamePart and so the
  // whole path.
  if (path.empty() || !std::all_of(path.begin(), path.end(), isNamePart)) return std::nullopt;
  return path;
}

std::string pathText(const std::vector<std::string>& path) {
  std::string text;
  for (const auto& name : path) text += (text.empty() ? "" : ".") + name;
  return text;
}

std::string secondsText(double seconds) {
  // std::to_string prints six decimals, so trailing zeros go and then a bare point: 1.5 gives
  // "1.500000" and ends "1.5", 2 ends "2".
  std::string text = std::to_string(seconds);
  while (text.ends_with('0')) text.pop_back();
  if (text.ends_with('.')) text.pop_back();
  return text;
}

}  // namespace

std::set<std::string> actionList(const std::string& text) {
  std::set<std::string> acts;
  // Spaces are removed inside names too, empty entries from doubled commas are dropped, and the
  // set removes repeats.
  for (std::string name : Text::componentsSeparatedByString(text, ",")) {
    std::erase(name, ' ');
    if (!name.empty()) acts.insert(std::move(name));
  }
  return acts;
}

ServerReply SampleFailure::refusal(const Call& call) const {
  // Absent and Null answer a status 0 object, with error_info missing or null, as plain bytes
  // rather than through ServerReply::refusal.
  switch (text) {
    case Text::Default:
      return ServerReply::refusal("示例服务器拒绝了 " + call.mod + "/" + call.act);
    case Text::Given:
      return ServerReply::refusal(refusalText);
    case Text::Absent:
      return ServerReply::bytes(toJSON(Value{{"status", 0}}), "text/html; charset=utf-8");
    case Text::Null:
      return ServerReply::bytes(toJSON(Value{{"status", 0}, {"error_info", nullptr}}), "text/html; charset=utf-8");
  }
  return ServerReply::refusal("");
}

const std::vector<std::pair<std::string, std::string>>& SampleFailure::garbledKinds() {
  // Built once on first use and kept for the run; its names are the kinds garble:KIND accepts and
  // the list make prints when a kind is unknown.
  static const std::vector<std::pair<std::string, std::string>> kinds = [] {
    // Nesting well past what any reader takes (the app stops at 128).
    const std::string deep = std::string(600, '[') + std::string(600, ']');
    return std::vector<std::pair<std::string, std::string>>{
        {"empty-object", "{}"},
        {"nulls", R"({"status":null,"info":null,"error_info":null,"data":null})"},
        {"no-data", R"({"status":1})"},
        {"wrong-data", R"({"status":1,"data":"abc"})"},
        {"no-list", R"({"status":1,"data":{"total_page":1,"total_count":0}})"},
        {"not-object", R"([{"status":1}])"},
        {"cut", R"({"status":1,"info":"","data":{"total_page":3,"list":[{"id":"1","name":"光)"},
        {"bad-utf8", "{\"status\":1,\"info\":\"\xff\xfe\xc3\x28\",\"data\":{}}"},
        {"deep", R"({"status":1,"data":)" + deep + "}"},
        {"huge-number", R"({"status":1,"data":{"total_page":1e400,"total_count":1e400}})"},
        {"html", "<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head>"
                 "<body><h1>502 Bad Gateway</h1></body></html>"},
        {"empty", ""},
    };
  }();
  return kinds;
}

ServerReply SampleFailure::garbled() const {
  // An unlisted kind answers an empty body; make refuses unlisted kinds before they reach a
  // switch.
  for (const auto& [kind, body] : garbledKinds()) {
    if (kind == garbleKind) return ServerReply::bytes(body, "text/html; charset=utf-8");
  }
  return ServerReply::bytes("", "text/html; charset=utf-8");
}

ServerReply SampleFailure::edited(const ServerReply& reply) const {
  auto body = parseJSON(reply.body);
  // A body that isn't a JSON object, or an empty path, leaves the reply as it is with a warning
  // instead of failing the call.
  if (!body || !body->is_object() || editPath.empty()) {
    LOG_WARN("edit:{} finds no JSON object to edit; the reply goes as it is", pathText(editPath));
    return reply;
  }
  Value* holder = &*body;
  // Walks every name but the last, each of which must name an object: for data.list, holder ends
  // at the data object and list is the key changed.
  for (std::size_t i = 0; i + 1 < editPath.size(); ++i) {
    if (!holder->contains(editPath[i]) || !(*holder)[editPath[i]].is_object()) {
      LOG_WARN("edit:{} finds no dictionary at {}; the reply goes as it is", pathText(editPath), editPath[i]);
      return reply;
    }
    holder = &(*holder)[editPath[i]];
  }
  // A value sets or adds the key; edit:PATH without "=" leaves editValue empty and removes it.
  if (editValue) {
    (*holder)[editPath.back()] = *editValue;
  } else {
    holder->erase(editPath.back());
  }
  ServerReply changed = reply;
  changed.body = toJSON(*body);
  return changed;
}

std::string SampleFailure::written() const {
  std::string text;
  // Rebuilds the text make reads: delay and times first, the outcome last, as refuse:TEXT and
  // edit: take all that follows them. A switch set with times:3 shows times:2 after one use.
  if (delaySeconds > 0) text += "delay:" + secondsText(delaySeconds) + "+";
  if (times > 0) text += "times:" + std::to_string(times) + "+";
  switch (outcome) {
    case Outcome::Answer:
      return text + "answer";
    case Outcome::Drop:
      return text + "drop";
    case Outcome::Lose:
      return text + "lose";
    case Outcome::Garble:
      return text + "garble:" + garbleKind;
    case Outcome::Edit:
      return text + "edit:" + pathText(editPath) + (editValue ? "=" + toJSON(*editValue) : "");
    case Outcome::Refuse:
      break;
  }
  switch (this->text) {
    case Text::Default:
      return text + "refuse";
    case Text::Given:
      return text + "refuse:" + refusalText;
    case Text::Absent:
      return text + "refuse-silent";
    case Text::Null:
      return text + "refuse-null";
  }
  return text;
}

std::optional<SampleFailureSwitch> SampleFailureSwitch::parse(const std::string& text, std::string* error) {
  // Splits at the first "=", so an edit's value stays in the outcome: "add_digg=edit:data=null"
  // gives acts add_digg and outcome edit:data=null.
  const auto equals = text.find('=');
  if (equals == std::string::npos) {
    if (error) *error = "a failure reads ACTS=OUTCOME, e.g. add_digg,del_digg=refuse: " + text;
    return std::nullopt;
  }
  return make(text.substr(0, equals), text.substr(equals + 1), error);
}

std::optional<SampleFailureSwitch> SampleFailureSwitch::make(const std::string& acts, const std::string& outcome,
                                                             std::string* error) {
  const auto fail = [error](const std::string& reason) -> std::optional<SampleFailureSwitch> {
    if (error) *error = reason;
    return std::nullopt;
  };
  SampleFailureSwitch change;
  change.acts = actionList(acts);
  if (change.acts.empty()) return fail("no action named (add_digg, SjSqu/add_digg or *)");
  for (const auto& name : change.acts) {
    if (!isActionName(name)) return fail("not an action name: " + name);
  }
  // A switch with no failure, which apply takes as lifting the switches of these acts.
  if (outcome == "none") return change;

  SampleFailure failure;
  bool outcomeGiven = false;
  // A second outcome answers false, which the loop turns into the "one outcome at a time" error.
  const auto setOutcome = [&](SampleFailure::Outcome kind, SampleFailure::Text text = SampleFailure::Text::Default) {
    if (outcomeGiven) return false;
    outcomeGiven = true;
    failure.outcome = kind;
    failure.text = text;
    return true;
  };
  std::string rest = outcome;
  if (rest.empty()) return fail("no outcome (refuse, refuse:TEXT, refuse-silent, refuse-null, drop, lose, garble:KIND, edit:PATH, delay:SECONDS, none)");
  while (!rest.empty()) {
    std::string piece;
    if (rest.starts_with("refuse:") || rest.starts_with("edit:")) {
      // The text (or the JSON) runs to the end, "+" and all.
      piece = std::move(rest);
      rest.clear();
    } else {
      // A blank joins as "+" does: a form sent unencoded (curl -d) turns "+" into one.
      const auto plus = rest.find_first_of("+ ");
      piece = rest.substr(0, plus);
      rest = plus == std::string::npos ? std::string() : rest.substr(plus + 1);
      // A trailing separator, as in "refuse+", fails here; a doubled one leaves an empty piece
      // that fails as unknown.
      if (plus != std::string::npos && rest.empty()) return fail("nothing after \"+\" in " + outcome);
    }
    bool taken = true;
    // delay and times may come in any order and more than once, the last one winning; they leave
    // taken true.
    if (piece.starts_with("delay:")) {
      const auto seconds = secondsIn(piece.substr(6));
      if (!seconds) return fail("delay takes seconds from 0 to 86400: " + piece);
      failure.delaySeconds = *seconds;
    } else if (piece == "once") {
      failure.times = 1;
    } else if (piece.starts_with("times:")) {
      const auto count = countIn(piece.substr(6));
      if (!count) return fail("times takes a count from 1: " + piece);
      failure.times = *count;
    } else if (piece == "refuse") {
      taken = setOutcome(SampleFailure::Outcome::Refuse);
    } else if (piece.starts_with("refuse:")) {
      taken = setOutcome(SampleFailure::Outcome::Refuse, SampleFailure::Text::Given);
      failure.refusalText = piece.substr(7);
    } else if (piece == "refuse-silent") {
      taken = setOutcome(SampleFailure::Outcome::Refuse, SampleFailure::Text::Absent);
    } else if (piece == "refuse-null") {
      taken = setOutcome(SampleFailure::Outcome::Refuse, SampleFailure::Text::Null);
    } else if (piece == "drop") {
      taken = setOutcome(SampleFailure::Outcome::Drop);
    } else if (piece == "lose") {
      taken = setOutcome(SampleFailure::Outcome::Lose);
    } else if (piece == "answer") {
      taken = setOutcome(SampleFailure::Outcome::Answer);
    } else if (piece.starts_with("garble:")) {
      const std::string kind = piece.substr(7);
      const auto& kinds = SampleFailure::garbledKinds();
      if (std::none_of(kinds.begin(), kinds.end(), [&kind](const auto& known) { return known.first == kind; })) {
        std::string names;
        for (const auto& known : kinds) names += (names.empty() ? "" : ", ") + known.first;
        return fail("garble takes one of " + names + ": " + piece);
      }
      taken = setOutcome(SampleFailure::Outcome::Garble);
      failure.garbleKind = kind;
    } else if (piece.starts_with("edit:")) {
      const std::string edit = piece.substr(5);
      const auto equals = edit.find('=');
      // Without "=", substr(0, npos) takes the whole text as the path.
      const auto path = pathIn(edit.substr(0, equals));
      if (!path) return fail("edit takes a path of names, data or data.NAME, then =JSON if it sets: " + piece);
      failure.editPath = *path;
      if (equals != std::string::npos) {
        failure.editValue = parseJSON(edit.substr(equals + 1));
        if (!failure.editValue) return fail("edit sets JSON (null, [], \"\", {} ...): " + piece);
      }
      taken = setOutcome(SampleFailure::Outcome::Edit);
    } else if (piece == "none") {
      return fail("none stands alone: " + outcome);
    } else {
      return fail("unknown outcome \"" + piece + "\" (refuse, refuse:TEXT, refuse-silent, refuse-null, drop, lose, "
                  "garble:KIND, edit:PATH, edit:PATH=JSON, answer, delay:SECONDS, times:N, once, none)");
    }
    if (!taken) return fail("one outcome at a time: " + outcome);
  }
  change.failure = failure;
  return change;
}

void SampleFailures::apply(const SampleFailureSwitch& change) {
  {
    // The log line is written after the lock is released, from change alone.
    const std::lock_guard lock(mutex_);
    for (const auto& act : change.acts) {
      if (change.failure) {
        switches_[act] = *change.failure;
      } else {
        switches_.erase(act);
      }
    }
  }
  std::string names;
  for (const auto& act : change.acts) names += (names.empty() ? "" : ",") + act;
  LOG_INFO("failing {}: {}", names, change.failure ? change.failure->written() : "none");
}

void SampleFailures::clear(std::optional<SampleFailure::Outcome> only) {
  const std::lock_guard lock(mutex_);
  // Without an outcome every switch goes; with one, only the switches of that outcome.
  std::erase_if(switches_, [&](const auto& entry) { return !only || entry.second.outcome == *only; });
}

std::optional<SampleFailure> SampleFailures::take(const std::string& mod, const std::string& act) {
  const std::lock_guard lock(mutex_);
  // Mod/act is looked up before act and act before *; the first found is used even when a more
  // general one exists too.
  for (const std::string& name : {mod + "/" + act, act, std::string("*")}) {
    const auto it = switches_.find(name);
    if (it == switches_.end()) continue;
    SampleFailure failure = it->second;
    // The copy is made before counting down, so the caller sees the count before this use; times 0
    // is never counted down and lasts until lifted. With times:2, the second call erases it.
    if (it->second.times > 0 && --it->second.times == 0) {
      switches_.erase(it);
      LOG_INFO("failing {}: used up", name);
    }
    return failure;
  }
  return std::nullopt;
}

std::string SampleFailures::listing() const {
  const std::lock_guard lock(mutex_);
  // Lines come in name order, each in the ACTS=OUTCOME form that parse reads.
  if (switches_.empty()) return "no call fails\n";
  std::string text;
  for (const auto& [name, failure] : switches_) text += name + "=" + failure.written() + "\n";
  return text;
}
