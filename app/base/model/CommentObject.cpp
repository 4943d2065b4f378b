/*
 * Turns a comment, or one entry of a like list, into a CommentObject, and gives the keys that
 * match entries across overlapping pages. The parse builds the object without init because it sets
 * user itself. commentKey reads comment_id from the stored commentInfo; likerKey reads the parsed
 * user's id.
 */
#include "app/base/model/CommentObject.h"

#include "app/base/model/ReadingRules.h"

std::shared_ptr<CommentObject> CommentObject::init() {
  auto comment = std::make_shared<CommentObject>();
  comment->user = UserObject::init();
  return comment;
}

std::shared_ptr<CommentObject> CommentObject::parseCommentObjectWithDictionay(const Value& dictionary) {
  // Every default of init is replaced below.
  auto comment = std::make_shared<CommentObject>();
  // dictionaryMember yields null unless userInfo is an object, so an entry without a nested
  // userInfo is read as the person itself.
  const Value* userInfo = Reading::dictionaryMember(dictionary, "userInfo");
  comment->user = UserObject::parseUserObjectWithDitionay(userInfo != nullptr ? *userInfo : dictionary);
  comment->content = Reading::plain(dictionary, "content");
  comment->uid = Reading::plain(dictionary, "uid");
  comment->create_format_time = Reading::plain(dictionary, "create_format_time");
  // commentInfo keeps its empty-object default when comment_info is missing or not an object, and
  // commentKey then gives "".
  if (const Value* info = Reading::dictionaryMember(dictionary, "comment_info")) comment->commentInfo = *info;
  return comment;
}

std::string CommentObject::commentKey(const std::shared_ptr<CommentObject>& comment) {
  // A null comment and a missing comment_id both give "".
  return comment ? Reading::plain(comment->commentInfo, "comment_id").value_or("") : std::string();
}

std::string CommentObject::likerKey(const std::shared_ptr<CommentObject>& liker) {
  // Both the entry and its user are checked before user_id is read.
  return liker && liker->user ? liker->user->user_id.value_or("") : std::string();
}
