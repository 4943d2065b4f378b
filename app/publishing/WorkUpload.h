#pragma once
// The background upload of a pending work: on its own serial queue it posts
// the start notification, starts one uploadImg request per pending photo,
// then runs a 2-second tick on that queue's run loop until every photo was
// accepted (then it submits the work) or a failure stops it. Replies arrive
// on the main loop, where the pending rows are updated and Progressing,
// Finish and Fail are posted. The upload keeps itself (and the compose
// screen handed to it) alive until its tick has stopped and no request runs.

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/publishing/UploadResults.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Value.h"

class ImageObject;
class UIImage;

class WorkUpload : public std::enable_shared_from_this<WorkUpload> {
 public:
  struct Work {
    // The text of the compose screen.
    std::string content;
    // The selected tags, each followed by "|".
    std::string tags;
    // YES: to the square; NO: into the activity actID.
    bool SQU = true;
    std::optional<std::string> actID;
    // The first photo: the start notification's sender.
    std::shared_ptr<UIImage> thumbnail;
    // How many photos the work has (rows of the pending list).
    std::size_t photoCount = 0;
    // Kept alive while the upload runs (the dismissed compose screen).
    std::shared_ptr<void> owner;
  };

  // Toast of a pending photo whose file is gone.
  static constexpr const char* kUnreadablePhotoToast = "图片读取失败";

  // Starts the upload on a new "uploadImageBackground" queue.
  static std::shared_ptr<WorkUpload> start(Work work);

  explicit WorkUpload(Work work);

  // The tick: submits once every photo was accepted.
  void clockTick(NSTimer& timer);
  // The answers so far (1 accepted, 0 refused).
  const UploadResults& results() const { return results_; }
  bool isTicking() const;

 private:
  void run();
  void startPhoto(const std::shared_ptr<ImageObject>& row, long long index);
  void photoAccepted(const Value& data);
  // A photo failed: stop the tick, toast, post Fail with the photo-failure dictionary.
  void photoFailed(const std::string& toast);
  void submitted(bool accepted, const std::string& toast, const Value& form);
  void stopTimer();
  Value baseForm() const;
  Value photoFailureForm() const;

  const Work work_;
  UploadResults results_;
  mutable std::mutex mutex_;
  std::shared_ptr<NSTimer> timerUpload_;
  bool stopped_ = false;
};
