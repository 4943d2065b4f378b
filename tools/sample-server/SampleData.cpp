/*
 * Holds the sample world in memory: users, works, activities, conversations, hashed session tokens
 * and uploaded attachments. makeDefault dates a fixed cast and a generated crowd from the clock's
 * current second, then markAllUnread counts everyone's unread totals from scratch. After that,
 * setLike, setFollow, addComment, publishWork and noteMentions raise those totals one event at a
 * time. Lookups hand back raw pointers into the vectors, which stay valid only until those vectors
 * grow, shrink or shift. New items take their ids from the single counter behind nextId().
 */
#include "tools/sample-server/SampleData.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/PrivateFiles.h"
#include "tools/sample-server/SampleClock.h"
#include "tools/sample-server/SamplePhone.h"
#include "tools/sample-server/SamplePasswordTries.h"
#include "tools/sample-server/SampleSecrets.h"
#include "tools/sample-server/SampleTexts.h"

namespace {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;

// 13800000001 for user 1, 13800000027 for user 27.
std::string mobileOf(int n) {
  const std::string digits = std::to_string(n);
  return "138" + std::string(8 - digits.size(), '0') + digits;
}

// The avatar path is built from the user id. The empty strings leave the phone unbound and give no
// password record, so passwordMatches falls back to its default.
SampleUser makeUser(int n, std::string name, std::string descr, std::set<std::string> following) {
  const std::string id = std::to_string(n);
  return SampleUser{id,
                    std::move(name),
                    std::move(descr),
                    "/sample/avatars/" + id + ".jpg",
                    mobileOf(n),
                    "",
                    std::move(following),
                    "",
                    {}};
}

// Works, comments and messages of the set are made `age` seconds before the
// world (`made`).
SampleWork makeWork(int n, std::string uid, std::string content, int photoCount, std::int64_t made, std::int64_t age,
                    std::set<std::string> likes, std::vector<SampleComment> comments, std::string activityId = "") {
  SampleWork work;
  work.group_id = std::to_string(n);
  // The feed id is 500 plus the group id, so work 8 is feed 508.
  work.feed_id = std::to_string(500 + n);
  work.uid = std::move(uid);
  work.content = std::move(content);
  work.group_name = "作品" + work.group_id;
  work.activity_id = std::move(activityId);
  work.publish_time = made - age;
  for (int i = 1; i <= photoCount; ++i) {
    const std::string index = std::to_string(i);
    // Photo ids are the group id, "0" and the index: work 5, photo 2 is "502", drawn at
    // /sample/works/5-2.jpg.
    work.photos.push_back({work.group_id + "0" + index, "/sample/works/" + work.group_id + "-" + index + ".jpg", ""});
  }
  work.likes = std::move(likes);
  work.comments = std::move(comments);
  return work;
}

SampleMessage message(std::string id, std::string from, std::string content, std::int64_t made, std::int64_t age,
                      bool unread = false) {
  return SampleMessage{std::move(id), std::move(from), std::move(content), made - age, unread};
}

// A long chat between users 1 and 3, for paging through older messages:
// 45 messages, two a minute apart, each pair 95 minutes after the one before.
SampleConversation longConversation(std::int64_t made) {
  const char* const lines[] = {"周末去山里拍雾吗？", "去！几点出发？", "五点半，赶日出", "好，我带三脚架",
                               "记得带备用电池", "上次的片子修完了吗？", "修了一半，发你看看", "第二张的光很好",
                               "下次试试长曝光"};
  // List "3" is between users 3 and 1.
  SampleConversation conversation{"3", "3", "1", {}};
  constexpr int kCount = 45;
  for (int i = 0; i < kCount; ++i) {
    // Messages alternate between user 3 on even i and user 1 on odd i, each reply a minute newer.
    // The last one, i = 44, is 259200 - 22 * 5700 = 133800 seconds old and is the only unread one.
    const std::int64_t age = 3 * kDay - (i / 2) * 95 * 60 - (i % 2) * 60;
    conversation.messages.push_back(message(std::to_string(100 + i), i % 2 ? "1" : "3",
                                            lines[i % std::size(lines)], made, age, i == kCount - 1));
  }
  return conversation;
}

SampleComment comment(std::string id, std::string uid, std::string content, std::int64_t made, std::int64_t age,
                      std::string to = "") {
  return SampleComment{std::move(id), std::move(uid), std::move(content), std::move(to), made - age};
}

// The crowd that makes every list page: user 7 with 40 works (most tagged
// #风光#, photos 1 to 3, the oldest more than a year old), users 8 to 27 who
// follow users 1 and 7, like and comment on user 7's works, and 15 more open
// activities, dated from `today`.
void addCrowd(SampleData& data, std::int64_t today) {
  // Ties the crowd's first id to kCrowdFrom, which leadPicturePaths uses to tell the lead cast
  // from the crowd.
  static_assert(SampleData::kCrowdFrom == 7);
  data.users.push_back(makeUser(7, "光与影", "风光与城市，每周更新", {"1"}));
  const char* const names[] = {"北岸", "七月的云", "阿木", "胶片猫", "南山南", "拾光者", "远山", "木子",
                               "夏至未至", "青柠", "大鱼", "小鹿", "晚风", "星河", "橘子汽水", "半夏",
                               "老杨", "慢门", "取景框", "白露"};
  // Users 8 to 27 each follow users 1 and 7.
  for (int i = 0; i < 20; ++i) data.users.push_back(makeUser(8 + i, names[i], "", {"1", "7"}));
  const char* const places[] = {"海边的清晨", "城墙上的落日", "山顶的云海", "雨后的街道", "湖面的倒影",
                                "雪后的村庄", "桥下的光", "麦田与风", "夜里的灯塔", "秋天的银杏"};
  for (int i = 0; i < 40; ++i) {
    // Crowd works take group ids 100 to 139, and so feed ids 600 to 639.
    const int n = 100 + i;
    // Every eighth work, i = 7, 15, 23 and so on, takes "#城市#" instead.
    const std::string tag = i % 8 == 7 ? "#城市# " : "#风光# ";
    std::set<std::string> likes;
    // The number of likes is i % 5. For example, i = 3 is liked by users 11, 12 and 13.
    for (int j = 0; j < i % 5; ++j) likes.insert(std::to_string(8 + (i + j) % 20));
    // Newest first: 11 days old, then every 10 days older, the last ones of
    // an earlier year whatever the day.
    data.works.push_back(makeWork(n, "7", tag + places[i % std::size(places)], 1 + i % 3, today,
                                  11 * kDay + i * 10 * kDay, std::move(likes), {}));
  }
  // Work 100 is the newest crowd work, published 11 days ago. The pointer is taken after every
  // push into works, so it does not move while the comments are added.
  SampleWork* talkedAbout = data.work("100");
  const char* const remarks[] = {"太美了", "这是哪里？", "构图很舒服", "色调喜欢", "求参数", "收藏了"};
  for (int i = 0; i < 15; ++i) {
    // Comment ids run from 1000 down to 986, by users 8 to 22. They are made 3, 6 and up to 45
    // hours after the work.
    talkedAbout->comments.push_back(comment(std::to_string(1000 - i), std::to_string(8 + i),
                                            remarks[i % std::size(remarks)], today, 11 * kDay - (i + 1) * 3 * kHour));
  }
  const char* const titles[] = {"海岸线", "老城记忆", "云上的日子", "雨季", "湖光", "冬日村落", "桥", "麦浪",
                                "灯塔", "银杏大道", "街头人像", "夜航", "花市", "山径", "晨跑的人"};
  for (int i = 0; i < 15; ++i) {
    // Activity ids run from 4 to 18. User 7 organises when i is a multiple of 3, otherwise user 8
    // + i does. Each activity starts i + 1 days ago, and its later dates fall 20 + i and 40 + i
    // days ahead.
    const std::string id = std::to_string(4 + i);
    data.activities.push_back(SampleActivity{id, i % 3 == 0 ? "7" : std::to_string(8 + i), titles[i],
                                             std::string("欢迎报名「") + titles[i] + "」主题拍摄。", "杭州",
                                             "/sample/posters/" + id + ".jpg", today - (i + 1) * kDay,
                                             today + (40 + i) * kDay, today - (i + 1) * kDay, today + (20 + i) * kDay,
                                             // Never the organiser: user 7 passed, or 27 where 7 organises.
                                             {{i % 3 == 0 ? "27" : "7", 1}, {std::to_string(8 + (i + 1) % 20), 0}}});
  }
}

template <typename Items, typename Key>
auto findBy(Items& items, const std::string& value, Key key) -> decltype(&items.front()) {
  for (auto& item : items) {
    if (item.*key == value) return &item;
  }
  return nullptr;
}

}  // namespace

