#include "platform/ui/TextLayout.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <memory>

#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/ui/TextMetrics.h"

namespace {

// Widths are sums of halves and whole sizes; this absorbs rounding of sums.
constexpr CGFloat kEpsilon = 1e-9;
const char16_t kEllipsis[] = u"\u2026";

enum class BreakKind { Characters, Lines };

// A break iterator of the kind over `length` units at `units`, which must
// stay unchanged while it is used. Creating an iterator converts ICU's rules
// each time; each thread prepares one of each kind once and clones it, which
// shares the converted rules. The text is not copied.
std::unique_ptr<icu::BreakIterator> makeBreaks(BreakKind kind, const char16_t* units, std::size_t length) {
  thread_local std::unique_ptr<icu::BreakIterator> prepared[2];
  auto& proto = prepared[kind == BreakKind::Lines ? 1 : 0];
  UErrorCode status = U_ZERO_ERROR;
  if (!proto) {
    proto.reset(kind == BreakKind::Lines ? icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status)
                                         : icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) proto.reset();
  }
  std::unique_ptr<icu::BreakIterator> it(proto ? proto->clone() : nullptr);
  if (!it) {
    LOG_ERROR("ICU break iterator unavailable: {}", u_errorName(status));
    return nullptr;
  }
  // The iterator keeps a shallow clone of the UText: this one may go at once.
  icu::LocalUTextPointer text(utext_openUChars(nullptr, units, static_cast<int64_t>(length), &status));
  if (U_SUCCESS(status)) it->setText(text.getAlias(), status);
  if (U_FAILURE(status)) {
    LOG_ERROR("ICU break iterator refused the text: {}", u_errorName(status));
    return nullptr;
  }
  return it;
}

// The attribute's value in a run, where it is there and of that type.
template <class T>
const T* valueIn(const NSAttributes& attributes, const std::string& name) {
  const auto it = attributes.find(name);
  return it == attributes.end() ? nullptr : std::get_if<T>(&it->second);
}

// Clusters are measured this many at a time as lines reach them, with the
// attribute runs of at most this many units ahead.
constexpr std::size_t kClustersAtATime = 64;
constexpr unsigned long kUnitsAtATime = 4096;

bool isTruncating(NSLineBreakMode mode) {
  return mode == NSLineBreakMode::ByTruncatingTail || mode == NSLineBreakMode::ByTruncatingHead ||
         mode == NSLineBreakMode::ByTruncatingMiddle;
}

// A character that no character-break or line-break rule looks across: a
// letter, an ideograph or an emoji base that is not itself a mark, a joiner or
// half of a flag. The breaks after it depend only on the text from it on (the
// rules' runs back through spaces, marks, digits, joiners and flags stop at
// it), and the breaks before it never on the text after it.
bool isAnchor(UChar32 c) {
  switch (u_getIntPropertyValue(c, UCHAR_LINE_BREAK)) {
    case U_LB_ALPHABETIC:
    case U_LB_IDEOGRAPHIC:
    case U_LB_E_BASE:
      break;
    default:
      return false;
  }
  switch (u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK)) {
    case U_GCB_EXTEND:
    case U_GCB_ZWJ:
    case U_GCB_REGIONAL_INDICATOR:
    case U_GCB_SPACING_MARK:
    case U_GCB_PREPEND:
      return false;
    default:
      return true;
  }
}

// Where the last anchor at or before index `at` starts; 0 when there is none.
unsigned long anchorAtOrBefore(const std::u16string& units, unsigned long at) {
  int32_t i = static_cast<int32_t>(std::min<std::size_t>(at + 1, units.size()));
  while (i > 0) {
    UChar32 c;
    U16_PREV(units.data(), 0, i, c);
    if (isAnchor(c)) return static_cast<unsigned long>(i);
  }
  return 0;
}

