#pragma once
// The one owner of the signed-in account.
//
// The token, user id, name and avatar path live in the encrypted preferences;
// nothing else reads or writes those four entries. The owner also knows every
// file and entry that belongs to the account signed in (the saved name,
// avatar and cover pictures, the cached follow and fans lists, the follow
// list preference, the phone-bound flag, and every record of the object store, all fetched for
// this account) and removes all of them at log-out and before a different
// account's sign-in or sign-up is stored, so nothing of one account reaches
// the next. Answers to its requests that arrive after that are dropped by
// the server-call layer (ServerCall). In-memory lists that belong to an account (the address-book
// friends) are kept with the generation they were filled in and count as
// empty once it has moved on. Each sign-in, sign-up and log-out is announced
// (kDidChangeNotification), for what outlives an account, such as its pending
// work, to follow.
//
// Main thread, like the screens that call it.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Value.h"

class SignedInAccount {
 public:
  // Posted on the main thread once store() or signOut() has changed the signed-in account.
  static constexpr const char* kDidChangeNotification = "ZavoSignedInAccountDidChangeNotification";

  // Nothing when no one is signed in.
  static std::optional<std::string> accessToken();
  // The token as a request field: empty when no one is signed in.
  static std::string token();
  // Puts the token into a request's form as its access_token; nothing when
  // no one is signed in.
  static void addToken(Value& form);
  static std::optional<std::string> userId();
  static std::optional<std::string> userName();
  // The avatar's path on the image host, as the sign-in reply gave it.
  static std::optional<std::string> userAvatar();
  static bool isSignedIn();

  // Whether a sign-in or sign-up reply's `data` signs someone in: it holds
  // an access_token and a user_id the server really handed out (each an
  // identifier, Reading::identifier), the id one an account can have
  // (isAccountId).
  static bool isSignIn(const Value& data);
  // Whether an id, as a reply holds it, can be an account's: a whole number
  // from 1, in decimal digits without a sign, a leading zero or blanks, at
  // most 18 of them (so it fits a 64-bit integer). 0, which reads as no one,
  // is not.
  static bool isAccountId(std::string_view id);
  static constexpr std::size_t kLongestAccountId = 18;

  // Stores each key's value of a sign-in or sign-up reply's `data` (null as
  // the empty text, the name read as a name, the others as plain texts), in
  // the order given, and synchronises. A listed key the data lacks, or holds
  // as a list or a dictionary (or, for the name, anything but a text), is
  // removed. When the data names another user than the one stored
  // (or none is stored), everything of the earlier account is removed first.
  // Data that signs no one in (isSignIn) changes nothing and answers false:
  // there is never a token without its user, nor a user without a token.
  static bool store(const Value& data, std::initializer_list<const char*> keys);

  // Log-out: removes the four signed-in entries and every per-account file,
  // entry and list. The pending work is not touched here: publishing owns it
  // and follows the notification.
  static void signOut();

  // Removes the per-account files, entries and lists, keeping the signed-in
  // entries.
  static void clearAccountData();

  // Moves on with every clearing; per-account lists in memory compare it.
  static std::uint64_t generation();

  // Every file of the account, with its folder (for clearing and checks).
  static std::vector<std::string> accountFiles();
  // Plain preference entries of the account: its follow list and whether it
  // bound a phone number.
  static std::vector<std::string> accountPreferenceKeys();

  static constexpr const char* kSavedNameFile = "savedName.txt";
  static constexpr const char* kSavedInfoFile = "savedInfo.plist";
  static constexpr const char* kSavedAvatarFile = "savedAvatar.jpg";
  static constexpr const char* kSavedCoverFile = "savedPost.jpg";
  static constexpr const char* kFansListFile = "fansList.plist";
  static constexpr const char* kFollowListFile = "followList.plist";
  static constexpr const char* kFollowListPreference = "followList";
};