SampleData SampleData::makeDefault(std::string dataDir) {
  SampleData data;
  data.dataDir = std::move(dataDir);
  // Everything is dated from the moment the world is made, by the server's
  // clock: the works, comments and messages minutes to months old, the
  // current activities running over that day (and open for sign-up), the
  // past one ended before it.
  const std::int64_t today = SampleClock::seconds();
  // The lead cast takes ids 1 to 6 and sits before the crowd in users.
  data.users = {
      makeUser(1, "小明", "喜欢街拍和胶片", {"2", "3"}),
      makeUser(2, "阿青", "城市夜色爱好者", {"1"}),
      makeUser(3, "林间拍客", "山野、森林与光", {"1", "4"}),
      makeUser(4, "Luna_摄影", "人像 | 约拍请私信", {}),
      makeUser(5, "老周的胶片", "135 和 120，慢慢拍", {"1", "2", "3"}),
      makeUser(6, "山风", "", {}),
  };
  // Users 1 to 3 have bound their phones.
  for (const char* id : {"1", "2", "3"}) data.user(id)->tel = data.user(id)->mobile;
  // The fixed works are listed newest first, group ids 8 down to 1. publishWork inserts at the
  // front, which keeps that order.
  data.works = {
      makeWork(8, "4", "#人像# 逆光里的阿青 @阿青", 3, today, kHour, {"2"},
               {comment("81", "2", "拍得真好 @Luna_摄影", today, 40 * 60)}),
      makeWork(7, "3", "#森林# 午后的溪流，和 @小明 一起拍的", 2, today, 90 * 60, {"1"},
               {comment("71", "1", "那天的光真好", today, kHour)}, "3"),
      makeWork(6, "2", "#夜色# 雨后的霓虹 @小明", 3, today, 2 * kHour, {"1", "3"},
               {comment("61", "1", "好看！", today, kHour), comment("62", "2", "谢谢 @小明", today, 30 * 60, "1")}, "1"),
      makeWork(5, "1", "#街拍# 周末的老街，光线刚好", 4, today, 5 * kHour, {"2", "3", "5"},
               {comment("51", "5", "第二张构图很棒", today, 4 * kHour)}),
      makeWork(4, "3", "#森林# 清晨的雾", 1, today, kDay, {}, {}),
      makeWork(3, "4", "#人像# 窗边", 2, today, 2 * kDay, {"1"},
               {comment("31", "3", "光影真舒服", today, kDay), comment("32", "1", "求参数", today, 20 * kHour)}, "2"),
      makeWork(2, "5", "#胶片# 一卷 Portra 400 的最后几张", 9, today, 3 * kDay, {"1", "2", "3", "4"}, {}),
      makeWork(1, "1", "第一张作品 😀", 1, today, 10 * kDay, {"5"}, {comment("11", "5", "欢迎！", today, 9 * kDay)}),
  };
  data.activities = {
      SampleActivity{"3", "1", "山野晨光", "清晨的山林与雾，欢迎报名。", "莫干山", "/sample/posters/3.jpg",
                      today - 2 * kDay, today + 30 * kDay, today - 2 * kDay, today + 15 * kDay,
                      {{"3", 0}, {"4", 1}, {"5", -1}, {"6", 0}}},
      SampleActivity{"1", "2", "城市夜色", "用镜头记录城市的夜晚。", "上海", "/sample/posters/1.jpg",
                      today - 5 * kDay, today + 20 * kDay, today - 5 * kDay, today + 10 * kDay,
                      {{"6", 1}, {"5", 1}, {"3", 0}}},
      SampleActivity{"2", "4", "春日人像", "春天的人像作品征集，已结束。", "杭州", "/sample/posters/2.jpg",
                      today - 40 * kDay, today - 10 * kDay, today - 40 * kDay, today - 20 * kDay,
                      {{"3", 1}, {"5", 1}, {"1", 1}}},
  };
  // List "1" is between users 1 and 2, and list "2" is between users 4 and 1. Their last messages
  // start unread.
  data.conversations = {
      SampleConversation{"1", "1", "2",
                         {message("1", "2", "你好，夜色活动欢迎参加", today, 3 * kHour),
                          message("2", "1", "谢谢，一定参加", today, 2 * kHour),
                          message("3", "2", "期待你的作品", today, 20 * 60, true)}},
      SampleConversation{"2", "4", "1", {message("4", "4", "可以约拍吗？", today, 50 * 60, true)}},
      longConversation(today),
  };
  addCrowd(data, today);
  // Runs after the crowd is added, so its follows of users 1 and 7 and its likes are counted too.
  data.markAllUnread();
  return data;
}

