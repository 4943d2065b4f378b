#pragma once
// Whole-file writes that never leave a half-written file behind: the bytes go
// to a temporary file in the same folder, which is flushed to disk (fsync) and
// then renamed over the target. A crash before the rename leaves the old file.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

#include "platform/foundation/Error.h"

namespace AtomicFile {
// `mode` sets the file's exact permissions; without it the file is private to
// the user (0600), as every data file of the app is.
[[nodiscard]] bool write(const std::string& path, std::string_view bytes, std::optional<mode_t> mode = std::nullopt,
                         NSError* error = nullptr);

// Tests: called with the target path after the temporary file is on disk and
// before the rename; answering false stops the write there as a crash would
// (the temporary file is removed and write reports an error).
void setBeforeRenameHookForTesting(std::function<bool(const std::string& path)> hook);
}  // namespace AtomicFile
