#pragma once
// Names of the app's preference entries.

namespace PreferenceKeys {
// Signed-in state, kept in the encrypted preferences.
inline constexpr const char* kAccessToken = "access_token";
inline constexpr const char* kUserId = "user_id";
inline constexpr const char* kUserName = "user_name";
inline constexpr const char* kUserAvatar = "user_avatar";

// Plain preferences.
inline constexpr const char* kDeviceToken = "device_Token";
inline constexpr const char* kIsSameToken = "isSameToken";
inline constexpr const char* kIsBindingPhone = "isBindingPhone";
inline constexpr const char* kLatestVersion = "latestVersion";
// A dictionary {version, skip "1"}.
inline constexpr const char* kSkipVersion = "skipVersion";
inline constexpr const char* kSkipVersionVersion = "version";
inline constexpr const char* kSkipVersionSkip = "skip";
}  // namespace PreferenceKeys
