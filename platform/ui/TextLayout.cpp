#include "platform/ui/TextLayout.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <memory>

#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/ui/TextMetrics.h"

namespace {

// Widths are sums of halves and whole sizes; this absorbs rounding of sums.
constexpr CGFloat kEpsilon = 1e-9;
const char16_t kEllipsis[] = u"\u2026";

// Creating an iterator converts ICU's rules each time; each thread prepares
// one of each kind once and clones it, which shares the converted rules.
std::unique_ptr<icu::BreakIterator> makeBreaks(bool lines, const icu::UnicodeString& text) {
  thread_local std::unique_ptr<icu::BreakIterator> prepared[2];
  auto& kind = prepared[lines ? 1 : 0];
  UErrorCode status = U_ZERO_ERROR;
  if (!kind) {
    kind.reset(lines ? icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status)
                     : icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) kind.reset();
  }
  std::unique_ptr<icu::BreakIterator> it(kind ? kind->clone() : nullptr);
  if (!it) {
    LOG_ERROR("ICU break iterator unavailable: {}", u_errorName(status));
    return nullptr;
  }
  it->setText(text);
  return it;
}

bool isTruncating(NSLineBreakMode mode) {
  return mode == NSLineBreakMode::ByTruncatingTail || mode == NSLineBreakMode::ByTruncatingHead ||
         mode == NSLineBreakMode::ByTruncatingMiddle;
}

}  // namespace

TextLayout::TextLayout(const NSAttributedString& text, const Constraints& constraints)
    : text_(text), constraints_(constraints) {
  measureClusters();
  const auto paras = paragraphs();
  CGFloat y = 0;
  CGFloat gap = 0;
  std::size_t lastParagraph = 0;
  for (std::size_t pi = 0; pi < paras.size() && !cut_; ++pi) {
    const auto& p = paras[pi];
    const NSLineBreakMode mode = constraints_.lineBreakMode.value_or(p.style.lineBreakMode);
    std::size_t first = p.first;
    for (const std::size_t end : breakParagraph(p, mode)) {
      const CGFloat top = lines_.empty() ? 0 : y + gap;
      const CGFloat height = first == end ? emptyLineHeight(p.start) : [&] {
        CGFloat h = 0;
        for (std::size_t c = first; c < end; ++c) h = std::max(h, clusters_[c].height);
        return h;
      }();
      const bool overLines = constraints_.maximumLines > 0 &&
                             lines_.size() >= static_cast<std::size_t>(constraints_.maximumLines);
      const bool overHeight = constraints_.height > 0 && !lines_.empty() &&
                              top + height > constraints_.height + kEpsilon;
      if (overLines || overHeight) {
        cut_ = true;
        break;
      }
      addLine(first, end, p, top);
      lines_.back().frame.size.height = height;
      lastParagraph = pi;
      y = top + height;
      gap = p.style.lineSpacing;
      first = end;
    }
    gap += p.style.paragraphSpacing;
  }
  if (cut_ && !lines_.empty()) {
    const auto& p = paras[lastParagraph];
    if (isTruncating(constraints_.lineBreakMode.value_or(p.style.lineBreakMode))) truncateLastLine(p);
  }
  placeLines();
}

