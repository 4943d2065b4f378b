/*
 * Sets up the report page: its title and a white background.
 */
#include "app/frame/AccusationViewController.h"

#include "platform/ui/UIView.h"

void AccusationViewController::viewDidLoad() {
  // The base set-up runs before the title and colour are set.
  UIViewController::viewDidLoad();
  setTitle("举报");
  view()->setBackgroundColor(UIColor::whiteColor());
}