// Where the first anchor at or after index `at` starts; the length when none.
unsigned long anchorAtOrAfter(const std::u16string& units, unsigned long at) {
  const auto length = static_cast<int32_t>(units.size());
  int32_t i = static_cast<int32_t>(at);
  while (i < length) {
    const int32_t start = i;
    UChar32 c;
    U16_NEXT(units.data(), i, length, c);
    if (isAnchor(c)) return static_cast<unsigned long>(start);
  }
  return units.size();
}

}  // namespace

// The break opportunities of one paragraph after a line start, as cluster
// indexes in order; the paragraph's end comes last and then again. Word wrap
// asks ICU's line rules over the paragraph's text (by random access, so that
// a line deep in a long paragraph costs what a first line does); char wrap
// may break before any cluster.
class TextLayout::Opportunities {
 public:
  Opportunities(TextLayout& layout, const Paragraph& p)
      : layout_(layout), p_(p), chars_(layout.modeOf(p) == NSLineBreakMode::ByCharWrapping) {}

  // The first opportunity after cluster `lineStart`.
  std::size_t after(std::size_t lineStart) {
    // A line starts at the last opportunity that fitted (or inside a word),
    // so the opportunity that did not fit is the first after it.
    if (answered_ && current_ > lineStart) return current_;
    answered_ = true;
    current_ = lineStart;
    if (chars_) return current_ = layout_.atEnd(p_, lineStart) ? lineStart : lineStart + 1;
    if (!breaks_) {
      const auto& units = layout_.text_->utf16();
      breaks_ = makeBreaks(BreakKind::Lines, units.data() + p_.start, p_.end - p_.start);
      if (!breaks_) return current_ = layout_.lastOf(p_);
    }
    cluster_ = lineStart;
    return fromBoundary(breaks_->following(static_cast<int32_t>(layout_.positionOf(lineStart) - p_.start)));
  }

  // The opportunity after the one answered last.
  std::size_t next() {
    if (layout_.atEnd(p_, current_)) return current_;
    if (chars_) return ++current_;
    if (!breaks_) return current_ = layout_.lastOf(p_);
    return fromBoundary(breaks_->next());
  }

 private:
  // The first opportunity at or after ICU's boundary `b` (an offset in the
  // paragraph): boundaries inside a cluster are skipped.
  std::size_t fromBoundary(int32_t b) {
    for (; b != icu::BreakIterator::DONE; b = breaks_->next()) {
      const unsigned long at = p_.start + static_cast<unsigned long>(b);
      while (!layout_.atEnd(p_, cluster_) && layout_.clusters_[cluster_].start < at) ++cluster_;
      if (cluster_ > current_ && (layout_.atEnd(p_, cluster_) || layout_.clusters_[cluster_].start == at))
        return current_ = cluster_;
    }
    return current_ = layout_.lastOf(p_);
  }

  TextLayout& layout_;
  const Paragraph p_;
  const bool chars_;
  std::unique_ptr<icu::BreakIterator> breaks_;
  bool answered_ = false;
  std::size_t current_ = 0;
  std::size_t cluster_ = 0;
};

struct TextLayout::Measuring {
  // Character breaks over the laid-out text.
  std::unique_ptr<icu::BreakIterator> breaks;
};

TextLayout::TextLayout(const NSAttributedString& text, const Constraints& constraints)
    : text_(&text), length_(text.length()), constraints_(constraints) {
  end_ = Text::prefixLengthWithinUnits(text.utf16(), kMostUnits);
  if (haveCluster(0)) {
    Resume at{0, paragraphAt(0, clusters_[0].start), 0, 0, true};
    breakLines(at, lines_, infos_, [](const Resume&, CGFloat) { return false; });
  }
  // Text past what a layout takes shows as cut, whatever the mode.
  const bool past = !cut_ && (end_ < length_ || constraints_.textGoesOn);
  if (past) cut_ = true;
  if (cut_ && !lines_.empty()) {
    const LineInfo& last = infos_.back();
    if (past || isTruncating(constraints_.lineBreakMode.value_or(last.style.lineBreakMode)))
      truncateLastLine(paragraphAt(last.first, last.paragraphStart));
  }
  placeLines();
  measuring_.reset();
  text_ = nullptr;
}

