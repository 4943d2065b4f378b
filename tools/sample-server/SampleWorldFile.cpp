/*
 * Converts the sample server's world (SampleData) to a JSON Value and back, and puts finished JSON
 * text on disk. toValue builds one array per kind of record through the userValue, workValue and
 * similar helpers. read parses the file, checks its version and rebuilds every list through the
 * matching userOf, workOf and similar helpers into a copy of the data, which replaces the caller's
 * data only when everything has been read. Absent fields read as empty text or zero. Anything
 * thrown while rebuilding is caught and reported as damage. write takes text that has already been
 * serialized and hands it to AtomicFile.
 */
#include "tools/sample-server/SampleWorldFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/foundation/AtomicFile.h"

namespace SampleWorldFile {

namespace {

// read refuses any file whose "version" differs from this, and a file without one reads as 0;
// raising it makes every world kept so far unreadable.
constexpr int kVersion = 1;

// A std::set iterates in sorted order, so the array comes out sorted and without duplicates:
// following {"b","a"} is written as ["a","b"].
Value textList(const std::set<std::string>& texts) {
  Value list = Value::array();
  for (const auto& text : texts) list.push_back(text);
  return list;
}

// Duplicate entries in the file collapse into one; an element that is not a string throws from
// get, which read reports as damage.
std::set<std::string> textSet(const Value& list) {
  std::set<std::string> texts;
  for (const auto& text : list) texts.insert(text.get<std::string>());
  return texts;
}

// A key that is absent reads as "" or 0, so a field added after a world was kept loads as empty
// from the older file instead of failing.
std::string text(const Value& record, const char* key) { return record.value(key, std::string()); }
std::int64_t number(const Value& record, const char* key) { return record.value(key, std::int64_t{0}); }

// The keys here must match those userOf reads: if one side is renamed, the field silently reads
// back as empty on the next load.
Value userValue(const SampleUser& user) {
  return {{"user_id", user.user_id},
          {"userName", user.userName},
          {"descr", user.descr},
          {"avatar", user.avatar},
          {"mobile", user.mobile},
          {"passwordRecord", user.passwordRecord},
          {"following", textList(user.following)},
          {"tel", user.tel},
          {"unread",
           {{"comment", user.unread.comment},
            {"digg", user.unread.digg},
            {"at", user.unread.at},
            {"followed", user.unread.followed}}}};
}

// The aggregate's brace order must follow SampleUser's member order; a missing "unread" yields an
// empty object, so every counter reads 0.
SampleUser userOf(const Value& v) {
  const Value unread = v.value("unread", Value::object());
  return SampleUser{text(v, "user_id"),
                    text(v, "userName"),
                    text(v, "descr"),
                    text(v, "avatar"),
                    text(v, "mobile"),
                    text(v, "passwordRecord"),
                    textSet(v.value("following", Value::array())),
                    text(v, "tel"),
                    {number(unread, "comment"), number(unread, "digg"), number(unread, "at"),
                     number(unread, "followed")}};
}

// Photos and comments are kept in their vector order; likes are written as a sorted array through
// textList.
Value workValue(const SampleWork& work) {
  Value photos = Value::array();
  for (const auto& photo : work.photos) {
    photos.push_back({{"rec_id", photo.rec_id}, {"img_url", photo.img_url}, {"content", photo.content}});
  }
  Value comments = Value::array();
  for (const auto& comment : work.comments) {
    comments.push_back({{"comment_id", comment.comment_id},
                        {"uid", comment.uid},
                        {"content", comment.content},
                        {"to_uid", comment.to_uid},
                        {"create_time", comment.create_time}});
  }
  return {{"group_id", work.group_id},
          {"feed_id", work.feed_id},
          {"uid", work.uid},
          {"content", work.content},
          {"group_name", work.group_name},
          {"activity_id", work.activity_id},
          {"publish_time", work.publish_time},
          {"photos", photos},
          {"likes", textList(work.likes)},
          {"comments", comments}};
}

// A missing publish_time or create_time reads as 0, the 1970 moment.
SampleWork workOf(const Value& v) {
  SampleWork work;
  work.group_id = text(v, "group_id");
  work.feed_id = text(v, "feed_id");
  work.uid = text(v, "uid");
  work.content = text(v, "content");
  work.group_name = text(v, "group_name");
  work.activity_id = text(v, "activity_id");
  work.publish_time = number(v, "publish_time");
  for (const auto& photo : v.value("photos", Value::array())) {
    work.photos.push_back({text(photo, "rec_id"), text(photo, "img_url"), text(photo, "content")});
  }
  work.likes = textSet(v.value("likes", Value::array()));
  for (const auto& comment : v.value("comments", Value::array())) {
    work.comments.push_back({text(comment, "comment_id"), text(comment, "uid"), text(comment, "content"),
                             text(comment, "to_uid"), number(comment, "create_time")});
  }
  return work;
}

// Participants are written as an object mapping each user id to its status number.
Value activityValue(const SampleActivity& activity) {
  Value participants = Value::object();
  for (const auto& [userId, status] : activity.participants) participants[userId] = status;
  return {{"activity_id", activity.activity_id},
          {"uid", activity.uid},
          {"title", activity.title},
          {"detailContent", activity.detailContent},
          {"address", activity.address},
          {"poster", activity.poster},
          {"start_time", activity.start_time},
          {"end_time", activity.end_time},
          {"sign_start_time", activity.sign_start_time},
          {"sign_end_time", activity.sign_end_time},
          {"participants", participants}};
}

// The trailing {} is the participants map, which is filled in below; get<int> throws on a status
// that is not a number.
SampleActivity activityOf(const Value& v) {
  SampleActivity activity{text(v, "activity_id"),    text(v, "uid"),         text(v, "title"),
                          text(v, "detailContent"),  text(v, "address"),     text(v, "poster"),
                          number(v, "start_time"),   number(v, "end_time"),  number(v, "sign_start_time"),
                          number(v, "sign_end_time"), {}};
  const Value participants = v.value("participants", Value::object());
  for (const auto& [userId, status] : participants.items()) {
    // A world kept by an earlier server may list the organiser among the
    // participants; an organiser is none of their own activity.
    if (userId == activity.uid) continue;
    activity.participants[userId] = status.get<int>();
  }
  return activity;
}

// deletedBy is written as an object mapping a user id to the number of messages that side deleted.
Value conversationValue(const SampleConversation& conversation) {
  Value messages = Value::array();
  for (const auto& message : conversation.messages) {
    messages.push_back({{"message_id", message.message_id},
                        {"from", message.from},
                        {"content", message.content},
                        {"send_time", message.send_time},
                        {"unread", message.unread}});
  }
  Value deletedBy = Value::object();
  for (const auto& [userId, count] : conversation.deletedBy) deletedBy[userId] = count;
  return {{"list_id", conversation.list_id},
          {"userA", conversation.userA},
          {"userB", conversation.userB},
          {"messages", messages},
          {"deletedBy", deletedBy}};
}

// Messages must be read before deletedBy, because the counts below are clamped to the message
// total; a missing "unread" reads false.
SampleConversation conversationOf(const Value& v) {
  SampleConversation conversation{text(v, "list_id"), text(v, "userA"), text(v, "userB"), {}};
  for (const auto& message : v.value("messages", Value::array())) {
    conversation.messages.push_back({text(message, "message_id"), text(message, "from"), text(message, "content"),
                                     number(message, "send_time"), message.value("unread", false)});
  }
  // Worlds kept before deletions were one-sided have none.
  const Value deletedBy = v.value("deletedBy", Value::object());
  for (const auto& [userId, count] : deletedBy.items()) {
    // Entries for a user who is not one of the conversation's two sides are dropped.
    if (!conversation.has(userId)) continue;
    // The count is clamped to 0..messages.size(): with 5 messages a stored 7 reads as 5 and a
    // stored -2 as 0.
    conversation.deletedBy[userId] =
        static_cast<std::size_t>(std::clamp<std::int64_t>(count.get<std::int64_t>(), 0,
                                                          static_cast<std::int64_t>(conversation.messages.size())));
  }
  return conversation;
}

// Only the id, owner, image URL and group are kept; the file's path is not written, since
// attachmentOf rebuilds it.
Value attachmentValue(const SampleAttachment& attachment) {
  return {{"attatch_id", attachment.attatch_id},
          {"uid", attachment.uid},
          {"img_url", attachment.img_url},
          {"group_id", attachment.group_id}};
}

// The file is found anew under the data folder, which may have moved.
SampleAttachment attachmentOf(const Value& v, const std::string& dataDir) {
  // The file is located by passing the attachment's id, together with the data folder, to
  // uploadFile.
  const std::string id = text(v, "attatch_id");
  return {id, text(v, "uid"), text(v, "img_url"), SampleData::uploadFile(dataDir, id), text(v, "group_id")};
}

// Maps each item through make, keeping vector order.
template <class Item, class Make>
Value listOf(const std::vector<Item>& items, Make make) {
  Value list = Value::array();
  for (const auto& item : items) list.push_back(make(item));
  return list;
}

// The element type is deduced from make's return type; at throws when the key is absent, so every
// list key must be present in the file.
template <class Make>
auto itemsOf(const Value& world, const char* key, Make make) {
  std::vector<decltype(make(Value()))> items;
  for (const auto& record : world.at(key)) items.push_back(make(record));
  return items;
}

}  // namespace

// lastId is stored so that read can restore the id counter through setLastId.
Value toValue(const SampleData& data) {
  Value sessions = Value::object();
  // Sessions are written as an object mapping a token digest to a user id.
  for (const auto& [digest, userId] : data.sessions) sessions[digest] = userId;
  return {{"version", kVersion},
          {"lastId", data.lastId()},
          {"users", listOf(data.users, userValue)},
          {"works", listOf(data.works, workValue)},
          {"activities", listOf(data.activities, activityValue)},
          {"conversations", listOf(data.conversations, conversationValue)},
          {"attachments", listOf(data.attachments, attachmentValue)},
          {"sessions", sessions}};
}

bool read(const std::string& path, SampleData& data, std::string* error) {
  // Every reason is prefixed with the path, and a null error pointer only suppresses the text.
  const auto fail = [&](const std::string& reason) {
    if (error) *error = path + ": " + reason;
    return false;
  };
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot be read");
  // Reads the whole file byte for byte before parsing.
  const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  NSError parseError;
  const auto world = parseJSON(json, &parseError);
  // Both unparsable text and a top level that is not an object are refused here.
  if (!world || !world->is_object()) return fail("not a world file: " + parseError.localizedDescription);
  if (world->value("version", 0) != kVersion) return fail("written by another version of the sample server");
  // A record of the wrong kind is damage, reported rather than half-read.
  try {
    // The copy starts from data, so the fields the file does not hold carry over; data is replaced
    // only once every list has been read, so a throw leaves it untouched.
    SampleData restored = data;
    restored.users = itemsOf(*world, "users", userOf);
    restored.works = itemsOf(*world, "works", workOf);
    restored.activities = itemsOf(*world, "activities", activityOf);
    restored.conversations = itemsOf(*world, "conversations", conversationOf);
    // Upload paths are rebuilt against the current data folder, not against anything stored in the
    // file.
    restored.attachments = itemsOf(*world, "attachments", [&](const Value& v) { return attachmentOf(v, data.dataDir); });
    // Cleared so that sessions of the copied data are not kept alongside the restored ones.
    restored.sessions.clear();
    for (const auto& [digest, userId] : world->at("sessions").items()) restored.sessions[digest] = userId.get<std::string>();
    // lastId is required; if it is missing, at throws and the whole read fails as damaged.
    restored.setLastId(world->at("lastId").get<std::int64_t>());
    data = std::move(restored);
  } catch (const std::exception& damage) {
    return fail(std::string("damaged: ") + damage.what());
  }
  return true;
}

// On failure, error receives the path followed by AtomicFile's description.
bool write(const std::string& path, const std::string& json, std::string* error) {
  NSError writeError;
  if (AtomicFile::write(path, json, std::nullopt, &writeError)) return true;
  if (error) *error = path + ": " + writeError.localizedDescription;
  return false;
}

}  // namespace SampleWorldFile
