// Records of works: feed entries, photo groups, comments, the detail record,
// tag results, and the archive shared by feed works and published works.

#include <gtest/gtest.h>

#include "app/base/model/CommentObject.h"
#include "app/base/model/ContentObject.h"
#include "app/base/model/PublishedObject.h"
#include "app/base/model/SquareFeedItem.h"
#include "app/base/model/SquareObject.h"
#include "app/base/model/TagSingleObejct.h"
#include "platform/foundation/NSKeyedArchiver.h"
#include "platform/foundation/NSKeyedUnarchiver.h"
#include "platform/foundation/Settings.h"

namespace {

using Text = std::optional<std::string>;

// One feed entry that exercises many reading rules at once. It has numbers where texts are wanted
// (feed_id, publish_time), an empty "from" and a null client_ip, and a second image whose rec_id
// is a number and whose data_count is text. It also has two comments: one with a userInfo
// dictionary, and one whose commenter sits in its own keys and whose comment_info is text.
const Value kFeedEntry = {
    {"feed_id", 501},
    {"uid", "7"},
    {"type", "post"},
    {"app", "squ"},
    {"app_row_table", "squgrouppic"},
    {"app_row_id", "88"},
    {"publish_time", 1777608000},
    {"from", ""},
    {"client_ip", nullptr},
    {"share_url", "https://share.example.test/88"},
    {"feed_data_count", {{"comment_count", 2}, {"digg_count", "5"}, {"is_digged", "0"}}},
    {"userInfo", {{"user_id", "7"}, {"user_name", "小明"}}},
    {"source",
     {{"id", "88"},
      {"act_id", "0"},
      {"activity_title", "(null)"},
      {"title", "老街"},
      {"content", "#街拍# 周末"},
      {"group_name", "作品88"},
      {"dataList",
       {{{"rec_id", "1"}, {"img_url", "/w/88-1.jpg"}, {"data_count", {{"digg_count", 3}}}},
        {{"rec_id", 2}, {"img_url", "/w/88-2.jpg"}, {"data_count", "x"}}}}}},
    {"comment_list",
     {{{"content", "好看"}, {"uid", "9"}, {"userInfo", {{"user_id", "9"}}}, {"comment_info", {{"comment_id", "c1"}}}},
      {{"content", "赞"}, {"uid", "10"}, {"user_id", "10"}, {"user_name", "阿青"}, {"comment_info", "c2"}}}},
    {"feed_digg_user_list", {{{"user_id", "11"}}}},
};

// Texts follow the plain rule. 501 becomes "501", "from" stays an empty text, null client_ip gives
// none, and the literal "(null)" of activity_title is kept. The source's id and act_id fill
// gruopID and activityID.
TEST(SquareObjectTest, ReadsTheFeedEntry) {
  const auto work = SquareObject::parseSquareObjectWithDictionay(kFeedEntry);
  const struct {
    const char* name;
    Text actual;
    Text expected;
  } texts[] = {
      {"feedID", work->feedID, "501"},           {"uid", work->uid, "7"},
      {"type", work->type, "post"},              {"app", work->app, "squ"},
      {"app_row_table", work->app_row_table, "squgrouppic"},
      {"app_row_id", work->app_row_id, "88"},    {"publish_time", work->publish_time, "1777608000"},
      {"from", work->from, ""},                  {"client_ip", work->client_ip, std::nullopt},
      {"share_url", work->share_url, "https://share.example.test/88"},
      {"user", work->user->userName, "小明"},
      {"gruopID", work->source->gruopID, "88"},  {"activityID", work->source->activityID, "0"},
      {"activity_Title", work->source->activity_Title, "(null)"},
      {"title", work->source->title, "老街"},    {"content", work->source->content, "#街拍# 周末"},
      {"group_name", work->source->group_name, "作品88"},
  };
  for (const auto& t : texts) EXPECT_EQ(t.actual, t.expected) << t.name;

  EXPECT_FALSE(work->isFake);
  // feed_data_count is kept as the raw dictionary, with its mixed number and text values
  // unconverted.
  EXPECT_EQ(work->feed_data_count, kFeedEntry["feed_data_count"]);
  ASSERT_EQ(work->source->imageArray.size(), 2u);
  EXPECT_EQ(work->source->imageArray[0]->img_url, "/w/88-1.jpg");
  EXPECT_EQ(work->source->imageArray[0]->data_count["digg_count"], 3);
  EXPECT_EQ(work->source->imageArray[1]->rec_id, "2");
  // A data_count that is not a dictionary, here "x", becomes an empty dictionary.
  EXPECT_EQ(work->source->imageArray[1]->data_count, Value::object());
  // The entry carries no attachment id, so attatch_id stays absent; the archive test sets it by
  // hand.
  EXPECT_FALSE(work->source->imageArray[0]->attatch_id);

  ASSERT_EQ(work->commentArray.size(), 2u);
  EXPECT_EQ(work->commentArray[0]->user->user_id, "9");
  EXPECT_EQ(work->commentArray[0]->commentInfo["comment_id"], "c1");
  EXPECT_EQ(work->commentArray[1]->user->userName, "阿青") << "commenter from the entry's own keys";
  // comment_info given as the text "c2" becomes an empty dictionary.
  EXPECT_EQ(work->commentArray[1]->commentInfo, Value::object());
  // Each entry of feed_digg_user_list becomes a user record.
  ASSERT_EQ(work->likeArray.size(), 1u);
  EXPECT_EQ(work->likeArray[0]->user_id, "11");
}

// An empty entry and one whose parts are of the wrong kind both still get a user and a source.
// Only their contents are empty, so callers can follow work->user and work->source without checks.
TEST(SquareObjectTest, AnEntryWithoutUserOrSourceStillHasBoth) {
  for (const Value& entry : {Value::object(), Value{{"userInfo", "x"}, {"source", 5}, {"comment_list", "x"}}}) {
    const auto work = SquareObject::parseSquareObjectWithDictionay(entry);
    ASSERT_TRUE(work->user);
    ASSERT_TRUE(work->source);
    EXPECT_FALSE(work->user->user_id);
    EXPECT_FALSE(work->source->content);
    EXPECT_TRUE(work->source->imageArray.empty());
    EXPECT_TRUE(work->commentArray.empty());
    EXPECT_TRUE(work->likeArray.empty());
    EXPECT_EQ(work->feed_data_count, Value::object());
  }
}

// parseSquareFeedItem chooses by app_row_table. Only the exact text "activity" gives a SquareHD
// banner. "Activity", null or a number gives a SquareObject work.
TEST(SquareFeedItemTest, ActivityEntriesBecomeBannersEverythingElseWorks) {
  const struct {
    Value table;
    bool banner;
  } cases[] = {{"activity", true}, {"squgrouppic", false}, {"Activity", false}, {nullptr, false}, {5, false}};
  for (const auto& c : cases) {
    const Value entry = {{"app_row_table", c.table}, {"source", {{"activity_id", "31"}, {"title", "城市夜色"}}}};
    const SquareFeedItem item = parseSquareFeedItem(entry);
    EXPECT_EQ(std::holds_alternative<std::shared_ptr<SquareHD>>(item), c.banner) << c.table.dump();
  }
  const auto banner = std::get<std::shared_ptr<SquareHD>>(
      parseSquareFeedItem(Value{{"app_row_table", "activity"}, {"source", {{"activity_id", 31}}}}));
  // The banner reads activity_id from source, so the number 31 becomes "31".
  EXPECT_EQ(banner->activity_id, "31");
  EXPECT_EQ(std::get<std::shared_ptr<SquareObject>>(parseSquareFeedItem(kFeedEntry))->feedID, "501");
}

// Image URLs are built from the shared settings. This fixture points the image host at a test
// value and puts the previous settings back after each test.
class ContentObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings s = saved_;
    s.imageHost = "https://img.example.test";
    Settings::set(s);
  }
  void TearDown() override { Settings::set(saved_); }

 private:
  // saved_ is taken when the fixture is built, before SetUp changes anything, so TearDown restores
  // the original settings.
  Settings saved_ = Settings::shared();
};

