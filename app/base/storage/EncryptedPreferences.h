#pragma once
// Text entries in the platform preferences with both the key name and the
// value enciphered, so the preferences file shows neither.
//
// Stored format (kept stable: every build must read what an earlier one
// wrote): digest = SHA-384 of the key phrase's UTF-8 bytes; AES-256-CBC with
// PKCS#7 padding, key = digest bytes 0-31, IV = bytes 32-47. The stored key is
// the Base64 text of the enciphered key name, the stored value the Base64 text
// of the enciphered UTF-8 value. The IV is fixed, so a key name always maps to
// the same stored key.
//
// The key phrase is set once at launch (setKeyPhrase); until then the phrase
// of the settings is used. Safe from any thread.

#include <optional>
#include <string>
#include <string_view>

class EncryptedPreferences {
 public:
  static void setKeyPhrase(std::string keyPhrase);
  static std::string keyPhrase();

  // Writes the entry and the preferences file at once.
  static void setEncryptedValue_forKey(std::string_view value, std::string_view keyName);
  // Nothing when the entry is absent, or when its stored value does not
  // decipher to UTF-8 text (logged with the key name, never the value).
  static std::optional<std::string> decryptedValueForKey(std::string_view keyName);
  static void removeEncryptedValueForKey(std::string_view keyName);

  // The Base64 text a key name or value is stored as under the current phrase.
  static std::string encipheredText(std::string_view text);
};
