#pragma once
// The app's data stays with its user: the folders it makes are 0700 and the
// files it writes 0600, whatever the process's umask.

#include <filesystem>
#include <string>
#include <system_error>

#include <sys/types.h>

namespace PrivateFiles {
inline constexpr mode_t kFileMode = 0600;
inline constexpr mode_t kFolderMode = 0700;

// Makes `path` and every missing folder above it, each new one 0700; folders
// that were there keep their permissions. False (with `ec`) when it fails or
// `path` is not a folder afterwards.
bool createFolders(const std::filesystem::path& path, std::error_code& ec);
// Narrows the file at `path` to 0600 (nothing when it is absent).
void restrictFile(const std::string& path);
}  // namespace PrivateFiles
