/*
 * Holds the shared logic of a feed work card. It maps table rows to photo, buttons, text, likers,
 * comment and comment-head rows and measures their heights. It applies a like or a sent comment
 * locally and can undo the comment. It also builds the detail, likers and comments pages a card
 * opens. Counts are kept as text in feed_data_count and changed through CountText. The work's
 * app_row_table, square or activity, decides the text height, the detail page and the seed flag.
 */
#include "app/people/WorkCards.h"

#include <algorithm>

#include "app/base/model/ContentObject.h"
#include "app/base/model/ReadingRules.h"
#include "app/base/model/WorkTables.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/CountText.h"
#include "app/base/util/SafeStringForKey.h"
#include "app/frame/views/CommentSend.h"
#include "app/frame/views/LikeLIstTableViewCell.h"
#include "app/frame/views/LinkSelectionHandler.h"
#include "app/frame/views/ReferenceScan.h"
#include "app/frame/views/SquCommentTableViewCell.h"
#include "app/frame/views/UITableViewCellWithAdjustableHeightLabel.h"
#include "app/works/CommentViewController.h"
#include "app/works/ContentViewController.h"
#include "app/works/LikeViewController.h"
#include "platform/foundation/Text.h"
#include "platform/image/ImageCache.h"
#include "platform/image/ImageManager.h"
#include "platform/image/UIImage.h"
#include "platform/ui/UIImageView.h"

