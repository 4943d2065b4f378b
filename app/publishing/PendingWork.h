#pragma once
// The one owner of the work being published: the only code that writes the
// pending-upload table ("postImage.sqlite"), the work's photo files
// ("tempImage/photos[i].jpg"), the work's record ("postImage.json": text,
// tags, square or activity, photo count, where each photo came from, and the
// account that sent it) and the upload state, and the one place that says
// what state a work is in.
//
// A send first writes the work's record, on the main thread and before the
// compose screen closes: from then on a kill never loses the work. The photos
// are then encoded on a background queue, the files and rows written, and the
// record marked stored; only then does the first attempt start. "重发" starts
// another attempt. An attempt posts the start notification from the
// "uploadImageBackground" queue, sends one uploadImg per photo that is neither
// accepted nor still in flight, waits for those in flight, and submits on the
// 2-second tick of the main run loop once every row has its attachment id.
// Every reply carries the work id (new with each send) and the attempt id
// (new with each send or retry) it was made for: a reply for another work
// changes nothing, and one for an older attempt may only record an accepted id
// into a row still at "0". An attempt fails once (one toast, one failure
// notification) and posts nothing after that.
//
// A submit whose reply is lost may have made the work: before the first
// submit the first page of the works the server holds where it files the work
// is read and noted in the record (SubmittedWorks); before each submit the
// record says its ending is unknown. After a lost reply the works are read
// again, down to those noted: a work of the sender's with that text and photo
// count, filed there, above them is this one, published, and its store goes;
// none means it was not made ("网络连接失败!", waiting for "重发"). When that
// read fails too, the ending stays unknown, and the server is read again
// first at the next start, on "重发" and before a new send may replace the
// work, so no work is ever shown failed while the server holds it, nor sent
// twice. When a read answers but cannot come down to the works noted, no
// read will tell (for this run, or until the work comes back at a sign-in):
// none is made again, and the user decides, never blocked: a new send may
// replace the work (the compose screen asks), and "重发" sends it again only
// through resendNotKnowing (the square asks first). A read that fails before
// the first submit keeps the submit from going (nothing could tell a lost
// reply's ending then). Meanwhile any screen's read of a list of works
// (ItemState::hearReads) that tells by the same rule settles it as well:
// published, or not made and sent by the next "重发" at once. A submit
// refused because its photos made a work that has gone since ends the work:
// it was made, and deleted before any read found it.
//
// A work is its sender's. Only while that account is signed in does anything
// show it (state, snapshot, toasts, upload broadcasts) or can it be retried.
// A log-out leaves a running attempt to finish with the sender's session
// (log-out ends no session on the server), silently; a work that waits, or
// whose attempt fails meanwhile, is parked in a folder of its account
// ("pendingWorks" in the data folder) and comes back, waiting for "重发", when
// that account signs in again. A send of another account parks a running
// work of the sender's first: one work is stored where the upload reads it.
// A work parked while its photos are still being stored goes on being stored,
// into its account's folder (its rows are made when it comes back), so no
// stage of a work is lost to another account's send or sign-in; a work that
// cannot be parked stays where it is, and another account's send is refused
// meanwhile.
//
// The work outlives the process: at start a record marked stored (or one
// written by an earlier version, which wrote it last) with its rows makes a
// failed work that "重发" publishes; a record whose photos were cut short
// makes a failed work whose photos are made again from the photo library.
// A store moved record last and cut short on the way is put back together
// with its record first. A record of an earlier version names no account: it
// is the account's signed in at that start (an earlier version dropped the
// work at every log-out, so a work it left belongs to the account still signed
// in), and with no one signed in it is removed. A store that cannot be used is
// named in the log before it goes. The store, photo files included, is removed
// in one place, its record first: when a new send replaces a failed work, when
// its submit was accepted or a read found the work it made (and at start, as
// said).
//
// All calls but pendingPaths and withFilesHeld are for the main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/base/server/ItemState.h"
#include "app/base/server/ReplyEnvelope.h"
#include "app/publishing/SubmittedWorks.h"
#include "app/publishing/UploadNotifications.h"
#include "app/publishing/picker/PickedPhotoInfo.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Value.h"

