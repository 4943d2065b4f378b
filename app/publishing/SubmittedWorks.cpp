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
  // A work looked for was seen above the works there before.
  bool seen = false;
};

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
            state->answered({state->seen ? Told::Made : Told::NotMade, {}, {}});
            return;
          }
          if (entry.looked) state->seen = true;
        }
        if (taken->last) {
          // Every work there before is gone: the list tells only when their
          // page was the whole list, so that every work now is newer.
          LOG_INFO("the works read end on page {} without any of those there before the first submit", page);
          const Told told = state->seen ? Told::Made : Told::NotMade;
          state->answered({state->before.wholeList ? told : Told::NotKnown, {}, {}});
          return;
        }
        if (page >= UploadRequests::kWorksReadPages) {
          LOG_WARN("the works read do not come down to those there before the first submit within {} pages",
                   UploadRequests::kWorksReadPages);
          state->answered({Told::NotKnown, {}, {}});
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
        Read read{Told::Before, {{}, taken->last}, {}};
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
    answerLater(std::move(answered), {Told::NotKnown, {}, {}});
    return;
  }
  auto state =
      std::make_shared<Walk>(Walk{form, looked, UploadRequests::activityOf(form), *before, std::move(answered)});
  walk(std::move(state), 1);
}

}  // namespace SubmittedWorks
