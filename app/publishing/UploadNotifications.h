#pragma once
// The broadcasts of the background upload of a pending work, and the upload
// state that the tab bar and the square keep from them. Started and
// progressing mean an upload runs; finished and failed mean none runs. The
// start is posted on the upload's own queue, the others on the main queue.
// The first upload's start carries the cover image as the notification's
// sender; a retry's carries its parameters as the object.

inline constexpr const char* ZavoUploadDidStartNotification = "ZavoUploadDidStartNotification";
inline constexpr const char* ZavoUploadDidProgressingNotification = "ZavoUploadDidProgressingNotification";
inline constexpr const char* ZavoUploadDidFinishNotification = "ZavoUploadDidFinishNotification";
inline constexpr const char* ZavoUploadDidFailNotification = "ZavoUploadDidFailNotification";
// Posted on the main queue when what the pending work's placeholder shows
// changed without an upload broadcast: a work found cut short at start has
// its photos again.
inline constexpr const char* ZavoPendingWorkDidChangeNotification = "ZavoPendingWorkDidChangeNotification";

enum UploadStatus : long long {
  UploadStatusFinished = 0,
  UploadStatusFailed = 1,
  UploadStatusUploading = 2,
};
