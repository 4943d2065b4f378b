#pragma once
// The requests of publishing a pending work, shared by the first upload from
// the compose screen and the retry from the square: one uploadImg POST per
// photo (its file as Base64 under "photos[i][...]", i the photo's place in
// the whole pending list), then one submit (submitPost for the square,
// postAct for an activity) with the attachment ids the photos got.
//
// Posting works from any thread; every reply and failure comes back on the
// main loop. The network indicator goes on with each POST and off with each
// answer.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base/model/ImageObject.h"
#include "app/base/server/ReplyEnvelope.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Value.h"

class HTTPRequestOperation;

class UploadRequests {
 public:
  using ReplyHandler = std::function<void(const ReplyEnvelope& envelope)>;
  using FailureHandler = std::function<void(const NSError& error)>;
  // Share of the photo's body sent so far, 0 to 1.
  using ProgressHandler = std::function<void(float fraction)>;

  UploadRequests() = delete;

  // The repeating check of how many photos were accepted.
  static constexpr NSTimeInterval kTickInterval = 2.0;
  // Label of the serial queue each upload (or retry) runs on.
  static constexpr const char* kUploadQueueLabel = "uploadImageBackground";
  static constexpr const char* kSquareType = "squ";
  static constexpr const char* kActivityType = "activity";
  // How many of the latest works the read of a submit's works asks for.
  static constexpr int kWorksReadLimit = 30;
  // The most pages one read of a submit's works goes through (see
  // SubmittedWorks): each is a request the work's row waits on, "发送中...",
  // and 300 works newer than the work where it goes (the sender's own, or an
  // activity's) is far more than a lost reply normally sees before it is
  // settled; a read that goes further tells nothing.
  static constexpr int kWorksReadPages = 10;

  // "postImage.sqlite" in the data folder: the pending list (PendingWork owns it).
  static std::string pendingDatabasePath();

  // "photos[<index>][<field>]".
  static std::string photoFieldName(long long index, const std::string& field);
  // Adds file_code, file_extention and old_name of the photo at `index`.
  // Answers false, adding nothing, when the photo's file cannot be read.
  static bool addPhotoFields(Value& form, const ImageObject& photo, long long index);

  // POSTs SjSecUserCenter/uploadImg. `progress` (may be empty) hears the
  // body's progress whenever at least one byte is expected.
  static std::shared_ptr<HTTPRequestOperation> postPhoto(const Value& form, ProgressHandler progress,
                                                          ReplyHandler onReply, FailureHandler onFailure);
  // The attachment ids of `rows` in order, joined by ","; with `skipMissing`
  // the rows still at "0" are left out.
  static std::string joinedAttachIds(const std::vector<std::shared_ptr<ImageObject>>& rows, bool skipMissing);

  // The call that reads the latest works where a submit of `form` files its
  // work: the sender's own works (SjIndex/index, flagStyle 5) for the
  // square, the activity's works (SjActivity/actWorks) for an activity.
  struct WorksRead {
    const char* mod;
    const char* act;
  };
  static WorksRead worksReadOf(const Value& form);
  // Where a submit of `form` files its work: the activity's id, or nothing
  // for the square. The finish and failure broadcasts carry the form.
  static std::optional<std::string> activityOf(const Value& form);
  // Reads page `page` (kWorksReadLimit works a page, newest first) of those
  // works with the session of a submit's form. A read: sent again once when
  // its connection closes unanswered.
  static void readWorks(const Value& form, int page, ReplyHandler onReply, FailureHandler onFailure);
  // POSTs the form to SjSecUserCenter/submitPost when its type is "squ",
  // else to SjActivity/postAct.
  static void submit(const Value& form, ReplyHandler onReply, FailureHandler onFailure);
};
