/*
 * Sends the pending-work upload's server calls: photo posts, the final submit, and reads of the
 * works list. Each goes through postForm, which shows the network indicator while the request
 * runs. postForm turns every answer into a reply envelope or a failure. The form's "type" field
 * picks the endpoints: the square type uses SjIndex/index for reads and the user-centre module's
 * submitPost to submit. Any other type uses the activity's actWorks and postAct, keyed by the
 * form's actID.
 */
#include "app/publishing/UploadRequests.h"

#include "app/base/server/PublicMethod.h"
#include "app/base/server/ZavoHTTPRequestManager.h"
#include "app/base/storage/Path.h"
#include "app/base/util/SafeStringForKey.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/net/HTTPRequestOperation.h"
#include "platform/ui/UIApplication.h"

namespace {

// This module serves both the photo upload and the square's submit.
constexpr const char* kModule = "SjSecUserCenter";
constexpr const char* kPhotoAction = "uploadImg";

void setIndicator(bool visible) { UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(visible); }

// Posts and hands every answer to the main loop with the indicator off first;
// a reply that is not a JSON object counts as a transport failure, and a
// 4xx with a refusal envelope (a body too large) as the refusal it is.
std::shared_ptr<HTTPRequestOperation> postForm(const std::string& mod, const std::string& act, const Value& form,
                                               UploadRequests::ReplyHandler onReply,
                                               UploadRequests::FailureHandler onFailure,
                                               HTTPRequestManager::FormKind kind = HTTPRequestManager::FormKind::Write) {
  setIndicator(true);
  const std::string call = mod + "/" + act;
  const auto fail = [mod, act, call, onReply, onFailure](const NSError& error) {
    setIndicator(false);
    // A failed HTTP response that carries a refusal envelope reaches onReply as that envelope, so
    // callers handle it like any other refusal. onFailure hears only of other failures.
    if (const auto refusal = ReplyEnvelope::refusalIn(mod, act, error)) {
      LOG_WARN("{} refused with HTTP {}: \"{}\"", call, error.failingStatusCode, refusal->errorInfo());
      if (onReply) onReply(*refusal);
      return;
    }
    LOG_WARN("{} failed: {}", call, error.description());
    if (onFailure) onFailure(error);
  };
  // The operation is returned so postPhoto can attach a progress block. Either handler may be
  // empty, and each is checked before it is called.
  return ZavoHTTPRequestManager::manager()->POST(
      PublicMethod::getPortPostAddressWithMod_act(mod, act), form,
      [mod, act, call, onReply, fail](const Value& reply) {
        const auto envelope = ReplyEnvelope::fromReplyTo(mod, act, reply);
        // A reply that is not a JSON object takes the same path as a transport failure, which also
        // turns the indicator off.
        if (!envelope) {
          fail(NSError{NSURLErrorDomain, NSURLErrorCannotDecodeContentData, "the reply is not a JSON object"});
          return;
        }
        setIndicator(false);
        LOG_INFO("{}: {}", call, reply);
        if (onReply) onReply(*envelope);
      },
      fail, kind);
}

}  // namespace

std::string UploadRequests::pendingDatabasePath() { return Path::dataDirectory() + "/postImage.sqlite"; }

// For example, photoFieldName(2, "file_code") gives "photos[2][file_code]".
std::string UploadRequests::photoFieldName(long long index, const std::string& field) {
  return "photos[" + std::to_string(index) + "][" + field + "]";
}

bool UploadRequests::addPhotoFields(Value& form, const ImageObject& photo, long long index) {
  const std::string path = photo.img_url.value_or("");
  // An empty path or an unreadable file returns false and leaves the form untouched; the three
  // fields are written only after the bytes are read.
  const auto bytes = path.empty() ? std::nullopt : NSFileManager::defaultManager()->contentsAtPath(path);
  if (!bytes) {
    LOG_WARN("pending photo {} cannot be read: {}", index, path);
    return false;
  }
  form[photoFieldName(index, "file_code")] = Base64::encode(*bytes);
  // The extension is ".jpg" whatever the file holds, and old_name carries the local path.
  form[photoFieldName(index, "file_extention")] = ".jpg";
  form[photoFieldName(index, "old_name")] = path;
  return true;
}

std::shared_ptr<HTTPRequestOperation> UploadRequests::postPhoto(const Value& form, ProgressHandler progress,
                                                                ReplyHandler onReply, FailureHandler onFailure) {
  auto operation = postForm(kModule, kPhotoAction, form, std::move(onReply), std::move(onFailure));
  if (operation && progress) {
    operation->setUploadProgressBlock([progress](std::uint64_t, std::uint64_t written, std::uint64_t expected) {
      // A zero expected size is skipped so the division never runs on it. For example, 512 of 2048
      // bytes gives 0.25.
      if (expected < 1) return;
      const float fraction = static_cast<float>(written) / static_cast<float>(expected);
      LOG_DEBUG("{:f}", fraction);
      progress(fraction);
    });
  }
  return operation;
}

std::string UploadRequests::joinedAttachIds(const std::vector<std::shared_ptr<ImageObject>>& rows, bool skipMissing) {
  std::string joined;
  bool first = true;
  for (const auto& row : rows) {
    // A row without an id counts as "0". For rows "12", none and "40", the result is "12,0,40", or
    // "12,40" with skipMissing. The first flag keeps commas only between kept ids.
    const std::string id = row->attatch_id.value_or("0");
    if (skipMissing && id == "0") continue;
    if (!first) joined += ",";
    joined += id;
    first = false;
  }
  return joined;
}

UploadRequests::WorksRead UploadRequests::worksReadOf(const Value& form) {
  // Any type other than the square's, including a missing one, reads the activity's list.
  if (SafeStringForKey::safeStringForKey(form, "type") == kSquareType) return {"SjIndex", "index"};
  return {"SjActivity", "actWorks"};
}

std::optional<std::string> UploadRequests::activityOf(const Value& form) {
  if (SafeStringForKey::safeStringForKey(form, "type") == kSquareType) return std::nullopt;
  // The form's actID is passed through as it is, even when empty.
  return SafeStringForKey::safeStringForKey(form, "actID");
}

// A fresh read form is built from the submit form: just the access token, the page, the limit, and
// either flagStyle "5" or the actId. The returned operation is discarded.
void UploadRequests::readWorks(const Value& form, int page, ReplyHandler onReply, FailureHandler onFailure) {
  const bool square = SafeStringForKey::safeStringForKey(form, "type") == kSquareType;
  const WorksRead call = worksReadOf(form);
  Value read = Value::object();
  read["access_token"] = SafeStringForKey::safeStringForKey(form, "access_token");
  read["page"] = std::to_string(page);
  read["limit"] = std::to_string(kWorksReadLimit);
  if (square) {
    read["flagStyle"] = "5";
  } else {
    read["actId"] = SafeStringForKey::safeStringForKey(form, "actID");
  }
  postForm(call.mod, call.act, read, std::move(onReply), std::move(onFailure), HTTPRequestManager::FormKind::Read);
}

void UploadRequests::submit(const Value& form, ReplyHandler onReply, FailureHandler onFailure) {
  // The submit form is posted unchanged; only the endpoint depends on its type.
  const bool square = SafeStringForKey::safeStringForKey(form, "type") == kSquareType;
  LOG_INFO("PARA:{}", form);
  postForm(square ? kModule : "SjActivity", square ? "submitPost" : "postAct", form, std::move(onReply),
           std::move(onFailure));
}
