#pragma once
// Options of one image load, combined with |.

using ImageLoadOptions = unsigned;

// Try an address again although it failed before (otherwise a failed address
// answers its error at once, without a request).
inline constexpr ImageLoadOptions ImageLoadRetryFailed = 1u << 0;
// Keep the picture in memory only, not on disk.
inline constexpr ImageLoadOptions ImageLoadCacheMemoryOnly = 1u << 1;
// Accepted for callers that ask for it; the picture still arrives whole.
inline constexpr ImageLoadOptions ImageLoadProgressiveDownload = 1u << 2;
// Revalidate: answer the cached copy at once (when there is one), then fetch
// the address anew and answer again with the fresh picture (or the error).
inline constexpr ImageLoadOptions ImageLoadRefreshCached = 1u << 3;
