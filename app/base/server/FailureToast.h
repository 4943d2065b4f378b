#pragma once
// Toast texts of transport failures; each operation names its own.

namespace FailureToast {
// The default, with an ASCII exclamation mark.
inline constexpr const char* kNetworkFailure = "网络连接失败!";
// With a full-width exclamation mark (people lists, notices, messages).
inline constexpr const char* kNetworkFailureFullWidth = "网络连接失败！";
// Without a mark (tag pages, comment paging).
inline constexpr const char* kNetworkFailureNoMark = "网络连接失败";
// A comment that did not reach the server (the comment operations).
inline constexpr const char* kCommentFailure = "评论失败";
}  // namespace FailureToast
