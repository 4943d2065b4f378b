/*
 * Keeps a placeholder row for the work being uploaded at the head of the square feed, and draws
 * that row's cells. pendingPlaceholder builds a fake SquareObject from PendingWork's snapshot.
 * checkOut (when an upload starts) and keepPendingPlaceholder (when the list is rebuilt) put that
 * placeholder into groupListArray_ unless a row for the same pendingWorkId is already there.
 * dropSettledPlaceholders later removes rows whose work is gone or already listed as a real entry.
 * Each placeholder row reads its own work's state from PendingWork by id whenever it is drawn, so
 * reloadPlaceholders only has to redraw the sections that placeholders() finds. Throughout, an
 * item's index in groupListArray_ is also its table section.
 */
#include "app/works/BaseSquareViewController.h"

#include <algorithm>

#include "app/base/server/PublicMethod.h"
#include "app/base/storage/Path.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/AppUtils.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/UITableViewCellWithAdjustableHeightLabel.h"
#include "app/frame/views/UITableViewCellWithAvatarFollowButton.h"
#include "app/frame/views/UITableViewCellWithDigButton.h"
#include "app/frame/views/ZavoActivityLabel.h"
#include "app/publishing/PendingWork.h"
#include "app/works/SquareImageCell.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/image/UIImage.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"

namespace {

// Set as the avatar row's separator inset, so that row shows no separator line.
constexpr UIEdgeInsets kHiddenSeparator = UIEdgeInsetsMake(0, 3000, 0, 0);

// Dequeues by identifier and casts to the expected cell class. The result is null when the
// identifier yields another class, and every caller then returns a plain default cell instead.
template <typename Cell>
std::shared_ptr<Cell> dequeue(UITableView& table, const char* identifier, const NSIndexPath& indexPath) {
  return std::dynamic_pointer_cast<Cell>(table.dequeueReusableCellWithIdentifier_forIndexPath(identifier, indexPath));
}

// Reads the saved-name file from the data directory as raw bytes. With no file the result is
// nullopt and the row falls back to the user's name. A file that exists but is empty gives an
// empty name, which still takes precedence.
std::optional<std::string> savedName() {
  const auto data = NSFileManager::defaultManager()->contentsAtPath(Path::dataDirectory() + "/" +
                                                                    BaseSquareViewController::kSavedNameFile);
  if (!data) return std::nullopt;
  return std::string(data->begin(), data->end());
}

// Only Sending and Published have their own text. Failed, Dropped and Gone all break out to the
// failure text, as does any value not listed in the switch.
const char* stateText(PendingWork::WorkState state) {
  switch (state) {
    case PendingWork::WorkState::Sending:
      return "发送中...";
    case PendingWork::WorkState::Published:
      return "发送成功!";
    case PendingWork::WorkState::Failed:
    case PendingWork::WorkState::Dropped:
    case PendingWork::WorkState::Gone:
      break;
  }
  return "发送失败!";
}

// The placeholder of the pending work: its photos, in order, with the work's
// text, and its cover read now, while the photo files are there. Nothing when
// no work is pending.
std::shared_ptr<SquareObject> pendingPlaceholder() {
  const auto pending = PendingWork::shared()->snapshot();
  if (!pending) return nullptr;
  auto placeholder = SquareObject::init();
  // isFake is what callers check to tell this placeholder from a published work: cellForRow hands
  // it to pendingRowCell, and didSelect ignores taps on it.
  placeholder->isFake = true;
  placeholder->pendingWorkId = pending->workId;
  placeholder->user = UserObject::init();
  placeholder->source = SourceObject::init();
  for (std::size_t i = 0; i < pending->photoPaths.size(); ++i) {
    auto photo = ImageObject::init();
    photo->img_url = pending->photoPaths[i];
    // Each photo's id is its position as text, so the third photo gets "2". Every photo carries
    // the same content, and the text row reads it from the first one.
    photo->image_id = std::to_string(i);
    photo->content = pending->work.content;
    placeholder->source->imageArray.push_back(std::move(photo));
  }
  placeholder->localCover = pending->cover;
  return placeholder;
}

}  // namespace

// Pairs each fake entry with its list index, which is also its section because section i draws
// groupListArray_[i]. Banners yield no work and are skipped, so the list [banner, fake, work]
// gives one pair, (1, fake).
std::vector<std::pair<NSInteger, std::shared_ptr<SquareObject>>> BaseSquareViewController::placeholders() const {
  std::vector<std::pair<NSInteger, std::shared_ptr<SquareObject>>> found;
  for (std::size_t i = 0; i < groupListArray_.size(); ++i) {
    auto work = SquareListItems::work(groupListArray_[i]);
    if (work && work->isFake) found.emplace_back(static_cast<NSInteger>(i), std::move(work));
  }
  return found;
}

// Returns the section of the first placeholder with this work id, or nullopt when no row shows it.
// checkOut and keepPendingPlaceholder use it to avoid a second row for the same work.
std::optional<NSInteger> BaseSquareViewController::sectionOfPendingWork(std::uint64_t workId) const {
  for (const auto& [section, work] : placeholders()) {
    if (work->pendingWorkId == workId) return section;
  }
  return std::nullopt;
}

