// Records of the message centre: comment and like notices, @-me notices,
// the item they refer to with its photos, and private messages.

#include <gtest/gtest.h>

#include "app/base/model/AtMeMessageObject.h"
#include "app/base/model/MessageDetail.h"
#include "app/base/model/MessageObject.h"

namespace {

using Text = std::optional<std::string>;

// Tests how message-centre records are read: MessageObject and AtMeMessageObject each parse the
// same entry, built by `entry` around a source, taking its two users, the referred item from
// source_content and its photos from photo_list; MessageDetail reads a private message's ID and
// flags. kSource is the full source the cases take apart. Numbers come back as text, and members
// of the wrong kind leave fields empty while every record stays present.
const Value kSource = {{"source_content",
                        {{"app_row_table", "squgrouppic"},
                         {"app_row_id", 11},
                         {"post_type", "1"},
                         {"source_table", "squgrouppic"},
                         {"source_id", "11"},
                         {"content", "老街"},
                         {"group_name", "作品11"},
                         {"group_descr", "#街拍# 老街"},
                         {"group_count", 4},
                         {"create_time", "1777590000"},
                         {"poster", "/p/1.jpg"},
                         {"group_data", {{"digg_count", 3}}}}},
                       {"photo_list",
                        {{{"photo_id", "p1"},
                          {"feed_id", 511},
                          {"app_row_table", "squgrouppic"},
                          {"source_table", "squgrouppic"},
                          {"photo_url", "/w/11-1.jpg"},
                          {"photo_descr", "一"},
                          {"photo_data", {{"digg_count", 1}}}},
                         {{"photo_id", "p2"}, {"photo_url", "/w/11-2.jpg"}}}}};

// Wraps any `source` unchanged in a complete notice, so cases can hand in text, a list or a
// partial dictionary.
Value entry(const Value& source) {
  return {{"comment_id", 61},
          {"app_row_table", "squgrouppic"},
          {"app_row_id", "11"},
          {"content", "@小明 好看"},
          {"create_format_time", "1小时前"},
          {"user_info", {{"user_id", "2"}, {"user_name", "阿青"}}},
          {"source_user_info", {{"user_id", "1"}, {"user_name", "小明"}}},
          {"source", source}};
}

TEST(NoticeObjectsTest, CommentNoticeReadsTheItemAndItsPhotos) {
  const auto notice = MessageObject::parseMessageSourceWithDivtionary(entry(kSource));
  EXPECT_EQ(notice->comment_id, "61");
  EXPECT_EQ(notice->content, "@小明 好看");
  EXPECT_EQ(notice->create_format_time, "1小时前");
  EXPECT_EQ(notice->user->userName, "阿青");
  EXPECT_EQ(notice->source_user->user_id, "1");
  // The referred item parsed from source_content.
  const auto& source = *notice->msgSource;
  const struct {
    const char* name;
    Text actual;
    Text expected;
  } texts[] = {
      {"app_row_table", source.app_row_table, "squgrouppic"},
      {"app_row_id", source.app_row_id, "11"},
      {"post_type", source.post_type, "1"},
      {"source_table", source.source_table, "squgrouppic"},
      {"source_id", source.source_id, "11"},
      {"content", source.content, "老街"},
      {"group_name", source.group_name, "作品11"},
      {"group_descr", source.group_descr, "#街拍# 老街"},
      {"group_count", source.group_count, "4"},
      {"create_time", source.create_time, "1777590000"},
      {"poster", source.poster, "/p/1.jpg"},
  };
  for (const auto& t : texts) EXPECT_EQ(t.actual, t.expected) << t.name;
  // group_data is kept as a dictionary, so its members keep their numbers.
  EXPECT_EQ(source.group_data.value("digg_count", 0), 3);
  ASSERT_EQ(notice->imageArray.size(), 2u);
  const auto& photo = *notice->imageArray[0];
  EXPECT_EQ(photo.photo_id, "p1");
  // feed_id sent as the number 511 reads as "511".
  EXPECT_EQ(photo.feed_id, "511");
  EXPECT_EQ(photo.app_row_table, "squgrouppic");
  EXPECT_EQ(photo.source_table, "squgrouppic");
  EXPECT_EQ(photo.photo_url, "/w/11-1.jpg");
  EXPECT_EQ(photo.photo_descr, "一");
  EXPECT_EQ(photo.photo_data.value("digg_count", 0), 1);
  // The second photo sends no photo_data and gets an empty one.
  EXPECT_TRUE(notice->imageArray[1]->photo_data.empty());
}

TEST(NoticeObjectsTest, AtMeNoticeReadsItsOwnKeys) {
  // The same entry read as an @-me notice gives the same users, item and photos.
  const auto notice = AtMeMessageObject::parseAtMeMessageObjectWithdictionary(entry(kSource));
  EXPECT_EQ(notice->app_row_table, "squgrouppic");
  EXPECT_EQ(notice->app_row_id, "11");
  EXPECT_EQ(notice->content, "@小明 好看");
  EXPECT_EQ(notice->user->user_id, "2");
  EXPECT_EQ(notice->source_user->userName, "小明");
  EXPECT_EQ(notice->msgSource->group_descr, "#街拍# 老街");
  EXPECT_EQ(notice->imageArray.size(), 2u);
}

// Missing keys and members of unexpected kinds: no crash, and the fields they
// would fill stay empty, never absent.
TEST(NoticeObjectsTest, IncompleteEntriesGiveEmptyFields) {
  Value noSourceUser = entry(kSource);
  // The full entry without its second user.
  noSourceUser.erase("source_user_info");
  // A source holding only photo_list, so the item's fields stay unset while the photos still read.
  Value noSourceContent = entry(Value{{"photo_list", kSource.at("photo_list")}});
  const struct {
    const char* name;
    Value entry;
    std::size_t photos;
    Text groupDescr;
  } cases[] = {
      {"no source_user_info", noSourceUser, 2, "#街拍# 老街"},
      {"source without photo_list", entry({{"source_content", kSource.at("source_content")}}), 0, "#街拍# 老街"},
      {"source without source_content", noSourceContent, 2, std::nullopt},
      {"source is a text", entry("11"), 0, std::nullopt},
      {"source is a list", entry(Value::array({kSource})), 0, std::nullopt},
      {"photo_list is not a list", entry({{"photo_list", {{"photo_url", "/w/1.jpg"}}}}), 0, std::nullopt},
      {"not a dictionary at all", Value("notice"), 0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto notice = MessageObject::parseMessageSourceWithDivtionary(c.entry);
    // All three records exist even when the entry is only a text.
    ASSERT_TRUE(notice->user && notice->source_user && notice->msgSource);
    EXPECT_EQ(notice->imageArray.size(), c.photos);
    EXPECT_EQ(notice->msgSource->group_descr, c.groupDescr);
    // group_data stays a dictionary even when the source sends none.
    EXPECT_TRUE(notice->msgSource->group_data.is_object());
    const auto atMe = AtMeMessageObject::parseAtMeMessageObjectWithdictionary(c.entry);
    ASSERT_TRUE(atMe->user && atMe->source_user && atMe->msgSource);
    EXPECT_EQ(atMe->imageArray.size(), c.photos);
    EXPECT_EQ(atMe->msgSource->group_descr, c.groupDescr);
  }
  // Without source_user_info the comment notice keeps its empty record, the
  // @-me notice parses a fresh one: both empty.
  EXPECT_FALSE(MessageObject::parseMessageSourceWithDivtionary(noSourceUser)->source_user->user_id);
  EXPECT_FALSE(AtMeMessageObject::parseAtMeMessageObjectWithdictionary(noSourceUser)->source_user->user_id);
}

TEST(NoticeObjectsTest, MessageDetailFlags) {
  const struct {
    const char* name;
    Value meSend;
    // Whether both flags should read as set for that value.
    bool expected;
  } cases[] = {
      {"number 1", 1, true},  {"text 1", "1", true},  {"text 10", "10", true},
      {"number 0", 0, false}, {"text 0", "0", false}, {"null", nullptr, false},
  };
  for (const auto& c : cases) {
    const auto message = MessageDetail::parseMessageDetailWithDictionary(
        {{"message_id", 9}, {"is_me_send", c.meSend}, {"is_new", c.meSend}});
    // Sent as a number or as text, 1 and 10 read as true; 0 and null read as false.
    EXPECT_EQ(message->is_me_send, c.expected) << c.name;
    EXPECT_EQ(message->is_new, c.expected) << c.name;
    // message_id sent as the number 9 reads as "9".
    EXPECT_EQ(message->message_id, "9");
  }
  // An empty reply leaves both flags false and the content and send time unset.
  const auto absent = MessageDetail::parseMessageDetailWithDictionary(Value::object());
  EXPECT_FALSE(absent->is_me_send);
  EXPECT_FALSE(absent->content);
  EXPECT_FALSE(absent->send_time);
}

}  // namespace
