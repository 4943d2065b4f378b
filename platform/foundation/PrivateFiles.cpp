/*
 * Creates folder chains with the owner-only mode and narrows single files to the owner-only file
 * mode. createFolders first walks up from the target to the nearest entry that exists, then
 * creates the missing folders from the outermost down.
 */
#include "platform/foundation/PrivateFiles.h"

#include <vector>

#include <sys/stat.h>

namespace PrivateFiles {

bool createFolders(const std::filesystem::path& path, std::error_code& ec) {
  namespace fs = std::filesystem;
  ec.clear();
  // An empty path fails with `ec` cleared.
  if (path.empty()) return false;
  // The missing folders, innermost first.
  std::vector<fs::path> missing;
  for (fs::path at = path; !at.empty(); at = at.parent_path()) {
    // symlink_status treats a dangling link as existing, so the walk stops there rather than
    // creating through it.
    if (fs::exists(fs::symlink_status(at, ec))) break;
    ec.clear();
    // For /a/b/c where only /a exists, this collects /a/b/c, then /a/b. They are created in
    // reverse order.
    missing.push_back(at);
    if (at == at.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    // Steps such as "x/.." or a trailing separator name no folder to create.
    if (it->filename().empty() || it->filename() == "." || it->filename() == "..") continue;
    // Another process may make the same folder meanwhile: that is no failure.
    if (fs::create_directory(*it, ec)) {
      // Only folders this call made get 0700. create_directory returns false without an error for
      // one that already exists.
      fs::permissions(*it, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
    if (ec) return false;
  }
  // Catches a path that exists but is a file, such as /a/b being a regular file, and reports
  // not_a_directory.
  if (!fs::is_directory(path, ec)) {
    if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
    return false;
  }
  return true;
}

void restrictFile(const std::string& path) {
  if (!path.empty()) ::chmod(path.c_str(), kFileMode);
}

}  // namespace PrivateFiles
