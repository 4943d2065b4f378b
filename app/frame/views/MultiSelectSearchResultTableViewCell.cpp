/*
 * Loads the picker's search-result row from its layout file and returns its outlets to a blank
 * state between uses. instanceFromNib registers the class and its three outlets before the file is
 * read, and call_once makes every later registration do nothing. When loading fails, the error is
 * logged and a bare cell comes back. reset runs after loading and again before each reuse, so a
 * row never shows the previous person's picture, name colour or tip.
 */
#include "app/frame/views/MultiSelectSearchResultTableViewCell.h"

#include <mutex>

#include "platform/foundation/Log.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINib.h"

std::shared_ptr<MultiSelectSearchResultTableViewCell> MultiSelectSearchResultTableViewCell::instanceFromNib() {
  registerLayoutClass();
  NSError error;
  auto cell = std::dynamic_pointer_cast<MultiSelectSearchResultTableViewCell>(
      UINib::nibWithNibName_bundle("MultiSelectSearchResultTableViewCell")
          ->instantiateLastTopLevelObject(nullptr, &error));
  if (cell) return cell;
  // The bare cell has no outlets connected, so its getters return null and every caller must check
  // them before use.
  LOG_ERROR("picker search row: {}", error.description());
  return std::make_shared<MultiSelectSearchResultTableViewCell>();
}

void MultiSelectSearchResultTableViewCell::registerLayoutClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    LayoutClassRegistry::registerClass<MultiSelectSearchResultTableViewCell>("MultiSelectSearchResultTableViewCell",
                                                                             "UITableViewCell")
        .outlet("cellImageView", &MultiSelectSearchResultTableViewCell::setCellImageView)
        .outlet("contentLabel", &MultiSelectSearchResultTableViewCell::setContentLabel)
        .outlet("addedTipsLabel", &MultiSelectSearchResultTableViewCell::setAddedTipsLabel);
  });
}

void MultiSelectSearchResultTableViewCell::reset() {
  if (const auto name = contentLabel()) {
    name->setTextColor(UIColor::blackColor());
    name->setText(" ");
  }
  if (const auto picture = cellImageView()) picture->setImage(nullptr);
  // The tip starts hidden; the controller decides per row whether it shows.
  if (const auto tip = addedTipsLabel()) tip->setHidden(true);
}

void MultiSelectSearchResultTableViewCell::awakeFromNib() {
  UITableViewCell::awakeFromNib();
  reset();
}

void MultiSelectSearchResultTableViewCell::prepareForReuse() {
  UITableViewCell::prepareForReuse();
  reset();
}
