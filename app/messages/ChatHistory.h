#pragma once
// A conversation as a chat's reads know it.
//
// The server lists a conversation newest first, a page at a time, with its
// total, and the conversation only grows at its newest end while a chat
// reads it: page numbers shift as messages come in, but a message's place
// counted from the conversation's first message stays. So every read is put
// at its places (the reply's total, its page and the size of the server's
// pages tell them), a message known by its id is kept once, at one place,
// and what is known forms stretches of consecutive places. The chat shows
// the stretch that ends with the newest message known, so it never shows a
// gap, and asks for the page just above it to read on (a page that overlaps
// what is known is fine). A stretch left behind by a read that jumped ahead
// joins again once the reads above it reach it.
//
// A reply without a total is placed by the messages it shares with what is
// known: a first page sharing none starts again from it (the gap before it
// is not known); an older page sharing none is placed as if nothing came in
// since the last total. A reply whose places disagree with what is known (a
// message at another place than before) moves what is known by the
// difference when all of it agrees; when what is known disagrees with
// itself, its newest part stands with the read and what lies below the read
// is forgotten, to be read again.
// An empty first page takes nothing away; without totals, an empty page
// just above what is shown says nothing is above it.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/services/ChatMessage.h"

class ChatHistory {
 public:
  // Identifiers that begin with this are made up from what a message is (one
  // that came without an id) and name no one message: such messages are
  // placed by their read only.
  static constexpr char kMadeUpMark = '~';
  // Totals past this are no conversation's (a reply that says so is placed
  // as one without a total).
  static constexpr long long kLargestTotal = 1'000'000'000'000LL;

  // One reply of the conversation.
  struct Read {
    // Oldest first (the reply lists them newest first).
    std::vector<std::shared_ptr<ChatMessage>> messages;
    int page = 1;
    // The page size asked for; 0 when not known.
    int limit = 0;
    std::optional<long long> totalCount;
    std::optional<long long> totalPages;
  };

  // What a read did to the stretch shown.
  struct Change {
    // Shown now above the former top (the rest as it was).
    std::size_t addedOnTop = 0;
    // Shown now after the former end.
    std::size_t addedAtEnd = 0;
    // The stretch shown is another one, or a message in it changed.
    bool replaced = false;
    // Messages the read made known, oldest first.
    std::vector<std::shared_ptr<ChatMessage>> added;

    bool shownChanged() const { return addedOnTop > 0 || addedAtEnd > 0 || replaced; }
  };

  Change take(const Read& read);
  // A count as a reply's text gives it (blanks around it aside): digits
  // only, else none.
  static std::optional<long long> countIn(const std::string& text);

  // The stretch shown, oldest first.
  const std::vector<std::shared_ptr<ChatMessage>>& shown() const { return shown_; }
  bool shows(const std::string& id) const;
  std::optional<long long> placeOf(const std::string& id) const;
  std::optional<long long> newestPlace() const;
  // The place of the top message shown.
  std::optional<long long> topPlace() const;
  // Whether the stretch shown begins with the conversation's first message.
  bool reachesStart() const;
  // The page of `limit` messages a page to ask for what is just above the
  // stretch shown; none when nothing is shown or nothing is above.
  std::optional<int> pageAbove(int limit) const;

 private:
  static bool isId(const std::string& identifier);
  // Where the read's newest message stands, or none when it cannot be placed.
  std::optional<long long> placeOfNewest(const Read& read, bool* startsAgain);
  void moveEverything(long long by);
  void forgetBelow(long long place);
  void forgetEverything();
  void put(long long place, const std::shared_ptr<ChatMessage>& message, Change& change,
           std::vector<long long>& replacedPlaces);
  void markStart(const Read& read, long long newest);
  int servedPageSize(int limit) const;
  void findShown(Change& change, const std::vector<long long>& replacedPlaces);

  std::map<long long, std::shared_ptr<ChatMessage>> byPlace_;
  std::unordered_map<std::string, long long> placeOfId_;
  // The conversation's size as best known: the largest total a reply gave,
  // or the newest place known and one.
  long long total_ = 0;
  // The place of the conversation's first message, once a read reached it.
  std::optional<long long> first_;
  // Places come from a reply's total (else from a first read without one).
  bool anchored_ = false;
  // The page size the server answers a page size asked for with.
  std::map<int, int> servedPageSizes_;
  std::vector<std::shared_ptr<ChatMessage>> shown_;
  long long shownTop_ = 0;
};
