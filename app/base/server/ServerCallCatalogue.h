#pragma once
// Every call of the server's API, by (module, action), and whether it only
// reads. This is the one list: ServerCall asks it for every request it
// posts, and a test checks it against every call the sample server serves.
//
// A read (a feed, a list, a profile, a detail, a counter, a search) changes
// nothing the user did when it is asked twice, so the transport sends it
// again, once, when its connection closes before any reply. Reading a
// notice list or a conversation clears its unread counter on the server;
// asking again clears nothing more, so those are reads too. Everything else
// (a like, a follow, a comment, a message, a sign-in that opens a session,
// a code sent by SMS, a deletion, an upload) is a write and is never sent
// twice by the transport. A call the list does not know is sent as a write,
// with a log line, and the test suites fail on it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class CallKind : std::uint8_t { Read, Write };

class ServerCallCatalogue {
 public:
  struct Entry {
    std::string_view mod;
    std::string_view act;
    CallKind kind;
    // For a write (or a read whose screen must say it failed): what its
    // refusal shows when the server gives no text of its own (empty when no
    // screen shows one).
    std::string_view refused{};
  };

  ServerCallCatalogue() = delete;

  // Every call, once.
  static std::span<const Entry> entries();
  // The kind of (mod, act); a call the list does not know is a write (and is
  // remembered for unlistedCallsPosted).
  static CallKind kindOf(std::string_view mod, std::string_view act);
  // The text a refusal of (mod, act) shows when the server gives none; the
  // server-call layer puts it in the envelope, so a refused write's
  // errorInfo() is never empty. Nothing for a read.
  static std::optional<std::string_view> refusalText(std::string_view mod, std::string_view act);
  // "mod/act" of every call asked about in this process that the list does
  // not know, in the order they came.
  static std::vector<std::string> unlistedCallsPosted();
};
