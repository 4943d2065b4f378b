/*
 * Passes an entry's finish to its choosing sheet, forgetting that sheet first.
 */
#include "platform/ui/UIActivity.h"

#include "platform/ui/UIActivityViewController.h"

void UIActivity::activityDidFinish(bool completed) {
  auto sheet = sheet_.lock();
  sheet_.reset();
  if (sheet) sheet->activityDidFinish(*this, completed);
}