class UIImage;

class PendingWork : public std::enable_shared_from_this<PendingWork> {
 public:
  // Where a photo of the work came from: the library asset it was picked
  // from and how the picker drew it, so that it can be made again.
  struct PhotoSource {
    std::string referenceURL;
    PickedPhotoInfo::ImageKind kind = PickedPhotoInfo::ImageKind::FullResolution;

    bool operator==(const PhotoSource&) const = default;
  };

  struct Work {
    // The compose screen's text.
    std::string content;
    // The selected tags, each followed by "|".
    std::string tags;
    // YES: to the square; NO: into the activity actID.
    bool SQU = true;
    std::optional<std::string> actID;
    std::size_t photoCount = 0;
    // One for each photo, in order, or none (photos that cannot be made again).
    std::vector<PhotoSource> sources;
    // The user id of the account that sent it (set by send).
    std::string owner;
    // Set by the coordinator, kept in the record: the works the server held
    // where the work goes before its first submit (the first page of them,
    // SubmittedWorks::Before); nothing until that read.
    std::optional<SubmittedWorks::Before> worksBefore;
    // A submit went out and how it ended is not known (its reply was lost,
    // or the app ended meanwhile, and no read has told since).
    bool endingUnknown = false;

    bool operator==(const Work&) const = default;
  };

  // The steps of storing a work on the encoding queue, after its record.
  enum class StoreStep {
    // Nothing of the work but its record is written yet.
    Begun,
    // Another photo file is written (the count says how many are).
    PhotoWritten,
    // Every photo file is written, no row yet.
    RowsBegun,
    // Every row is written; the record is not marked stored yet.
    RowsWritten,
    // The record is marked stored; the main loop has not heard yet.
    Completed,
  };

  // What a test replaces: the JPEG encoder (run on the encoding queue), the
  // tick, a hook that hears each step of storing, and what starts the storing
  // (by default it goes to the "encodePendingWork" queue; a test may hold it
  // back). Time itself is the run loop's clock, manual in tests.
  struct Policy {
    std::function<Bytes(const std::shared_ptr<UIImage>&)> encode;
    NSTimeInterval tickInterval = 2.0;
    std::function<void(StoreStep step, std::size_t photosWritten)> storeStep;
    std::function<void(std::function<void()> storing)> startStoring;
  };

  // What a work's placeholder shows for it.
  enum class WorkState {
    // Being stored, uploaded or submitted: "发送中...".
    Sending,
    // Waits for "重发": "发送失败!".
    Failed,
    // The server took it: "发送成功!".
    Published,
    // A submit was refused because an earlier one had made the work from
    // these photos, and it has gone since (deleted): nothing is left to send.
    Gone,
    // Replaced by another work, or not the signed-in account's: nothing to retry.
    Dropped,
  };

  // The pending work as its placeholder shows it.
  struct Snapshot {
    std::uint64_t workId = 0;
    Work work;
    // The photo files in order (present once the work is stored).
    std::vector<std::string> photoPaths;
    // The first photo, when it can be had now.
    std::shared_ptr<UIImage> cover;
  };

  static constexpr const char* kBusyToast = "少年不要慌，太频繁了，发完先。。。";
  // A pending photo whose file is gone, or rows that no longer match the work.
  static constexpr const char* kUnreadablePhotoToast = "图片读取失败";
  // A photo the server did not take, when its reply says nothing itself.
  static constexpr const char* kPhotoRefusedToast = "图片上传失败";
  static constexpr const char* kEncodingQueueLabel = "encodePendingWork";
  // A send with no account signed in (the compose screen is reached only
  // signed in).
  static constexpr const char* kNotSignedInToast = "请先登录";
  // A send while another account's work cannot be moved out of the way (its
  // files could not be parked): that work is kept, and this send waits.
  static constexpr const char* kCannotMakeRoomToast = "发送失败，请稍后重试";
  // A "重发" that met a read which answers but cannot tell whether the work's
  // last submit made it, without asking first (readBackFirst): nothing is
  // submitted; the next "重发" asks (endingCannotBeTold).
  static constexpr const char* kEndingNotKnownToast = "发送失败，请稍后重试";