// The detail reply uses its own keys. user_info gives the user, group_descr the content,
// create_format_time the time, and group_data the counts.
TEST_F(ContentObjectTest, ReadsTheDetailReply) {
  const auto content = ContentObject::parseContentObjectWithDictionay(
      Value{{"user_info", {{"user_id", "7"}}},
            {"source_table", "squgrouppic"},
            {"group_descr", "周末"},
            {"create_format_time", "3小时前"},
            {"group_id", 88},
            {"app_row_id", "501"},
            {"group_data", {{"comment_count", 2}, {"digg_count", nullptr}, {"is_digged", "1"}}},
            {"photo_list",
             {{{"photo_url", "/p/1.jpg"}},
              {{"photo_id", "no url"}},
              {{"photo_url", "(null)"}},
              {{"photo_url", ""}},
              {{"photo_url", "/p/中 文.jpg"}}}},
            {"share_url", "https://share.example.test/88"}});
  EXPECT_EQ(content->user->user_id, "7");
  EXPECT_EQ(content->source_table, "squgrouppic");
  EXPECT_EQ(content->content, "周末");
  EXPECT_EQ(content->time, "3小时前");
  EXPECT_EQ(content->groupID, "88");
  EXPECT_EQ(content->appRowID, "501");
  EXPECT_EQ(content->commentCount, "2");
  // A null digg_count gives no like count, while is_digged "1" reads as true.
  EXPECT_EQ(content->likeCount, std::nullopt);
  EXPECT_TRUE(content->isDiged);
  // Each kept URL is the host, a slash, the path with spaces and non-ASCII bytes percent-encoded,
  // then "!w720.webp". A path that starts with "/" therefore gets a double slash after the host.
  // Photos without photo_url, or with "(null)" or an empty one, are dropped, so five photos give
  // two URLs.
  EXPECT_EQ(content->imageUrlArray,
            (std::vector<std::string>{"https://img.example.test//p/1.jpg!w720.webp",
                                      "https://img.example.test//p/%E4%B8%AD%20%E6%96%87.jpg!w720.webp"}));
  EXPECT_EQ(content->webURL, "https://share.example.test/88");
  // The detail reply has no comment, like or activity parts, so these stay empty or absent.
  EXPECT_TRUE(content->commentArray.empty());
  EXPECT_TRUE(content->likeArray.empty());
  EXPECT_FALSE(content->activityID);
  EXPECT_FALSE(content->activity_Title);
  EXPECT_FALSE(content->dingCount);
}

