#pragma once
// The files of a pending work, wherever they lie: where the upload reads them
// (the database "postImage.sqlite" with its journals and the record
// "postImage.json" in the data folder, the photo folder "tempImage" in the
// image folder), or parked in a folder of the work's account (the same names
// in that one folder). Only PendingWork calls these, with its files lock held.
//
// A store moves and goes record last: while the record is still where the
// store was, the store is not wholly anywhere else, so a process ended in the
// middle leaves the record beside whatever did not move yet.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base/model/ImageObject.h"
#include "app/publishing/PendingWork.h"
#include "platform/foundation/Value.h"

namespace PendingWorkStore {

using Rows = std::vector<std::shared_ptr<ImageObject>>;

// The record's key of a work written by this version: absent in a record of
// an earlier version, which wrote the record last, once everything else was
// stored.
inline constexpr const char* kStoredKey = "stored";
// The record's key of the account that sent the work; absent in a record of
// an earlier version.
inline constexpr const char* kOwnerKey = "owner";
// The record's keys of what its submits left to tell (PendingWork::Work's
// worksBefore, {"ids": [...], "wholeList": bool}, and endingUnknown); absent
// in a record of an earlier version, and in one whose work was never
// submitted. An earlier version noted only the works of the same text and
// photo count under "earlierWorks", which says nothing of where the works
// there before end: it is not read, so such a record's unknown ending stays
// unknown, and its next submit notes the works there first.
inline constexpr const char* kWorksBeforeKey = "worksBefore";
inline constexpr const char* kEndingUnknownKey = "submitEndingUnknown";

// The record of `work`: text, tags, square or activity, photo count, where
// each photo came from, its account, and whether the rest is stored.
Value recordOf(const PendingWork::Work& work, bool stored);
// The work a record describes; nothing when it describes none.
std::optional<PendingWork::Work> workOf(const Value& fields);
// Every photo can be made again from the photo library.
bool canBeMadeAgain(const PendingWork::Work& work);
// The rows where the upload reads; none when they cannot be read.
Rows readRows();

// Where the items of one store lie.
struct Layout {
  // The database with its journals.
  std::vector<std::string> databaseFiles;
  std::string record;
  std::string photoFolder;
  // Where the upload reads. The pending rows can be written only there (their
  // database has one place), so a parked store may have its rows made when it
  // comes back.
  bool live = false;

  std::string photo(std::size_t index) const;
  // Every item, the record last.
  std::vector<std::string> items() const;
  // Every item but the record.
  std::vector<std::string> contents() const;
};

// Where the upload reads.
Layout live();
// Parked in `folder`.
Layout parkedIn(const std::string& folder);

bool exists(const std::string& path);
void removeIfPresent(const std::string& path);
// The rows with their journals and the photo folder, not the record.
void removeContents(const Layout& layout);
// Everything, the record first: once it is gone, nothing left reads as a work.
void removeAll(const Layout& layout);
// Moves each item of `from` that is there to its place in `to`, the record
// last; on a failure what was moved goes back. Answers whether all moved.
bool move(const Layout& from, const Layout& to);
// The items of `layout` that are there, for a log line; empty when none is.
std::string presentItems(const Layout& layout);
// Where the upload reads: `count` rows of photos not uploaded yet, in place of
// any rows there. Answers whether all of them are there.
bool writeRows(std::size_t count, const std::string& content);

}  // namespace PendingWorkStore