namespace WorkCards {

namespace {

constexpr CGFloat kButtonsHeight = 44;
constexpr CGFloat kTextPad = 16;
constexpr CGFloat kActivityGap = 20;
constexpr const char* kDetailTitle = "正文";
constexpr const char* kLikersTitle = "喜欢";
constexpr const char* kCommentsTitle = "评论";

std::string text(const std::optional<std::string>& value) { return value.value_or(""); }

std::string content(const SquareObject& work) { return work.source ? text(work.source->content) : std::string(); }

std::string userName(const std::shared_ptr<UserObject>& user) { return user ? text(user->userName) : std::string(); }

// The height of comment line `comment` as the comment cell measures it. Passing "\n" as lineEnd
// adds an empty line's room.
CGFloat measuredComment(const SquareObject& work, std::size_t comment, const char* lineEnd) {
  return SquCommentTableViewCell::getContentLabelSizeWithText(commentLine(work, comment) + lineEnd).height;
}

// Copies the fields that both the detail page and the comments page need. A work with no source
// leaves the content and the group id empty.
void fillCommon(ContentObject& content, const SquareObject& work) {
  content.content = work.source ? work.source->content : std::nullopt;
  content.time = work.publish_time;
  content.user = work.user;
  content.groupID = work.source ? work.source->gruopID : std::nullopt;
  content.appRowID = work.feedID;
  // A count the reply lacks stays absent (shown as "0"), never "(null)".
  content.commentCount = Reading::plain(work.feed_data_count, "comment_count");
  content.likeCount = Reading::plain(work.feed_data_count, "digg_count");
  content.dingCount = Reading::plain(work.feed_data_count, "ding_count");
  content.isDiged = counterFlag(work, "is_digged");
  content.webURL = work.share_url;
}

}  // namespace

// Reads the count under key through Reading::plain, adds delta with CountText, and writes the text
// result back under the same key.
void moveCount(SquareObject& work, std::string_view key, long long delta) {
  work.feed_data_count[std::string(key)] = CountText::adding(Reading::plain(work.feed_data_count, key), delta);
}

bool isSquareWork(const SquareObject& work) { return work.app_row_table.value_or("") == WorkTables::kSquare; }

bool isActivityWork(const SquareObject& work) { return work.app_row_table.value_or("") == WorkTables::kActivity; }

// Reads a count as text through safeStringForKey. counterValue and counterFlag parse that text as
// an integer and as a bool.
std::string counter(const SquareObject& work, std::string_view key) {
  return SafeStringForKey::safeStringForKey(work.feed_data_count, key);
}

NSInteger counterValue(const SquareObject& work, std::string_view key) {
  return static_cast<NSInteger>(integerValue(Value(counter(work, key))));
}

bool counterFlag(const SquareObject& work, std::string_view key) { return boolValue(Value(counter(work, key))); }

std::string groupID(const SquareObject& work) { return work.source ? text(work.source->gruopID) : std::string(); }

// Removes every work whose source group id equals deleted and returns how many were removed. Works
// with no source or no group id are kept.
std::size_t removeWork(std::vector<std::shared_ptr<SquareObject>>& works, const std::string& deleted) {
  return std::erase_if(works, [&](const std::shared_ptr<SquareObject>& work) {
    return work && work->source && work->source->gruopID && *work->source->gruopID == deleted;
  });
}

std::string workKey(const std::shared_ptr<SquareObject>& work) { return work ? groupID(*work) : std::string(); }

std::string publisherID(const SquareObject& work) { return work.user ? text(work.user->user_id) : std::string(); }

// Three fixed rows, one more when anyone liked, then one row per comment held. For example, 3
// comments with likers gives 7 rows.
NSInteger numberOfRows(const SquareObject& work) {
  const auto comments = static_cast<NSInteger>(work.commentArray.size());
  return comments + (work.likeArray.empty() ? 3 : 4);
}

// Maps a row to its kind and, for comment rows, the comment's index. Without likers, comments
// start at row 3 and row 8 is the comment head. With likers, comments start at row 4. Row 9 is
// then the sixth comment only while comment_count is under 6; otherwise it is the head.
Row rowAt(const SquareObject& work, NSInteger row) {
  const bool likers = !work.likeArray.empty();
  switch (row) {
    case 0:
      return {RowKind::Photo};
    case 1:
      return {RowKind::Buttons};
    case 2:
      return {RowKind::Text};
    case 3:
      if (likers) return {RowKind::Likers};
      break;
    case 8:
      if (!likers) return {RowKind::CommentHead};
      return {RowKind::Comment, 4};
    case 9:
      // With likers, rows 4 to 8 show comments 0 to 4: row 9 is the sixth.
      if (counterValue(work, "comment_count") < 6) return {RowKind::Comment, 5};
      return {RowKind::CommentHead};
    default:
      break;
  }
  // Row 5 gives comment 1 with likers and comment 2 without. Row 3 without likers falls through to
  // here as comment 0.
  return {RowKind::Comment, static_cast<std::size_t>(std::max<NSInteger>(0, row - (likers ? 4 : 3)))};
}

// Builds "name : words". An index past the list, or an empty slot, gives the bare " : ".
std::string commentLine(const SquareObject& work, std::size_t comment) {
  if (comment >= work.commentArray.size() || !work.commentArray[comment]) return " : ";
  const auto& line = *work.commentArray[comment];
  return userName(line.user) + " : " + text(line.content);
}

// An activity's text row holds its text and its title, both measured, plus the gap and the pad. A
// square work's row holds its text plus the pad. Any other work gets only the 16-point pad.
CGFloat textRowHeight(const SquareObject& work) {
  if (isActivityWork(work)) {
    const std::string title = work.source ? text(work.source->activity_Title) : std::string();
    return UITableViewCellWithAdjustableHeightLabel::getContentLabelSizeWithText(content(work)).height +
           UITableViewCellWithAdjustableHeightLabel::getContentLabelSizeWithText(title).height + kActivityGap +
           kTextPad;
  }
  if (isSquareWork(work)) {
    return UITableViewCellWithAdjustableHeightLabel::getContentLabelSizeWithText(content(work)).height + kTextPad;
  }
  return kTextPad;
}

CGFloat heightForRow(const SquareObject& work, NSInteger row, CGFloat viewWidth, const HeightRules& rules) {
  const bool likers = !work.likeArray.empty();
  // The last comment row is comments + 3 with likers and comments + 2 without: 3 comments end at
  // row 6 with likers and at row 5 without.
  const auto comments = static_cast<NSInteger>(work.commentArray.size());
  const Row kind = rowAt(work, row);
  // The last comment of a card keeps a line's room below it.
  if (comments > 0 && row == comments + (likers ? 3 : 2) && kind.kind == RowKind::Comment) {
    return measuredComment(work, kind.comment, "\n") + 8;
  }
  // The photo row is square at the view's width and the buttons row is 44 points. Other comment
  // rows take their pads from rules, and head rows take rules.headHeight.
  switch (row) {
    case 0:
      return viewWidth;
    case 1:
      return kButtonsHeight;
    case 2:
      return textRowHeight(work);
    case 3:
      if (likers) {
        // The likers grid is measured for one more image than there are likers, plus 5 points.
        return LikeLIstTableViewCell::getCollectionViewSizeWithImageCount(
                   static_cast<NSInteger>(work.likeArray.size() + 1))
                   .height + 5;
      }
      return measuredComment(work, 0, "") + rules.firstCommentPad;
    case 8:
      if (!likers) return rules.headHeight;
      return measuredComment(work, kind.comment, "") + rules.rowEightPad;
    default:
      break;
  }
  if (kind.kind == RowKind::CommentHead) return rules.headHeight;
  return measuredComment(work, kind.comment, "") + rules.commentPad;
}

// Follows is_digged as it stands. When it is set, self goes first in the likers unless a liker
// with the same name is already there, and digg_count rises only when self is added or there is no
// profile. When it is clear, the first liker with the stored id is removed, and the count falls
// even if no such liker was found.
void applyLike(SquareObject& work, const std::shared_ptr<UserObject>& self, const std::string& storedUserId) {
  auto& likers = work.likeArray;
  if (counterFlag(work, "is_digged")) {
    if (!self) {
      // Before the profile is read there is nobody to list; the count still rises.
      moveCount(work, "digg_count", 1);
    } else if (!likedBy(work, self->userName)) {
      likers.insert(likers.begin(), self);
      moveCount(work, "digg_count", 1);
    }
  } else {
    const auto found = std::find_if(likers.begin(), likers.end(), [&](const std::shared_ptr<UserObject>& liker) {
      return liker && liker->user_id.value_or("") == storedUserId;
    });
    if (found != likers.end()) likers.erase(found);
    moveCount(work, "digg_count", -1);
  }
  // Drops one liker from the end once the list is longer than kMaxLikers.
  if (likers.size() > kMaxLikers) likers.pop_back();
}

// Puts the new comment first and raises comment_count. If the list grows past kMaxComments, its
// last comment is dropped and returned with the new one so undoComment can restore it. Empty text
// changes nothing and returns an empty result.
AddedComment applyComment(SquareObject& work, const std::string& selfName, const std::string& commentText) {
  if (commentText.empty()) return {};
  auto comment = CommentObject::init();
  comment->user = UserObject::init();
  comment->user->userName = selfName;
  comment->content = commentText;
  work.commentArray.insert(work.commentArray.begin(), comment);
  std::shared_ptr<CommentObject> dropped;
  if (work.commentArray.size() > kMaxComments) {
    dropped = work.commentArray.back();
    work.commentArray.pop_back();
  }
  moveCount(work, "comment_count", 1);
  return {comment, dropped};
}

Value squareCommentParameters(const SquareObject& work, const std::string& text) {
  return commentParameters(work, text, WorkTables::kSquare);
}

// The request body for a comment: the account token, the words, the table, the work's group id,
// the feed id as to_comment_id and the publisher as to_uid. if_share_feed is always "0".
Value commentParameters(const SquareObject& work, const std::string& text, const std::string& table) {
  Value parameters = Value::object();
  parameters[PreferenceKeys::kAccessToken] = SignedInAccount::token();
  parameters["content"] = text;
  parameters["source_table"] = table;
  parameters["source_id"] = groupID(work);
  parameters["if_share_feed"] = "0";
  parameters["to_comment_id"] = work.feedID.value_or("");
  parameters["to_uid"] = publisherID(work);
  return parameters;
}

// Acts only while the added comment is still in the list. It removes that comment, appends the
// dropped comment back at the end and lowers comment_count. If the comment is absent, for example
// after an earlier undo, nothing changes.
void undoComment(SquareObject& work, const AddedComment& added) {
  const auto found = std::find(work.commentArray.begin(), work.commentArray.end(), added.comment);
  if (!added.comment || found == work.commentArray.end()) return;
  work.commentArray.erase(found);
  if (added.dropped) work.commentArray.push_back(added.dropped);
  moveCount(work, "comment_count", -1);
}

// Returns false and leaves the card alone when the words are held with no server answer and no
// earlier one. Otherwise it removes the local comment unless the words are held and were not told,
// shows the server count, and returns true even when there is no card.
bool settleComment(const std::shared_ptr<SquareObject>& work, const AddedComment& added,
                   const SentWords::Ending& end) {
  if (end.held && !end.server && !end.before) return false;
  if (work) {
    // Told: the card shows the earlier comment found held (showHeldComment)
    // in place of the one added for this send.
    if (!end.held || end.told) undoComment(*work, added);
    CommentSend::showServerCount(*work, end);
  }
  return true;
}

// Fake cards and cards of other groups return false. Otherwise the held words are added as the
// signed-in user's comment, carrying the held entry id. A held total, when present, then replaces
// the count that applyComment raised.
bool showHeldComment(SquareObject& work, const SentWords::Held& held) {
  if (work.isFake || !held.isCommentOn(groupID(work))) return false;
  // A card read from the server since lists it already.
  if (!CommentSend::lists(work.commentArray, held)) {
    const auto added = applyComment(work, SignedInAccount::userName().value_or(""), held.words);
    if (added.comment) {
      added.comment->user->user_id = SignedInAccount::userId();
      added.comment->commentInfo = {{"comment_id", held.entryId}, {"content", held.words}};
    }
  }
  if (held.totalCount) work.feed_data_count["comment_count"] = *held.totalCount;
  return true;
}

bool showHeldComment(const std::vector<std::shared_ptr<SquareObject>>& works, const SentWords::Held& held) {
  bool shows = false;
  for (const auto& work : works) {
    // The call comes before ||, so each card gets the held comment even after one has shown it.
    if (work) shows = showHeldComment(*work, held) || shows;
  }
  return shows;
}

// Matches by name, not by id. An absent name matches a liker whose name is absent or empty.
bool likedBy(const SquareObject& work, const std::optional<std::string>& name) {
  const std::string wanted = text(name);
  return std::any_of(work.likeArray.begin(), work.likeArray.end(), [&](const std::shared_ptr<UserObject>& liker) {
    return liker && text(liker->userName) == wanted;
  });
}

// Square and activity works get a detail page; any other work gives null. The page's own content
// object is reused when it has one. It receives the 1080 addresses of the photos that have one,
// the common fields, and for activities the activity id and title.
std::shared_ptr<UIViewController> detailPageFor(const SquareObject& work) {
  const bool square = isSquareWork(work);
  if (!square && !isActivityWork(work)) return nullptr;
  auto page = ContentViewController::initWithCustom(square);
  page->setTitle(kDetailTitle);
  auto content = page->contentObject() ? page->contentObject() : ContentObject::init();
  if (work.source) {
    for (const auto& photo : work.source->imageArray) {
      if (!photo || !photo->img_url) continue;
      if (auto address = PublicMethod::getImageP1080AddressWithSuburl(*photo->img_url)) {
        content->imageUrlArray.push_back(*address);
      }
    }
  }
  fillCommon(*content, work);
  if (!square && work.source) {
    content->activityID = work.source->activityID;
    content->activity_Title = work.source->activity_Title;
  }
  page->setContentObject(content);
  return page;
}

std::shared_ptr<LikeViewController> likersPageFor(const SquareObject& work) {
  auto page = LikeViewController::init();
  page->setGroupId(groupID(work));
  // The seed flag is set for every work not from the square table.
  page->setActivitySeed(!isSquareWork(work));
  page->setTitle(kLikersTitle);
  return page;
}

std::shared_ptr<CommentViewController> commentsPageFor(const SquareObject& work) {
  auto content = ContentObject::init();
  fillCommon(*content, work);
  auto page = CommentViewController::init();
  page->setContentObject(content);
  page->setActivitySeed(!isSquareWork(work));
  page->setTitle(kCommentsTitle);
  return page;
}

// Collects the 720 addresses of the photos. A photo with no address is skipped, so the list can be
// shorter than imageArray.
std::vector<std::string> photoAddresses(const SquareObject& work) {
  std::vector<std::string> addresses;
  if (!work.source) return addresses;
  for (const auto& photo : work.source->imageArray) {
    if (!photo) continue;
    if (auto address = PublicMethod::getImageP720AddressWithSuburl(photo->img_url.value_or(""))) {
      addresses.push_back(*address);
    }
  }
  return addresses;
}

// Takes one picture per address from the memory cache only, using an empty image for each miss, so
// the result lines up with photoAddresses.
std::vector<std::shared_ptr<UIImage>> cachedPhotos(const SquareObject& work) {
  std::vector<std::shared_ptr<UIImage>> pictures;
  const auto& cache = UIImageView::imageManager()->imageCache();
  for (const auto& address : photoAddresses(work)) {
    auto picture = cache->imageFromMemoryCacheForKey(address);
    pictures.push_back(picture ? picture : UIImage::init());
  }
  return pictures;
}

std::string firstPhotoPath(const SquareObject& work) {
  if (!work.source || work.source->imageArray.empty() || !work.source->imageArray.front()) return {};
  return text(work.source->imageArray.front()->img_url);
}

// A tap at offset 0 is the commenter's name and yields "@name". A tap elsewhere that starts with a
// mention yields the trimmed text. Any other tap sets opensComments and yields nothing.
std::string commentLineTarget(NSRange range, const std::string& tapped, bool& opensComments) {
  const std::string trimmed = Text::stringByTrimmingWhitespaceAndNewlines(tapped);
  // A mention by the one rule of mentions; text after a lone "@" is text.
  const auto mentions = ReferenceScan::scan(trimmed, ReferenceScan::Kinds::MentionsOnly);
  const bool mention = !mentions.empty() && mentions.front().location == 0;
  opensComments = range.location != 0 && !mention;
  if (opensComments) return {};
  // The line's first stretch is the name (with the blank before the colon).
  return range.location == 0 ? "@" + trimmed : trimmed;
}

// Taps that open the comments page call openComments if it is set and go no further. All other
// taps go to linkSelectionHandler.
void openCommentLineTap(NSRange range, const std::string& tapped, const std::function<void()>& openComments) {
  bool opensComments = false;
  const std::string link = commentLineTarget(range, tapped, opensComments);
  if (opensComments) {
    if (openComments) openComments();
    return;
  }
  linkSelectionHandler(range, link);
}

}  // namespace WorkCards