void TextLayout::replaceCharacters(const NSAttributedString& text, NSRange replaced,
                                   unsigned long replacementLength) {
  const unsigned long newLength = text.length();
  const bool limited = constraints_.height > 0 || constraints_.maximumLines > 0 || constraints_.textGoesOn;
  const bool fits = replaced.location <= length_ && replaced.length <= length_ - replaced.location &&
                    newLength == length_ - replaced.length + replacementLength;
  const bool whole = replaced.location == 0 && replaced.length == length_;
  // A text longer than a layout takes, edited past what it took, lays out
  // as before while the part taken stays the same (typing on at the end of
  // a very long text costs nothing here).
  if (fits && !whole && end_ < length_ && replaced.location >= end_ && newLength > end_ &&
      Text::prefixLengthWithinUnits(text.utf16(), kMostUnits) == end_) {
    length_ = newLength;
    return;
  }
  if (limited || cut_ || !fits || whole || lines_.empty() || newLength == 0 || newLength > kMostUnits) {
    *this = TextLayout(text, constraints_);
    return;
  }
  // An uncut layout has measured every cluster; the edited text is laid out whole.
  text_ = &text;
  end_ = newLength;
  const std::u16string& units = text.utf16();
  const unsigned long editStart = replaced.location;
  const unsigned long oldEditEnd = editStart + replaced.length;
  const unsigned long newEditEnd = editStart + replacementLength;
  const auto delta = static_cast<long long>(replacementLength) - static_cast<long long>(replaced.length);
  const auto shifted = [delta](unsigned long oldIndex) {
    return static_cast<unsigned long>(static_cast<long long>(oldIndex) + delta);
  };

  // The old lines that stay: those whose end was decided by nothing the edit
  // can reach. The cluster before the edit may take in what was typed after
  // it, and break rules look back from the edit up to an anchor.
  std::size_t clusterBefore = 0;
  if (editStart > 0) {
    const auto holder = std::upper_bound(clusters_.begin(), clusters_.end(), editStart - 1,
                                         [](unsigned long at, const Cluster& c) { return at < c.start; });
    clusterBefore = static_cast<std::size_t>(holder - clusters_.begin()) - 1;
  }
  const unsigned long clusterFrom = clusters_[clusterBefore].start;
  const unsigned long reached = editStart > 0 ? std::min(clusterFrom, anchorAtOrBefore(units, editStart - 1)) : 0;
  std::size_t firstLine = 0;
  while (firstLine < infos_.size() && infos_[firstLine].examined < reached) ++firstLine;
  if (firstLine == infos_.size()) {
    *this = TextLayout(text, constraints_);
    return;
  }

  // The clusters again from the one before the edit through the one that
  // holds the first anchor after it; the clusters after that are the old ones.
  const unsigned long anchorAfter = anchorAtOrAfter(units, newEditEnd);
  std::vector<Cluster> fresh = measureClusters(clusterFrom, anchorAfter);
  const unsigned long freshEnd = fresh.empty() ? clusterFrom : fresh.back().start + fresh.back().length;
  const unsigned long oldFreshEnd = freshEnd - replacementLength + replaced.length;
  const auto oldAfter = std::lower_bound(clusters_.begin(), clusters_.end(), oldFreshEnd,
                                         [](const Cluster& c, unsigned long at) { return c.start < at; });
  const bool aligned = oldAfter == clusters_.end() ? freshEnd == newLength : oldAfter->start == oldFreshEnd;
  if (fresh.empty() || !aligned) {
    LOG_WARN("text layout: an edit's clusters did not meet the old ones; laid out anew");
    *this = TextLayout(text, constraints_);
    return;
  }
  const auto oldTo = static_cast<std::size_t>(oldAfter - clusters_.begin());
  const long long clusterDelta = static_cast<long long>(fresh.size()) - static_cast<long long>(oldTo - clusterBefore);
  clusters_.erase(clusters_.begin() + static_cast<long>(clusterBefore), oldAfter);
  clusters_.insert(clusters_.begin() + static_cast<long>(clusterBefore), fresh.begin(), fresh.end());
  for (std::size_t k = clusterBefore + fresh.size(); k < clusters_.size(); ++k)
    clusters_[k].start = shifted(clusters_[k].start);
  length_ = newLength;

  // Lines again from the first that changes, until one starts where an old
  // one did, past the anchor, in the same paragraph: from there on the old
  // lines stand, moved by the edit.
  const LineInfo& from = infos_[firstLine];
  Resume at{from.first, paragraphAt(from.first, from.paragraphStart), 0, 0, firstLine == 0};
  if (firstLine > 0) {
    const LineInfo& before = infos_[firstLine - 1];
    at.y = CGRectGetMaxY(lines_[firstLine - 1].frame);
    at.gap = before.style.lineSpacing +
             (before.paragraphStart != from.paragraphStart ? before.style.paragraphSpacing : 0);
  }
  std::size_t resumed = lines_.size();
  CGFloat dy = 0;
  const auto resumesOldLine = [&](const Resume& next, CGFloat top) {
    const unsigned long start = positionOf(next.next);
    if (start < anchorAfter) return false;
    const unsigned long oldStart = start - replacementLength + replaced.length;
    const auto old = std::lower_bound(lines_.begin() + static_cast<long>(firstLine), lines_.end(), oldStart,
                                      [](const Line& line, unsigned long at) { return line.range.location < at; });
    if (old == lines_.end() || old->range.location != oldStart) return false;
    const auto i = static_cast<std::size_t>(old - lines_.begin());
    const LineInfo& info = infos_[i];
    const unsigned long paragraphStart =
        info.paragraphStart < editStart ? info.paragraphStart
                                        : info.paragraphStart >= oldEditEnd ? shifted(info.paragraphStart) : NSNotFound;
    if (paragraphStart != next.paragraph.start || info.style != next.paragraph.style ||
        info.hasStyle != next.paragraph.hasStyle)
      return false;
    resumed = i;
    dy = top - old->frame.origin.y;
    return true;
  };
  std::vector<Line> lines;
  std::vector<LineInfo> infos;
  breakLines(at, lines, infos, resumesOldLine);

  const auto first = lines_.begin() + static_cast<long>(firstLine);
  lines_.erase(first, lines_.begin() + static_cast<long>(resumed));
  lines_.insert(lines_.begin() + static_cast<long>(firstLine), std::make_move_iterator(lines.begin()),
                std::make_move_iterator(lines.end()));
  infos_.erase(infos_.begin() + static_cast<long>(firstLine), infos_.begin() + static_cast<long>(resumed));
  infos_.insert(infos_.begin() + static_cast<long>(firstLine), infos.begin(), infos.end());
  for (std::size_t i = firstLine + lines.size(); i < lines_.size(); ++i) {
    lines_[i].range.location = shifted(lines_[i].range.location);
    lines_[i].frame.origin.y += dy;
    LineInfo& info = infos_[i];
    info.first = static_cast<std::size_t>(static_cast<long long>(info.first) + clusterDelta);
    info.last = static_cast<std::size_t>(static_cast<long long>(info.last) + clusterDelta);
    info.examined = shifted(info.examined);
    if (info.paragraphStart >= oldEditEnd) info.paragraphStart = shifted(info.paragraphStart);
  }
  placeLines();
  measuring_.reset();
  text_ = nullptr;
}

