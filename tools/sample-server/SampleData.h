#pragma once
// The sample server's data set: users, works with their photos, comments and
// likes, activities with their participants, private conversations, uploaded
// attachments and the signed-in sessions. It is made in code for a fresh data
// folder and changed by the calls (likes, follows, comments, joins and their
// review, messages, profile edits, deletions, uploads, sign-ins); the server
// keeps it in its data folder (SampleWorldFile), so a server started again on
// the same folder goes on from there. Notices are not stored: they are read
// off the works, comments and likes as they stand. A fresh server has seen
// nobody read anything: every notice of the set starts unread.
//
// Besides the few users the tests talk about, a crowd (users 7 to 27) fills
// the lists so every one of them pages: user 7 ("光与影") has 40 works, most
// tagged #风光#, the oldest more than a year old; the crowd follows users 1
// and 7, comments on user 7's first work and organises more activities.
//
// Times are moments (seconds since 1970) of the server's clock
// (SampleClock): a fresh set is dated from the moment it is made, and what
// the calls make is dated when they make it.
//
// Picture fields hold paths on the image host ("/sample/works/3-1.jpg"); the
// picture server renders each path of the data set (see SamplePictures).

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

// What a user has not yet seen: others' comments on their works, likes of
// them, mentions of "@name", new fans. Each event by another user counts one;
// reading the list clears its counter. (Unread private messages are the
// messages' own flags.)
struct SampleUnread {
  long long comment = 0;
  long long digg = 0;
  long long at = 0;
  long long followed = 0;
};

struct SampleUser {
  std::string user_id;
  std::string userName;
  std::string descr;
  std::string avatar;
  // The sign-in number, normalised (SamplePhone).
  std::string mobile;
  // The password as SampleSecrets::passwordRecord keeps it; empty while the
  // user still has the sample password "sample<user_id>" (see the README).
  std::string passwordRecord;
  std::set<std::string> following;
  // The bound phone number; empty when none is bound.
  std::string tel;
  SampleUnread unread;
};

struct SampleComment {
  std::string comment_id;
  std::string uid;
  std::string content;
  std::string to_uid;
  std::int64_t create_time = 0;
};

struct SamplePhoto {
  std::string rec_id;
  std::string img_url;
  std::string content;
};

struct SampleWork {
  std::string group_id;
  std::string feed_id;
  std::string uid;
  std::string content;
  std::string group_name;
  // Empty for a square work; the activity's id for a work published into one.
  std::string activity_id;
  std::int64_t publish_time = 0;
  std::vector<SamplePhoto> photos;
  std::set<std::string> likes;
  std::vector<SampleComment> comments;
};

struct SampleActivity {
  std::string activity_id;
  std::string uid;
  std::string title;
  std::string detailContent;
  std::string address;
  std::string poster;
  std::int64_t start_time = 0;
  std::int64_t end_time = 0;
  std::int64_t sign_start_time = 0;
  std::int64_t sign_end_time = 0;
  // Participant's user id -> status: 0 waiting for review, 1 passed, -1 rejected.
  std::map<std::string, int> participants;
};

struct SampleMessage {
  std::string message_id;
  std::string from;
  std::string content;
  std::int64_t send_time = 0;
  // Not yet read by its receiver.
  bool unread = false;
};

// A private conversation between two users. Each of them deletes it for
// themselves only, as a messenger does: it leaves their list with every
// message it held then, and the other keeps it whole. A message sent after,
// by either, brings it back to the list of the one who deleted it, with the
// messages from then on only: what they deleted they never see again.
struct SampleConversation {
  std::string list_id;
  std::string userA;
  std::string userB;
  std::vector<SampleMessage> messages;  // oldest first
  // For each of the two who deleted the conversation: how many of its
  // oldest messages went with their deletion.
  std::map<std::string, std::size_t> deletedBy = {};

  bool has(const std::string& userId) const { return userA == userId || userB == userId; }
  const std::string& other(const std::string& userId) const { return userA == userId ? userB : userA; }
  // The messages the user sees, oldest first: those after their deletion.
  std::span<const SampleMessage> messagesOf(const std::string& userId) const;
  // Whether the conversation is in the user's list: they see a message of it.
  bool listedFor(const std::string& userId) const { return has(userId) && !messagesOf(userId).empty(); }
};

struct SampleAttachment {
  std::string attatch_id;
  std::string uid;
  std::string img_url;
  std::string file;
  // The work it was published in; empty while unused. An attachment goes
  // into one work only.
  std::string group_id;
};

class SampleData {
 public:
  // The sample set; uploads are written under dataDir.
  static SampleData makeDefault(std::string dataDir);

  std::vector<SampleUser> users;
  std::vector<SampleWork> works;  // newest first
  std::vector<SampleActivity> activities;
  std::vector<SampleAttachment> attachments;
  std::vector<SampleConversation> conversations;
  // Signed-in sessions: the digest of each token handed out (never the token
  // itself) -> its user's id.
  std::map<std::string, std::string> sessions;
  std::string dataDir;
  // "http://HOST:PORT", where clients fetch the pictures; set once the server
  // has bound its port (empty in data sets made without a server).
  std::string imageHost;

