#pragma once
// The sample server's world kept in its data folder ("world.json"): users
// (with their password records, follows, bound numbers and unread counters),
// works with their photos, likes and comments, activities and participants,
// conversations (with how many of their messages each side deleted:
// "deletedBy", absent from worlds kept before, which read as deleted by
// nobody), uploads and the sessions (token digests), and the last id
// handed out. Times are kept as moments (seconds since 1970), so a world
// read again shows its ages against the server's clock as it reads then;
// worlds written before the set was dated from its making read the same way.
// The server writes it after every call that changed something,
// before that call is answered, through AtomicFile (a temporary file flushed
// and renamed over the old one), so a crash or kill leaves the old world or
// the new, never half of one; it is private to its user (0600).

#include <string>

#include "platform/foundation/Value.h"
#include "tools/sample-server/SampleData.h"

namespace SampleWorldFile {

inline constexpr const char* kFileName = "world.json";

// The world as kept.
Value toValue(const SampleData& data);
// Replaces the world of `data` (whose data folder, time and image host stay)
// with the one kept at `path`: false with a reason when the file cannot be
// read, is not a world of this server or is damaged.
[[nodiscard]] bool read(const std::string& path, SampleData& data, std::string* error);
// Writes the world's JSON text to `path`; false with a reason.
[[nodiscard]] bool write(const std::string& path, const std::string& json, std::string* error);

}  // namespace SampleWorldFile
