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

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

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

  // The items, by what they name.
  static std::string like(const std::string& feedId) { return "like:" + feedId; }
  static std::string follow(const std::string& userId) { return "follow:" + userId; }
  static std::string join(const std::string& activityId) { return "join:" + activityId; }
  static std::string review(const std::string& activityId, const std::string& userId) {
    return "review:" + activityId + ":" + userId;
  }
  static std::string deletion(const std::string& groupId) { return "delete:" + groupId; }
  static std::string conversationDeletion(const std::string& listId) { return "delete-conversation:" + listId; }
};
