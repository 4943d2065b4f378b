#include "app/publishing/SubmittedWorks.h"

#include <algorithm>

#include "app/base/model/SourceObject.h"
#include "app/base/model/SquareObject.h"
#include "app/base/model/UserObject.h"
#include "app/base/server/ListEntries.h"
#include "app/base/server/ServerOperation.h"
#include "app/publishing/UploadRequests.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"

namespace SubmittedWorks {

std::optional<Ids> matching(const ReplyEnvelope& envelope, const std::string& mod, const std::string& act,
                            const Looked& looked) {
  const Value* list = envelope.succeeded() ? ServerOperation::detail::listOf(envelope, mod, act, "feedList") : nullptr;
  if (list == nullptr) return std::nullopt;
  const std::string content = Text::stringByTrimmingWhitespaceAndNewlines(looked.content);
  Ids found;
  for (const Value& entry : *list) {
    if (!entry.is_object()) continue;
    const auto work = SquareObject::parseSquareObjectWithDictionay(entry);
    if (!ListEntries::isWork(work)) continue;
    std::optional<std::string> owner = work->uid;
    if (!owner && work->user) owner = work->user->user_id;
    if (owner != looked.owner) continue;
    if (Text::stringByTrimmingWhitespaceAndNewlines(work->source->content.value_or("")) != content) continue;
    if (work->source->imageArray.size() != looked.photoCount) continue;
    found.push_back(*work->source->gruopID);
  }
  return found;
}

void read(const Value& form, const Looked& looked, std::function<void(const Read& read)> answered) {
  const UploadRequests::WorksRead call = UploadRequests::worksReadOf(form);
  UploadRequests::readWorks(
      form,
      [answered, call, looked](const ReplyEnvelope& envelope) {
        Read read;
        read.ids = matching(envelope, call.mod, call.act, looked);
        if (!read.ids && !envelope.succeeded()) read.refusal = envelope.errorInfo();
        if (read.ids) {
          LOG_INFO("the works read holds {} of the sender's with the work's text and photo count", read.ids->size());
        }
        answered(read);
      },
      [answered](const NSError&) { answered(Read{}); });
}

bool holdsNewOne(const Ids& earlier, const Ids& now) {
  return std::any_of(now.begin(), now.end(), [&earlier](const std::string& id) {
    return std::find(earlier.begin(), earlier.end(), id) == earlier.end();
  });
}

}  // namespace SubmittedWorks
