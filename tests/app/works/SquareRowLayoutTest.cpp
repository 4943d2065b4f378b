// Which row of a work in the square feed shows what, and the heights that
// depend on it.

#include <gtest/gtest.h>

#include <functional>

#include "app/frame/views/SquCommentTableViewCell.h"
#include "app/works/SquareRowLayout.h"
#include "tests/app/base/AppTestSupport.h"

namespace {

using SquareRowLayout::Kind;

// Builds a work with `likers` empty users and `comments` comments, the i-th written by "名i" with
// content "评论i"; the comment_count string is set apart from the real comments, so a case can claim
// more or fewer comments than the work holds, as {3, 6, "5"} does.
std::shared_ptr<SquareObject> work(int likers, int comments, const std::string& commentCount) {
  auto square = SquareObject::init();
  for (int i = 0; i < likers; ++i) square->likeArray.push_back(UserObject::init());
  for (int i = 0; i < comments; ++i) {
    auto comment = CommentObject::init();
    comment->user = UserObject::init();
    comment->user->userName = "名" + std::to_string(i);
    comment->content = "评论" + std::to_string(i);
    square->commentArray.push_back(comment);
  }
  square->feed_data_count["comment_count"] = commentCount;
  return square;
}

// Spells out a work's rows as letters, with the comment's index after each Comment row; the letter
// is picked by the kind's value, so names must hold one letter per Kind in the enum's order.
std::string describeRows(const SquareObject& square) {
  std::string out;
  for (NSInteger row = 0; row < SquareRowLayout::numberOfRows(square); ++row) {
    const auto kind = SquareRowLayout::rowKind(square, row);
    static const char* const names[] = {"P", "I", "B", "T", "L", "C", "D"};
    out += names[kind.kind];
    if (kind.kind == Kind::Comment) out += std::to_string(kind.comment);
    out += " ";
  }
  return out;
}

class SquareRowLayoutTest : public AppTest {};

TEST_F(SquareRowLayoutTest, RowsFollowLikersAndComments) {
  const struct {
    int likers;
    int comments;
    const char* commentCount;
    const char* rows;
  } cases[] = {
      {0, 0, "0", "P I B T "},
      {2, 3, "3", "P I B T L C0 C1 C2 "},
      {0, 6, "6", "P I B T C0 C1 C2 C3 C4 D "},
      {3, 6, "9", "P I B T L C0 C1 C2 C3 C4 D "},
      {3, 6, "5", "P I B T L C0 C1 C2 C3 C4 C5 "},
  };
  // Read across the table: an L row appears only when there are likers, and with six comments a
  // comment_count of 6 or 9 gives five comment rows and a D row, while a count of 5 lists all six
  // comments and no D.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    EXPECT_EQ(describeRows(*work(c.likers, c.comments, c.commentCount)), c.rows);
  }
  // A pending work keeps only the four rows the empty work has, whatever its likers and comments.
  auto placeholder = work(2, 3, "3");
  placeholder->isFake = true;
  EXPECT_EQ(SquareRowLayout::numberOfRows(*placeholder), 4);
}

TEST_F(SquareRowLayoutTest, TheLastCommentIsMeasuredWithALineBreakAfterIt) {
  const auto square = work(2, 3, "3");
  EXPECT_EQ(SquareRowLayout::commentLine(*square, 2), "名2 : 评论2");
  // Both heights are the label height plus 8; only the last comment is measured with a trailing
  // newline, so it can come out taller than the same line in any other position.
  const CGFloat plain = SquCommentTableViewCell::getContentLabelSizeWithText("名2 : 评论2").height + 8;
  const CGFloat last = SquCommentTableViewCell::getContentLabelSizeWithText("名2 : 评论2\n").height + 8;
  EXPECT_EQ(SquareRowLayout::commentHeight(*square, 2, false), plain);
  EXPECT_EQ(SquareRowLayout::commentHeight(*square, 2, true), last);
  EXPECT_EQ(SquareRowLayout::commentLine(*square, 7), "") << "a missing comment measures as an empty line";
}

TEST_F(SquareRowLayoutTest, TextRowHeightByTable) {
  auto square = work(0, 0, "0");
  square->source->content = "一段话";
  square->source->activity_Title = "夏天";
  square->app_row_table = "unknown";
  // An unknown table gets a fixed 20, while an activity table's text must measure at least about
  // 20 more than a square table's for the same content and title.
  EXPECT_EQ(SquareRowLayout::textHeight(*square), 20);
  square->app_row_table = "squgrouppic";
  const CGFloat squareHeight = SquareRowLayout::textHeight(*square);
  square->app_row_table = "activitygrouppic";
  EXPECT_GT(SquareRowLayout::textHeight(*square), squareHeight + 20 - 1);
}

// Heights are measured once per row and kept while nothing they depend on
// changes; any change measures the work's rows again.
TEST_F(SquareRowLayoutTest, KeptHeightsAreMeasuredAgainWhenTheWorkChanges) {
  SquareRowLayout::HeightCache cache;
  int measured = 0;
  // The measure returns 100 per row plus the comment count plus width/1000, so row 3 of a
  // two-comment work at width 320 gives 300 + 2 + 0.32 = 302.32 and row 5 gives 502.32; the
  // repeated call for row 3 is served from the cache, hence two measurements.
  const auto height = [&](const std::shared_ptr<SquareObject>& square, NSInteger row, CGFloat width) {
    return cache.height(square, row, width, [&] {
      ++measured;
      return static_cast<CGFloat>(100 * row) + static_cast<CGFloat>(square->commentArray.size()) + width / 1000;
    });
  };
  auto square = work(1, 2, "2");
  square->source = SourceObject::init();
  square->source->content = "内容";
  EXPECT_DOUBLE_EQ(height(square, 3, 320), 302.32);
  EXPECT_DOUBLE_EQ(height(square, 3, 320), 302.32);
  EXPECT_DOUBLE_EQ(height(square, 5, 320), 502.32);
  EXPECT_EQ(measured, 2);

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"a comment added", [&] { square->commentArray.push_back(CommentObject::init()); }},
      {"a comment replaced", [&] { square->commentArray.back() = CommentObject::init(); }},
      {"a liker added", [&] { square->likeArray.push_back(UserObject::init()); }},
      {"the comment count", [&] { square->feed_data_count["comment_count"] = "9"; }},
      {"the text", [&] { square->source->content = "新内容"; }},
      {"pending", [&] { square->isFake = true; }},
  };
  // Changes pile up on the same work; two calls after each must measure exactly once, so the
  // change dropped the kept height and the second call reused the fresh one.
  for (const auto& change : changes) {
    change.apply();
    measured = 0;
    height(square, 3, 320);
    height(square, 3, 320);
    EXPECT_EQ(measured, 1) << change.what;
  }
  measured = 0;
  height(square, 3, 375);
  EXPECT_EQ(measured, 1) << "another width";
  // Another work, even with the same contents, is measured for itself.
  const auto twin = std::make_shared<SquareObject>(*square);
  // measured is not reset here, so 2 counts the width-375 measure of square plus one for the twin.
  height(twin, 3, 375);
  EXPECT_EQ(measured, 2);
}

}  // namespace