SampleUser* SampleData::userWithToken(const std::string& token) {
  // An empty token never matches any session.
  if (token.empty()) return nullptr;
  // Only digests are stored. The token itself is known only to whoever received it from
  // openSession.
  const auto session = sessions.find(SampleSecrets::tokenDigest(token));
  return session == sessions.end() ? nullptr : user(session->second);
}

std::string SampleData::openSession(const std::string& userId) {
  const std::string token = SampleSecrets::newToken();
  // Each call opens another session, and earlier sessions of the same user stay open.
  sessions[SampleSecrets::tokenDigest(token)] = userId;
  return token;
}

SampleUser* SampleData::userWithNumber(const std::string& number) {
  // The number is normalised before it is compared with mobile, not tel. Input that normalises to
  // empty never matches.
  const std::string normalised = SamplePhone::normalised(number);
  if (normalised.empty()) return nullptr;
  return findBy(users, normalised, &SampleUser::mobile);
}

bool SampleData::passwordMatches(const SampleUser& user, const std::string& password) const {
  // Without a stored record, the password is "sample" plus the id, so user 3 signs in with
  // "sample3".
  if (user.passwordRecord.empty()) return password == "sample" + user.user_id;
  return SampleSecrets::passwordMatches(user.passwordRecord, password);
}

