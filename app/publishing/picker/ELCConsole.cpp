/*
 * Keeps the process-wide list of selection-order numbers free of duplicates and hands out the
 * lowest free number.
 */
#include "app/publishing/picker/ELCConsole.h"

#include <algorithm>

std::shared_ptr<ELCConsole> ELCConsole::mainConsole() {
  static const auto shared = std::make_shared<ELCConsole>();
  return shared;
}

void ELCConsole::addIndex(std::int32_t index) {
  if (std::find(myIndex_.begin(), myIndex_.end(), index) == myIndex_.end()) myIndex_.push_back(index);
}

void ELCConsole::removeIndex(std::int32_t index) { std::erase(myIndex_, index); }

void ELCConsole::removeAllIndex() { myIndex_.clear(); }

std::int32_t ELCConsole::currIndex() {
  // Sorting reorders the shared list in place. For {3, 0, 1} the walk passes 0 and 1, stops at 3
  // and returns 2. An empty list gives 0.
  std::sort(myIndex_.begin(), myIndex_.end());
  std::int32_t next = 0;
  for (const auto n : myIndex_) {
    if (n == next) {
      ++next;
    } else if (n > next) {
      break;
    }
  }
  return next;
}