void TextLayout::measureClusters() {
  const std::u16string& units = text_.utf16();
  if (units.empty()) return;
  std::vector<std::pair<NSRange, NSAttributes>> runs;
  text_.enumerateAttributesInRange_options_usingBlock({0, units.size()}, 0,
                                                      [&](const NSAttributes& a, NSRange r, bool&) {
                                                        runs.emplace_back(r, a);
                                                      });
  const icu::UnicodeString ustr(units.data(), static_cast<int32_t>(units.size()));
  auto breaks = makeBreaks(false, ustr);
  if (!breaks) return;
  std::size_t run = 0;
  int32_t start = breaks->first();
  for (int32_t end = breaks->next(); end != icu::BreakIterator::DONE; start = end, end = breaks->next()) {
    const auto from = static_cast<unsigned long>(start), length = static_cast<unsigned long>(end - start);
    while (run + 1 < runs.size() && from >= runs[run].first.location + runs[run].first.length) ++run;
    const NSAttributes& attributes = runs[run].second;
    const std::u16string_view cluster(units.data() + from, length);
    const auto font = attributeAs<UIFont>(attributes, NSFontAttributeName);
    const CGFloat size = font ? font->pointSize() : constraints_.defaultFont.pointSize();
    Cluster c{from, length, 0, TextMetrics::lineHeight(size), false, false, size};
    const auto attachment = attributeAs<std::shared_ptr<NSTextAttachment>>(attributes, NSAttachmentAttributeName);
    if (attachment && *attachment && cluster.size() == 1 && cluster[0] == NSAttachmentCharacter) {
      const CGSize box = (*attachment)->displaySize();
      c.width = box.width;
      c.height = box.height;
    } else {
      const auto kind = TextMetrics::classify(cluster);
      c.lineBreak = kind == TextMetrics::ClusterKind::LineBreak;
      c.width = TextMetrics::advance(cluster, size);
      UChar32 cp;
      std::size_t i = 0;
      U16_NEXT(cluster.data(), i, cluster.size(), cp);
      c.blank = !c.lineBreak && u_isUWhiteSpace(cp);
    }
    clusters_.push_back(c);
  }
}

std::vector<TextLayout::Paragraph> TextLayout::paragraphs() const {
  std::vector<Paragraph> out;
  std::size_t first = 0;
  const auto styleAt = [&](unsigned long index, Paragraph& p) {
    const auto* value = text_.attribute_atIndex_effectiveRange(NSParagraphStyleAttributeName, index);
    const auto* style = value ? std::get_if<NSParagraphStyle>(value) : nullptr;
    p.hasStyle = style != nullptr;
    p.style = style ? *style : NSParagraphStyle::defaultParagraphStyle();
  };
  for (std::size_t i = 0; i <= clusters_.size(); ++i) {
    const bool atEnd = i == clusters_.size();
    if (!atEnd && !clusters_[i].lineBreak) continue;
    if (atEnd && first == i) break;  // nothing after the last line break
    Paragraph p{first, i, first < clusters_.size() ? clusters_[first].start : text_.length(), {}, false};
    styleAt(p.start, p);
    out.push_back(p);
    first = i + 1;
  }
  return out;
}

std::vector<std::size_t> TextLayout::breakOpportunities(const Paragraph& p, NSLineBreakMode mode) const {
  std::vector<std::size_t> out;
  if (mode == NSLineBreakMode::ByCharWrapping) {
    for (std::size_t k = p.first + 1; k <= p.last; ++k) out.push_back(k);
    return out;
  }
  const unsigned long from = clusters_[p.first].start;
  const unsigned long to = clusters_[p.last - 1].start + clusters_[p.last - 1].length;
  const icu::UnicodeString ustr(text_.utf16().data() + from, static_cast<int32_t>(to - from));
  auto breaks = makeBreaks(true, ustr);
  std::size_t k = p.first;
  if (breaks) {
    for (int32_t b = breaks->next(); b != icu::BreakIterator::DONE; b = breaks->next()) {
      const unsigned long at = from + static_cast<unsigned long>(b);
      while (k < p.last && clusters_[k].start < at) ++k;
      if (k > p.first && (k == p.last || clusters_[k].start == at) && (out.empty() || out.back() != k))
        out.push_back(k);
    }
  }
  if (out.empty() || out.back() != p.last) out.push_back(p.last);
  return out;
}

CGFloat TextLayout::lineWidth(std::size_t first, std::size_t last) const {
  CGFloat w = 0;
  for (std::size_t c = first; c < last; ++c) w += clusters_[c].width;
  return w;
}

std::vector<std::size_t> TextLayout::breakParagraph(const Paragraph& p, NSLineBreakMode mode) const {
  if (p.first == p.last || !widthLimited()) return {p.last};
  const CGFloat limit = constraints_.width + kEpsilon;
  // Width without the blanks that hang at the end.
  const auto inkWidth = [&](std::size_t a, std::size_t b) {
    while (b > a && clusters_[b - 1].blank) --b;
    return lineWidth(a, b);
  };
  std::vector<std::size_t> ends;
  std::size_t lineStart = p.first, accepted = p.first;
  for (const std::size_t o : breakOpportunities(p, mode)) {
    if (inkWidth(lineStart, o) <= limit) {
      accepted = o;
      continue;
    }
    if (accepted > lineStart) {
      ends.push_back(accepted);
      lineStart = accepted;
    }
    // A word wider than a whole line breaks between its characters.
    while (inkWidth(lineStart, o) > limit) {
      std::size_t e = lineStart + 1;
      while (e < o && inkWidth(lineStart, e + 1) <= limit) ++e;
      if (e == o) break;
      ends.push_back(e);
      lineStart = e;
    }
    accepted = o;
  }
  ends.push_back(p.last);
  return ends;
}

