#include "app/base/storage/EncryptedPreferences.h"

#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Text.h"

namespace {

std::mutex& phraseMutex() {
  static std::mutex mutex;
  return mutex;
}

std::optional<std::string>& phraseSlot() {
  static std::optional<std::string> phrase;
  return phrase;
}

struct KeyMaterial {
  Bytes key;
  Bytes iv;
};

// Derived from the phrase of the moment, so a new phrase takes effect at
// once; the last phrase's material is kept, as every signed-in screen reads
// several values.
KeyMaterial keyMaterial() {
  static std::mutex mutex;
  static std::optional<std::pair<std::string, KeyMaterial>> last;
  std::string phrase = EncryptedPreferences::keyPhrase();
  const std::lock_guard lock(mutex);
  if (last && last->first == phrase) return last->second;
  const Bytes digest = Crypto::sha384(phrase);
  KeyMaterial material{
      Bytes(digest.begin(), digest.begin() + Crypto::kAES256KeySize),
      Bytes(digest.begin() + Crypto::kAES256KeySize, digest.begin() + Crypto::kAES256KeySize + Crypto::kAESBlockSize)};
  last.emplace(std::move(phrase), material);
  return material;
}

}  // namespace

void EncryptedPreferences::setKeyPhrase(std::string keyPhrase) {
  const std::lock_guard lock(phraseMutex());
  phraseSlot() = std::move(keyPhrase);
}

std::string EncryptedPreferences::keyPhrase() {
  {
    const std::lock_guard lock(phraseMutex());
    if (phraseSlot()) return *phraseSlot();
  }
  return Settings::shared().keyPhrase;
}

std::string EncryptedPreferences::encipheredText(std::string_view text) {
  const KeyMaterial material = keyMaterial();
  // Cannot fail: the key and IV always have the sizes AES-256-CBC takes.
  const auto cipher = Crypto::aes256CBCEncrypt(Bytes(text.begin(), text.end()), material.key, material.iv);
  return cipher ? Base64::encode(*cipher) : std::string();
}

void EncryptedPreferences::setEncryptedValue_forKey(std::string_view value, std::string_view keyName) {
  const auto defaults = NSUserDefaults::standardUserDefaults();
  defaults->setObject_forKey(Value(encipheredText(value)), encipheredText(keyName));
  defaults->synchronize();
}

std::optional<std::string> EncryptedPreferences::decryptedValueForKey(std::string_view keyName) {
  const auto stored = NSUserDefaults::standardUserDefaults()->objectForKey(encipheredText(keyName));
  if (!stored) {
    LOG_DEBUG("no stored value for {}", keyName);
    return std::nullopt;
  }
  if (!stored->is_string()) {
    LOG_WARN("stored value for {} is not text; read as absent", keyName);
    return std::nullopt;
  }
  const auto cipher = Base64::decode(stored->get<std::string>());
  if (!cipher) {
    LOG_WARN("stored value for {} is not Base64; read as absent", keyName);
    return std::nullopt;
  }
  const KeyMaterial material = keyMaterial();
  NSError error;
  const auto plain = Crypto::aes256CBCDecrypt(*cipher, material.key, material.iv, &error);
  if (!plain) {
    LOG_WARN("stored value for {} does not decipher ({}); read as absent", keyName, error.localizedDescription);
    return std::nullopt;
  }
  std::string text(plain->begin(), plain->end());
  if (!Text::isValidUTF8(text)) {
    LOG_WARN("stored value for {} is not UTF-8 text; read as absent", keyName);
    return std::nullopt;
  }
  return text;
}

void EncryptedPreferences::removeEncryptedValueForKey(std::string_view keyName) {
  const auto defaults = NSUserDefaults::standardUserDefaults();
  defaults->removeObjectForKey(encipheredText(keyName));
  defaults->synchronize();
}