void SampleData::setPassword(SampleUser& user, const std::string& password) {
  user.passwordRecord = SampleSecrets::passwordRecord(password);
  SamplePasswordTries::forget(user.user_id);
  // Changing the password ends every session of that user, including the one that asked for the
  // change.
  std::erase_if(sessions, [&](const auto& session) { return session.second == user.user_id; });
}

SampleUser* SampleData::user(const std::string& userId) { return findBy(users, userId, &SampleUser::user_id); }

const SampleUser* SampleData::user(const std::string& userId) const {
  return findBy(users, userId, &SampleUser::user_id);
}

SampleUser* SampleData::userNamed(const std::string& userName) {
  // A blank name never counts as taken.
  if (SampleTexts::isBlank(userName)) return nullptr;
  const auto named = std::find_if(users.begin(), users.end(),
                                  [&](const SampleUser& user) { return SampleTexts::sameName(user.userName, userName); });
  return named == users.end() ? nullptr : &*named;
}

std::string SampleData::freeName(const std::string& name) {
  std::string free = name;
  // Suffixes are always appended to the original name: "阿木" taken gives "阿木_2", then "阿木_3", never
  // "阿木_2_3".
  for (int suffix = 2; userNamed(free) != nullptr; ++suffix) free = name + "_" + std::to_string(suffix);
  return free;
}

SampleWork* SampleData::work(const std::string& groupId) { return findBy(works, groupId, &SampleWork::group_id); }

SampleWork* SampleData::workWithFeedId(const std::string& feedId) {
  return findBy(works, feedId, &SampleWork::feed_id);
}

SampleConversation* SampleData::conversation(const std::string& listId) {
  return findBy(conversations, listId, &SampleConversation::list_id);
}

