#pragma once
// The items a write is out for, so that every control asks the server about
// one item once at a time: a second tap on a like, a follow, a join, a
// pass, a deletion ... while the first call is out sends nothing and queues
// nothing, whichever screen or redrawn row it comes from. Main loop only.
//
//   const auto ticket = WritesInFlight::begin(WritesInFlight::like(feedId));
//   if (!ticket) return;                  // one is out: this tap asks nothing
//   PublicMethod::...(form, [ticket](bool taken, const std::string& text) {
//     ticket->end();                      // the item may be asked about again
//     ...
//   });
//
// An answer that never runs (dropped after a log-out) ends the ticket when
// its handler goes; items are kept for the account signed in, so nothing
// out for one account holds back the next.
//
// The item's waiting has this one owner: whoever drew a control of the item
// (the screen that sent the call, a row drawn meanwhile, a screen underneath
// drawn before the call began) hears here when a call for it begins and
// when it ends (WaitingControl::follow), so that every control showing the
// item waits while it is out and takes taps again after, also on a screen
// left while the call was out.
//
// A write whose answer was lost and whose read-back failed too has an
// unknown ending: the server may hold it or not. It is kept here for the
// account that made it (keepUnknown), in a file of that account's own
// (WritesInFlightFile: one entry a line, each naming its account), so it
// outlives the run and a log-out, and no other account ever meets it,
// until a read of its item, from any screen, tells how it ended
// (ItemState::heardRead settles it). Screens' appearances read it again
// (ItemState::readUnknownAgain), paced here so that whatever the screens
// do, an item is asked about a bounded number of times (ReadAgainPace).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/base/model/WorkTables.h"
#include "platform/foundation/Value.h"

class WriteTicket {
 public:
  WriteTicket(std::string item, std::uint64_t account) : item_(std::move(item)), account_(account) {}
  ~WriteTicket() { end(); }
  WriteTicket(const WriteTicket&) = delete;
  WriteTicket& operator=(const WriteTicket&) = delete;

  // The item's call has been answered; more than once is harmless.
  void end();

 private:
  std::string item_;
  std::uint64_t account_;
  bool ended_ = false;
};

// A write whose ending is unknown.
struct UnknownWrite {
  // WritesInFlight's name of its item (a like, a follow, words into a list ...).
  std::string item;
  // What its kind needs to tell the ending from a read: the state asked
  // for, the words and the list's page before them, the ids.
  Value facts;
  // ServerCall::postsSoFar() when it was kept: only a read posted after it
  // may settle it. 0 for one kept in an earlier run (every read is after).
  std::uint64_t since = 0;
};

// How often a kept write is read again when screens appear: at most once
// `least` seconds an item; after a read that failed (or could not tell) the
// wait doubles, up to `most`; a read that told how the item stands brings it
// back to `least`. On the run loop's clock.
struct ReadAgainPace {
  double least = 60;
  double most = 3600;
};

class WritesInFlight {
 public:
  WritesInFlight() = delete;

  // A ticket for `item` when no write is out for it (for the account signed
  // in now), else nullptr.
  static std::shared_ptr<WriteTicket> begin(const std::string& item);
  static bool isOut(const std::string& item);

  // Calls `changed` with the item each time a write for it begins (`out`)
  // and each time one ends, for the account signed in now (a call of an
  // account since logged out ends unheard), for the rest of the run.
  static void observe(std::function<void(const std::string& item, bool out)> changed);

  // ---- Writes whose ending is unknown, for the account signed in

  // Keeps (or replaces) the unknown write of `item` for the signed-in
  // account, in its file. Nothing is kept with no one signed in, nor a write
  // no read could settle: one of no kind, or whose facts lack the ids its
  // kind reads the item by (ItemState's kinds). The file is read the same
  // way: such an entry is dropped (and logged), and one kept by an earlier
  // version under another name of its item takes the name its facts give.
  static void keepUnknown(const std::string& item, Value facts);
  // Every unknown write of the account signed in, oldest first.
  static std::vector<UnknownWrite> unknownWrites();
  static std::optional<UnknownWrite> unknownWrite(const std::string& item);
  // A read has told its ending: the write is forgotten.
  static void settleUnknown(const std::string& item);
  // The read made after a write's answer was lost: when it `told` how the
  // item stands, an unknown write of it kept earlier is settled; when it
  // failed too, the write is kept with `facts` (keepUnknown).
  static void readBackEnded(const std::string& item, bool told, Value facts);
  // Where the signed-in account's unknown writes are kept ("" with no one
  // signed in).
  static std::string unknownWritesFile();
  // Forgets what is held in memory, as a relaunch does (the files stay).
  static void forgetLoadedForTesting();

  // A read of `item`'s kept write made again as a screen appears: nullptr
  // when none may go now (one is out, or the item's time under the pace has
  // not come), else the read's ending, to be called once with whether the
  // read told how the item stands. The reads a screen makes of its own
  // items are not paced: they settle the write whenever they come.
  static std::function<void(bool told)> beginReadAgain(const std::string& item);
  static constexpr ReadAgainPace kReadAgainPace{};

  // The items, by what they name. A work is named by its table and its id:
  // a square work and a work inside an activity may have the same ids.
  static std::string like(const std::string& feedId, bool activityWork) {
    return std::string("like:") + tableOf(activityWork) + ":" + feedId;
  }
  static std::string follow(const std::string& userId) { return "follow:" + userId; }
  static std::string join(const std::string& activityId) { return "join:" + activityId; }
  static std::string review(const std::string& activityId, const std::string& userId) {
    return "review:" + activityId + ":" + userId;
  }
  static std::string deletion(const std::string& groupId, bool activityWork) {
    return std::string("delete:") + tableOf(activityWork) + ":" + groupId;
  }
  static std::string conversationDeletion(const std::string& listId) { return "delete-conversation:" + listId; }
  // A field of the signed-in user's profile ("user_name", "descr", "user_avatar").
  static std::string profileField(const std::string& field) { return "profile:" + field; }
  // Words sent into a list, by the list's place (SentWords).
  static std::string words(const std::string& place) { return "words:" + place; }
  // The kind of an item: its name up to the first colon ("like", "words" ...).
  static std::string kindOf(const std::string& item) { return item.substr(0, item.find(':')); }

 private:
  static const char* tableOf(bool activityWork) { return activityWork ? WorkTables::kActivity : WorkTables::kSquare; }
};
