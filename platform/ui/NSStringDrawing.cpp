#include "platform/ui/NSStringDrawing.h"

namespace NSStringDrawing {

CGRect boundingRectWithSize_options_attributes_context(const std::string& text, CGSize size, unsigned options,
                                                      const NSAttributes& attributes) {
  return NSAttributedString(text, attributes).boundingRectWithSize_options_context(size, options);
}

CGSize sizeWithAttributes(const std::string& text, const NSAttributes& attributes) {
  return NSAttributedString(text, attributes).boundingRectWithSize_options_context(CGSizeZero, 0).size;
}

}  // namespace NSStringDrawing