std::vector<std::string> SampleData::tagsOf(const std::string& content) {
  std::vector<std::string> tags;
  std::size_t open = content.find('#');
  while (open != std::string::npos) {
    // Marks pair up in order, and the search resumes after each closing mark. "#a# b #c#" gives a
    // and c, while "#a#b#" gives only a, and a lone trailing "#" is ignored.
    const std::size_t close = content.find('#', open + 1);
    if (close == std::string::npos) break;
    // A tag is what shows between its marks: "# 夜景 #" is "夜景", "# #" none.
    std::string tag = SampleTexts::trimmed(content.substr(open + 1, close - open - 1));
    if (!tag.empty()) tags.push_back(std::move(tag));
    open = content.find('#', close + 1);
  }
  return tags;
}

SampleActivity* SampleData::activity(const std::string& activityId) {
  return findBy(activities, activityId, &SampleActivity::activity_id);
}

const SampleActivity* SampleData::activity(const std::string& activityId) const {
  return findBy(activities, activityId, &SampleActivity::activity_id);
}

std::vector<std::pair<std::string, int>> SampleData::picturePaths() const {
  return pathsToDraw([](const std::string&) { return true; });
}

std::vector<std::pair<std::string, int>> SampleData::leadPicturePaths() const {
  // Assumes numeric user ids, which std::stoi needs. Only the lead cast, ids below 7, is kept.
  return pathsToDraw([](const std::string& userId) { return std::stoi(userId) < kCrowdFrom; });
}

std::vector<std::pair<std::string, int>> SampleData::pathsToDraw(
    const std::function<bool(const std::string& userId)>& whose) const {
  std::vector<std::pair<std::string, int>> paths;
  // Uploads are served from their files, not drawn.
  const auto add = [&paths](const std::string& path, const std::string& number) {
    // Each pair carries the owning user, work or activity id as an int.
    if (!path.starts_with("/uploads/")) paths.emplace_back(path, std::atoi(number.c_str()));
  };
  for (const auto& user : users) {
    if (whose(user.user_id)) add(user.avatar, user.user_id);
  }
  for (const auto& work : works) {
    if (!whose(work.uid)) continue;
    for (const auto& photo : work.photos) add(photo.img_url, work.group_id);
  }
  for (const auto& activity : activities) {
    if (whose(activity.uid)) add(activity.poster, activity.activity_id);
  }
  return paths;
}

bool SampleData::setLike(const std::string& groupId, const std::string& userId, bool liked) {
  SampleWork* target = work(groupId);
  // Both the work and the liking user must exist.
  if (!target || !user(userId)) return false;
  if (liked) {
    SampleUser* owner = user(target->uid);
    // Only a like that is new, and not by the owner, raises the owner's count. Taking a like back
    // never lowers it.
    if (target->likes.insert(userId).second && owner && userId != owner->user_id) ++owner->unread.digg;
  } else {
    target->likes.erase(userId);
  }
  return true;
}

bool SampleData::setFollow(const std::string& userId, const std::string& otherId, bool following) {
  SampleUser* follower = user(userId);
  // Following yourself is refused.
  if (!follower || !user(otherId) || userId == otherId) return false;
  if (following) {
    // Only a new follow raises the other user's count.
    if (follower->following.insert(otherId).second) ++user(otherId)->unread.followed;
  } else {
    follower->following.erase(otherId);
  }
  return true;
}

const SampleComment* SampleData::addComment(const std::string& groupId, const std::string& userId,
                                            const std::string& content, const std::string& toUserId) {
  SampleWork* target = work(groupId);
  if (!target || !user(userId)) return nullptr;
  target->comments.push_back({nextId(), userId, content, toUserId, SampleClock::seconds()});
  // Commenting on your own work does not raise your own count.
  if (userId != target->uid) {
    if (SampleUser* owner = user(target->uid)) ++owner->unread.comment;
  }
  noteMentions(content, userId);
  // The pointer stays valid only until this work's comments grow or works shifts.
  return &target->comments.back();
}