void TextLayout::addLine(std::size_t first, std::size_t last, const Paragraph& p, CGFloat y) {
  Line line;
  const unsigned long start = first < last ? clusters_[first].start : p.start;
  const unsigned long end = first < last ? clusters_[last - 1].start + clusters_[last - 1].length : start;
  line.range = {start, end - start};
  const CGFloat total = lineWidth(first, last);
  std::size_t ink = last;
  while (ink > first && clusters_[ink - 1].blank) --ink;
  const CGFloat width = widthLimited() ? std::max(std::min(total, constraints_.width), lineWidth(first, ink)) : total;
  line.frame = {{0, y}, {width, 0}};
  line.text = Text::fromUTF16(std::u16string_view(text_.utf16()).substr(start, end - start));
  lines_.push_back(std::move(line));
  lineClusters_.emplace_back(first, last);
  lineAlignment_.push_back(p.hasStyle ? p.style.alignment : constraints_.alignment);
}

void TextLayout::truncateLastLine(const Paragraph& p) {
  Line& line = lines_.back();
  const std::size_t first = lineClusters_.back().first;
  std::size_t last = p.last;
  const CGFloat size = first < p.last ? clusters_[first].pointSize : constraints_.defaultFont.pointSize();
  const CGFloat ellipsis = TextMetrics::advance(kEllipsis, size);
  if (widthLimited()) {
    while (last > first && lineWidth(first, last) + ellipsis > constraints_.width + kEpsilon) --last;
  } else {
    last = lineClusters_.back().second;
  }
  while (last > first && clusters_[last - 1].blank) --last;
  const unsigned long start = line.range.location;
  const unsigned long end = last > first ? clusters_[last - 1].start + clusters_[last - 1].length : start;
  line.range = {start, end - start};
  line.text = Text::fromUTF16(std::u16string_view(text_.utf16()).substr(start, end - start)) +
              Text::fromUTF16(kEllipsis);
  line.truncated = true;
  line.frame.size.width = lineWidth(first, last) + ellipsis;
  lineClusters_.back() = {first, last};
}

void TextLayout::placeLines() {
  used_ = CGSizeZero;
  for (const auto& line : lines_) {
    used_.width = std::max(used_.width, line.frame.size.width);
    used_.height = std::max(used_.height, CGRectGetMaxY(line.frame));
  }
  const CGFloat box = widthLimited() ? constraints_.width : used_.width;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    auto& frame = lines_[i].frame;
    switch (lineAlignment_[i]) {
      case NSTextAlignment::Center:
        frame.origin.x = std::max<CGFloat>(0, (box - frame.size.width) / 2);
        break;
      case NSTextAlignment::Right:
        frame.origin.x = std::max<CGFloat>(0, box - frame.size.width);
        break;
      default:
        frame.origin.x = 0;
    }
  }
}

CGFloat TextLayout::emptyLineHeight(unsigned long index) const {
  const auto* value = text_.attribute_atIndex_effectiveRange(NSFontAttributeName, index);
  const auto* font = value ? std::get_if<UIFont>(value) : nullptr;
  return (font ? *font : constraints_.defaultFont).lineHeight();
}

unsigned long TextLayout::characterIndexAtPoint(CGPoint point) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const CGRect& f = lines_[i].frame;
    if (point.y < f.origin.y || point.y >= CGRectGetMaxY(f)) continue;
    CGFloat x = f.origin.x;
    for (std::size_t c = lineClusters_[i].first; c < lineClusters_[i].second; ++c) {
      if (point.x >= x && point.x < x + clusters_[c].width) return clusters_[c].start;
      x += clusters_[c].width;
    }
    return NSNotFound;
  }
  return NSNotFound;
}
