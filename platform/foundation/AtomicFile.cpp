/*
 * Writes a whole file by creating a uniquely named temporary file next to the target, setting its
 * exact permissions, writing and fsyncing the bytes, and then renaming it over the target. Every
 * failure unlinks the temporary file and reports through fail, so the target keeps its old
 * contents. A hook set for tests is copied under a mutex and consulted just before the rename.
 */
#include "platform/foundation/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AtomicFile {
namespace {

std::mutex& hookMutex() {
  static std::mutex m;
  return m;
}

// Function-local statics: both are built on first use, and every access goes through hookMutex.
std::function<bool(const std::string&)>& hook() {
  static std::function<bool(const std::string&)> h;
  return h;
}

// Fills `error` when one is given and always returns false, so callers can return its result
// directly. With no errno the code is 512 and the message is just `what` and the path; otherwise
// the strerror text is appended.
bool fail(NSError* error, const std::string& path, const std::string& what, int err = 0) {
  if (error != nullptr) {
    *error = NSError{"NSCocoaErrorDomain", err != 0 ? err : 512,
                     what + " " + path + (err != 0 ? std::string(": ") + std::strerror(err) : std::string())};
  }
  return false;
}

// Loops because write may store fewer bytes than asked; an EINTR retries the same chunk.
bool writeAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string temporaryPathFor(const std::string& path) {
  static std::atomic<unsigned long> counter{0};
  // The process id and a shared counter make each name distinct, so concurrent writers to one path
  // never share a temporary file.
  return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

void syncFolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (folder.empty()) folder = ".";
  // Syncing the folder's entry makes the rename itself durable; a folder that cannot be opened is
  // silently skipped.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

bool write(const std::string& path, std::string_view bytes, std::optional<mode_t> mode, NSError* error) {
  const std::string temporary = temporaryPathFor(path);
  const mode_t permissions = mode.value_or(0600);
  // O_EXCL makes the open fail rather than reuse a file that already exists under the temporary
  // name.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissions);
  if (fd < 0) return fail(error, path, "cannot create a temporary file for", errno);
  // The mode given to open is reduced by the umask; fchmod then sets exactly `permissions`, for
  // example 0600.
  bool ok = ::fchmod(fd, permissions) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
  // Saved before close, which may overwrite errno.
  const int writeErrno = errno;
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    ::unlink(temporary.c_str());
    return fail(error, path, "cannot write", writeErrno);
  }
  std::function<bool(const std::string&)> beforeRename;
  {
    const std::lock_guard lock(hookMutex());
    beforeRename = hook();
  }
  if (beforeRename && !beforeRename(path)) {
    ::unlink(temporary.c_str());
    return fail(error, path, "write interrupted before replacing");
  }
  // Within one folder the rename replaces the target in one step: readers see either the old file
  // or the new one.
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int renameErrno = errno;
    ::unlink(temporary.c_str());
    return fail(error, path, "cannot replace", renameErrno);
  }
  syncFolderOf(path);
  return true;
}

void setBeforeRenameHookForTesting(std::function<bool(const std::string& path)> h) {
  const std::lock_guard lock(hookMutex());
  hook() = std::move(h);
}

}  // namespace AtomicFile
