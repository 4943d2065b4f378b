/*
 * Feeds one fuzz input to one part of the app: reply envelopes and the model parsers, deeply
 * nested JSON, emoji and reference text, keyed archives, or the preferences file. Most reply
 * entries go through eachDictionaryUnderData, which parses JSON, requires an envelope and walks
 * data to a bounded depth, handing each dictionary to an entry's lambda; parsed objects that can
 * be archived then go through roundTrip. targets() maps corpus names to these functions. prepare()
 * must run before any entry so that Settings points at a data root of this process, which
 * encryptedPreferences overwrites on every input.
 */
#include "tools/fuzz/entries/FuzzEntries.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include <unistd.h>

#include "app/base/model/ActivityContent.h"
#include "app/base/model/AtMeMessageObject.h"
#include "app/base/model/CommentObject.h"
#include "app/base/model/ContentObject.h"
#include "app/base/model/HuoDongGroup.h"
#include "app/base/model/HuoDongObject.h"
#include "app/base/model/HuodongMFObject.h"
#include "app/base/model/ImageObject.h"
#include "app/base/model/MessageDetail.h"
#include "app/base/model/MessageImage.h"
#include "app/base/model/MessageObject.h"
#include "app/base/model/PublishedObject.h"
#include "app/base/model/ReadingRules.h"
#include "app/base/model/SquareHD.h"
#include "app/base/model/SquareObject.h"
#include "app/base/model/TagSingleObejct.h"
#include "app/base/model/UserData.h"
#include "app/base/model/UserObject.h"
#include "app/base/model/ZavoFanObject.h"
#include "app/base/server/ReplyEnvelope.h"
#include "app/base/storage/EncryptedPreferences.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/base/util/AppUtils.h"
#include "app/frame/views/ReferenceScan.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSKeyedArchiver.h"
#include "platform/foundation/NSKeyedUnarchiver.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "platform/foundation/ValueCoding.h"

