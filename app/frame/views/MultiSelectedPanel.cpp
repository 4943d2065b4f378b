/*
 * Builds the picker's chosen-people strip from the layout file and keeps it in step with the list
 * it shares with its owner. setUp styles the background and the confirm button and turns the table
 * three quarters of a turn, and each new cell is turned back a quarter turn, so the pictures stand
 * upright in a row that runs sideways. The owner edits the shared list and then calls
 * didAddSelectedIndex or didDeleteSelectedIndex with the entry's position, and the strip animates
 * that row and recounts the button. A tapped picture and the confirm button are both handed on to
 * the delegate.
 */
#include "app/frame/views/MultiSelectedPanel.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/foundation/Log.h"
#include "platform/image/UIImage.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UINib.h"
#include "platform/ui/UITableView.h"

std::shared_ptr<MultiSelectedPanel> MultiSelectedPanel::instanceFromNib() {
  // Registering first means the class name and its outlets are already known to the registry when
  // the layout file is read.
  registerLayoutClass();
  NSError error;
  auto panel = std::dynamic_pointer_cast<MultiSelectedPanel>(
      UINib::nibWithNibName_bundle("MultiSelectedPanel")->instantiateLastTopLevelObject(nullptr, &error));
  // A null result, or an object that is not a MultiSelectedPanel, falls through to a bare panel
  // whose outlets are all empty; the methods below check each outlet before using it.
  if (panel) return panel;
  LOG_ERROR("chosen-people strip: {}", error.description());
  return std::make_shared<MultiSelectedPanel>();
}

void MultiSelectedPanel::registerLayoutClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    LayoutClassRegistry::registerClass<MultiSelectedPanel>("MultiSelectedPanel", "UIView")
        .outlet("bkgImageView", &MultiSelectedPanel::setBkgImageView)
        .outlet("confirmBtn", &MultiSelectedPanel::setConfirmBtn)
        .outlet("tableView", &MultiSelectedPanel::setTableView)
        .action("confirmBtnPressed:", &MultiSelectedPanel::confirmBtnPressed);
  });
}

void MultiSelectedPanel::awakeFromNib() {
  UIView::awakeFromNib();
  setUp();
}

void MultiSelectedPanel::setUp() {
  setAutoresizingMask(UIViewAutoresizingNone);
  if (const auto background = bkgImageView()) {
    const auto image = UIImage::imageNamed("MultiSelectedPanelBkg");
    background->setImage(image ? image->resizableImageWithCapInsets(UIEdgeInsetsMake(5, 5, 5, 5)) : nullptr);
  }
  if (const auto table = tableView()) {
    table->setScrollsToTop(false);
    table->setShowsVerticalScrollIndicator(false);
    // 3π/2 here plus π/2 on each cell makes a full turn, which is what keeps the pictures upright.
    table->setTransform(CGAffineTransformMakeRotation(M_PI * 3 / 2));
  }
  if (const auto button = confirmBtn()) {
    // Starts at zero and disabled; updateConfirmButton writes the real count later.
    button->setTitle_forState("确认(0)", UIControlStateNormal);
    button->setEnabled(false);
    const auto image = UIImage::imageNamed("MultiSelectedPanelConfirmBtnbKG");
    button->setBackgroundImage_forState(image ? image->resizableImageWithCapInsets(UIEdgeInsetsMake(8, 8, 8, 8)) : nullptr,
                                        UIControlStateNormal);
  }
}

void MultiSelectedPanel::updateConfirmButton() {
  const auto button = confirmBtn();
  if (!button) return;
  // Enabled exactly when the shared list has an entry; a null list counts as zero.
  button->setEnabled(count() > 0);
  button->setTitle_forState("确认(" + std::to_string(count()) + ")", UIControlStateNormal);
}

void MultiSelectedPanel::setSelectedItems(const std::shared_ptr<MultiSelectItemList>& items) {
  selectedItems_ = items;
  if (const auto table = tableView()) table->reloadData();
  updateConfirmButton();
}

