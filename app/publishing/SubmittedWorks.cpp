#include "app/publishing/SubmittedWorks.h"

#include <algorithm>
#include <memory>

#include "app/base/model/ReadingRules.h"
#include "app/base/model/SourceObject.h"
#include "app/base/model/SquareObject.h"
#include "app/base/model/UserObject.h"
#include "app/base/model/WorkTables.h"
#include "app/base/server/ListEntries.h"
#include "app/base/server/ServerOperation.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/publishing/UploadRequests.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"

namespace SubmittedWorks {

namespace {

// Whether `work` is filed in `activity` (nothing: the square), as far as the
// entry says: one naming no activity (none, blank or "0") is where its table
// says, the list's own place when it names no table either.
bool filedIn(const SquareObject& work, const std::optional<std::string>& activity) {
  const std::string named = work.source->activityID.value_or("");
  const bool namesNone = !SafeStringForKey::isPresent(named) || named == "0";
  const std::string table = work.app_row_table.value_or("");
  if (!activity) return namesNone && table != WorkTables::kActivity;
  return namesNone ? table != WorkTables::kSquare : named == *activity;
}

bool isLooked(const SquareObject& work, const Looked& looked, const std::optional<std::string>& activity) {
  std::optional<std::string> owner = work.uid;
  if (!owner && work.user) owner = work.user->user_id;
  return owner == looked.owner &&
         Text::stringByTrimmingWhitespaceAndNewlines(work.source->content.value_or("")) ==
             Text::stringByTrimmingWhitespaceAndNewlines(looked.content) &&
         work.source->imageArray.size() == looked.photoCount && filedIn(work, activity);
}

Read failed(const ReplyEnvelope& envelope) {
  Read read;
  if (!envelope.succeeded()) read.refusal = envelope.errorInfo();
  return read;
}

void answerLater(std::function<void(const Read& read)> answered, Read read) {
  DispatchQueue::main()->async([answered = std::move(answered), read = std::move(read)] { answered(read); });
}

// A read after a lost reply, page after page.
struct Walk {
  Value form;
  Looked looked;
  std::optional<std::string> activity;
  Before before;
  std::function<void(const Read& read)> answered;
  // The first work looked for seen above the works there before.
  std::string seen;
};

Read endedWith(const std::string& seen) { return {seen.empty() ? Told::NotMade : Told::Made, {}, {}, seen}; }

void walk(std::shared_ptr<Walk> state, int page) {
  const Value& form = state->form;
  const UploadRequests::WorksRead call = UploadRequests::worksReadOf(form);
  UploadRequests::readWorks(
      form, page,
      [state, page, call](const ReplyEnvelope& envelope) {
        const auto taken = pageOf(envelope, call.mod, call.act, page, state->looked, state->activity);
        if (!taken) {
          state->answered(failed(envelope));
          return;
        }
        const Ids& before = state->before.ids;
        for (const auto& entry : taken->entries) {
          if (std::find(before.begin(), before.end(), entry.id) != before.end()) {
            // Down to the works there before: what lies above them tells.
            LOG_INFO("the works read come down to those there before the first submit on page {}", page);
            state->answered(endedWith(state->seen));
            return;
          }
          if (entry.looked && state->seen.empty()) state->seen = entry.id;
        }
        if (taken->last) {
          // Every work there before is gone: the list tells only when their
          // page was the whole list, so that every work now is newer.
          LOG_INFO("the works read end on page {} without any of those there before the first submit", page);
          state->answered(state->before.wholeList ? endedWith(state->seen) : Read{Told::NotKnown, {}, {}, {}});
          return;
        }
        if (page >= UploadRequests::kWorksReadPages) {
          LOG_WARN("the works read do not come down to those there before the first submit within {} pages",
                   UploadRequests::kWorksReadPages);
          state->answered({Told::NotKnown, {}, {}, {}});
          return;
        }
        walk(state, page + 1);
      },
      [state](const NSError&) { state->answered(Read{}); });
}

}  // namespace

std::optional<Page> pageOf(const ReplyEnvelope& envelope, const std::string& mod, const std::string& act, int page,
                           const Looked& looked, const std::optional<std::string>& activity) {
  const Value* list = envelope.succeeded() ? ServerOperation::detail::listOf(envelope, mod, act, "feedList") : nullptr;
  if (list == nullptr) return std::nullopt;
  Page taken;
  for (const Value& entry : *list) {
    if (!entry.is_object()) continue;
    const auto work = SquareObject::parseSquareObjectWithDictionay(entry);
    if (!ListEntries::isWork(work)) continue;
    taken.entries.push_back({*work->source->gruopID, isLooked(*work, looked, activity)});
  }
  // A total_page that is missing or unreadable says nothing: the next page tells.
  const long long pages = Reading::integer(*envelope.dataDictionary(), "total_page");
  taken.last = taken.entries.empty() || (pages > 0 && page >= pages);
  return taken;
}

void readBefore(const Value& form, std::function<void(const Read& read)> answered) {
  const UploadRequests::WorksRead call = UploadRequests::worksReadOf(form);
  UploadRequests::readWorks(
      form, 1,
      [answered, call](const ReplyEnvelope& envelope) {
        const auto taken = pageOf(envelope, call.mod, call.act, 1, Looked{}, std::nullopt);
        if (!taken) {
          answered(failed(envelope));
          return;
        }
        Read read{Told::Before, {{}, taken->last}, {}, {}};
        for (const auto& entry : taken->entries) read.before.ids.push_back(entry.id);
        LOG_INFO("{} works there before the first submit{}", read.before.ids.size(),
                 read.before.wholeList ? ", the whole list" : "");
        answered(read);
      },
      [answered](const NSError&) { answered(Read{}); });
}

void readEnding(const Value& form, const Looked& looked, const std::optional<Before>& before,
                std::function<void(const Read& read)> answered) {
  if (!before) {
    // An earlier version's record: nothing says where the works there before end.
    LOG_WARN("the works there before the first submit are not known: the lost submit's ending cannot be told");
    answerLater(std::move(answered), {Told::NotKnown, {}, {}, {}});
    return;
  }
  auto state =
      std::make_shared<Walk>(Walk{form, looked, UploadRequests::activityOf(form), *before, std::move(answered), {}});
  walk(std::move(state), 1);
}

namespace {

// How a list a screen reads holds the works: newest first, and whether it
// holds every work a submit filed in `activity` (nothing: the square) by
// `owner` could make.
struct ListKind {
  // A list of works at all.
  bool works = false;
  bool newestFirst = false;
  bool holdsEvery = false;
};

ListKind kindOf(std::string_view mod, std::string_view act, const Value& form, const std::string& owner,
                const std::optional<std::string>& activity) {
  const auto field = [&form](std::string_view key) { return Reading::plain(form, key).value_or(""); };
  if (mod == "SjIndex" && act == "index") {
    // 1 every work, 5 a person's own (the signed-in one's without other_uid),
    // 9 the works of those followed, newest first; 14 the hottest.
    const std::string style = field("flagStyle");
    const std::string person = field("other_uid");
    const bool own = style == "5" && (person.empty() || person == owner);
    return {true, style == "1" || style == "5" || style == "9", style == "1" || own};
  }
  if (mod == "SjActivity" && act == "actWorks") {
    return {true, true, activity && field("actId") == *activity};
  }
  return {};
}

}  // namespace

Read toldByList(std::string_view mod, std::string_view act, const Value& form, const ReplyEnvelope& envelope,
                const Looked& looked, const std::optional<std::string>& activity, const Before& before) {
  const Read notKnown{Told::NotKnown, {}, {}, {}};
  const ListKind kind = kindOf(mod, act, form, looked.owner, activity);
  if (!kind.works || (!kind.newestFirst && !before.wholeList)) return notKnown;
  // A form without a page asks for the first.
  const int page = static_cast<int>(std::max(1LL, Reading::integer(form, "page")));
  const bool firstPage = page == 1;
  const auto taken = pageOf(envelope, std::string(mod), std::string(act), page, looked, activity);
  if (!taken) return notKnown;
  std::string seen;
  for (const auto& entry : taken->entries) {
    if (std::find(before.ids.begin(), before.ids.end(), entry.id) != before.ids.end()) {
      // Below this one lie older works only: what lies above it tells.
      if (!kind.newestFirst) continue;
      if (!seen.empty()) return endedWith(seen);
      return kind.holdsEvery && firstPage ? endedWith("") : notKnown;
    }
    if (!entry.looked) continue;
    // None of the works there before: newer than all of them, when they were the whole list.
    if (before.wholeList) return endedWith(entry.id);
    if (seen.empty()) seen = entry.id;
  }
  // The whole list without it, when the works there before were the whole list too.
  if (kind.newestFirst && kind.holdsEvery && firstPage && taken->last && before.wholeList) return endedWith("");
  return notKnown;
}

}  // namespace SubmittedWorks