std::string SampleData::addAttachment(const std::string& userId, const Bytes& jpeg) {
  // An empty id means failure: an unknown user, an empty file, or a folder or write error.
  if (!user(userId) || jpeg.empty()) return {};
  // The id is used up even if the write below fails.
  const std::string id = nextId();
  std::error_code error;
  if (!PrivateFiles::createFolders(uploadsFolder(dataDir), error)) return {};
  const std::string file = uploadFile(dataDir, id);
  if (!AtomicFile::write(file, std::string_view(reinterpret_cast<const char*>(jpeg.data()), jpeg.size()))) return {};
  // The attachment starts outside any work, and publishWork reads that as not yet published.
  attachments.push_back({id, userId, "/uploads/" + id + ".jpg", file, ""});
  return id;
}

const SampleWork* SampleData::publishWork(const std::string& userId, const std::string& content,
                                          const std::vector<std::string>& attachmentIds, const std::string& activityId,
                                          std::string* refusal) {
  const auto refuse = [refusal](const char* text) -> const SampleWork* {
    if (refusal) *refusal = text;
    return nullptr;
  };
  // An unknown user or an empty list of attachments is refused the same way.
  if (!user(userId) || attachmentIds.empty()) return refuse("请选择图片");
  std::vector<SampleAttachment*> chosen;
  std::set<std::string> earlierWorks;
  for (const auto& id : attachmentIds) {
    SampleAttachment* attachment = findBy(attachments, id, &SampleAttachment::attatch_id);
    if (!attachment || attachment->uid != userId) return refuse("图片不存在");
    // The same attachment named twice is refused.
    if (std::find(chosen.begin(), chosen.end(), attachment) != chosen.end()) return refuse("图片重复");
    chosen.push_back(attachment);
    earlierWorks.insert(attachment->group_id);
  }
  if (earlierWorks.size() == 1 && !earlierWorks.begin()->empty()) {
    SampleWork* earlier = work(*earlierWorks.begin());
    // A repeat of a publish that already succeeded, with the same photos that make up the whole of
    // one existing work, returns that work instead of making a second one.
    if (earlier && earlier->photos.size() == chosen.size()) return earlier;
    // The work these photos made was deleted: it stays so.
    if (!earlier) return refuse("作品已被删除");
  }
  // Refused when the photos come from more than one work, or when all of them belong to one
  // surviving work whose photo count differs.
  if (earlierWorks.size() > 1 || !earlierWorks.contains("")) return refuse("图片已发布过");
  SampleWork work;
  // The group id, the feed id and then each photo id each use up one counter value.
  work.group_id = nextId();
  work.feed_id = nextId();
  work.uid = userId;
  work.content = content;
  work.group_name = "作品" + work.group_id;
  work.activity_id = activityId;
  work.publish_time = SampleClock::seconds();
  for (SampleAttachment* attachment : chosen) {
    attachment->group_id = work.group_id;
    work.photos.push_back({nextId(), attachment->img_url, ""});
  }
  noteMentions(content, userId);
  // Inserting at the front shifts every existing work, so pointers to works taken earlier no
  // longer point where they did.
  works.insert(works.begin(), std::move(work));
  return &works.front();
}

bool SampleData::deleteWork(const std::string& groupId, const std::string& userId) {
  const auto it = std::find_if(works.begin(), works.end(), [&](const SampleWork& w) { return w.group_id == groupId; });
  // Only the owner may delete. The attachments keep the deleted group id, so publishing them again
  // is refused as deleted.
  if (it == works.end() || it->uid != userId) return false;
  works.erase(it);
  return true;
}

bool SampleData::join(const std::string& activityId, const std::string& userId) {
  SampleActivity* target = activity(activityId);
  // An organiser cannot join their own activity, and nobody joins twice. A new participant starts
  // at status 0.
  if (!target || !user(userId) || target->uid == userId || target->participants.contains(userId)) return false;
  target->participants[userId] = 0;
  return true;
}

bool SampleData::review(const std::string& activityId, const std::string& organiserId,
                        const std::string& participantId, int status) {
  SampleActivity* target = activity(activityId);
  // Only the organiser may change the status of an existing participant. The status is stored as
  // given.
  if (!target || target->uid != organiserId || !target->participants.contains(participantId)) return false;
  target->participants[participantId] = status;
  return true;
}