void BaseSquareViewController::checkOut() {
  // The start of an upload is broadcast from the upload's queue.
  if (!isMainThread()) {
    // Captured weakly: if the controller is gone before the main queue runs the block, nothing
    // happens.
    const auto weak = weakSelf();
    DispatchQueue::main()->async([weak] {
      if (const auto s = weak.lock()) s->checkOut();
    });
    return;
  }
  const auto placeholder = pendingPlaceholder();
  if (!placeholder) return;
  if (sectionOfPendingWork(placeholder->pendingWorkId)) {
    // A retry of a work already listed: its own row shows the new attempt.
    reloadPlaceholders();
    return;
  }
  // Both this method and keepPendingPlaceholder record the placeholder they add in
  // sendContentSqu_.
  sendContentSqu_ = placeholder;
  const auto head = groupListArray_.empty() ? nullptr : SquareListItems::work(groupListArray_.front());
  if (head && head->isFake && PendingWork::shared()->stateOf(head->pendingWorkId) == PendingWork::WorkState::Dropped) {
    // The work on top was replaced by this one: its row shows the new one.
    groupListArray_.front() = sendContentSqu_;
  } else {
    // On top whatever the list went through since its load (a deletion
    // shortens it): the work's state and its 重发 are always in reach.
    groupListArray_.insert(groupListArray_.begin(), sendContentSqu_);
  }
  // A full reload is needed because an insertion changes the section count and shifts every later
  // section, which a per-section reload does not cover.
  if (tableView_) tableView_->reloadData();
}

void BaseSquareViewController::keepPendingPlaceholder() {
  // A work still waiting to be published stays on top across reloads (and
  // across launches), so "重发" is always within reach.
  const auto status = PendingWork::shared()->status();
  // A finished upload adds no row here.
  if (status == UploadStatusFinished) return;
  const auto placeholder = pendingPlaceholder();
  if (!placeholder) return;
  // Finished has already returned, so doneUpload_ becomes true for every status except Uploading.
  doneUpload_ = status != UploadStatusUploading;
  // An empty page keeps the list as it was: a row already there stays the one.
  if (sectionOfPendingWork(placeholder->pendingWorkId)) return;
  sendContentSqu_ = placeholder;
  // Unlike checkOut, this does not replace a dropped row on top and does not reload the table; the
  // new row is simply inserted first.
  groupListArray_.insert(groupListArray_.begin(), sendContentSqu_);
}

void BaseSquareViewController::refreshPendingCovers() {
  const auto pending = PendingWork::shared()->snapshot();
  // There is nothing to copy while no work is pending or its cover has not been read yet.
  if (!pending || !pending->cover) return;
  for (const auto& [section, work] : placeholders()) {
    // Only rows of the current work that have no cover are filled. A row that already has a cover
    // keeps it, and rows of other works are left alone.
    if (work->pendingWorkId == pending->workId && !work->localCover) work->localCover = pending->cover;
  }
}

bool BaseSquareViewController::dropSettledPlaceholders() {
  // True when a real (not fake) row in the list has this group id. An empty id never counts as
  // listed.
  const auto listed = [this](const std::string& groupId) {
    return !groupId.empty() && std::any_of(groupListArray_.begin(), groupListArray_.end(), [&groupId](const auto& item) {
             const auto work = SquareListItems::work(item);
             return work && !work->isFake && work->source && work->source->gruopID == groupId;
           });
  };
  const auto pending = PendingWork::shared();
  // A fake row leaves the list when its work is Gone, or when it is Published and the group it was
  // published as already shows as a real row. A Published work that is not yet listed keeps its
  // placeholder. Real rows and banners always stay.
  const auto dropped = std::erase_if(groupListArray_, [&](const SquareListItem& item) {
    const auto work = SquareListItems::work(item);
    if (!work || !work->isFake) return false;
    const auto state = pending->stateOf(work->pendingWorkId);
    return state == PendingWork::WorkState::Gone ||
           (state == PendingWork::WorkState::Published && listed(pending->publishedAs(work->pendingWorkId)));
  });
  if (dropped == 0) return false;
  // Keeps the stored count no larger than the list: a count of 20 becomes 18 when the list shrinks
  // to 18, and a count already below the new size is kept.
  groupListCount_ = std::min(groupListCount_, static_cast<long long>(groupListArray_.size()));
  return true;
}

void BaseSquareViewController::reloadPlaceholders() {
  if (!tableView_) return;
  NSIndexSet sections;
  for (const auto& [section, work] : placeholders()) sections.insert(section);
  // Nothing to redraw before the feed shows a section.
  if (sections.empty() || tableView_->numberOfSections() == 0) return;
  // Redraws only the placeholder sections, without animation, so each one picks up its work's
  // current state text and retry button.
  tableView_->reloadSections_withRowAnimation(sections, UITableViewRowAnimation::None);
}

