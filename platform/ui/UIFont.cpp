/*
 * Creates fonts and derives their metrics from the point size alone through TextMetrics; the bold
 * flag never changes them. The descender is the ascender minus the line height.
 */
#include "platform/ui/UIFont.h"

#include "platform/ui/TextMetrics.h"

UIFont UIFont::systemFontOfSize(CGFloat size) { return UIFont("System", size, false); }

UIFont UIFont::boldSystemFontOfSize(CGFloat size) { return UIFont("System-Bold", size, true); }

UIFont UIFont::fontWithName_size(const std::string& name, CGFloat size) {
  const auto endsWith = [&name](const std::string& suffix) {
    // Compares the end of the name; a name shorter than the suffix never matches, so "Bold" alone
    // stays regular.
    return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  return UIFont(name, size, endsWith("-Bold") || endsWith("-Medium"));
}

// Keeps the name and weight, changing only the size.
UIFont UIFont::fontWithSize(CGFloat size) const { return UIFont(name_, size, bold_); }

CGFloat UIFont::lineHeight() const { return TextMetrics::lineHeight(size_); }

CGFloat UIFont::ascender() const { return TextMetrics::ascender(size_); }

CGFloat UIFont::descender() const { return ascender() - lineHeight(); }
