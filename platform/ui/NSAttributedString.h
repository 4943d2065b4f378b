#pragma once
// Text with attributes over UTF-16 ranges: font, colours, link, underline,
// paragraph style and inline image attachments. A value type: copying gives
// an independent text. Ranges past the end are clipped to the text (and
// logged), never a crash.
//
// Absent attributes mean the platform's defaults when measured or shown:
// system font 12 for bare attributed text, black, no link, no underline.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/foundation/UIColor.h"
#include "platform/ui/NSParagraphStyle.h"
#include "platform/ui/NSTextAttachment.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UITypes.h"

inline constexpr const char* NSFontAttributeName = "NSFont";
inline constexpr const char* NSForegroundColorAttributeName = "NSColor";
inline constexpr const char* NSBackgroundColorAttributeName = "NSBackgroundColor";
inline constexpr const char* NSLinkAttributeName = "NSLink";
inline constexpr const char* NSUnderlineStyleAttributeName = "NSUnderline";
inline constexpr const char* NSUnderlineColorAttributeName = "NSUnderlineColor";
inline constexpr const char* NSParagraphStyleAttributeName = "NSParagraphStyle";
inline constexpr const char* NSAttachmentAttributeName = "NSAttachment";

enum NSUnderlineStyle : NSInteger { NSUnderlineStyleNone = 0, NSUnderlineStyleSingle = 1, NSUnderlineStyleThick = 2 };

// The character an attachment stands on.
inline constexpr char16_t NSAttachmentCharacter = 0xFFFC;

// Link addresses and other texts are std::string; underline styles NSInteger.
using NSAttributeValue =
    std::variant<UIFont, UIColor, std::string, NSInteger, NSParagraphStyle, std::shared_ptr<NSTextAttachment>>;
using NSAttributes = std::map<std::string, NSAttributeValue>;

// A copy of the attribute under `name` when it holds a T, else nothing. A
// copy, so it stays valid whatever becomes of the attributes it was read from
// (attributesAtIndex_effectiveRange answers a temporary).
template <typename T>
std::optional<T> attributeAs(const NSAttributes& attributes, const std::string& name) {
  const auto it = attributes.find(name);
  if (it == attributes.end()) return std::nullopt;
  const T* value = std::get_if<T>(&it->second);
  return value ? std::optional<T>(*value) : std::nullopt;
}

enum NSAttributedStringEnumerationOptions : unsigned {
  NSAttributedStringEnumerationReverse = 1u << 1,
  NSAttributedStringEnumerationLongestEffectiveRangeNotRequired = 1u << 20,
};

enum NSStringDrawingOptions : unsigned {
  // Without it the text is measured as one line, whatever its width.
  NSStringDrawingUsesLineFragmentOrigin = 1u << 0,
  NSStringDrawingUsesFontLeading = 1u << 1,
  NSStringDrawingUsesDeviceMetrics = 1u << 3,
  NSStringDrawingTruncatesLastVisibleLine = 1u << 5,
};

class NSAttributedString {
 public:
  using AttributeBlock = std::function<void(const NSAttributeValue* value, NSRange range, bool& stop)>;
  using AttributesBlock = std::function<void(const NSAttributes& attributes, NSRange range, bool& stop)>;

  NSAttributedString() = default;
  explicit NSAttributedString(const std::string& text, const NSAttributes& attributes = {});
  // One attachment character.
  static NSAttributedString attributedStringWithAttachment(const std::shared_ptr<NSTextAttachment>& attachment);

  std::string string() const;
  const std::u16string& utf16() const& { return text_; }
  // A temporary text gives its units away rather than a reference into itself.
  std::u16string utf16() const&& { return text_; }
  unsigned long length() const { return text_.size(); }

  // Empty past the end; `effectiveRange` gets the run holding exactly these attributes.
  NSAttributes attributesAtIndex_effectiveRange(unsigned long index, NSRange* effectiveRange = nullptr) const;
  // Null when absent; `effectiveRange` gets the widest range around the index with the same value (or absence).
  // The value lives in this text, so asking a temporary text is refused.
  const NSAttributeValue* attribute_atIndex_effectiveRange(const std::string& name, unsigned long index,
                                                           NSRange* effectiveRange = nullptr) const&;
  const NSAttributeValue* attribute_atIndex_effectiveRange(const std::string& name, unsigned long index,
                                                           NSRange* effectiveRange = nullptr) const&& = delete;
  // Calls `block` for each stretch of `range` with one value of the attribute
  // (null where it is absent), in order or, with Reverse, backwards.
  void enumerateAttribute_inRange_options_usingBlock(const std::string& name, NSRange range, unsigned options,
                                                     const AttributeBlock& block) const;
  void enumerateAttributesInRange_options_usingBlock(NSRange range, unsigned options,
                                                     const AttributesBlock& block) const;
  NSAttributedString attributedSubstringFromRange(NSRange range) const;

  // The size the text takes within `size` (its height is a limit too): the
  // origin is zero; see TextLayout.h for the model.
  CGRect boundingRectWithSize_options_context(CGSize size, unsigned options) const;

  bool isEqualToAttributedString(const NSAttributedString& other) const { return *this == other; }
  bool operator==(const NSAttributedString&) const;

 protected:
  struct Run {
    unsigned long length;
    NSAttributes attributes;
    bool operator==(const Run&) const = default;
  };
  // The range clipped to the text.
  NSRange clip(NSRange range) const;
  // Splits the run holding `position` so that a run starts there; answers its index.
  std::size_t splitAt(unsigned long position);
  // After runs [from, to) changed: drops the empty ones and merges equal
  // neighbours there and at both edges (the runs elsewhere are merged
  // already, so an edit costs by the runs it touched).
  void coalesce(std::size_t from, std::size_t to);
  // Calls `fn` on the attributes of each run covering `range` (clipped).
  void editRuns(NSRange range, const std::function<void(NSAttributes&)>& fn);

  std::u16string text_;
  std::vector<Run> runs_;
};

class NSMutableAttributedString : public NSAttributedString {
 public:
  using NSAttributedString::NSAttributedString;
  // Implicit: any text can be taken as the start of an edit.
  NSMutableAttributedString(const NSAttributedString& other) : NSAttributedString(other) {}

  // The new characters take the attributes of the first replaced one or, for
  // an insertion, of the character before (else after) the place.
  void replaceCharactersInRange_withString(NSRange range, const std::string& text);
  void replaceCharactersInRange_withAttributedString(NSRange range, const NSAttributedString& text);
  void insertAttributedString_atIndex(const NSAttributedString& text, unsigned long index);
  void appendAttributedString(const NSAttributedString& text);
  void deleteCharactersInRange(NSRange range);
  void setAttributedString(const NSAttributedString& text);

  void setAttributes_range(const NSAttributes& attributes, NSRange range);
  void addAttribute_value_range(const std::string& name, const NSAttributeValue& value, NSRange range);
  void addAttributes_range(const NSAttributes& attributes, NSRange range);
  void removeAttribute_range(const std::string& name, NSRange range);

 private:
  void replace(NSRange range, const std::u16string& text, const std::vector<Run>& runs);
};