TextLayout::Constraints TextLayout::drawingConstraints(CGSize size, unsigned options) {
  Constraints constraints;
  if (options & NSStringDrawingUsesLineFragmentOrigin) {
    constraints.width = size.width;
    constraints.height = size.height;
  } else {
    constraints.maximumLines = 1;
  }
  return constraints;
}

bool TextLayout::haveCluster(std::size_t k) {
  while (k >= clusters_.size() && !measuredAll_) {
    const unsigned long from = clusters_.empty() ? 0 : clusters_.back().start + clusters_.back().length;
    std::vector<Cluster> more;
    if (from < end_) more = measureClusters(from, std::min(end_, from + kUnitsAtATime) - 1, kClustersAtATime);
    if (more.empty()) measuredAll_ = true;
    clusters_.insert(clusters_.end(), more.begin(), more.end());
  }
  return k < clusters_.size();
}

std::size_t TextLayout::lastOf(const Paragraph& p) {
  while (!measuredAll_ && (clusters_.empty() || clusters_.back().start < p.end)) haveCluster(clusters_.size());
  const auto found = std::lower_bound(clusters_.begin() + static_cast<long>(std::min(p.first, clusters_.size())),
                                      clusters_.end(), p.end,
                                      [](const Cluster& c, unsigned long at) { return c.start < at; });
  return static_cast<std::size_t>(found - clusters_.begin());
}