  // The user whose session the token opened; null for any other text.
  SampleUser* userWithToken(const std::string& token);
  // A new session of the user: a fresh random token, known from now on.
  std::string openSession(const std::string& userId);
  // The user signed in with this number, in any spelling SamplePhone accepts.
  SampleUser* userWithNumber(const std::string& number);
  bool passwordMatches(const SampleUser& user, const std::string& password) const;
  // A new password; every session of the user ends with the old one, and its
  // count of wrong passwords starts afresh.
  void setPassword(SampleUser& user, const std::string& password);
  SampleUser* user(const std::string& userId);
  const SampleUser* user(const std::string& userId) const;
  // The user of that name as the app shows it (SampleTexts::sameName).
  SampleUser* userNamed(const std::string& userName);
  // `name` when no user's name reads as it, else the first of "name_2",
  // "name_3"... that none does: a name for a new user that no other holds.
  std::string freeName(const std::string& name);
  SampleWork* work(const std::string& groupId);
  SampleWork* workWithFeedId(const std::string& feedId);
  SampleActivity* activity(const std::string& activityId);
  const SampleActivity* activity(const std::string& activityId) const;
  SampleConversation* conversation(const std::string& listId);
  // The #tags# of a text, in order, without their marks or the blanks inside
  // them; a blank pair of marks is none.
  static std::vector<std::string> tagsOf(const std::string& content);
  // Every picture path of the data set with the number drawn on it (uploads
  // are served from their files instead).
  std::vector<std::pair<std::string, int>> picturePaths() const;
  // Those of users 1 to 6 (not the crowd), their works and their activities.
  std::vector<std::pair<std::string, int>> leadPicturePaths() const;
  // The first user id of the crowd.
  static constexpr int kCrowdFrom = 7;

  // The number of unread private messages sent to the user that they see.
  long long unreadMessages(const std::string& userId) const;
  // Counts, for each user, every notice of the data set as unread.
  void markAllUnread();

  // State changes; each answers false when a user or work is unknown. Likes,
  // comments, follows and mentions by another user count as unread for the
  // user they reach.
  bool setLike(const std::string& groupId, const std::string& userId, bool liked);
  bool setFollow(const std::string& userId, const std::string& otherId, bool following);
  const SampleComment* addComment(const std::string& groupId, const std::string& userId, const std::string& content,
                                  const std::string& toUserId);
  // Stores an uploaded JPEG under dataDir; the attachment's id, or "" on failure.
  std::string addAttachment(const std::string& userId, const Bytes& jpeg);
  // Where uploads are kept: dataDir/uploads/<attachment id>.jpg.
  static std::string uploadsFolder(const std::string& dataDir);
  static std::string uploadFile(const std::string& dataDir, const std::string& attachmentId);
  // Removes a work of its own publisher.
  bool deleteWork(const std::string& groupId, const std::string& userId);
  // Joining waits for the organiser's review; false when the activity is
  // unknown, the user organises it or is in it already.
  bool join(const std::string& activityId, const std::string& userId);
  // The organiser's review: status 1 passes, -1 rejects.
  bool review(const std::string& activityId, const std::string& organiserId, const std::string& participantId,
              int status);
  // The user's deletion of a conversation of theirs: every message it holds
  // goes from their sight, the other's stay (SampleConversation). False when
  // the conversation is unknown or not theirs.
  bool deleteConversation(const std::string& listId, const std::string& userId);
  // Appends to the conversation of the two users (made when there is none).
  SampleConversation* sendMessage(const std::string& fromId, const std::string& toId, const std::string& content);
  // A new work of the attachments (ids as uploaded), at the head of the list.
  // Attachments are single-use: ids that all went into one earlier work
  // answer that work and make none (a submit sent again after its reply was
  // lost), or refuse it as deleted when that work is gone; null with the
  // refusal's text when an id is unknown, another user's, or in another work.
  const SampleWork* publishWork(const std::string& userId, const std::string& content,
                                const std::vector<std::string>& attachmentIds, const std::string& activityId,
                                std::string* refusal = nullptr);

  std::string nextId();
  // The last id handed out, kept with the world so ids are never reused.
  std::int64_t lastId() const { return lastId_; }
  void setLastId(std::int64_t id) { lastId_ = id; }

 private:
  // The drawn pictures of the users `whose` picks, their works and activities.
  std::vector<std::pair<std::string, int>> pathsToDraw(
      const std::function<bool(const std::string& userId)>& whose) const;
  static bool mentions(const std::string& content, const SampleUser& user);
  // One unread mention for every other user "@name"d in the text.
  void noteMentions(const std::string& content, const std::string& authorId);

  std::int64_t lastId_ = 1000;
};