  // How the read before the user's next step ended (readBackFirst).
  enum class ReadBack {
    // The ending is known now: the work was published, or it waits for
    // "重发" with nothing made.
    Known,
    // The works the server holds answered but cannot tell: the user decides
    // (endingCannotBeTold).
    NotKnown,
    // The read failed too (its failure toast shown); the ending stays unknown.
    Failed,
  };

  // The coordinator of the app; made (and restored from the data folder) on
  // first use, which the app makes at launch. It follows the signed-in
  // account from then on (SignedInAccount's change notification).
  static std::shared_ptr<PendingWork> shared();
  // Tests: forgets the shared coordinator, so the next shared() restores
  // from the data folder in force.
  static void resetForTesting();

  PendingWork();
  explicit PendingWork(Policy policy);
  ~PendingWork();

  void setPolicy(Policy policy);

  // Records the work as the signed-in account's, then stores and publishes
  // it. Refused with kBusyToast (false) while that account's pending work is
  // being stored, uploads, submits, or still has a request in flight; a failed
  // work with nothing in flight is replaced. Another account's work is parked
  // first, its attempt stopped (its storing goes on into its parked folder);
  // refused with kCannotMakeRoomToast when it cannot be. Refused without a
  // word when this account's parked work comes back only now (it could not at
  // sign-in): it waits for "重发", and only the user may replace it. When it
  // answers true the work's record is written.
  bool send(const Work& work, std::vector<std::shared_ptr<UIImage>> photos);
  // "重发" on the placeholder of work `workId`: a new attempt, when that work
  // is the one waiting. Ignored (false) while an attempt runs, for any other
  // work, and while its ending cannot be told (only resendNotKnowing sends
  // what may be on the server already).
  bool retry(std::uint64_t workId);
  // "重发" chosen by the user for work `workId`, whose last submit's ending
  // cannot be told: the unknown ending is let go (the works there now are
  // read before the submit, as for a first one) and a new attempt starts.
  // False, nothing changed, for any other work or state.
  bool resendNotKnowing(std::uint64_t workId);
  // The signed-in account changed (log-out, sign-in): a waiting work of
  // another account is parked, the signed-in account's parked work comes
  // back. A running attempt of the account that left goes on, unless the
  // account signed in now has a parked work to take its place.
  void followSignedInAccount();

  // The signed-in account's pending work: what the methods below answer
  // about. Another account's work is none of them.
  // Finished when no work is pending.
  UploadStatus status() const;
  // The state of work `workId`, made by this run (a placeholder's work).
  WorkState stateOf(std::uint64_t workId) const;
  // The pending work; nothing when none is.
  std::optional<Snapshot> snapshot() const;
  // The group id of the server's work that work `workId` of this run was
  // published as; "" when it was not, or the server did not say.
  std::string publishedAs(std::uint64_t workId) const;
  // A send would be refused now.
  bool busy() const;
  // A failed work waits for "重发" with nothing in flight: a send would
  // replace it, so the compose screen asks first.
  bool waitsForRetry() const;
  // The waiting work's last submit ended unknown: reads what the server holds
  // before a new send may replace it or "重发" goes on, and answers true. Its
  // row shows it sending meanwhile, and a send is refused. `settled` runs on
  // the main loop with how the read ended. Answers false, running nothing,
  // when no such work waits, or when a read found already that its ending
  // cannot be told (endingCannotBeTold: no read is made again).
  bool readBackFirst(std::function<void(ReadBack told)> settled);
  // The waiting work's last submit ended unknown and a read found that what
  // the server holds cannot tell: a send may replace it (after the user's
  // answer), and "重发" goes only through resendNotKnowing.
  bool endingCannotBeTold() const;
  std::optional<Work> work() const;

  // Any thread: the files of the pending work (store, journals, record,
  // photos) and the parked works, which cache clearing keeps.
  std::vector<std::string> pendingPaths() const;
  // Any thread: runs `task` with the pending files neither written nor
  // removed meanwhile, handing it pendingPaths().
  void withFilesHeld(const std::function<void(const std::vector<std::string>& kept)>& task) const;

