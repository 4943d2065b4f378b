/*
 * Reads again how an item stands on the server after the answer to a like, follow, join, review,
 * edit or deletion was lost, and tells a transport failure apart from a refusal. Single states go
 * through readState, which wraps a quiet record read and answers nullopt for anything it cannot
 * settle. A work's existence comes from its detail read. Conversations and participants are found
 * by walking a paged list until the item appears, the list ends or a page cap is reached. The
 * public In functions each turn one reply into a state, and answer nullopt when the reply does not
 * name the item or lacks the field.
 */
#include "app/base/server/ItemState.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>

#include "app/base/model/ReadingRules.h"
#include "app/base/server/FailureToast.h"
#include "app/base/server/ServerCall.h"
#include "app/base/server/ServerOperation.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "platform/foundation/Log.h"

namespace ItemState {

namespace {

// Wraps the followed flag so that readState, which passes parsed states by shared pointer, can
// carry it.
struct Following {
  bool followed = false;
};

// Wraps the relation for the same reason Following wraps its flag.
struct Joining {
  ActivityRelationship relation = ActivityRelationshipNotJoined;
};

// Reads one state: `answered` gets what `parse` makes of the reply's data,
// or nullopt when the read is refused, fails, or says nothing of the state.
// Quiet: the caller says what happened once it knows.
template <class State>
void readState(const char* mod, const char* act, Value form, std::function<std::shared_ptr<State>(const Value&)> parse,
               std::function<void(std::optional<State>)> answered) {
  // The record callback parks the parsed state here, and the completion passes it on, or nullopt
  // when nothing was parked.
  auto result = std::make_shared<std::optional<State>>();
  ServerOperation::RecordOperation<State> op;
  op.mod = mod;
  op.act = act;
  op.parameters = std::move(form);
  op.parse = std::move(parse);
  op.rules.toast.clear();
  op.rules.failure = ServerOperation::FailureReport::ResponseOnly;
  ServerOperation::standardOperation<State>(
      std::move(op),
      [result](std::shared_ptr<State> state) {
        if (state) *result = *state;
      },
      [result, answered = std::move(answered)](bool success, const std::string&) {
        // A state parsed from a reply that the operation still reports as unsuccessful is dropped,
        // because success gates the answer.
        if (answered) answered(success ? *result : std::nullopt);
      });
}

// Every read here carries the signed-in token, and each caller adds its own keys on top.
Value signedInForm() {
  Value form = Value::object();
  SignedInAccount::addToken(form);
  return form;
}

// Both detail replies hold the counters in group_data; one without is_digged
// does not say how the like stands.
std::shared_ptr<Work> workState(const Value& data) {
  // A reply without group_data, or without is_digged inside it, gives nullptr, which readState
  // turns into nullopt.
  const Value* counts = Reading::dictionaryMember(data, "group_data");
  const auto like = counts != nullptr ? likeIn(*counts) : std::nullopt;
  return like ? std::make_shared<Work>(*like) : nullptr;
}

// A work's detail, the one read of how a work stands: SjSqu/detail, or
// SjActivity/actGroupDetails for a work inside an activity.
struct DetailRead {
  const char* mod;
  const char* act;
  Value form;
};

// Both reads take the work's id under group_id; only the module and action differ.
DetailRead workDetail(const std::string& groupId, bool activityWork) {
  Value form = signedInForm();
  form["group_id"] = groupId;
  return {activityWork ? "SjActivity" : "SjSqu", activityWork ? "actGroupDetails" : "detail", std::move(form)};
}

// What a walk through a list's pages found of one item.
struct Lookup {
  // Unknown is the default, so an empty Lookup{} stands for a walk that settled nothing.
  enum class Outcome { Listed, NotListed, Unknown };
  Outcome outcome = Outcome::Unknown;
  // The item's entry when listed.
  Value entry;
};

// A list read by pages: `form` with page and limit added for each.
struct PagedRead {
  const char* mod = "";
  const char* act = "";
  Value form = Value::object();
  const char* listKey = "";
  // Each entry of a page is tested in order, and the first match ends the walk as Listed.
  std::function<bool(const Value& entry)> matches;
};

// The page size of a walk, and the pages it looks at at most: a server that
// keeps promising more never keeps a control waiting for ever.
constexpr int kWalkPageLimit = 40;
// At 40 entries a page, 25 pages cover 1000 entries before the walk gives up.
constexpr int kMostPagesWalked = 25;

// Page `page` of the list and, while the item is not on it and the list
// says more pages follow, the ones after it. Quiet, as every read here.
void walkFrom(std::shared_ptr<const PagedRead> read, int page, std::function<void(Lookup)> answered) {
  // The read's form is copied for each page, so page and limit are set afresh on every call and
  // never written back into the shared read.
  Value form = read->form;
  form["page"] = std::to_string(page);
  form["limit"] = std::to_string(kWalkPageLimit);
  // A transport error on any page makes the whole walk unknown.
  ServerCall::post(
      read->mod, read->act, form, IndicatorUse::OffOnReply,
      [read, page, answered](const ReplyEnvelope& envelope) {
        // Read by the list rule: a reply without the list leaves the item unknown.
        const Value* list =
            envelope.succeeded() ? ServerOperation::detail::listOf(envelope, read->mod, read->act, read->listKey) : nullptr;
        // A failed call or a reply without the list leaves the item unknown rather than not
        // listed.
        if (list == nullptr) {
          answered({});
          return;
        }
        const Value& data = *envelope.dataDictionary();
        const auto found = std::find_if(list->begin(), list->end(), read->matches);
        if (found != list->end()) {
          answered({Lookup::Outcome::Listed, *found});
          return;
        }
        // An empty page, or a page at or past total_page, settles the item as not listed: page 3
        // of total_page 3 ends here. A missing total_page reads 0, so page 1 without a match
        // already ends the walk.
        if (list->empty() || page >= Reading::integer(data, "total_page")) {
          answered({Lookup::Outcome::NotListed, Value()});
          return;
        }
        // The cap is checked after the match and the end test, so page 25 is still searched before
        // the walk stops as unknown.
        if (page >= kMostPagesWalked) {
          answered({});
          return;
        }
        // The next page is requested only from the previous reply, so pages are read one at a time
        // and in order.
        walkFrom(read, page + 1, answered);
      },
      [answered](const NSError&) { answered({}); });
}

// True when any of the words occurs anywhere in the text.
bool mentionsAny(const std::string& text, std::initializer_list<std::string_view> words) {
  return std::any_of(words.begin(), words.end(),
                     [&text](std::string_view w) { return text.find(w) != std::string::npos; });
}

}  // namespace

// Not taken with no text is a transport failure. Not taken with a text is a refusal, whose text
// sayRefused shows as it came.
bool failedRequest(bool taken, const std::string& text) { return !taken && text.empty(); }

void sayFailed() { Alert::showAlert(FailureToast::kNetworkFailure); }

void sayRefused(const std::string& text) { Alert::showAlert(text); }

// The answer is nullopt for a failed call, a refusal and a reply without is_digged alike.
void askWork(const std::string& groupId, bool activityWork, std::function<void(std::optional<Work>)> answered) {
  LOG_INFO("the like of work {} is read again: the answer to it was lost", groupId);
  DetailRead read = workDetail(groupId, activityWork);
  readState<Work>(read.mod, read.act, std::move(read.form), workState, std::move(answered));
}

void askFollowing(const std::string& userId, std::function<void(std::optional<bool> followed)> answered) {
  LOG_INFO("the follow of user {} is read again: the answer to it was lost", userId);
  Value form = signedInForm();
  form["user_id"] = userId;
  readState<Following>(
      "SjUserCenter", "user_profile", std::move(form),
      [userId](const Value& data) -> std::shared_ptr<Following> {
        // followedIn answers only when the reply is about this user and holds is_followed, so
        // another person's profile settles nothing.
        const auto followed = followedIn(data, userId);
        return followed ? std::make_shared<Following>(Following{*followed}) : nullptr;
      },
      [answered = std::move(answered)](std::optional<Following> state) {
        if (!answered) return;
        answered(state ? std::optional<bool>(state->followed) : std::nullopt);
      });
}

void askJoined(const std::string& activityId, std::function<void(std::optional<ActivityRelationship>)> answered) {
  LOG_INFO("the join of activity {} is read again: the answer to it was lost", activityId);
  Value form = signedInForm();
  form["actId"] = activityId;
  readState<Joining>(
      "SjActivity", "actInfo", std::move(form),
      [activityId](const Value& data) -> std::shared_ptr<Joining> {
        // relationIn answers only when the reply names this activity and holds
        // loginAndActRelation.
        const auto relation = relationIn(data, activityId);
        return relation ? std::make_shared<Joining>(Joining{*relation}) : nullptr;
      },
      [answered = std::move(answered)](std::optional<Joining> state) {
        if (!answered) return;
        answered(state ? std::optional(state->relation) : std::nullopt);
      });
}

void askFollowingEach(const std::vector<std::string>& userIds,
                      std::function<void(std::optional<std::set<std::string>> followed)> answered) {
  // An empty list answers an empty set at once, without a request.
  if (userIds.empty()) {
    if (answered) answered(std::set<std::string>());
    return;
  }
  struct Gathered {
    std::size_t waiting = 0;
    bool unknown = false;
    std::set<std::string> followed;
  };
  auto gathered = std::make_shared<Gathered>();
  // All reads start together, and only the last answer to arrive calls answered: three ids give
  // one call, after the third reply.
  gathered->waiting = userIds.size();
  for (const auto& userId : userIds) {
    askFollowing(userId, [gathered, userId, answered](std::optional<bool> followed) {
      // One unsettled id makes the whole answer nullopt, even when every other id was read.
      if (!followed) gathered->unknown = true;
      if (followed && *followed) gathered->followed.insert(userId);
      if (--gathered->waiting > 0 || !answered) return;
      answered(gathered->unknown ? std::nullopt : std::optional(std::move(gathered->followed)));
    });
  }
}

// Looks for any of the three phrases of the item's kind anywhere in the refusal; a refusal holding
// none of them does not count as gone.
bool saysGone(const std::string& refusal, Deleted item) {
  switch (item) {
    case Deleted::Work:
      return mentionsAny(refusal, {"作品不存在", "作品已删除", "作品已被删除"});
    case Deleted::Conversation:
      return mentionsAny(refusal, {"会话不存在", "会话已删除", "会话已被删除"});
    case Deleted::Activity:
      return mentionsAny(refusal, {"活动不存在", "活动已删除", "活动已被删除"});
    case Deleted::Person:
      return mentionsAny(refusal, {"用户不存在", "用户已删除", "用户已被删除"});
  }
  // This line is reached only for a value outside the four kinds.
  return false;
}

void askWorkListed(const std::string& groupId, bool activityWork,
                   std::function<void(std::optional<bool> listed)> answered) {
  LOG_INFO("work {} is looked for again: the answer to its deletion was lost", groupId);
  const DetailRead read = workDetail(groupId, activityWork);
  // Uses the same detail read as askWork. workListedIn decides from the reply, and a transport
  // error gives nullopt.
  ServerCall::post(
      read.mod, read.act, read.form, IndicatorUse::OffOnReply,
      [answered](const ReplyEnvelope& envelope) { answered(workListedIn(envelope)); },
      [answered](const NSError&) { answered(std::nullopt); });
}

void askConversationListed(const std::string& listId, std::function<void(std::optional<bool> listed)> answered) {
  LOG_INFO("conversation {} is looked for again: the answer to its deletion was lost", listId);
  auto read = std::make_shared<PagedRead>();
  read->mod = "SjUserCenter";
  read->act = "message_list";
  read->form = signedInForm();
  read->listKey = "message_list";
  // Matching is by list_id read as plain text, so a numeric list_id sent as 42 matches "42".
  read->matches = [listId](const Value& entry) { return Reading::plain(entry, "list_id") == listId; };
  walkFrom(std::move(read), 1, [answered = std::move(answered)](const Lookup& found) {
    // An unsettled walk gives nullopt, and a settled one gives whether the conversation was on the
    // list.
    if (found.outcome == Lookup::Outcome::Unknown) {
      answered(std::nullopt);
    } else {
      answered(found.outcome == Lookup::Outcome::Listed);
    }
  });
}

void askParticipant(const std::string& activityId, const std::string& userId,
                    std::function<void(std::optional<ParticipantStatus>)> answered) {
  // A participant missing from the list answers nullopt here, the same as an unsettled walk;
  // lookUpParticipant is the call that keeps the two apart.
  lookUpParticipant(activityId, userId, [answered = std::move(answered)](std::optional<Participant> found) {
    answered(found && found->listed ? std::optional(found->status) : std::nullopt);
  });
}

void lookUpParticipant(const std::string& activityId, const std::string& userId,
                       std::function<void(std::optional<Participant>)> answered) {
  LOG_INFO("participant {} of activity {} is read again: the answer to the review was lost", userId, activityId);
  auto read = std::make_shared<PagedRead>();
  read->mod = "SjActivity";
  read->act = "addActZavofan";
  read->form = signedInForm();
  read->form["actId"] = activityId;
  read->listKey = "user_list";
  // An entry counts only when its userInfo is a dictionary with this user_id and the entry itself
  // holds userStatus.
  read->matches = [userId](const Value& entry) { return isParticipantEntry(entry, userId); };
  walkFrom(std::move(read), 1, [answered = std::move(answered)](const Lookup& found) {
    switch (found.outcome) {
      case Lookup::Outcome::Listed:
        // The status is read by parsing the found entry as a participants-list record.
        answered(Participant{true, HuodongMFObject::parsehuodongMFObjectWithDictionary(found.entry)->userStatus});
        return;
      case Lookup::Outcome::NotListed:
        // Participant{} answers a walk that reached the end of the list without the user.
        answered(Participant{});
        return;
      case Lookup::Outcome::Unknown:
        answered(std::nullopt);
        return;
    }
  });
}

void askOwnProfile(std::function<void(std::optional<Profile>)> answered) {
  LOG_INFO("the own profile is read again: the answer to an edit was lost");
  // The id is read when the call starts, and every reply is checked against that id.
  const std::optional<std::string> me = SignedInAccount::userId();
  readState<Profile>(
      "SjUserCenter", "user_profile", signedInForm(),
      [me](const Value& data) -> std::shared_ptr<Profile> {
        // With a signed-in id, another person's profile gives nullptr and so nullopt; without a
        // signed-in id, any profile is taken.
        if (me && Reading::plain(data, "user_id") != me) return nullptr;
        return std::make_shared<Profile>(profileIn(data));
      },
      std::move(answered));
}

std::optional<Work> likeIn(const Value& counts) {
  // is_digged must be present; digg_count may be missing, and then it stays absent.
  if (!findKey(counts, "is_digged")) return std::nullopt;
  return Work{Reading::boolean(counts, "is_digged"), Reading::plain(counts, "digg_count")};
}

std::optional<bool> followedIn(const Value& user, const std::string& userId) {
  // Both a matching id and is_followed are needed: a reply with user_id 7, read for "8", gives
  // nullopt.
  if (Reading::plain(user, "user_id").value_or("") != userId || !findKey(user, "is_followed")) return std::nullopt;
  return Reading::boolean(user, "is_followed");
}

std::optional<ActivityRelationship> relationIn(const Value& record, const std::string& activityId) {
  // Both a matching activity_id and loginAndActRelation are needed, otherwise nothing is settled.
  if (Reading::plain(record, "activity_id") != activityId || !findKey(record, "loginAndActRelation")) {
    return std::nullopt;
  }
  return Reading::integer(record, "loginAndActRelation");
}

bool isParticipantEntry(const Value& entry, const std::string& userId) {
  const Value* user = Reading::dictionaryMember(entry, "userInfo");
  return user != nullptr && Reading::plain(*user, "user_id") == userId && findKey(entry, "userStatus");
}

Profile profileIn(const Value& data) {
  // The name and description follow the editable rule, so a missing or non-text value is "", and a
  // missing avatar URL is "" too.
  return {Reading::editableText(data, "user_name"), Reading::editableText(data, "descr"),
          Reading::plain(data, "user_avatar").value_or("")};
}

std::optional<bool> workListedIn(const ReplyEnvelope& envelope) {
  // A successful reply that has a data dictionary means the work still exists; a successful one
  // without data settles nothing.
  if (envelope.succeeded()) return envelope.dataDictionary() != nullptr ? std::optional(true) : std::nullopt;
  // A refusal settles the work as gone only when its text names a work as gone; any other refusal
  // leaves it unknown.
  return saysGone(envelope.errorInfo(), Deleted::Work) ? std::optional(false) : std::nullopt;
}

}  // namespace ItemState