void MultiSelectedPanel::didAddSelectedIndex(NSUInteger index) {
  // The owner must have put the entry into the shared list first: with three entries, index 2 is
  // inserted, while index 3 is ignored, button included.
  if (index >= count()) return;
  updateConfirmButton();
  const auto table = tableView();
  if (!table) return;
  const auto path = NSIndexPath::indexPathForRow_inSection(static_cast<NSInteger>(index), 0);
  table->insertRowsAtIndexPaths_withRowAnimation({path}, UITableViewRowAnimation::Fade);
  table->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::Bottom, true);
}

// There is no range check here: the owner removes the entry before calling, so the button counts
// the shorter list.
void MultiSelectedPanel::didDeleteSelectedIndex(NSUInteger index) {
  updateConfirmButton();
  if (const auto table = tableView())
    table->deleteRowsAtIndexPaths_withRowAnimation(
        {NSIndexPath::indexPathForRow_inSection(static_cast<NSInteger>(index), 0)}, UITableViewRowAnimation::Fade);
}

void MultiSelectedPanel::confirmBtnPressed(UIControl&) {
  if (const auto owner = delegate()) owner->didConfirmWithMultiSelectedPanel(*this);
}

NSInteger MultiSelectedPanel::tableView_numberOfRowsInSection(UITableView&, NSInteger) {
  return static_cast<NSInteger>(count());
}

std::optional<CGFloat> MultiSelectedPanel::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  return kRowHeight;
}

std::shared_ptr<UITableViewCell> MultiSelectedPanel::tableView_cellForRowAtIndexPath(UITableView& tableView,
                                                                                     const NSIndexPath&) {
  auto cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
  // Only a new cell gets the rotation and the picture view; a reused cell already carries both,
  // and willDisplayCell finds the picture by its tag.
  if (!cell) {
    cell = UITableViewCell::initWithStyle_reuseIdentifier(UITableViewCellStyle::Default, kCellIdentifier);
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    // Upright again inside the table turned on its side.
    cell->setTransform(CGAffineTransformMakeRotation(M_PI / 2));
    auto picture = std::make_shared<UIImageView>(CGRectMake(2, 0, 36, 36));
    picture->setTag(kPictureTag);
    picture->layer()->setCornerRadius(4);
    picture->setClipsToBounds(true);
    picture->setContentMode(UIViewContentMode::ScaleAspectFill);
    cell->contentView()->addSubview(picture);
  }
  return cell;
}

void MultiSelectedPanel::tableView_willDisplayCell_forRowAtIndexPath(UITableView&,
                                                                     const std::shared_ptr<UITableViewCell>& cell,
                                                                     const NSIndexPath& indexPath) {
  const auto picture = std::dynamic_pointer_cast<UIImageView>(cell->viewWithTag(kPictureTag));
  if (!picture) return;
  // Cleared first so a reused cell never shows the previous person's picture; an entry with no
  // image address stays blank.
  picture->setImage(nullptr);
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (row < count() && !(*selectedItems_)[row]->imageURL.empty())
    picture->setImageWithURL((*selectedItems_)[row]->imageURL);
}

void MultiSelectedPanel::tableView_didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  tableView.deselectRowAtIndexPath_animated(indexPath, true);
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (row >= count()) return;
  const auto item = (*selectedItems_)[row];
  // The owner is asked to take the item out of the shared list during this call.
  if (const auto owner = delegate()) owner->willDeleteRowWithItem_withMultiSelectedPanel(*item, *this);
  const auto& items = *selectedItems_;
  // If the entry is still in the list, the owner kept it and the strip is left as it is; otherwise
  // the button and this row are updated here to match the removal.
  if (std::find(items.begin(), items.end(), item) != items.end()) return;
  updateConfirmButton();
  tableView.deleteRowsAtIndexPaths_withRowAnimation({indexPath}, UITableViewRowAnimation::Fade);
}
