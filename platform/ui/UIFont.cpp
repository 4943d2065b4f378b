#include "platform/ui/UIFont.h"

UIFont UIFont::systemFontOfSize(CGFloat size) { return UIFont("System", size, false); }

UIFont UIFont::boldSystemFontOfSize(CGFloat size) { return UIFont("System-Bold", size, true); }

UIFont UIFont::fontWithName_size(const std::string& name, CGFloat size) {
  const auto endsWith = [&name](const std::string& suffix) {
    return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  return UIFont(name, size, endsWith("-Bold") || endsWith("-Medium"));
}

UIFont UIFont::fontWithSize(CGFloat size) const { return UIFont(name_, size, bold_); }
