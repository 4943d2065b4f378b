/*
 * Draws random bytes from the system's getrandom and turns them into hex tokens, bounded numbers
 * and salts. Passwords are kept as PBKDF2-SHA256 records of scheme, rounds, salt and hash joined
 * by "$". passwordMatches splits such a record and recomputes the hash with the record's own
 * rounds, salt and length, so a record made under another round count still matches.
 */
#include "tools/sample-server/SampleSecrets.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdlib>

#include "platform/foundation/Crypto.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "tools/sample-server/SampleTexts.h"

namespace SampleSecrets {

namespace {

constexpr const char* kScheme = "pbkdf2-sha256";

// Set once at start, before the server's threads run.
int rounds = kProductPasswordRounds;

Bytes randomBytes(std::size_t count) {
  Bytes out(count);
  std::size_t filled = 0;
  // getrandom may fill fewer bytes than asked, so it is called again until all are filled; an
  // interrupted call is retried.
  while (filled < count) {
    const ssize_t got = getrandom(out.data() + filled, count - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      // Without the system's random source nothing the server hands out would be safe.
      std::abort();
    }
    filled += static_cast<std::size_t>(got);
  }
  return out;
}

Bytes unhex(const std::string& text) {
  Bytes out;
  // An odd length, or a pair that strtol does not read whole, gives empty bytes, which
  // passwordMatches takes as no match.
  if (text.size() % 2 != 0) return out;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    char* end = nullptr;
    const std::string pair = text.substr(i, 2);
    const long value = std::strtol(pair.c_str(), &end, 16);
    if (*end != '\0') return {};
    out.push_back(static_cast<std::uint8_t>(value));
  }
  return out;
}

// Compares without stopping at the first difference.
bool sameBytes(const Bytes& a, const Bytes& b) {
  if (a.size() != b.size()) return false;
  std::uint8_t difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<std::uint8_t>(a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace

std::string randomHex(std::size_t bytes) { return Crypto::hex(randomBytes(bytes)); }

std::uint32_t randomBelow(std::uint32_t bound) {
  // The largest multiple of bound that fits; draws above it are thrown back.
  const std::uint64_t span = (std::uint64_t{1} << 32) / bound * bound;
  for (;;) {
    const Bytes drawn = randomBytes(4);
    // The four bytes are put together low byte first.
    const std::uint32_t value = static_cast<std::uint32_t>(drawn[0]) | static_cast<std::uint32_t>(drawn[1]) << 8 |
                                static_cast<std::uint32_t>(drawn[2]) << 16 | static_cast<std::uint32_t>(drawn[3]) << 24;
    if (value < span) return value % bound;
  }
}

std::string newToken() { return randomHex(16); }

std::string tokenDigest(const std::string& token) { return Crypto::hex(Crypto::sha384(token)); }

void setPasswordRounds(int count) { rounds = count; }

bool isLongEnough(const std::string& password) {
  return SampleTexts::characterCount(password) >= kShortestPassword;
}

std::string passwordRecord(const std::string& password) {
  const Bytes salt = randomBytes(16);
  return std::string(kScheme) + "$" + std::to_string(rounds) + "$" + Crypto::hex(salt) + "$" +
         Crypto::hex(Crypto::pbkdf2SHA256(password, salt, rounds));
}

bool passwordMatches(const std::string& record, const std::string& password) {
  const auto parts = Text::componentsSeparatedByString(record, "$");
  if (parts.size() != 4 || parts[0] != kScheme) return false;
  // A rounds field that atoi cannot read gives 0, which is refused below.
  const int recorded = std::atoi(parts[1].c_str());
  const Bytes salt = unhex(parts[2]);
  const Bytes expected = unhex(parts[3]);
  if (recorded <= 0 || salt.empty() || expected.empty()) return false;
  // The key is derived at the stored hash's length, so the sizes compared always agree.
  return sameBytes(Crypto::pbkdf2SHA256(password, salt, recorded, expected.size()), expected);
}

}  // namespace SampleSecrets
