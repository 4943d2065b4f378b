#pragma once
// The sample server's secrets: session tokens and codes drawn from the
// system's random source, and what it keeps of them. A session token is kept
// only as its digest and a password only as a slow salted hash, so the world
// file in the data folder (see SampleWorldFile) holds neither in the clear.

#include <cstddef>
#include <cstdint>
#include <string>

namespace SampleSecrets {

// `bytes` random bytes of the system's random source, as lower-case hex.
std::string randomHex(std::size_t bytes);
// A random number below `bound` (above 0), without modulo bias.
std::uint32_t randomBelow(std::uint32_t bound);
// A new session token: 128 random bits.
std::string newToken();
// What is kept of a token to recognise it: its SHA-384 digest, in hex.
std::string tokenDigest(const std::string& token);

// The PBKDF2 rounds of a new password record: the product's count unless a
// server for tests sets fewer (--password-rounds). Each record keeps its own
// count, so a world stays readable whatever the count of the server reading it.
inline constexpr int kProductPasswordRounds = 100000;
void setPasswordRounds(int rounds);

// A new password (at sign-up, at a reset) has at least six characters,
// counted as a person counts them (SampleTexts::characterCount: "密码" is
// two, however many bytes it takes); a shorter one is refused with
// kShortPassword.
inline constexpr std::size_t kShortestPassword = 6;
inline constexpr const char* kShortPassword = "密码不足六位";
bool isLongEnough(const std::string& password);

// "pbkdf2-sha256$ROUNDS$SALT$HASH" for the password, with a fresh salt.
std::string passwordRecord(const std::string& password);
// Whether the password is the one the record was made of.
bool passwordMatches(const std::string& record, const std::string& password);

}  // namespace SampleSecrets
