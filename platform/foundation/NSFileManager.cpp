/*
 * File operations over std::filesystem and POSIX calls. Each reports failure by returning false or
 * nothing and, when an NSError pointer is given, fills it in NSCocoaErrorDomain with the errno
 * value as code and the path in the message. Writes go either through AtomicFile or through a
 * plain truncating write whose file is then passed to PrivateFiles::restrictFile. A folder made
 * without intermediates gets owner-only permissions. Listings are sorted by name, and text reads
 * reject bytes that are not UTF-8.
 */
#include "platform/foundation/NSFileManager.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>
#include <sys/statvfs.h>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/PrivateFiles.h"
#include "platform/foundation/Text.h"

namespace fs = std::filesystem;

namespace {

// Returns a default-built T, so callers get false for bool and nothing for an optional; a null
// error pointer is allowed.
template <typename T = bool>
T failWith(NSError* error, const std::error_code& ec, const std::string& what, const std::string& path) {
  if (error != nullptr) *error = NSError{"NSCocoaErrorDomain", ec.value(), what + " " + path + ": " + ec.message()};
  return T{};
}

std::error_code errnoCode(int e) { return {e, std::generic_category()}; }

NSFileType typeOf(const fs::file_status& st) {
  switch (st.type()) {
    case fs::file_type::regular: return NSFileType::Regular;
    case fs::file_type::directory: return NSFileType::Directory;
    case fs::file_type::symlink: return NSFileType::SymbolicLink;
    default: return NSFileType::Other;
  }
}

bool writePlain(const std::string& path, std::string_view bytes, NSError* error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (out) out.flush();
  // A failed stream may leave errno at 0, in which case EIO is reported.
  if (!out) return failWith(error, errnoCode(errno != 0 ? errno : EIO), "cannot write", path);
  // Permissions are restricted only after a successful write.
  PrivateFiles::restrictFile(path);
  return true;
}

void collectSubpaths(const fs::path& root, const fs::path& relative, std::vector<std::string>& out) {
  std::error_code ec;
  std::vector<fs::directory_entry> entries;
  // A folder that cannot be read ends its own listing quietly, keeping the entries already
  // collected.
  for (fs::directory_iterator it(root / relative, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  for (const auto& entry : entries) {
    const fs::path sub = relative / entry.path().filename();
    out.push_back(sub.string());
    // is_directory follows links, so the symlink test keeps a link to a folder listed but not
    // entered, and a link loop cannot recurse.
    if (entry.is_directory(ec) && !entry.is_symlink(ec)) collectSubpaths(root, sub, out);
  }
}

}  // namespace

std::shared_ptr<NSFileManager> NSFileManager::defaultManager() {
  static const auto shared = std::make_shared<NSFileManager>();
  return shared;
}

bool NSFileManager::fileExistsAtPath(const std::string& path, bool* isDirectory) const {
  std::error_code ec;
  // fs::status follows links, so a dangling link counts as absent; any status error also answers
  // false.
  const fs::file_status st = fs::status(path, ec);
  const bool exists = !ec && fs::exists(st);
  // isDirectory is written on every path and is false when nothing exists.
  if (isDirectory != nullptr) *isDirectory = exists && fs::is_directory(st);
  return exists;
}

bool NSFileManager::createDirectoryAtPath_withIntermediateDirectories(const std::string& path, bool intermediates,
                                                                      NSError* error) const {
  std::error_code ec;
  if (intermediates) {
    if (!PrivateFiles::createFolders(path, ec)) {
      // When createFolders fails without setting ec, ENOTDIR is reported.
      return failWith(error, ec ? ec : errnoCode(ENOTDIR), "cannot make folder", path);
    }
    return true;
  }
  if (!fs::create_directory(path, ec)) {
    // create_directory answers false without an error when the folder already exists, so an
    // existing folder is a failure reported as EEXIST.
    return failWith(error, ec ? ec : errnoCode(EEXIST), "cannot make folder", path);
  }
  // The new folder becomes owner-only (rwx for the owner); a failure here is ignored.
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, ec);
  return true;
}

bool NSFileManager::removeItemAtPath(const std::string& path, NSError* error) const {
  std::error_code ec;
  // symlink_status lets a dangling link be found and removed. remove_all deletes a folder with its
  // contents and removes a link itself rather than its target.
  if (!fs::exists(fs::symlink_status(path, ec))) return failWith(error, errnoCode(ENOENT), "cannot remove", path);
  fs::remove_all(path, ec);
  if (ec) return failWith(error, ec, "cannot remove", path);
  return true;
}

bool NSFileManager::moveItemAtPath_toPath(const std::string& from, const std::string& to, NSError* error) const {
  std::error_code ec;
  // An existing destination, even a dangling link, is refused, because rename would replace it
  // without notice.
  if (fs::exists(fs::symlink_status(to, ec))) return failWith(error, errnoCode(EEXIST), "cannot move onto", to);
  fs::rename(from, to, ec);
  if (ec) return failWith(error, ec, "cannot move", from);
  return true;
}

bool NSFileManager::copyItemAtPath_toPath(const std::string& from, const std::string& to, NSError* error) const {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(to, ec))) return failWith(error, errnoCode(EEXIST), "cannot copy onto", to);
  // copy_symlinks copies links as links instead of copying their targets.
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  if (ec) return failWith(error, ec, "cannot copy", from);
  return true;
}

