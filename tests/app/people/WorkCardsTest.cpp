// The rules of a work's card that both person pages share: which row shows
// what, the local like and comment updates with their caps, the pages a card
// opens, and how a tap in a comment line is read.

#include "app/base/model/WorkTables.h"
#include "app/people/WorkCards.h"

#include <gtest/gtest.h>

#include "app/base/model/ContentObject.h"
#include "app/base/server/PublicMethod.h"
#include "app/works/CommentViewController.h"
#include "app/works/ContentViewController.h"
#include "app/works/LikeViewController.h"
#include "tests/app/base/AppTestSupport.h"

namespace {

// A user with only an id and a name set.
std::shared_ptr<UserObject> person(const std::string& id, const std::string& name) {
  auto user = UserObject::init();
  user->user_id = id;
  user->userName = name;
  return user;
}

// A card in feed f1, group g1, activity a7. It has three photos, the middle one without a path;
// `likers` likers named u0/n0 and so on; and `comments` comments by c0 onwards with the texts hi0
// onwards. The counters are comment_count as given, digg_count equal to the number of likers,
// ding_count 4 and is_digged 0.
std::shared_ptr<SquareObject> work(std::size_t likers, std::size_t comments, const std::string& commentCount = "0",
                                   const std::string& table = WorkTables::kSquare) {
  auto w = SquareObject::init();
  w->app_row_table = table;
  w->feedID = "f1";
  w->source = SourceObject::init();
  w->source->gruopID = "g1";
  w->source->content = "text";
  w->source->activityID = "a7";
  w->source->activity_Title = "夏日";
  for (const char* path : {"/p/1.jpg", "", "/p/3.jpg"}) {
    auto photo = ImageObject::init();
    // A photo with an empty path keeps img_url unset; the detail page leaves such a photo out.
    if (*path != '\0') photo->img_url = path;
    w->source->imageArray.push_back(photo);
  }
  for (std::size_t i = 0; i < likers; ++i) w->likeArray.push_back(person("u" + std::to_string(i), "n" + std::to_string(i)));
  for (std::size_t i = 0; i < comments; ++i) {
    auto c = CommentObject::init();
    c->user = person("c" + std::to_string(i), "c" + std::to_string(i));
    c->content = "hi" + std::to_string(i);
    w->commentArray.push_back(c);
  }
  w->feed_data_count = {{"comment_count", commentCount}, {"digg_count", std::to_string(likers)},
                        {"ding_count", "4"}, {"is_digged", "0"}};
  return w;
}

using WorkCards::RowKind;

TEST(WorkCardsTest, RowsOfACard) {
  struct Case {
    std::size_t likers, comments;
    std::string commentCount;
    NSInteger rows;
    std::vector<std::pair<RowKind, std::size_t>> kinds;  // from row 0
  };
  // Three fixed rows (photo, buttons, text), one likers row when anyone liked, then up to five
  // comments. The row after those five is the head when comment_count exceeds five, otherwise the
  // sixth comment. With 1 liker and 6 comments the count is 3+1+5+1 = 10 either way: the tenth row
  // is the head for a count of 6 and comment 5 for a count of 5.
  const Case cases[] = {
      {0, 3, "3", 6,
       {{RowKind::Photo, 0}, {RowKind::Buttons, 0}, {RowKind::Text, 0}, {RowKind::Comment, 0}, {RowKind::Comment, 1},
        {RowKind::Comment, 2}}},
      {2, 3, "3", 7,
       {{RowKind::Photo, 0}, {RowKind::Buttons, 0}, {RowKind::Text, 0}, {RowKind::Likers, 0}, {RowKind::Comment, 0},
        {RowKind::Comment, 1}, {RowKind::Comment, 2}}},
      // More comments than the inline five: row 8 is the head without likers.
      {0, 6, "9", 9,
       {{RowKind::Photo, 0}, {RowKind::Buttons, 0}, {RowKind::Text, 0}, {RowKind::Comment, 0}, {RowKind::Comment, 1},
        {RowKind::Comment, 2}, {RowKind::Comment, 3}, {RowKind::Comment, 4}, {RowKind::CommentHead, 0}}},
      // With likers row 9 is the head once six or more comments exist.
      {1, 6, "6", 10,
       {{RowKind::Photo, 0}, {RowKind::Buttons, 0}, {RowKind::Text, 0}, {RowKind::Likers, 0}, {RowKind::Comment, 0},
        {RowKind::Comment, 1}, {RowKind::Comment, 2}, {RowKind::Comment, 3}, {RowKind::Comment, 4},
        {RowKind::CommentHead, 0}}},
      // A smaller count: row 9 is a comment, the sixth.
      {1, 6, "5", 10,
       {{RowKind::Photo, 0}, {RowKind::Buttons, 0}, {RowKind::Text, 0}, {RowKind::Likers, 0}, {RowKind::Comment, 0},
        {RowKind::Comment, 1}, {RowKind::Comment, 2}, {RowKind::Comment, 3}, {RowKind::Comment, 4},
        {RowKind::Comment, 5}}},
  };
  for (const auto& c : cases) {
    const auto w = work(c.likers, c.comments, c.commentCount);
    SCOPED_TRACE(testing::Message() << c.likers << " likers, " << c.comments << " comments");
    EXPECT_EQ(WorkCards::numberOfRows(*w), c.rows);
    for (std::size_t row = 0; row < c.kinds.size(); ++row) {
      const auto got = WorkCards::rowAt(*w, static_cast<NSInteger>(row));
      EXPECT_EQ(got.kind, c.kinds[row].first) << "row " << row;
      // Only comment rows carry a comment index worth checking.
      if (got.kind == RowKind::Comment) {
        EXPECT_EQ(got.comment, c.kinds[row].second) << "row " << row;
      }
    }
  }
  // Row 9 of such a card shows the sixth comment's own text.
  const auto w = work(1, 6, "5");
  // Row 9's index must reach the sixth comment's own text, not repeat the fifth.
  EXPECT_NE(WorkCards::commentLine(*w, WorkCards::rowAt(*w, 9).comment), WorkCards::commentLine(*w, 4));
}

TEST(WorkCardsTest, LikeUpdatesLikersAndCount) {
  const auto me = person("1", "我");
  struct Case {
    const char* name;
    bool liked;
    bool listed;
    std::size_t likers;
    std::size_t wantLikers;
    NSInteger wantCount;
    bool meFirst;
  };
  // The is_digged value set before the call says whether a like or an unlike was just taken. A
  // like puts the user first, only if not yet listed, and keeps at most 14 likers; an unlike
  // removes the user if listed. The count moves by one either way, except that it never goes below
  // zero or rises for someone already listed.
  const Case cases[] = {
      {"like, not listed", true, false, 2, 3, 3, true},
      {"like, already listed: no second entry, count kept", true, true, 2, 2, 2, false},
      {"like with 14 listed: 14 kept", true, false, 14, 14, 15, true},
      {"unlike, listed", false, true, 3, 2, 2, false},
      {"unlike, not listed: the count still falls", false, false, 3, 3, 2, false},
      {"unlike at zero: never below zero", false, false, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = work(c.likers, 0);
    // A separate object with the signed-in user's id and name, so being already listed does not
    // depend on the same pointer.
    if (c.listed) w->likeArray[1] = person("1", "我");
    w->feed_data_count["is_digged"] = c.liked ? "1" : "0";
    // The second-to-last liker before the call. After a like with 14 listed it must be last, so
    // the old last liker is the one dropped.
    const auto lastBefore = w->likeArray.size() >= 2 ? w->likeArray[w->likeArray.size() - 2] : nullptr;
    WorkCards::applyLike(*w, me, "1");
    EXPECT_EQ(w->likeArray.size(), c.wantLikers);
    EXPECT_EQ(WorkCards::counter(*w, "digg_count"), std::to_string(c.wantCount));
    if (c.meFirst) {
      EXPECT_EQ(w->likeArray.front(), me);
    }
    if (c.likers == 14 && c.liked) {
      EXPECT_EQ(w->likeArray.back(), lastBefore) << "the last listed liker goes";
    }
    if (!c.liked) {
      EXPECT_FALSE(WorkCards::likedBy(*w, std::string("我")));
    }
  }
}

// Without a signed-in user's profile only digg_count rises, from 2 to 3; the likers list is
// untouched.
TEST(WorkCardsTest, LikeBeforeTheProfileOnlyCounts) {
  auto w = work(2, 0);
  w->feed_data_count["is_digged"] = "1";
  WorkCards::applyLike(*w, nullptr, "1");
  EXPECT_EQ(w->likeArray.size(), 2u);
  EXPECT_EQ(WorkCards::counter(*w, "digg_count"), "3");
}

// Five comments with a count of 12: the new comment goes first, the old fifth is dropped so the
// old fourth ends last, and the count becomes 13. The line reads "name : text".
TEST(WorkCardsTest, CommentGoesFirstAndKeepsFive) {
  auto w = work(0, 5, "12");
  const auto fourth = w->commentArray[3];
  WorkCards::applyComment(*w, "我", "新评论");
  ASSERT_EQ(w->commentArray.size(), 5u);
  EXPECT_EQ(w->commentArray.front()->content, "新评论");
  EXPECT_EQ(w->commentArray.front()->user->userName, "我");
  EXPECT_EQ(w->commentArray.back(), fourth);
  EXPECT_EQ(WorkCards::counter(*w, "comment_count"), "13");
  EXPECT_EQ(WorkCards::commentLine(*w, 0), "我 : 新评论");

  WorkCards::applyComment(*w, "我", "");
  EXPECT_EQ(WorkCards::counter(*w, "comment_count"), "13") << "an empty text changes nothing";
}

// The page tests need the app's set-up, unlike the pure card rules above.
class WorkCardsPagesTest : public AppTest {};

// A square work opens a custom detail page titled "正文". It is given the 1080 address of each photo
// with a path, the group, row, counters, liked state, share link and time, and no activity. An
// activity work opens a non-custom page with its activity id and title. Any other table opens
// nothing.
TEST_F(WorkCardsPagesTest, DetailPageByKindOfWork) {
  const auto square = work(1, 1, "1");
  square->feed_data_count["is_digged"] = "1";
  square->share_url = "https://s/1";
  square->publish_time = "12345";
  const auto page = std::dynamic_pointer_cast<ContentViewController>(WorkCards::detailPageFor(*square));
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->isCustom());
  EXPECT_EQ(page->title(), "正文");
  const auto& content = *page->contentObject();
  ASSERT_EQ(content.imageUrlArray.size(), 2u) << "the photo without a path is left out";
  EXPECT_EQ(content.imageUrlArray[0], *PublicMethod::getImageP1080AddressWithSuburl("/p/1.jpg"));
  EXPECT_EQ(content.groupID, "g1");
  EXPECT_EQ(content.appRowID, "f1");
  EXPECT_EQ(content.likeCount, "1");
  EXPECT_EQ(content.dingCount, "4");
  EXPECT_TRUE(content.isDiged);
  EXPECT_EQ(content.webURL, "https://s/1");
  EXPECT_EQ(content.time, "12345");
  EXPECT_FALSE(content.activityID);

  const auto inActivity = std::dynamic_pointer_cast<ContentViewController>(
      WorkCards::detailPageFor(*work(0, 0, "0", WorkTables::kActivity)));
  ASSERT_TRUE(inActivity);
  EXPECT_FALSE(inActivity->isCustom());
  EXPECT_EQ(inActivity->contentObject()->activityID, "a7");
  EXPECT_EQ(inActivity->contentObject()->activity_Title, "夏日");

  EXPECT_FALSE(WorkCards::detailPageFor(*work(0, 0, "0", "othertable")));
}

// The likers page treats every table other than square as an activity work. The comments page gets
// the group but no photo addresses.
TEST_F(WorkCardsPagesTest, LikersAndCommentsPagesKnowActivityWorks) {
  const auto square = work(0, 0);
  const auto other = work(0, 0, "0", "othertable");
  EXPECT_FALSE(WorkCards::likersPageFor(*square)->activitySeed());
  EXPECT_TRUE(WorkCards::likersPageFor(*other)->activitySeed());
  EXPECT_EQ(WorkCards::likersPageFor(*square)->groupId(), "g1");
  EXPECT_EQ(WorkCards::likersPageFor(*square)->title(), "喜欢");
  const auto comments = WorkCards::commentsPageFor(*square);
  EXPECT_EQ(comments->title(), "评论");
  EXPECT_FALSE(comments->isActivitySeed());
  EXPECT_EQ(comments->contentObject()->groupID, "g1");
  EXPECT_TRUE(comments->contentObject()->imageUrlArray.empty());
}

// The result depends on the tapped text passed in, not on where the range lies. A name with its
// trailing blank links to "@" plus the name; text without a mention, including a full-width colon,
// a lone "@" and "@ 好", opens the comments with an empty link.
TEST(WorkCardsTest, CommentLineTaps) {
  // Stretches of "小明 : 好看 @小红 真的": the name with its blank, the text,
  // a mention, the text after it.
  struct Case {
    NSRange range;
    const char* tapped;
    bool opensComments;
    const char* link;
  };
  const Case cases[] = {
      {{0, 3}, "小明 ", false, "@小明"},
      {{3, 6}, " : 好看 ", true, ""},
      {{9, 3}, "@小红", false, "@小红"},
      {{12, 3}, " 真的", true, ""},
      {{3, 3}, "：好看", true, ""},
      {{0, 1}, " ", false, "@"},  // no name: the link names nobody
      {{5, 1}, "@", true, ""},  // a lone "@" is the comment's text
      {{5, 3}, "@ 好", true, ""},
  };
  for (const auto& c : cases) {
    // `opens` starts as the opposite of the expected value, so a case passes only if the call
    // writes it.
    bool opens = !c.opensComments;
    EXPECT_EQ(WorkCards::commentLineTarget(c.range, c.tapped, opens), c.link) << c.tapped;
    EXPECT_EQ(opens, c.opensComments) << c.tapped;
  }
}

}  // namespace
