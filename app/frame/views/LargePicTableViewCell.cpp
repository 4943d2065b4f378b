/*
 * Makes the cell class known to layout files once per process, wiring the file's myImageView
 * outlet to setMyImageView.
 */
#include "app/frame/views/LargePicTableViewCell.h"

#include <mutex>

#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UIImageView.h"

void LargePicTableViewCell::registerLayoutClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    LayoutClassRegistry::registerClass<LargePicTableViewCell>("LargePicTableViewCell", "UITableViewCell")
        .outlet("myImageView", &LargePicTableViewCell::setMyImageView);
  });
}