  static std::string databasePath();
  static std::string workFilePath();
  static std::string photoPath(std::size_t index);
  // "tempImage" in the image folder: the work's photo files and nothing else.
  static std::string photoFolder();
  // "pendingWorks" in the data folder: the parked works, a folder each.
  static std::string parkedFolder();
  // The folder of the work parked for the account `owner` (any text: it
  // never leaves parkedFolder()).
  static std::string parkedFolderOf(const std::string& owner);

 private:
  // Checking: the works the server holds are read (SubmittedWorks).
  enum class Phase { None, Storing, Uploading, Submitting, Checking, Failed };
  // Why the works the server holds are read.
  enum class Check {
    // Before a submit: the first one's earlier works, or whether the last
    // one whose ending is unknown made the work.
    BeforeSubmit,
    // The submit's reply was lost.
    LostReply,
    // Found at start (or coming back at sign-in) with its ending unknown.
    AtStart,
    // Before a new send may replace it, or before "重发" goes on: the screen
    // that asked takes what it tells.
    Asked,
  };
  enum class SubmitEnd { Accepted, Refused, Lost };
  struct Outcome;

  void restore();
  // Files lock held: puts back together a store whose move (parking or
  // coming back) was cut short by the end of the process.
  static void mendCutShortMoveLocked();
  // Files lock held: makes the store where the upload reads it the pending
  // work (or removes it), for `viewer` signed in now with `token`. With
  // `storingWorkId`, it is that work, whose storing is still under way.
  void adoptStoreLocked(const std::string& viewer, const std::string& token,
                        std::optional<std::uint64_t> storingWorkId = std::nullopt);
  // Files lock held: parks another account's work (a running one only when
  // `makeRoom`, or when `viewer` has a parked work) and brings back viewer's;
  // answers whether it did.
  bool followLocked(const std::string& viewer, const std::string& token, bool makeRoom);
  // Both locks held: stops the pending work and moves its store to its
  // account's parked folder; a storing under way follows it there. Answers
  // false, the work left as it was, when the store cannot move.
  bool parkLocked();
  // Files lock held, no work pending: moves viewer's parked store back and
  // adopts it; answers whether it came back.
  bool unparkLocked(const std::string& viewer, const std::string& token);
  // Files lock held: where the storing of work `workId` writes now: "" for
  // the store where the upload reads, its account's parked folder while it is
  // parked, nothing once it was replaced or dropped.
  std::optional<std::string> storingFolderLocked(std::uint64_t workId) const;
  // Lock held: the pending work is the signed-in account's.
  bool visibleLocked() const;
  // Lock held: starts storing the current work on the encoding queue; with
  // no photos they are made again from the work's sources.
  void startStoringLocked(std::vector<std::shared_ptr<UIImage>> photos);
  // On the encoding queue: answers whether the work was stored whole.
  bool store(std::uint64_t workId, const Work& work, std::vector<std::shared_ptr<UIImage>> photos,
             const Policy& policy);
  void stored(std::uint64_t workId, bool complete);
  // Lock held: marks `indices` in flight for the current attempt and starts the tick.
  void beginAttemptLocked(const std::vector<std::size_t>& indices);
  void sendPhotos(std::uint64_t workId, std::uint64_t attemptId, const std::vector<std::size_t>& indices,
                  Value startObject, const std::shared_ptr<UIImage>& thumbnail);
  void startPhoto(std::uint64_t workId, std::uint64_t attemptId, std::size_t index, const Value& baseForm);
  void photoEnded(std::uint64_t workId, std::uint64_t attemptId, std::size_t index, const Outcome& outcome);
  void progressed(std::uint64_t workId, std::uint64_t attemptId, double fraction);
  void tick();
  // Both locks held: the submit goes next, and the record says its ending is unknown until it is told.
  void beginSubmitLocked();
  void submit(std::uint64_t workId, std::uint64_t attemptId, const Value& form);
  // `made`: the group id an accepted submit's reply names.
  void submitted(std::uint64_t workId, std::uint64_t attemptId, SubmitEnd end, const std::string& toast,
                 const Value& form, const std::string& made);
  // What a read of the works the server holds goes by: the work looked for,
  // the works there before its first submit, and whether its last submit's
  // ending is unknown (the read tells it) or not (the read notes the works
  // there before).
  struct Probe {
    SubmittedWorks::Looked looked;
    std::optional<SubmittedWorks::Before> before;
    bool endingUnknown = false;
  };
  // Lock held: the current work's.
  Probe probeLocked() const;
  // Lock held, the work found at start with its ending unknown: the read
  // goes out from the main loop.
  void checkAtStartLocked();
  void readBack(std::uint64_t workId, std::uint64_t attemptId, Check why, const Value& form, const Probe& probe);
  void checked(std::uint64_t workId, std::uint64_t attemptId, Check why, const Value& form,
               const SubmittedWorks::Read& read);
  // Both locks held: the server holds the current work (`made`: its group
  // id, "" when not known); it leaves, its store with it.
  void publishedLocked(const std::string& made);
  // Both locks held: the server made the current work with an earlier submit
  // and it has gone since; it leaves, its store with it.
  void goneLocked();
  // Both locks held: the current work leaves, its store with it.
  void leaveLocked();
  // Any answered read of a screen (ItemState::heardRead): a list of works
  // that tells how a lost submit ended (SubmittedWorks::toldByList) settles
  // the waiting work as the read after the lost reply would have.
  void heard(const ItemState::HeardRead& read);
  void announcePublished(const Value& form, bool announce);
  // Both locks held: rewrites the current work's record where the upload reads it.
  void writeRecordLocked() const;
  // Lock held: ends the attempt as failed; answers whether it was running.
  bool failLocked();
  // Lock held: the attempt is storing, uploading, submitting or checking.
  bool runningLocked() const;
  // Lock held: running, or a photo's request still out.
  bool busyLocked() const;
  // The indicator goes off; the toast and the broadcast only when `announce`
  // (the work is the signed-in account's).
  void postFailure(const std::string& toast, const Value& object, bool announce);
  void stopTimerLocked();
  Value formLocked() const;
  // The one removal of the store where the upload reads (record, rows with
  // journals, photo files); callers hold filesMutex_.
  static void removeStore();
  std::uint64_t nextId() { return ++lastId_; }

