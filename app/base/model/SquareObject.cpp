/*
 * Parses one feed work from a server reply, together with its author, likers, comments, counters
 * and photo group, and archives a small part of it. The static registration of the class name with
 * NSKeyedUnarchiver lets an archive naming "SquareObject" be restored through initWithCoder.
 * encodeWithCoder writes only the author's name and avatar bytes, the publish time, the photo list
 * and the text. initWithCoder starts from init, so user and source exist before their fields are
 * filled.
 */
#include "app/base/model/SquareObject.h"

#include "app/base/model/ArchiveText.h"
#include "app/base/model/ReadingRules.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSKeyedUnarchiver.h"

namespace {
// This text is both the registration key and what classForCoder returns, so writing and restoring
// name the same class.
constexpr const char* kClassName = "SquareObject";
[[maybe_unused]] const bool registered = (NSKeyedUnarchiver::registerClass<SquareObject>(kClassName), true);

// Joins the likers' ids with commas for the debug log, and a liker without an id shows as "-": ids
// 7, none and 9 give "7,-,9".
std::string likerIds(const std::vector<std::shared_ptr<UserObject>>& likers) {
  std::string ids;
  for (const auto& liker : likers) {
    if (!ids.empty()) ids += ",";
    ids += liker->user_id.value_or("-");
  }
  return ids;
}
}  // namespace

std::shared_ptr<SquareObject> SquareObject::init() {
  auto work = std::make_shared<SquareObject>();
  work->user = UserObject::init();
  work->source = SourceObject::init();
  return work;
}

std::shared_ptr<SquareObject> SquareObject::parseSquareObjectWithDictionay(const Value& dictionary) {
  // Every default of init is replaced below.
  auto work = std::make_shared<SquareObject>();
  work->commentArray =
      Reading::list<CommentObject>(dictionary, "comment_list", CommentObject::parseCommentObjectWithDictionay);
  work->likeArray = Reading::list<UserObject>(dictionary, "feed_digg_user_list", UserObject::parseUserObjectWithDitionay);
  // userInfo and source go through their parsers whatever their type, so user and source are never
  // null after a parse.
  work->user = UserObject::parseUserObjectWithDitionay(Reading::member(dictionary, "userInfo"));
  work->feedID = Reading::plain(dictionary, "feed_id");
  work->uid = Reading::plain(dictionary, "uid");
  work->type = Reading::plain(dictionary, "type");
  work->app = Reading::plain(dictionary, "app");
  work->app_row_table = Reading::plain(dictionary, "app_row_table");
  work->app_row_id = Reading::plain(dictionary, "app_row_id");
  work->publish_time = Reading::plain(dictionary, "publish_time");
  work->from = Reading::plain(dictionary, "from");
  work->client_ip = Reading::plain(dictionary, "client_ip");
  work->share_url = Reading::plain(dictionary, "share_url");
  // A non-dictionary feed_data_count gives an empty object rather than null.
  work->feed_data_count = Reading::copyDictionary(dictionary, "feed_data_count");
  work->source = SourceObject::parseSourceObjectWithDictionay(Reading::member(dictionary, "source"));
  // A parsed work is never the uploading placeholder.
  work->isFake = false;
  LOG_DEBUG("[{}]>>>>>>", likerIds(work->likeArray));
  return work;
}

std::string SquareObject::classForCoder() const { return kClassName; }

void SquareObject::encodeWithCoder(NSCoder& coder) const {
  // A null user or source leaves its keys out of the archive, and the avatar is written only when
  // bytes are held.
  if (user) {
    ArchiveText::encode(coder, user->userName, "USERNAME");
    if (user->avatarData) coder.encodeObject_forKey(bytesValue(*user->avatarData), "AVATARDATA");
  }
  ArchiveText::encode(coder, publish_time, "TIME");
  if (source) {
    coder.encodeObject_forKey(CodedObject(source->imageArray), "PHOTOARRAY");
    ArchiveText::encode(coder, source->content, "CONTEXT");
  }
}

// A key missing from the archive leaves its field absent, and a PHOTOARRAY that does not decode as
// ImageObjects leaves the image list as init made it.
std::shared_ptr<SquareObject> SquareObject::initWithCoder(NSCoder& coder) {
  auto work = init();
  work->publish_time = ArchiveText::decode(coder, "TIME");
  work->user->userName = ArchiveText::decode(coder, "USERNAME");
  // AVATARDATA is taken only when it decodes as bytes; anything else leaves avatarData absent.
  if (auto avatar = coder.decodeValueForKey("AVATARDATA"); avatar && isBytes(*avatar)) {
    work->user->avatarData = bytesOf(*avatar);
  }
  if (auto photos = coder.decodeArrayOfObjectsOfClass_forKey<ImageObject>("PHOTOARRAY")) {
    work->source->imageArray = std::move(*photos);
  }
  work->source->content = ArchiveText::decode(coder, "CONTEXT");
  return work;
}
