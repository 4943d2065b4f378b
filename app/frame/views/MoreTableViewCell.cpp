/*
 * Gives the load-more cell the page background and a clear spinner once it is loaded from its
 * layout file, and registers the class with its indicator outlet only once per process through
 * call_once.
 */
#include "app/frame/views/MoreTableViewCell.h"

#include <mutex>

#include "app/frame/views/ZavoColors.h"
#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UIActivityIndicatorView.h"

void MoreTableViewCell::awakeFromNib() {
  UITableViewCell::awakeFromNib();
  setBackgroundColor(ZavoColors::pageBackground());
  if (indicator_) indicator_->setBackgroundColor(UIColor::clearColor());
}

void MoreTableViewCell::registerLayoutClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    LayoutClassRegistry::registerClass<MoreTableViewCell>("MoreTableViewCell", "UITableViewCell")
        .outlet("indicator", &MoreTableViewCell::setIndicator);
  });
}