  Policy policy_;
  mutable std::mutex mutex_;
  // Held while the store and photo files are written or removed; taken
  // before mutex_ when both are.
  mutable std::mutex filesMutex_;
  std::optional<Work> work_;
  Phase phase_ = Phase::None;
  std::uint64_t lastId_ = 0;
  std::uint64_t workId_ = 0;
  std::uint64_t attemptId_ = 0;
  // The store on disk is the current work's, whole.
  bool storeReady_ = false;
  // A storing of the current work runs on the encoding queue.
  bool storing_ = false;
  // Works parked while their storing ran on: work id -> the account in whose
  // parked folder it goes on; until the storing ends or the work comes back.
  std::map<std::uint64_t, std::string> parkedStorings_;
  // The running attempt is the work's first, begun by its send.
  bool firstAttempt_ = false;
  // Works of this run that the server took -> the group id it gave them ("" when not known).
  std::map<std::uint64_t, std::string> published_;
  // Works of this run made by an earlier submit and gone since.
  std::set<std::uint64_t> gone_;
  // ServerCall's post count when the last submit's reply was lost: only a
  // read posted after it may tell how it ended (0: the work was found at
  // start, its submit of an earlier run).
  std::uint64_t unknownSince_ = 0;
  // Photo index -> the attempt whose request for it has not answered.
  std::map<std::size_t, std::uint64_t> inFlight_;
  std::shared_ptr<NSTimer> timer_;
  std::shared_ptr<UIImage> thumbnail_;
  // The session of the work's account, for its requests once that account
  // has signed out; in memory only, while the work is pending.
  std::string ownerToken_;
  // Told how the read a screen asked for ended (readBackFirst).
  std::function<void(ReadBack told)> askedSettled_;
  // The work whose ending a read found cannot be told (0: none); work ids
  // are new with each work, so another work never inherits it.
  std::uint64_t untoldWorkId_ = 0;
};
