/*
 * Registers this cell with the layout class registry once per process, binding the layout's tagLab
 * and numberLab outlets to their setters.
 */
#include "app/people/TAGTableViewCell.h"

#include <mutex>

#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UILabel.h"

void TAGTableViewCell::registerLayoutClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    LayoutClassRegistry::registerClass<TAGTableViewCell>("TAGTableViewCell", "UITableViewCell")
        .outlet("tagLab", &TAGTableViewCell::setTagLab)
        .outlet("numberLab", &TAGTableViewCell::setNumberLab);
  });
}
