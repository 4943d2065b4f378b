/*
 * Loads the picker's main-list row from its layout file, maps a selection state to the check
 * image, and blanks the row after loading and before each reuse. Registering the class with its
 * three outlets happens once and always before the file is read. A failed load is logged and
 * yields a bare cell whose outlet getters return null, which every method here checks.
 */
#include "app/frame/views/MultiSelectTableViewCell.h"

#include <mutex>

#include "platform/foundation/Log.h"
#include "platform/image/UIImage.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINib.h"

std::shared_ptr<MultiSelectTableViewCell> MultiSelectTableViewCell::instanceFromNib() {
  registerLayoutClass();
  NSError error;
  auto cell = std::dynamic_pointer_cast<MultiSelectTableViewCell>(
      UINib::nibWithNibName_bundle("MultiSelectTableViewCell")->instantiateLastTopLevelObject(nullptr, &error));
  if (cell) return cell;
  LOG_ERROR("picker row: {}", error.description());
  return std::make_shared<MultiSelectTableViewCell>();
}

void MultiSelectTableViewCell::registerLayoutClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    LayoutClassRegistry::registerClass<MultiSelectTableViewCell>("MultiSelectTableViewCell", "UITableViewCell")
        .outlet("cellImageView", &MultiSelectTableViewCell::setCellImageView)
        .outlet("label", &MultiSelectTableViewCell::setLabel)
        .outlet("selectImageView", &MultiSelectTableViewCell::setSelectImageView);
  });
}

void MultiSelectTableViewCell::setSelectState(NSUInteger state) {
  selectState_ = state;
  const char* name = nullptr;
  switch (state) {
    case NotSelected:
      name = "CellNotSelected";
      break;
    case Selected:
      name = "CellBlueSelected";
      break;
    case NotSelectable:
      name = "CellGraySelected";
      break;
    default:
      return;
  }
  // Without a check image outlet only the stored state changes.
  if (const auto check = selectImageView()) check->setImage(UIImage::imageNamed(name));
}

void MultiSelectTableViewCell::reset() {
  // Reset goes through setSelectState so that the stored state and the check image both return to
  // 0.
  setSelectState(NotSelected);
  if (const auto picture = cellImageView()) picture->setImage(nullptr);
  if (const auto name = label()) name->setText(" ");
}

void MultiSelectTableViewCell::awakeFromNib() {
  UITableViewCell::awakeFromNib();
  reset();
}

void MultiSelectTableViewCell::prepareForReuse() {
  UITableViewCell::prepareForReuse();
  reset();
}