std::shared_ptr<UITableViewCell> BaseSquareViewController::pendingRowCell(UITableView& tableView,
                                                                          const NSIndexPath& indexPath,
                                                                          const std::shared_ptr<SquareObject>& work) {
  SquareObject& placeholder = *work;
  const NSInteger section = indexPath.section;
  switch (indexPath.row) {
    case 0: {
      // Every time the avatar row is drawn, it writes the signed-in account's id and name into the
      // placeholder's user.
      if (!placeholder.user) placeholder.user = UserObject::init();
      placeholder.user->user_id = SignedInAccount::userId();
      placeholder.user->userName = SignedInAccount::userName();
      const auto cell = dequeue<UITableViewCellWithAvatarFollowButton>(tableView, "avatarCell", indexPath);
      if (!cell) return UITableViewCell::initWithStyle_reuseIdentifier(UITableViewCellStyle::Default, {});
      cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
      cell->setUserInteractionEnabled(true);
      const auto avatar = cell->avatar();
      avatar->setDelegate(nullptr);
      avatar->setBigSize(true);
      avatar->setTag(section);
      // With a saved avatar file the row shows that file. Otherwise it loads user_'s avatar
      // address, or shows the bundled placeholder image when no address comes back.
      if (hasSavedPath_) {
        avatar->setImage(UIImage::imageWithContentsOfFile(Path::imageDirectory() + "/" + kSavedAvatarFile));
      } else {
        const auto placeholderImage = UIImage::imageNamed(kAvatarPlaceholder);
        const auto address =
            PublicMethod::getImageP100AddressWithSuburl(user_ ? user_->avatarURL.value_or("") : std::string());
        if (address) {
          avatar->setImageWithURL_placeholderImage(*address, placeholderImage);
        } else {
          avatar->setImage(placeholderImage);
        }
      }
      const auto name = savedName();
      // The saved name wins over user_'s name; with neither, the label is empty.
      cell->nickNameLabel()->setText(name ? *name : (user_ ? user_->userName.value_or("") : std::string()));
      cell->followButton()->setHidden(true);
      cell->setSeparatorInset(kHiddenSeparator);
      // The row shows its own work: another work's failure or retry is not its own.
      const auto state = PendingWork::shared()->stateOf(placeholder.pendingWorkId);
      cell->timeLabel()->setText(stateText(state));
      const auto retry = cell->reUploadButton();
      // The retry button shows only for a Failed work.
      retry->setHidden(state != PendingWork::WorkState::Failed);
      // A reused cell may still carry the retry of the work it showed before.
      retry->removeTarget_action_forControlEvents(nullptr, "reupload", UIControlEventTouchUpInside);
      if (state == PendingWork::WorkState::Failed) {
        const auto weak = weakSelf();
        // The closure captures this row's workId and a weak controller. A tap therefore retries
        // exactly the work shown here, and does nothing once the controller is gone.
        retry->addTarget_action_forControlEvents(shared_from_this(), "reupload", UIControlEventTouchUpInside,
                                                 [weak, workId = placeholder.pendingWorkId](UIControl&) {
                                                   if (const auto s = weak.lock()) s->reupload(workId);
                                                 });
      }
      return cell;
    }
    case 1: {
      const auto cell = dequeue<SquareImageCell>(tableView, "imageCell", indexPath);
      if (!cell) return UITableViewCell::initWithStyle_reuseIdentifier(UITableViewCellStyle::Default, {});
      cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
      cell->setUserInteractionEnabled(false);
      // The placeholder's image objects hold local photo paths in img_url, and its cover is in
      // localCover.
      cell->squareImageCellBindSquareObjectWithFaker(work);
      return cell;
    }
    case 2: {
      const auto cell = dequeue<UITableViewCellWithDigButton>(tableView, "buttonCell", indexPath);
      if (!cell) return UITableViewCell::initWithStyle_reuseIdentifier(UITableViewCellStyle::Default, {});
      cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
      cell->setUserInteractionEnabled(false);
      // The counts are blank and the like state is 0. Interaction is off on this row and the next,
      // so their buttons take no taps.
      cell->setILikeCount("");
      cell->setCommentCount("");
      cell->iLikeButton()->setTag(section);
      cell->commentButton()->setTag(section);
      cell->iLikeButton()->setDigStatus(0);
      return cell;
    }
    default: {
      const auto cell = dequeue<UITableViewCellWithAdjustableHeightLabel>(tableView, "contentCell", indexPath);
      if (!cell) return UITableViewCell::initWithStyle_reuseIdentifier(UITableViewCellStyle::Default, {});
      cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
      cell->setUserInteractionEnabled(false);
      // The text comes from the first photo. A placeholder without a source or without photos
      // shows empty content.
      const auto& photos = placeholder.source ? placeholder.source->imageArray
                                              : std::vector<std::shared_ptr<ImageObject>>{};
      const std::optional<std::string> content =
          !photos.empty() && photos.front() ? photos.front()->content : std::nullopt;
      cell->setTextForContent(AppUtils::replaceTextWithEmoji(content));
      cell->activityLabel()->setHidden(true);
      cell->activityImage()->setHidden(true);
      return cell;
    }
  }
}