// An empty reply still yields a user record, no image URLs, a false isDiged and no comment count.
TEST_F(ContentObjectTest, EmptyDetail) {
  const auto content = ContentObject::parseContentObjectWithDictionay(Value::object());
  ASSERT_TRUE(content->user);
  EXPECT_TRUE(content->imageUrlArray.empty());
  EXPECT_FALSE(content->isDiged);
  EXPECT_FALSE(content->commentCount);
}

// gname is read into group_name and group_id 3 into "3". table is not in the reply and stays
// absent.
TEST(TagSingleObejctTest, ReadsTheTagResult) {
  const auto tag = TagSingleObejct::parseTagSingleObjectWithDictionary(
      Value{{"whereFrom", "squ"}, {"group_id", 3}, {"uid", "7"}, {"gname", "老街"}, {"imgUrl", "/t/3.jpg"}});
  EXPECT_EQ(tag->whereFrom, "squ");
  EXPECT_EQ(tag->group_id, "3");
  EXPECT_EQ(tag->uid, "7");
  EXPECT_EQ(tag->group_name, "老街");
  EXPECT_EQ(tag->imgUrl, "/t/3.jpg");
  EXPECT_EQ(tag->table, std::nullopt);
}

// Archiving a feed work stores exactly five root keys and drops the rest. feedID, the user's id,
// the title, comments and feed_data_count come back empty or absent. Unlike a UserObject archive,
// the nested user's avatar bytes survive because the work stores them under its own AVATARDATA
// key.
TEST(WorkArchiveTest, FeedWorkAndPublishedWorkShareTheirArchive) {
  auto work = SquareObject::parseSquareObjectWithDictionay(kFeedEntry);
  // The entry holds no avatar bytes or attachment id, so both are set by hand to see them survive.
  work->user->avatarData = Bytes{0xff, 0xd8, 0x00};
  work->source->imageArray[0]->attatch_id = "0";

  const auto data = NSKeyedArchiver::archivedDataWithRootObject(CodedObject(work));
  ASSERT_TRUE(data);
  const auto restored = NSKeyedUnarchiver::unarchiveObjectWithData(*data);
  ASSERT_TRUE(restored);

  const auto asWork = restored->objectOfClass<SquareObject>();
  ASSERT_TRUE(asWork);
  EXPECT_EQ(asWork->publish_time, "1777608000");
  EXPECT_EQ(asWork->user->userName, "小明");
  EXPECT_EQ(asWork->user->avatarData, (Bytes{0xff, 0xd8, 0x00}));
  EXPECT_EQ(asWork->source->content, "#街拍# 周末");
  ASSERT_EQ(asWork->source->imageArray.size(), 2u);
  EXPECT_EQ(asWork->source->imageArray[0]->img_url, "/w/88-1.jpg");
  EXPECT_EQ(asWork->source->imageArray[0]->attatch_id, "0");
  EXPECT_EQ(asWork->source->imageArray[0]->data_count["digg_count"], 3);
  EXPECT_FALSE(asWork->feedID);
  EXPECT_FALSE(asWork->user->user_id);
  EXPECT_FALSE(asWork->source->title);
  EXPECT_TRUE(asWork->commentArray.empty());
  EXPECT_EQ(asWork->feed_data_count, Value::object());
  EXPECT_FALSE(asWork->isFake);

  // The archive is read as structured text to list the root object's keys under "$top", "root" and
  // "$keys".
  const auto keys = Value::parse(std::string(data->begin(), data->end()))["$top"]["root"]["$keys"];
  for (const char* key : {"USERNAME", "TIME", "PHOTOARRAY", "AVATARDATA", "CONTEXT"}) {
    EXPECT_TRUE(keys.contains(key)) << key;
  }
  EXPECT_EQ(keys.size(), 5u);

  // Read as a published work (the unarchiver told to make one for the class
  // name, as the platform's class substitution does).
  NSKeyedUnarchiver::registerClass<PublishedObject>("SquareObject");
  // registerClass makes the unarchiver build a PublishedObject for the stored name "SquareObject".
  // The mapping is put back on the next line, before any ASSERT can return early, so later tests
  // still get SquareObject.
  const auto asPublished = NSKeyedUnarchiver::unarchiveObjectWithData(*data);
  NSKeyedUnarchiver::registerClass<SquareObject>("SquareObject");
  ASSERT_TRUE(asPublished);
  const auto publishedFromWork = asPublished->objectOfClass<PublishedObject>();
  ASSERT_TRUE(publishedFromWork);
  EXPECT_EQ(publishedFromWork->userName, "小明");
  // The PublishedObject reads the same five keys: TIME gives the publish time, PHOTOARRAY the two
  // images, AVATARDATA the bytes and CONTEXT the source content.
  EXPECT_EQ(publishedFromWork->time, "1777608000");
  EXPECT_EQ(publishedFromWork->photoArray.size(), 2u);
  EXPECT_EQ(publishedFromWork->avatarData, (Bytes{0xff, 0xd8, 0x00}));
  EXPECT_EQ(publishedFromWork->context, "#街拍# 周末");

  // A PublishedObject archived on its own restores as one. Its avatarData was never set, so it
  // comes back absent.
  auto publishedWork = PublishedObject::init();
  publishedWork->userName = "阿青";
  publishedWork->time = "1777600000";
  publishedWork->photoArray = work->source->imageArray;
  publishedWork->context = "发布";
  const auto back = NSKeyedUnarchiver::unarchiveObjectWithData(
      *NSKeyedArchiver::archivedDataWithRootObject(CodedObject(publishedWork)));
  ASSERT_TRUE(back);
  const auto backAsPublished = back->objectOfClass<PublishedObject>();
  ASSERT_TRUE(backAsPublished);
  EXPECT_EQ(backAsPublished->userName, "阿青");
  EXPECT_EQ(backAsPublished->photoArray.size(), 2u);
  EXPECT_FALSE(backAsPublished->avatarData);
  EXPECT_EQ(backAsPublished->context, "发布");
}

}  // namespace
