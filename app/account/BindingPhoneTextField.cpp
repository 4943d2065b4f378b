/*
 * Draws the code field with the base class's left view and frame. It registers the field with the
 * layout registry once, and only after its base class, so layout files can name it.
 */
#include "app/account/BindingPhoneTextField.h"

#include <mutex>

#include "platform/ui/LayoutClassRegistry.h"

void BindingPhoneTextField::drawRect(const CGRect& rect) { drawLeftViewAndFrame(rect); }

void BindingPhoneTextField::registerLayoutClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The left icon property comes with the base class.
    TypeTextField::registerLayoutClass();
    LayoutClassRegistry::registerClass<BindingPhoneTextField>("BindingPhoneTextField", "TypeTextField");
  });
}
