#pragma once
// What each fuzz target does with one input, shared by the libFuzzer targets
// (tools/fuzz) and the test that replays their seed corpus in every build.
// Each entry must return normally for any bytes: a crash, an escaped
// exception, a hang or a sanitizer report is a fault.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace FuzzEntries {

using Entry = void (*)(const std::uint8_t* data, std::size_t size);

struct Target {
  const char* name;  // the corpus folder and the target fuzz_<name>
  Entry entry;
};

// Once per fuzzing process before the first input: quiet logs and a data root
// of its own (the preferences entry writes the preferences file there).
void prepare();

// A reply body: the envelope, then data objects read from the dictionaries
// under data, as the screens would.
void replyEnvelope(const std::uint8_t* data, std::size_t size);
void feed(const std::uint8_t* data, std::size_t size);
void workDetail(const std::uint8_t* data, std::size_t size);
void comments(const std::uint8_t* data, std::size_t size);
void users(const std::uint8_t* data, std::size_t size);
void activities(const std::uint8_t* data, std::size_t size);
void notices(const std::uint8_t* data, std::size_t size);
void messages(const std::uint8_t* data, std::size_t size);
// A reply nested as deep as the input says: the first two bytes give a depth
// (big-endian, up to 65,535 levels), the third which levels are dictionaries
// (bit n for levels n, n + 8, ...; the others are arrays), and the rest is a
// reply text whose first "$" becomes a value nested that deep (the whole
// text is wrapped when it has no "$"). What parses is walked as the app
// walks values: descriptions, JSON text, copies and comparisons, the
// redacting log, the tagged form of files, the reading rules, and the user
// under data archived and read back.
void deepNesting(const std::uint8_t* data, std::size_t size);
// A text as users type it and replies carry it: emoji tokens, @mentions and #tags#.
void emojiText(const std::uint8_t* data, std::size_t size);
void referenceText(const std::uint8_t* data, std::size_t size);
// A keyed archive as the stores read it back.
void keyedArchive(const std::uint8_t* data, std::size_t size);
// A preferences file in the data root in force, read back and its enciphered
// sign-in entries deciphered.
void encryptedPreferences(const std::uint8_t* data, std::size_t size);

const std::vector<Target>& targets();

}  // namespace FuzzEntries