std::optional<NSFileAttributes> NSFileManager::attributesOfItemAtPath(const std::string& path, NSError* error) const {
  std::error_code ec;
  // symlink_status makes a link report SymbolicLink rather than its target's type.
  const fs::file_status st = fs::symlink_status(path, ec);
  if (ec || !fs::exists(st)) {
    return failWith<std::optional<NSFileAttributes>>(error, ec ? ec : errnoCode(ENOENT), "no attributes for", path);
  }
  NSFileAttributes attributes;
  attributes.fileType = typeOf(st);
  // Size and date are read through the path, which follows links. For a dangling link the date
  // stays unset.
  if (attributes.fileType == NSFileType::Regular) attributes.fileSize = fs::file_size(path, ec);
  const auto written = fs::last_write_time(path, ec);
  if (!ec) {
    // Converted to the system clock, so the date is seconds since 1970 with a fraction.
    const auto system = std::chrono::file_clock::to_sys(written);
    attributes.modificationDate = std::chrono::duration<double>(system.time_since_epoch()).count();
  }
  return attributes;
}

std::optional<NSFileStamp> NSFileManager::stampOfFileAtPath(const std::string& path) const {
  struct stat status {};
  // stat follows links; anything that is not a regular file answers nothing.
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  // The stamp is in nanoseconds: 5 s and 200 ns give 5000000200.
  return NSFileStamp{static_cast<long long>(status.st_size),
                     static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec};
}

std::optional<NSFileSystemAttributes> NSFileManager::attributesOfFileSystemForPath(const std::string& path,
                                                                                   NSError* error) const {
  struct statvfs st {};
  if (::statvfs(path.c_str(), &st) != 0) {
    return failWith<std::optional<NSFileSystemAttributes>>(error, errnoCode(errno), "no file-system size for", path);
  }
  // Sizes are block counts times fragment size: 1000 blocks of 4096 give 4096000 bytes. The free
  // figure uses f_bavail, the blocks available to unprivileged users.
  return NSFileSystemAttributes{static_cast<std::uint64_t>(st.f_blocks) * st.f_frsize,
                                static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize};
}

std::optional<std::vector<std::string>> NSFileManager::contentsOfDirectoryAtPath(const std::string& path,
                                                                                 NSError* error) const {
  std::error_code ec;
  std::vector<std::string> names;
  fs::directory_iterator it(path, ec);
  // An error partway through the listing discards the names already gathered and fails the call.
  for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  if (ec) return failWith<std::optional<std::vector<std::string>>>(error, ec, "cannot list", path);
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::vector<std::string>> NSFileManager::subpathsOfDirectoryAtPath(const std::string& path,
                                                                                 NSError* error) const {
  std::error_code ec;
  if (!fs::is_directory(path, ec)) {
    // A path that is not a folder, or does not exist without an error code, is reported as
    // ENOTDIR.
    return failWith<std::optional<std::vector<std::string>>>(error, ec ? ec : errnoCode(ENOTDIR), "cannot list",
                                                             path);
  }
  std::vector<std::string> out;
  // Paths are relative to the root, such as "a" and "a/b", in name order within each folder.
  collectSubpaths(path, {}, out);
  return out;
}

std::optional<Bytes> NSFileManager::contentsAtPath(const std::string& path, NSError* error) const {
  std::error_code ec;
  // A folder is refused with EISDIR before opening, rather than relying on what ifstream does with
  // a folder.
  if (fs::is_directory(path, ec)) return failWith<std::optional<Bytes>>(error, errnoCode(EISDIR), "cannot read", path);
  std::ifstream in(path, std::ios::binary);
  if (!in) return failWith<std::optional<Bytes>>(error, errnoCode(errno != 0 ? errno : ENOENT), "cannot read", path);
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return failWith<std::optional<Bytes>>(error, errnoCode(EIO), "cannot read", path);
  return bytes;
}

std::optional<std::string> NSFileManager::stringWithContentsOfFile(const std::string& path, NSError* error) const {
  auto bytes = contentsAtPath(path, error);
  if (!bytes) return std::nullopt;
  std::string text(bytes->begin(), bytes->end());
  // Bytes that are not UTF-8 fail with EILSEQ; the error pointer is filled as for a read failure.
  if (!Text::isValidUTF8(text)) return failWith<std::optional<std::string>>(error, errnoCode(EILSEQ), "not UTF-8:", path);
  return text;
}

bool NSFileManager::writeData_toFile_atomically(const Bytes& data, const std::string& path, bool atomically,
                                                NSError* error) const {
  const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
  return writeString_toFile_atomically(bytes, path, atomically, error);
}

bool NSFileManager::writeString_toFile_atomically(std::string_view text, const std::string& path, bool atomically,
                                                  NSError* error) const {
  // The plain path truncates the file in place, so a failure partway leaves a partly written file.
  return atomically ? AtomicFile::write(path, text, std::nullopt, error) : writePlain(path, text, error);
}