namespace FuzzEntries {
namespace {

// Deep enough for every list a reply nests, shallow enough to stay fast.
constexpr int kMaxDepth = 4;

// Views the bytes as characters without copying, so the view lives only as long as data; a size of
// zero gives an empty view.
std::string_view textOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Calls `parse` on every dictionary under the reply's data (data itself, the
// entries of its lists, and theirs), as the screens read lists and details.
void eachDictionaryUnderData(const std::uint8_t* data, std::size_t size, const std::function<void(const Value&)>& parse) {
  // Input that is not JSON, or has no envelope, stops here, so the parsers only ever see the data
  // of a reply shaped like one.
  const auto reply = parseJSON(textOf(data, size));
  if (!reply) return;
  const auto envelope = ReplyEnvelope::fromReply(*reply);
  if (!envelope) return;
  // walk calls itself through the captured reference, which is bound before the first call below.
  // Data is depth 0, so with kMaxDepth 4 the levels 0 to 4 are visited: in {"list":[{...}]}, data
  // is 0, the list is 1 and its entry is 2.
  const std::function<void(const Value&, int)> walk = [&](const Value& v, int depth) {
    if (depth > kMaxDepth) return;
    // Only objects reach parse; arrays are just descended into, and scalars are ignored in both
    // branches.
    if (v.is_object()) {
      parse(v);
      for (const auto& [key, member] : v.items()) {
        if (member.is_array() || member.is_object()) walk(member, depth + 1);
      }
    } else if (v.is_array()) {
      for (const Value& e : v) walk(e, depth + 1);
    }
  };
  walk(envelope->data(), 0);
}

// Stores parsed objects the way the caches do and reads them back.
void roundTrip(const CodedObject& object) {
  NSError error;
  // A failed archive leaves archived empty and skips the read back; errors are discarded, since
  // only a crash or a sanitizer report counts.
  const auto archived = NSKeyedArchiver::archivedDataWithRootObject(object, &error);
  if (archived) (void)NSKeyedUnarchiver::unarchiveObjectWithData(*archived, &error);
}

// Replaces the file's folder with one holding only this file: the
// preferences set a damaged file aside under a new name each time, and those
// must not pile up from one input to the next.
void writeFile(const std::string& path, std::string_view bytes) {
  std::error_code ec;
  const auto folder = std::filesystem::path(path).parent_path();
  // Errors go to ec and are not checked, so a folder missing on the first input does no harm.
  // Removing before creating drops the set-aside copies that earlier inputs left.
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

// The static initialiser runs once however often prepare is called. The folder is named by process
// id, e.g. zavo-fuzz-1234 under the temporary directory, so fuzzing processes running side by side
// never share a preferences file.
void prepare() {
  static const bool prepared = [] {
    Log::setLevel(Log::Level::Error);
    Settings settings = Settings::shared();
    const auto root = std::filesystem::temp_directory_path() / ("zavo-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    settings.dataRoot = root.string();
    Settings::set(settings);
    return true;
  }();
  (void)prepared;
}

// Every accessor is called and its result thrown away. receivedText is then tried on each key of
// the whole reply and of the data dictionary, using keys taken from that same object.
void replyEnvelope(const std::uint8_t* data, std::size_t size) {
  const auto reply = parseJSON(textOf(data, size));
  if (!reply) return;
  const auto envelope = ReplyEnvelope::fromReply(*reply);
  if (!envelope) return;
  (void)envelope->succeeded();
  (void)envelope->data();
  (void)envelope->dataDictionary();
  (void)envelope->info();
  (void)envelope->errorInfo();
  for (const auto& [key, member] : envelope->reply().items()) (void)ReplyEnvelope::receivedText(envelope->reply(), key);
  if (const Value* dictionary = envelope->dataDictionary()) {
    for (const auto& [key, member] : dictionary->items()) (void)ReplyEnvelope::receivedText(*dictionary, key);
  }
}

void feed(const std::uint8_t* data, std::size_t size) {
  eachDictionaryUnderData(data, size, [](const Value& d) {
    // All three parsers see every dictionary, but only a parsed square is archived and read back.
    const auto square = SquareObject::parseSquareObjectWithDictionay(d);
    (void)SquareHD::parsesquareHDWithDictionary(d);
    (void)TagSingleObejct::parseTagSingleObjectWithDictionary(d);
    if (square) roundTrip(square);
  });
}

void workDetail(const std::uint8_t* data, std::size_t size) {
  eachDictionaryUnderData(data, size, [](const Value& d) {
    (void)ContentObject::parseContentObjectWithDictionay(d);
    (void)ActivityContent::parseActivityContentObjectWithDictionay(d);
    const auto image = ImageObject::parseimageObjectWithDictionay(d);
    if (image) roundTrip(image);
  });
}

void comments(const std::uint8_t* data, std::size_t size) {
  eachDictionaryUnderData(data, size, [](const Value& d) { (void)CommentObject::parseCommentObjectWithDictionay(d); });
}

void users(const std::uint8_t* data, std::size_t size) {
  eachDictionaryUnderData(data, size, [](const Value& d) {
    const auto user = UserObject::parseUserObjectWithDitionay(d);
    const auto counts = UserData::parseuserDataWithDitionay(d);
    (void)ZavoFanObject::parseWithDictionary(d);
    if (user) roundTrip(user);
    if (counts) roundTrip(counts);
  });
}

void activities(const std::uint8_t* data, std::size_t size) {
  eachDictionaryUnderData(data, size, [](const Value& d) {
    (void)HuoDongObject::parseHuoDongWithDictionary(d);
    (void)HuoDongGroup::parseHuoDongGroupWithDictionary(d);
    (void)HuodongMFObject::parsehuodongMFObjectWithDictionary(d);
  });
}

void notices(const std::uint8_t* data, std::size_t size) {
  eachDictionaryUnderData(data, size, [](const Value& d) {
    (void)AtMeMessageObject::parseAtMeMessageObjectWithdictionary(d);
    (void)MessageObject::parseMessageSourceWithDivtionary(d);
  });
}

void messages(const std::uint8_t* data, std::size_t size) {
  eachDictionaryUnderData(data, size, [](const Value& d) {
    (void)MessageDetail::parseMessageDetailWithDictionary(d);
    (void)MessageImage::parseMessageImageWithDictionry(d);
  });
}

// Example: bytes 0x00 0x03 0x01 then "x$y" give depth 3 with only level 0 a dictionary, so open is
// {"k":[[ and close ]]}, nested is {"k":[[1]]}, and the result is x{"k":[[1]]}y.
std::string nestedReply(const std::uint8_t* data, std::size_t size) {
  // Fewer than three bytes hold no header, so the input is used as the reply text unchanged.
  if (size < 3) return std::string(textOf(data, size));
  const std::size_t depth = (static_cast<std::size_t>(data[0]) << 8) | data[1];
  const std::uint8_t dictionaries = data[2];
  std::string open;
  std::string close;
  // Five characters per level is the longer opener, {"k":, so neither string grows while the loop
  // runs, even at 65,535 levels.
  open.reserve(depth * 5);
  close.reserve(depth);
  for (std::size_t level = 0; level < depth; ++level) {
    // Bit level % 8 is used, so the pattern of dictionaries and arrays repeats every eight levels.
    const bool dictionary = ((dictionaries >> (level % 8)) & 1) != 0;
    open += dictionary ? "{\"k\":" : "[";
    close += dictionary ? '}' : ']';
  }
  // close was built outermost first; reversed, the innermost bracket comes first and matches the
  // last opener.
  std::reverse(close.begin(), close.end());
  const std::string nested = open + "1" + close;
  std::string text(textOf(data + 3, size - 3));
  const auto mark = text.find('$');
  // With no "$" the whole text is wrapped; a depth of 0 leaves it unchanged.
  if (mark == std::string::npos) return open + text + close;
  return text.replace(mark, 1, nested);
}

void deepNesting(const std::uint8_t* data, std::size_t size) {
  const auto reply = parseJSON(nestedReply(data, size));
  if (!reply) return;
  // A copy that differs from its original, or a tagged form that reads back different, is made to
  // abort, so libFuzzer reports it as a crash.
  const Value copy = *reply;
  if (copy != *reply) std::abort();
  (void)describe(copy);
  (void)toJSON(copy);
  (void)Log::describeForLog(copy);
  if (const auto tagged = ValueCoding::encode(copy)) {
    const auto back = ValueCoding::decode(*tagged);
    if (!back || *back != copy) std::abort();
  }
  const auto envelope = ReplyEnvelope::fromReply(*reply);
  if (!envelope) return;
  // The reading rules are tried only when data is a dictionary, on each of its own keys.
  const Value* dictionary = envelope->dataDictionary();
  if (dictionary == nullptr) return;
  for (const auto& [key, member] : dictionary->items()) {
    (void)SafeStringForKey::safeStringForKey(*dictionary, key);
    (void)Reading::plain(*dictionary, key);
    (void)Reading::editableText(*dictionary, key);
    (void)Reading::name(*dictionary, key);
  }
  if (const auto user = UserObject::parseUserObjectWithDitionay(*dictionary)) roundTrip(user);
}

void emojiText(const std::uint8_t* data, std::size_t size) {
  const std::string text(textOf(data, size));
  // The replaced text is checked only through isValidUTF8, whose result is discarded; a crash or a
  // sanitizer report is the signal.
  const std::string shown = AppUtils::replaceTextWithEmoji(text);
  (void)Text::isValidUTF8(shown);
}

void referenceText(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = textOf(data, size);
  for (const auto kinds : {ReferenceScan::Kinds::MentionsOnly, ReferenceScan::Kinds::MentionsAndTags}) {
    const auto units = Text::toUTF16(text);
    for (const NSRange range : ReferenceScan::scan(text, kinds)) {
      // Ranges are in UTF-16 units. The bound is written as length > size - location, so adding
      // location and length cannot overflow. With 5 units, location 3 and length 2 pass, and
      // length 3 aborts.
      if (range.location > units.size() || range.length > units.size() - range.location) std::abort();
    }
  }
}

void keyedArchive(const std::uint8_t* data, std::size_t size) {
  NSError error;
  const auto object = NSKeyedUnarchiver::unarchiveObjectWithData(Bytes(data, data + size), &error);
  if (object) roundTrip(*object);
}

void encryptedPreferences(const std::uint8_t* data, std::size_t size) {
  // The new file is put in place first and the standard defaults are reset after it, in that
  // order, before the sign-in keys are read.
  writeFile(NSUserDefaults::standardPath(), textOf(data, size));
  NSUserDefaults::resetStandardUserDefaults();
  for (const char* key : {PreferenceKeys::kAccessToken, PreferenceKeys::kUserId, PreferenceKeys::kUserName,
                          PreferenceKeys::kUserAvatar}) {
    (void)EncryptedPreferences::decryptedValueForKey(key);
  }
}

// Built once. Names must match the corpus folders and the fuzz_<name> executables; FuzzEntry keeps
// the last exact match, so a duplicated name would pick the later entry.
const std::vector<Target>& targets() {
  static const std::vector<Target> all = {
      {"reply", replyEnvelope},       {"feed", feed},
      {"work_detail", workDetail},    {"comments", comments},
      {"users", users},               {"activities", activities},
      {"notices", notices},           {"messages", messages},
      {"emoji", emojiText},           {"references", referenceText},
      {"keyed_archive", keyedArchive}, {"encrypted_preferences", encryptedPreferences},
      {"deep_nesting", deepNesting},
  };
  return all;
}

}  // namespace FuzzEntries
