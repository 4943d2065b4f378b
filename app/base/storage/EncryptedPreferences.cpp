#include "app/base/storage/EncryptedPreferences.h"

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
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

// What one key phrase gives, kept while the phrase stays: its key material
// (a digest) and the texts already enciphered and deciphered with it. Both
// are pure functions of the phrase and the text, and every signed-in screen
// reads the same few values again and again.
struct Kept {
  std::string phrase;
  KeyMaterial material;
  // Text -> its Base64 cipher.
  std::unordered_map<std::string, std::string> enciphered;
  // Base64 cipher -> its text (only ciphers that read as good text).
  std::unordered_map<std::string, std::string> deciphered;
};

constexpr std::size_t kMostKeptTexts = 64;

std::mutex& keptMutex() {
  static std::mutex mutex;
  return mutex;
}

// The phrase of the moment's, so a new phrase takes effect at once. Called
// with keptMutex() held.
Kept& keptFor(const std::string& phrase) {
  static std::optional<Kept> kept;
  if (!kept || kept->phrase != phrase) {
    const Bytes digest = Crypto::sha384(phrase);
    kept.emplace();
    kept->phrase = phrase;
    kept->material = {Bytes(digest.begin(), digest.begin() + Crypto::kAES256KeySize),
                      Bytes(digest.begin() + Crypto::kAES256KeySize,
                            digest.begin() + Crypto::kAES256KeySize + Crypto::kAESBlockSize)};
  }
  return *kept;
}

void remember(std::unordered_map<std::string, std::string>& texts, std::string key, std::string value) {
  if (texts.size() >= kMostKeptTexts) texts.clear();
  texts.emplace(std::move(key), std::move(value));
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
  const std::string phrase = keyPhrase();
  const std::lock_guard lock(keptMutex());
  Kept& kept = keptFor(phrase);
  const std::string plain(text);
  if (const auto found = kept.enciphered.find(plain); found != kept.enciphered.end()) return found->second;
  // Cannot fail: the key and IV always have the sizes AES-256-CBC takes.
  const auto cipher = Crypto::aes256CBCEncrypt(Bytes(text.begin(), text.end()), kept.material.key, kept.material.iv);
  std::string encoded = cipher ? Base64::encode(*cipher) : std::string();
  if (cipher) remember(kept.enciphered, plain, encoded);
  return encoded;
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
  const std::string& encoded = stored->get_ref<const std::string&>();
  const std::string phrase = keyPhrase();
  const std::lock_guard lock(keptMutex());
  Kept& kept = keptFor(phrase);
  if (const auto found = kept.deciphered.find(encoded); found != kept.deciphered.end()) return found->second;
  const auto cipher = Base64::decode(encoded);
  if (!cipher) {
    LOG_WARN("stored value for {} is not Base64; read as absent", keyName);
    return std::nullopt;
  }
  NSError error;
  const auto plain = Crypto::aes256CBCDecrypt(*cipher, kept.material.key, kept.material.iv, &error);
  if (!plain) {
    LOG_WARN("stored value for {} does not decipher ({}); read as absent", keyName, error.localizedDescription);
    return std::nullopt;
  }
  std::string text(plain->begin(), plain->end());
  if (!Text::isValidUTF8(text)) {
    LOG_WARN("stored value for {} is not UTF-8 text; read as absent", keyName);
    return std::nullopt;
  }
  remember(kept.deciphered, encoded, text);
  return text;
}

void EncryptedPreferences::removeEncryptedValueForKey(std::string_view keyName) {
  const auto defaults = NSUserDefaults::standardUserDefaults();
  defaults->removeObjectForKey(encipheredText(keyName));
  defaults->synchronize();
}