std::vector<TextLayout::Cluster> TextLayout::measureClusters(unsigned long from, unsigned long through,
                                                             std::size_t most) {
  std::vector<Cluster> out;
  const std::u16string& units = text_->utf16();
  if (from >= end_) return out;
  if (!measuring_) {
    measuring_ = std::make_shared<Measuring>();
    measuring_->breaks = makeBreaks(BreakKind::Characters, units.data(), end_);
  }
  icu::BreakIterator* const breaks = measuring_->breaks.get();
  if (!breaks) return out;
  // What each attribute run gives its clusters, read once a run: clusters
  // that start up to `through` take their attributes from these.
  struct Run {
    unsigned long end;
    CGFloat size;
    const NSTextAttachment* attachment;
  };
  std::vector<Run> runs;
  const unsigned long window = std::min(end_, through + 1);
  text_->enumerateAttributesInRange_options_usingBlock(
      {from, window - from}, 0, [&](const NSAttributes& a, NSRange r, bool&) {
        const auto* font = valueIn<UIFont>(a, NSFontAttributeName);
        const auto* attachment = valueIn<std::shared_ptr<NSTextAttachment>>(a, NSAttachmentAttributeName);
        runs.push_back({r.location + r.length, font ? font->pointSize() : constraints_.defaultFont.pointSize(),
                        attachment ? attachment->get() : nullptr});
      });
  if (runs.empty()) return out;
  std::size_t run = 0;
  unsigned long start = from;
  for (int32_t next = breaks->following(static_cast<int32_t>(from));
       start < end_ && start <= through && out.size() < most; next = breaks->next()) {
    const unsigned long end = next == icu::BreakIterator::DONE ? end_ : static_cast<unsigned long>(next);
    const unsigned long length = end - start;
    while (run + 1 < runs.size() && start >= runs[run].end) ++run;
    const CGFloat size = runs[run].size;
    const std::u16string_view cluster(units.data() + start, length);
    Cluster c{start, length, 0, TextMetrics::lineHeight(size), false, false, size};
    const NSTextAttachment* attachment = runs[run].attachment;
    if (attachment && cluster.size() == 1 && cluster[0] == NSAttachmentCharacter) {
      const CGSize box = attachment->displaySize();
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
    out.push_back(c);
    start = end;
    if (next == icu::BreakIterator::DONE) break;
  }
  return out;
}

TextLayout::Paragraph TextLayout::paragraphAt(std::size_t from, unsigned long start) {
  Paragraph p{from, start, end_, NSParagraphStyle::defaultParagraphStyle(), false};
  // Its line break is looked for in the units: no cluster is measured for it.
  const std::u16string& units = text_->utf16();
  for (unsigned long i = positionOf(from); i < end_; ++i) {
    if (TextMetrics::isLineBreakUnit(units[i])) {
      p.end = i;
      break;
    }
  }
  const auto* value = text_->attribute_atIndex_effectiveRange(NSParagraphStyleAttributeName, start);
  if (const auto* style = value ? std::get_if<NSParagraphStyle>(value) : nullptr) {
    p.style = *style;
    p.hasStyle = true;
  }
  return p;
}

NSLineBreakMode TextLayout::modeOf(const Paragraph& p) const {
  return constraints_.lineBreakMode.value_or(p.style.lineBreakMode);
}

unsigned long TextLayout::positionOf(std::size_t cluster) {
  return haveCluster(cluster) ? clusters_[cluster].start : end_;
}

CGFloat TextLayout::lineWidth(std::size_t first, std::size_t last) const {
  CGFloat w = 0;
  for (std::size_t c = first; c < last; ++c) w += clusters_[c].width;
  return w;
}

std::size_t TextLayout::lineEnd(const Paragraph& p, std::size_t lineStart, Opportunities& opportunities,
                                std::size_t& examined) {
  if (atEnd(p, lineStart) || !widthLimited()) {
    examined = lastOf(p);
    return examined;
  }
  const CGFloat limit = constraints_.width + kEpsilon;
  // The width from the line's start up to a cluster, without the blanks that
  // hang at the end, summed as the opportunities move on (in the same order
  // as a whole sum, so the same number).
  std::size_t summed = lineStart;
  CGFloat total = 0;
  CGFloat ink = 0;
  const auto inkWidthTo = [&](std::size_t to) {
    for (; summed < to; ++summed) {
      total += clusters_[summed].width;
      if (!clusters_[summed].blank) ink = total;
    }
    return ink;
  };
  std::size_t accepted = lineStart;
  for (std::size_t o = opportunities.after(lineStart);; o = opportunities.next()) {
    examined = o;
    if (inkWidthTo(o) <= limit) {
      accepted = o;
      if (atEnd(p, o)) return o;
      continue;
    }
    if (accepted > lineStart) return accepted;
    // A word wider than a whole line breaks between its characters.
    std::size_t e = lineStart + 1;
    CGFloat wordTotal = clusters_[lineStart].width;
    CGFloat wordInk = clusters_[lineStart].blank ? 0 : wordTotal;
    for (; e < o; ++e) {
      wordTotal += clusters_[e].width;
      const CGFloat withIt = clusters_[e].blank ? wordInk : wordTotal;
      if (withIt > limit) break;
      wordInk = withIt;
    }
    if (e < o) return e;
    // One character wider than the line: it takes the line up to the next opportunity.
    accepted = o;
    if (atEnd(p, o)) return o;
  }
}

template <class Stop>
void TextLayout::breakLines(Resume& at, std::vector<Line>& lines, std::vector<LineInfo>& infos, Stop&& resumesOldLine) {
  for (;;) {
    const Paragraph p = at.paragraph;
    Opportunities opportunities(*this, p);
    for (;;) {
      const CGFloat top = at.firstLine ? 0 : at.y + at.gap;
      if (resumesOldLine(at, top)) return;
      // The line past the last one allowed is never broken: it only shows that text is left.
      if (constraints_.maximumLines > 0 && lines.size() >= static_cast<std::size_t>(constraints_.maximumLines)) {
        cut_ = true;
        return;
      }
      std::size_t examined = at.next;
      const std::size_t end = lineEnd(p, at.next, opportunities, examined);
      const CGFloat height = lineHeight(at.next, end, p.start);
      if (constraints_.height > 0 && !at.firstLine && top + height > constraints_.height + kEpsilon) {
        cut_ = true;
        return;
      }
      lines.push_back(makeLine(at.next, end, p.start, top));
      lines.back().frame.size.height = height;
      infos.push_back(makeInfo(at.next, end, p, examined));
      at.y = top + height;
      at.gap = p.style.lineSpacing;
      at.firstLine = false;
      at.next = end;
      if (atEnd(p, end)) break;
    }
    at.gap += p.style.paragraphSpacing;
    // `at.next` is the paragraph's line break, or the end; nothing follows
    // the text's end or its last line break.
    if (!haveCluster(at.next + 1)) {
      at.next = clusters_.size();
      return;
    }
    ++at.next;
    at.paragraph = paragraphAt(at.next, clusters_[at.next].start);
  }
}

CGFloat TextLayout::lineHeight(std::size_t first, std::size_t last, unsigned long paragraphStart) const {
  if (first == last) return emptyLineHeight(paragraphStart);
  CGFloat h = 0;
  for (std::size_t c = first; c < last; ++c) h = std::max(h, clusters_[c].height);
  return h;
}

TextLayout::Line TextLayout::makeLine(std::size_t first, std::size_t last, unsigned long paragraphStart,
                                      CGFloat y) const {
  Line line;
  const unsigned long start = first < last ? clusters_[first].start : paragraphStart;
  const unsigned long end = first < last ? clusters_[last - 1].start + clusters_[last - 1].length : start;
  line.range = {start, end - start};
  const CGFloat total = lineWidth(first, last);
  std::size_t ink = last;
  while (ink > first && clusters_[ink - 1].blank) --ink;
  const CGFloat width = widthLimited() ? std::max(std::min(total, constraints_.width), lineWidth(first, ink)) : total;
  line.frame = {{0, y}, {width, 0}};
  line.text = Text::fromUTF16(std::u16string_view(text_->utf16()).substr(start, end - start));
  return line;
}

TextLayout::LineInfo TextLayout::makeInfo(std::size_t first, std::size_t last, const Paragraph& p,
                                          std::size_t examined) {
  return {first, last, p.hasStyle ? p.style.alignment : constraints_.alignment, p.start, p.style, p.hasStyle,
          positionOf(examined)};
}

void TextLayout::truncateLastLine(const Paragraph& p) {
  Line& line = lines_.back();
  LineInfo& info = infos_.back();
  const std::size_t first = info.first;
  std::size_t last = first;
  const CGFloat size = !atEnd(p, first) ? clusters_[first].pointSize : constraints_.defaultFont.pointSize();
  const CGFloat ellipsis = TextMetrics::advance(kEllipsis, size);
  if (widthLimited()) {
    // As many characters of the paragraph as fit before "…", read on only
    // until one does not fit.
    CGFloat width = 0;
    while (!atEnd(p, last) && width + clusters_[last].width + ellipsis <= constraints_.width + kEpsilon)
      width += clusters_[last++].width;
  } else {
    last = info.last;
  }
  while (last > first && clusters_[last - 1].blank) --last;
  const unsigned long start = line.range.location;
  const unsigned long end = last > first ? clusters_[last - 1].start + clusters_[last - 1].length : start;
  line.range = {start, end - start};
  line.text = Text::fromUTF16(std::u16string_view(text_->utf16()).substr(start, end - start)) +
              Text::fromUTF16(kEllipsis);
  line.truncated = true;
  line.frame.size.width = lineWidth(first, last) + ellipsis;
  info.first = first;
  info.last = last;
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
    switch (infos_[i].alignment) {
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
  const auto* value = text_->attribute_atIndex_effectiveRange(NSFontAttributeName, index);
  const auto* font = value ? std::get_if<UIFont>(value) : nullptr;
  return (font ? *font : constraints_.defaultFont).lineHeight();
}

unsigned long TextLayout::characterIndexAtPoint(CGPoint point) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const CGRect& f = lines_[i].frame;
    if (point.y < f.origin.y || point.y >= CGRectGetMaxY(f)) continue;
    CGFloat x = f.origin.x;
    for (std::size_t c = infos_[i].first; c < infos_[i].last; ++c) {
      if (point.x >= x && point.x < x + clusters_[c].width) return clusters_[c].start;
      x += clusters_[c].width;
    }
    return NSNotFound;
  }
  return NSNotFound;
}
