#pragma once
// Whether a submit whose reply was lost made its work. The server's list of
// the works where the submit files its work (the sender's own for the square,
// the activity's for an activity) is read, newest first. Before a work's
// first submit its first page is kept: the works there before (`Before`).
// After a lost reply the list is read again, page after page, down to the
// first of those still there: a work above it (newer than every work there
// before) that is none of them, by the sender, with the work's text and photo
// count, filed where the submit files it, was made by this work's submits.
// A work further down may be an older one of the same text, so when the read
// does not come down to the works there before (not within
// UploadRequests::kWorksReadPages pages, or the list ends without one of them
// while their page was not the whole list), it tells nothing. The server's
// own list decides, never a clock: the phone's clock and the server's need
// not agree.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/server/ReplyEnvelope.h"
#include "platform/foundation/Value.h"

namespace SubmittedWorks {

using Ids = std::vector<std::string>;

// The works there before a work's first submit: the ids of the list's first
// page, newest first, and whether that page was the whole list.
struct Before {
  Ids ids;
  bool wholeList = false;

  bool operator==(const Before&) const = default;
};

// What a work is looked for by.
struct Looked {
  // The sender's user id.
  std::string owner;
  std::string content;
  std::size_t photoCount = 0;
};

// One page of the list as a read takes it.
struct Page {
  struct Entry {
    std::string id;
    // The sender's, with the work's text (blanks at either end aside) and
    // photo count, filed where the submit files it.
    bool looked = false;
  };
  // Every work of the page in order (entries without an id left out).
  std::vector<Entry> entries;
  // The list ends with this page: it is empty, or its total_page says so.
  bool last = false;
};

// Page `page` of a reply of the works read (list "feedList"), its works
// looked at for `looked` filed in `activity` (nothing: the square); nothing
// when the reply holds no list.
std::optional<Page> pageOf(const ReplyEnvelope& envelope, const std::string& mod, const std::string& act, int page,
                           const Looked& looked, const std::optional<std::string>& activity);

// What a read told.
enum class Told {
  // The works there before (the read before a first submit): `before`.
  Before,
  // The lost submit made the work.
  Made,
  // It did not: nothing of the work lies above the works there before.
  NotMade,
  // The list answered but cannot tell: the read did not come down to the
  // works there before.
  NotKnown,
  // The read was refused or failed: `refusal` is a refusal's own text, else
  // empty (a lost connection or an unreadable reply).
  Failed,
};

struct Read {
  Told told = Told::Failed;
  Before before;
  std::string refusal;
  // Told::Made: the id of the work found.
  std::string made;
};

// Reads the first page of the works where a submit of `form` files its work
// (with its session) and answers, on the main loop, with them (Told::Before)
// or Told::Failed.
void readBefore(const Value& form, std::function<void(const Read& read)> answered);

// Reads, page after page, whether a submit of `form` whose reply was lost made
// the work `looked`, `before` being the works there before its first submit
// (none known: Told::NotKnown, nothing read), and answers on the main loop.
void readEnding(const Value& form, const Looked& looked, const std::optional<Before>& before,
                std::function<void(const Read& read)> answered);

// What a list of works that any screen read tells of a lost submit, by the
// rule of the reads above: the square's feeds and a person's works
// (SjIndex/index by flagStyle) and an activity's works (SjActivity/actWorks),
// `form` the read's own. Made: a work looked for lies above one of the works
// there before in a list ordered newest first (so it is newer than they), or
// anywhere when those were the whole list. NotMade: the first page of a list
// that holds every work the submit could have made (every work, or the
// sender's own; the activity's for an activity), newest first, reaches one
// of the works there before without it, or (those being the whole list)
// ends without it. Any other read tells nothing: Told::NotKnown.
Read toldByList(std::string_view mod, std::string_view act, const Value& form, const ReplyEnvelope& envelope,
                const Looked& looked, const std::optional<std::string>& activity, const Before& before);

}  // namespace SubmittedWorks
