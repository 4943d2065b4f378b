/*
 * Converts a pending work to and from its record, and handles the files of one stored work: the
 * database files, the record and the photo folder. A Layout says where these items lie, either
 * where the upload reads or parked in one folder under the same file names. items() lists them in
 * one fixed order with the record last, and move relies on that order to pair each source with its
 * target. writeRows rebuilds the live rows through DataBaseTool, and readRows reads them back.
 */
#include "app/publishing/PendingWorkStore.h"

#include <algorithm>

#include "app/base/storage/DataBaseTool.h"
#include "app/publishing/PendingWork.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSFileManager.h"

namespace PendingWorkStore {

namespace {

using ImageKind = PickedPhotoInfo::ImageKind;

// Keeps everything after the last slash, so "a/b/c.json" gives "c.json". With no slash,
// find_last_of gives npos, npos + 1 wraps to 0, and the whole path is kept.
std::string lastPathComponent(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// Any kind other than FullScreen is written as "fullResolution". workOf reads any other string
// back as FullResolution too.
const char* kindName(ImageKind kind) { return kind == ImageKind::FullScreen ? "fullScreen" : "fullResolution"; }

}  // namespace

// Optional parts are written only when they carry something: actID when it is set, sources when
// there are any, worksBefore when it is present, and the ending flag only when it is true.
Value recordOf(const PendingWork::Work& work, bool stored) {
  Value fields = {{"content", work.content}, {"tags", work.tags}, {"SQU", work.SQU}, {"photoCount", work.photoCount}};
  if (work.actID) fields["actID"] = *work.actID;
  if (!work.sources.empty()) {
    Value sources = Value::array();
    for (const auto& source : work.sources) {
      sources.push_back({{"url", source.referenceURL}, {"kind", kindName(source.kind)}});
    }
    fields["sources"] = std::move(sources);
  }
  fields[kStoredKey] = stored;
  fields[kOwnerKey] = work.owner;
  if (work.worksBefore) {
    Value ids = Value::array();
    for (const auto& id : work.worksBefore->ids) ids.push_back(id);
    fields[kWorksBeforeKey] = {{"ids", std::move(ids)}, {"wholeList", work.worksBefore->wholeList}};
  }
  if (work.endingUnknown) fields[kEndingUnknownKey] = true;
  return fields;
}

std::optional<PendingWork::Work> workOf(const Value& fields) {
  // A record is rejected unless it is an object with an unsigned photoCount. Other missing or
  // mistyped fields fall back to defaults: empty text, SQU true, and no owner.
  if (!fields.is_object() || !fields.contains("photoCount") || !fields["photoCount"].is_number_unsigned()) {
    return std::nullopt;
  }
  PendingWork::Work work;
  work.content = fields.value("content", "");
  work.tags = fields.value("tags", "");
  work.SQU = fields.value("SQU", true);
  if (fields.contains("actID") && fields["actID"].is_string()) work.actID = fields["actID"].get<std::string>();
  work.photoCount = fields["photoCount"].get<std::size_t>();
  if (work.photoCount == 0) return std::nullopt;
  if (fields.contains(kOwnerKey) && fields[kOwnerKey].is_string()) work.owner = fields[kOwnerKey].get<std::string>();
  if (const auto sources = fields.find("sources"); sources != fields.end() && sources->is_array()) {
    for (const auto& entry : *sources) {
      // One source entry that is not an object rejects the whole record.
      if (!entry.is_object()) return std::nullopt;
      PendingWork::PhotoSource source;
      source.referenceURL = entry.value("url", "");
      source.kind = entry.value("kind", "") == "fullScreen" ? ImageKind::FullScreen : ImageKind::FullResolution;
      work.sources.push_back(std::move(source));
    }
    // A source list of the wrong length is dropped rather than rejected. For photoCount 3 with two
    // sources, the work still loads, but canBeMadeAgain then answers false.
    if (work.sources.size() != work.photoCount) work.sources.clear();
  }
  if (const auto before = fields.find(kWorksBeforeKey);
      before != fields.end() && before->is_object() && before->contains("ids") && (*before)["ids"].is_array()) {
    // Whole or not at all: a work left out would read as one made since.
    SubmittedWorks::Before noted;
    bool whole = true;
    for (const auto& id : (*before)["ids"]) {
      if (id.is_string()) {
        noted.ids.push_back(id.get<std::string>());
      } else {
        whole = false;
      }
    }
    const auto wholeList = before->find("wholeList");
    noted.wholeList = wholeList != before->end() && wholeList->is_boolean() && wholeList->get<bool>();
    if (whole) work.worksBefore = std::move(noted);
  }
  if (const auto unknown = fields.find(kEndingUnknownKey); unknown != fields.end()) {
    // A flag of the wrong type reads as false. With the key absent, the work keeps its default.
    work.endingUnknown = unknown->is_boolean() && unknown->get<bool>();
  }
  return work;
}

// Needs exactly one source per photo, each with a reference URL. With three photos and three
// sources, one empty URL makes the answer false.
bool canBeMadeAgain(const PendingWork::Work& work) {
  return work.sources.size() == work.photoCount &&
         std::none_of(work.sources.begin(), work.sources.end(),
                      [](const auto& source) { return source.referenceURL.empty(); });
}

// A failed read and an empty table both give no rows.
Rows readRows() { return DataBaseTool::getAllImage().value_or(Rows{}); }

std::string Layout::photo(std::size_t index) const {
  // For index 2 and photo folder "f", this gives "f/photos[2].jpg".
  return photoFolder + "/photos[" + std::to_string(index) + "].jpg";
}

std::vector<std::string> Layout::contents() const {
  std::vector<std::string> items = databaseFiles;
  items.push_back(photoFolder);
  return items;
}

std::vector<std::string> Layout::items() const {
  std::vector<std::string> all = contents();
  all.push_back(record);
  return all;
}

Layout live() {
  Layout layout;
  const std::string database = PendingWork::databasePath();
  // The database and its side files share one base name: "x" gives "x", "x-journal", "x-wal" and
  // "x-shm".
  layout.databaseFiles = {database, database + "-journal", database + "-wal", database + "-shm"};
  layout.record = PendingWork::workFilePath();
  layout.photoFolder = PendingWork::photoFolder();
  layout.live = true;
  return layout;
}

Layout parkedIn(const std::string& folder) {
  const Layout where = live();
  Layout layout;
  // Only the last component of each live path is kept, so every item lies directly in folder. live
  // stays false.
  for (const auto& file : where.databaseFiles) layout.databaseFiles.push_back(folder + "/" + lastPathComponent(file));
  layout.record = folder + "/" + lastPathComponent(where.record);
  layout.photoFolder = folder + "/" + lastPathComponent(where.photoFolder);
  return layout;
}

bool exists(const std::string& path) { return NSFileManager::defaultManager()->fileExistsAtPath(path); }

void removeIfPresent(const std::string& path) {
  if (exists(path) && !NSFileManager::defaultManager()->removeItemAtPath(path)) LOG_WARN("cannot remove {}", path);
}

void removeContents(const Layout& layout) {
  // Photo files of an earlier, larger work go as well: none outlives its store.
  for (const auto& path : layout.contents()) removeIfPresent(path);
}

void removeAll(const Layout& layout) {
  removeIfPresent(layout.record);
  removeContents(layout);
}

// Pairs sources[i] with targets[i]; this works because both lists come from items() in the same
// order. A missing source is skipped and is not a failure. On the first failed move, each item
// already moved is moved back and false is returned. A failure to move an item back is only
// logged.
bool move(const Layout& from, const Layout& to) {
  const auto files = NSFileManager::defaultManager();
  const std::vector<std::string> sources = from.items();
  const std::vector<std::string> targets = to.items();
  std::vector<std::size_t> moved;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (!files->fileExistsAtPath(sources[i])) continue;
    NSError error;
    if (files->moveItemAtPath_toPath(sources[i], targets[i], &error)) {
      moved.push_back(i);
      continue;
    }
    LOG_ERROR("pending work: cannot move {} to {}: {}", sources[i], targets[i], error.description());
    for (const std::size_t back : moved) {
      if (!files->moveItemAtPath_toPath(targets[back], sources[back])) {
        LOG_ERROR("pending work: cannot move {} back", targets[back]);
      }
    }
    return false;
  }
  return true;
}

std::string presentItems(const Layout& layout) {
  std::string text;
  for (const auto& path : layout.items()) {
    // Joins the paths that exist with ", " in items() order.
    if (exists(path)) text += (text.empty() ? "" : ", ") + path;
  }
  return text;
}

// Deletes every live database file first so the new table starts empty. Then it inserts one row
// per photo, pointing at the live photo path of its index and using that index as its id. Success
// is judged by reading the rows back, and a failed read gives zero rows.
bool writeRows(std::size_t count, const std::string& content) {
  for (const auto& path : live().databaseFiles) removeIfPresent(path);
  DataBaseTool::creatTable();
  for (std::size_t i = 0; i < count; ++i) {
    ImageObject row;
    row.img_url = PendingWork::photoPath(i);
    row.image_id = std::to_string(i);
    row.content = content;
    DataBaseTool::insertImage(row);
  }
  return readRows().size() == count;
}

}  // namespace PendingWorkStore
