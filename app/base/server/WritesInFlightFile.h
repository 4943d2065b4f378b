#pragma once
// The form of an account's ledger of unknown writes on disk (WritesInFlight
// keeps it): one entry a line, each read on its own, so that a damaged entry
// (a byte that is no UTF-8, a line cut short) is dropped alone and the others
// still load. The first line says what the file is and whose:
//
//   {"ledger":"unknown-writes","version":2,"account":"7"}
//   {"item":"like:SjSqu:f1","account":"7","facts":{...}}
//   {"item":"words:comments:SjSqu:5#...","account":"7","facts":{...}}
//
// Each entry names its account, and an entry of another account is never
// loaded. The form an earlier version wrote, one JSON list of entries without
// accounts, is still read (its entries are the file's account's; a damaged
// one is dropped alone there too) and written again in this form. A file
// that cannot be read at all (neither form, or the list cut short) is set
// aside beside the ledger, never overwritten (so is a file of another
// account); a file one of whose entries was left out (damaged, or another
// account's) is copied there before the ledger is written again.

#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace WritesInFlightFile {

// An entry as the file holds it.
struct Entry {
  std::string item;
  Value facts;
};

struct Read {
  std::vector<Entry> entries;
  // The file should be written again in this form (an earlier form, or an
  // entry dropped).
  bool changed = false;
};

// The entries of `account` that `file` holds (none when there is no file);
// a damaged or unreadable file is set aside first (setAside).
Read read(const std::string& file, const std::string& account);

// The ledger in this form: the first line, then one line an entry.
std::string text(const std::vector<Entry>& entries, const std::string& account);

// Moves `file` aside, beside it, under a name no earlier one took
// ("u7.json.unreadable-1", "-2" ...), or copies it there (`keepFile`);
// answers the new path, "" when that failed.
std::string setAside(const std::string& file, bool keepFile);

}  // namespace WritesInFlightFile
