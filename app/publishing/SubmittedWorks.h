#pragma once
// Whether a submit whose reply was lost made its work: the server is asked
// for the latest works where the submit files its work (the sender's own for
// the square, the activity's for an activity) and the sender's works there
// with the work's text and photo count are noted by id. The same read, made
// before a work's first submit, notes the ones already there; a work with
// the text and photo count that is not among them was made by this work's
// submit. The server's own list decides, never a clock: the phone's clock
// and the server's need not agree.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/base/server/ReplyEnvelope.h"
#include "platform/foundation/Value.h"

namespace SubmittedWorks {

// The works that could be the submitted one: their ids.
using Ids = std::vector<std::string>;

// What a read found: the ids (newest first), or nothing with the text to
// show when the read was refused or failed (a refusal's own text, else
// empty for a lost connection or an unreadable reply).
struct Read {
  std::optional<Ids> ids;
  std::string refusal;
};

// What a work is looked for by.
struct Looked {
  // The sender's user id.
  std::string owner;
  std::string content;
  std::size_t photoCount = 0;
};

// The ids of `looked`'s owner's works in a reply of the works read (list
// "feedList") with its text (blanks at either end aside) and photo count;
// nothing when the reply holds no list.
std::optional<Ids> matching(const ReplyEnvelope& envelope, const std::string& mod, const std::string& act,
                            const Looked& looked);

// Reads the works of the submit `form` names (its session, type and
// activity) and answers, on the main loop, with the ones that could be
// `looked`.
void read(const Value& form, const Looked& looked, std::function<void(const Read& read)> answered);

// Whether `now` holds a work that `earlier` did not.
bool holdsNewOne(const Ids& earlier, const Ids& now);

}  // namespace SubmittedWorks