std::span<const SampleMessage> SampleConversation::messagesOf(const std::string& userId) const {
  const auto deleted = deletedBy.find(userId);
  // deletedBy holds how many messages existed when the user deleted the list. Those stay hidden
  // from that user only. With 3 messages deleted, a fourth is the only one the user sees.
  const std::size_t hidden = deleted == deletedBy.end() ? 0 : std::min(deleted->second, messages.size());
  return std::span<const SampleMessage>(messages).subspan(hidden);
}

bool SampleData::deleteConversation(const std::string& listId, const std::string& userId) {
  SampleConversation* deleted = conversation(listId);
  if (!deleted || !deleted->has(userId)) return false;
  // Deleting again moves the mark to the current end.
  deleted->deletedBy[userId] = deleted->messages.size();
  return true;
}

SampleConversation* SampleData::sendMessage(const std::string& fromId, const std::string& toId,
                                            const std::string& content) {
  if (!user(fromId) || !user(toId) || fromId == toId) return nullptr;
  // Reuses the first conversation that includes both users, or starts a new one with a fresh id.
  auto it = std::find_if(conversations.begin(), conversations.end(),
                         [&](const SampleConversation& c) { return c.has(fromId) && c.has(toId); });
  if (it == conversations.end()) {
    conversations.push_back({nextId(), fromId, toId, {}});
    it = std::prev(conversations.end());
  }
  // A new message starts unread, stamped with the server clock's current second.
  it->messages.push_back({nextId(), fromId, content, SampleClock::seconds(), true});
  // Valid until conversations next grows.
  return &*it;
}

bool SampleData::mentions(const std::string& content, const SampleUser& user) {
  return SampleTexts::mentions(content, user.userName);
}

void SampleData::noteMentions(const std::string& content, const std::string& authorId) {
  for (auto& other : users) {
    // The author is skipped, and each mentioned user gains at most one per content.
    if (other.user_id != authorId && mentions(content, other)) ++other.unread.at;
  }
}

long long SampleData::unreadMessages(const std::string& userId) const {
  long long count = 0;
  for (const auto& conversation : conversations) {
    if (!conversation.has(userId)) continue;
    const auto seen = conversation.messagesOf(userId);
    // Counts only unread messages from other users that the reader can still see after any
    // deletion.
    count +=
        std::count_if(seen.begin(), seen.end(), [&](const SampleMessage& m) { return m.unread && m.from != userId; });
  }
  return count;
}

// Recomputes every unread total from the data: followed is the number of followers. at counts
// mentions in other users' works and comments. comment counts other users' comments on your works.
// digg counts likes on your works by other users. Message counts are left to unreadMessages.
void SampleData::markAllUnread() {
  for (auto& me : users) {
    me.unread = {};
    for (const auto& other : users) {
      if (other.following.contains(me.user_id)) ++me.unread.followed;
    }
    for (const auto& work : works) {
      if (work.uid != me.user_id && mentions(work.content, me)) ++me.unread.at;
      for (const auto& comment : work.comments) {
        if (comment.uid == me.user_id) continue;
        if (mentions(comment.content, me)) ++me.unread.at;
        // A mention by someone else on your own work counts under both at and comment.
        if (work.uid == me.user_id) ++me.unread.comment;
      }
      if (work.uid == me.user_id) {
        // Subtracts your own like, 0 or 1, from the likes on each of your works.
        me.unread.digg += static_cast<long long>(work.likes.size() - work.likes.count(me.user_id));
      }
    }
  }
}

std::string SampleData::uploadsFolder(const std::string& dataDir) {
  return (std::filesystem::path(dataDir) / "uploads").string();
}

std::string SampleData::uploadFile(const std::string& dataDir, const std::string& attachmentId) {
  // An upload is stored as <dataDir>/uploads/<attachment id>.jpg.
  return (std::filesystem::path(uploadsFolder(dataDir)) / (attachmentId + ".jpg")).string();
}

// Pre-increments, so each call returns a value one past the last one handed out.
std::string SampleData::nextId() { return std::to_string(++lastId_); }
