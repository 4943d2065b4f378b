#pragma once
// The one owner of the work being published: the only code that writes the
// pending-upload table ("postImage.sqlite"), the work's photo files
// ("tempImage/photos[i].jpg"), the work's own fields ("postImage.json": text,
// tags, square or activity, photo count) and the upload state.
//
// A send stores the work (photos encoded on a background queue, then the
// files, rows and fields written in photo order) and starts the first
// attempt; "重发" starts another attempt. An attempt posts the start
// notification from the "uploadImageBackground" queue, sends one uploadImg
// per photo that is neither accepted nor still in flight, waits for those in
// flight, and submits on the 2-second tick of the main run loop once every
// row has its attachment id. Every reply carries the work id (new with each
// send) and the attempt id (new with each send or retry) it was made for: a
// reply for another work changes nothing, and one for an older attempt may
// only record an accepted id into a row still at "0". An attempt fails once
// (one toast, one failure notification) and posts nothing after that.
//
// The work outlives the process: at start the fields, rows and files found in
// the data folder make a failed work that "重发" publishes. The store, photo
// files included, is removed in one place: when a new send replaces a failed
// work, when its submit was accepted, or when the user signs out (and at
// start, when photo files are left without a complete store).
//
// All calls but pendingPaths and withFilesHeld are for the main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/base/server/ReplyEnvelope.h"
#include "app/publishing/UploadNotifications.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Value.h"

class UIImage;

class PendingWork : public std::enable_shared_from_this<PendingWork> {
 public:
  struct Work {
    // The compose screen's text.
    std::string content;
    // The selected tags, each followed by "|".
    std::string tags;
    // YES: to the square; NO: into the activity actID.
    bool SQU = true;
    std::optional<std::string> actID;
    std::size_t photoCount = 0;

    bool operator==(const Work&) const = default;
  };

  // What a test replaces: the JPEG encoder (run on the encoding queue) and
  // the tick. Time itself is the run loop's clock, manual in tests.
  struct Policy {
    std::function<Bytes(const std::shared_ptr<UIImage>&)> encode;
    NSTimeInterval tickInterval = 2.0;
  };

  static constexpr const char* kBusyToast = "少年不要慌，太频繁了，发完先。。。";
  // A pending photo whose file is gone, or rows that no longer match the work.
  static constexpr const char* kUnreadablePhotoToast = "图片读取失败";
  // A photo the server did not take, when its reply says nothing itself.
  static constexpr const char* kPhotoRefusedToast = "图片上传失败";
  static constexpr const char* kEncodingQueueLabel = "encodePendingWork";

  // The coordinator of the app; made (and restored from the data folder) on
  // first use.
  static std::shared_ptr<PendingWork> shared();
  // Tests: forgets the shared coordinator, so the next shared() restores
  // from the data folder in force.
  static void resetForTesting();

  PendingWork();
  explicit PendingWork(Policy policy);
  ~PendingWork();

  void setPolicy(Policy policy);

  // Stores the work and starts publishing it. Refused with kBusyToast (false)
  // while the pending work is being stored, uploads, submits, or still has a
  // request in flight; a failed work with nothing in flight is replaced.
  bool send(const Work& work, std::vector<std::shared_ptr<UIImage>> photos);
  // "重发": a new attempt for a failed work. Ignored (false) while an attempt
  // runs or when no work waits.
  bool retry();
  // Signing out: stops the running attempt (its late replies are dropped by
  // work id), then removes the pending work.
  void stopAndDiscardForSignOut();

  // Finished when no work is pending.
  UploadStatus status() const;
  // A send would be refused now.
  bool busy() const;
  // A failed work waits for "重发" with nothing in flight: a send would
  // replace it, so the compose screen asks first.
  bool waitsForRetry() const;
  std::optional<Work> work() const;

  // Any thread: the files of the pending work (store, journals, photos), which
  // cache clearing keeps.
  std::vector<std::string> pendingPaths() const;
  // Any thread: runs `task` with the pending files neither written nor
  // removed meanwhile, handing it pendingPaths().
  void withFilesHeld(const std::function<void(const std::vector<std::string>& kept)>& task) const;

  static std::string databasePath();
  static std::string workFilePath();
  static std::string photoPath(std::size_t index);
  // "tempImage" in the image folder: the work's photo files and nothing else.
  static std::string photoFolder();

 private:
  enum class Phase { None, Storing, Uploading, Submitting, Failed };
  struct Outcome;

  void restore();
  void stored(std::uint64_t workId, bool complete);
  // Lock held: marks `indices` in flight for the current attempt and starts the tick.
  void beginAttemptLocked(const std::vector<std::size_t>& indices);
  void sendPhotos(std::uint64_t workId, std::uint64_t attemptId, const std::vector<std::size_t>& indices,
                  Value startObject, const std::shared_ptr<UIImage>& thumbnail);
  void startPhoto(std::uint64_t workId, std::uint64_t attemptId, std::size_t index, const Value& baseForm);
  void photoEnded(std::uint64_t workId, std::uint64_t attemptId, std::size_t index, const Outcome& outcome);
  void progressed(std::uint64_t workId, std::uint64_t attemptId, double fraction);
  void tick();
  void submitted(std::uint64_t workId, std::uint64_t attemptId, bool accepted, const std::string& toast,
                 const Value& form);
  // Lock held: ends the attempt as failed; answers whether it was running.
  bool failLocked();
  void postFailure(const std::string& toast, const Value& object);
  void stopTimerLocked();
  Value formLocked() const;
  // The one removal of the store (rows with journals, fields, photo files);
  // callers hold filesMutex_.
  static void removeStore();
  std::uint64_t nextId() { return ++lastId_; }

  Policy policy_;
  mutable std::mutex mutex_;
  // Held while the store and photo files are written or removed.
  mutable std::mutex filesMutex_;
  std::optional<Work> work_;
  Phase phase_ = Phase::None;
  std::uint64_t lastId_ = 0;
  std::uint64_t workId_ = 0;
  std::uint64_t attemptId_ = 0;
  // Photo index -> the attempt whose request for it has not answered.
  std::map<std::size_t, std::uint64_t> inFlight_;
  std::shared_ptr<NSTimer> timer_;
  std::shared_ptr<UIImage> thumbnail_;
};
