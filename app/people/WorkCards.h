#pragma once
// The large-picture cards of a person's works (the personal centre and the
// profile page): which row of a card shows what, the row heights, the local
// like and comment updates, and the screens a card opens. A card is one table
// section per work: the photo, the action bar, the text, the likers strip
// when the work has likers, then its inline comments.
//
//   const auto row = WorkCards::rowAt(*work, indexPath.row);
//   if (row.kind == WorkCards::RowKind::Comment) line = WorkCards::commentLine(*work->commentArray[row.comment]);
//   height = WorkCards::heightForRow(*work, indexPath.row, width, WorkCards::kCentreHeights);

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/model/SquareObject.h"
#include "app/base/server/SentWords.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/UITypes.h"

class CommentViewController;
class ContentObject;
class LikeViewController;
class UIImage;
class UIViewController;

namespace WorkCards {

inline constexpr std::size_t kMaxLikers = 14;
inline constexpr std::size_t kMaxComments = 5;
inline constexpr const char* kAvatarPlaceholder = "avatarPlaceholder.jpg";
inline constexpr const char* kEmptyText = "用户还没有任何作品哦";

bool isSquareWork(const SquareObject& work);
bool isActivityWork(const SquareObject& work);
// A counter of feed_data_count as text ("(null)" when missing).
std::string counter(const SquareObject& work, std::string_view key);
NSInteger counterValue(const SquareObject& work, std::string_view key);
// A like or comment moves its counter on the counter's digits (never below
// 0; an absent count moves from 0).
void moveCount(SquareObject& work, std::string_view key, long long delta);
bool counterFlag(const SquareObject& work, std::string_view key);
std::string groupID(const SquareObject& work);
// Takes the work of group `deleted` out of `works`; answers how many went.
std::size_t removeWork(std::vector<std::shared_ptr<SquareObject>>& works, const std::string& deleted);
// What tells a work from another when pages overlap: its group id ("" when
// it has none, never taken for another).
std::string workKey(const std::shared_ptr<SquareObject>& work);
std::string publisherID(const SquareObject& work);

enum class RowKind { Photo, Buttons, Text, Likers, Comment, CommentHead };
struct Row {
  RowKind kind;
  // The comment shown (Comment rows only).
  std::size_t comment = 0;
};

// C + 4 rows with likers, C + 3 without.
NSInteger numberOfRows(const SquareObject& work);
Row rowAt(const SquareObject& work, NSInteger row);

// The pads of the two pages: the comment rows and the comment head differ.
struct HeightRules {
  // Added to a measured comment that is not the section's last row.
  CGFloat commentPad;
  // Row 3 of a card without likers (its first comment).
  CGFloat firstCommentPad;
  // Row 8 of a card with likers.
  CGFloat rowEightPad;
  // The comment head, and row 8 without likers.
  CGFloat headHeight;
};
inline constexpr HeightRules kCentreHeights{8, 8, 8, 30};
inline constexpr HeightRules kProfileHeights{13, 12, 13, 36};

CGFloat heightForRow(const SquareObject& work, NSInteger row, CGFloat viewWidth, const HeightRules& rules);
// "name : text" of a comment, emoji codes as they are.
std::string commentLine(const SquareObject& work, std::size_t comment);
// The text row's height: 16 plus the text (and the activity title and 20).
CGFloat textRowHeight(const SquareObject& work);

// ---- Local updates after a like or a comment.
// Liked (is_digged true): `self` goes first unless a liker of that name is
// listed, and digg_count rises; unliked: the first liker with `storedUserId`
// goes and digg_count falls. At most 14 likers remain. `self` may be null
// before the profile is read: the count still changes.
void applyLike(SquareObject& work, const std::shared_ptr<UserObject>& self, const std::string& storedUserId);
// A non-empty text goes first among the comments (at most 5 remain) and
// comment_count rises; returns the comment added and the one it pushed out
// (both null for an empty text).
struct AddedComment {
  std::shared_ptr<CommentObject> comment;
  std::shared_ptr<CommentObject> dropped;
};
AddedComment applyComment(SquareObject& work, const std::string& selfName, const std::string& text);
// Takes back a comment the server did not take: it leaves the list, the one
// it pushed out returns at the end, and comment_count falls (never below 0).
void undoComment(SquareObject& work, const AddedComment& added);
// The card of a comment sent (CommentSend) once it has settled: taken as
// sent, it stands as shown; one that did not go is taken back, and so is
// one whose earlier send was found held (the card shows that one:
// showHeldComment). The count is the server's: read after a lost answer,
// else read just before the send (with this comment when taken), never a
// count read before the send in place of one that counts it. False says
// there is nothing to redraw. A null work is a card no longer shown.
bool settleComment(const std::shared_ptr<SquareObject>& work, const AddedComment& added,
                   const SentWords::Ending& end);
// Words found held in the work's comments after their ending was unknown
// (SentWords::observeHeld): the card lists the comment once (unless its read
// listed it already) and counts what the server counts. False for a card of
// another work.
bool showHeldComment(SquareObject& work, const SentWords::Held& held);
// The same for every card a screen lists (null entries skipped): whether any
// is of the work, so that the screen redraws them and counts as showing it.
bool showHeldComment(const std::vector<std::shared_ptr<SquareObject>>& works, const SentWords::Held& held);
// The form of a comment on `work` sent as a square comment (activity works
// too), with the signed-in user's token.
Value squareCommentParameters(const SquareObject& work, const std::string& text);
// The same form filed under `table` (the square feed sends a work's own).
Value commentParameters(const SquareObject& work, const std::string& text, const std::string& table);
// Whether a liker carries that name.
bool likedBy(const SquareObject& work, const std::optional<std::string>& userName);

// ---- What a card opens
// The work's detail page titled "正文" with its content copied in; null for
// a work that is neither a square nor an activity work.
std::shared_ptr<UIViewController> detailPageFor(const SquareObject& work);
std::shared_ptr<LikeViewController> likersPageFor(const SquareObject& work);
std::shared_ptr<CommentViewController> commentsPageFor(const SquareObject& work);
// The photos' 720 addresses and their memory-cached pictures (an empty image
// for one not in memory).
std::vector<std::string> photoAddresses(const SquareObject& work);
std::vector<std::shared_ptr<UIImage>> cachedPhotos(const SquareObject& work);
// The first photo's path, or empty.
std::string firstPhotoPath(const SquareObject& work);

// A tap on a stretch of a comment line ("name : text", coloured by
// SquCommentTableViewCell): the stretch that starts the line is the
// commenter's name, and one that starts with a mention (ReferenceScan: an
// "@" and a name) a mention in the text; for
// either the link to hand linkSelectionHandler is answered ("@" and the
// name, without the blanks around it). Any other stretch is the comment's
// text, which means the comment list: opensComments, and "" is answered.
std::string commentLineTarget(NSRange range, const std::string& tapped, bool& opensComments);
// What every comment line's selection handler does with that: the comment
// list through `openComments`, else the link as linkSelectionHandler opens
// it (a link that names nobody opens nothing).
void openCommentLineTap(NSRange range, const std::string& tapped, const std::function<void()>& openComments);

}  // namespace WorkCards
