/*
 * Keeps UTF-16 text beside a list of runs, each a length and an attribute map, whose lengths add
 * up to the text's length. Readers walk the runs, summing lengths to find the run that holds an
 * index. Editors clip the range, split runs so that one starts at each end of it (splitAt), change
 * or replace the runs in between, then coalesce that stretch so equal neighbours merge and empty
 * runs drop. Insertions, deletions and replacements go through replace; attribute edits go through
 * editRuns.
 */
#include "platform/ui/NSAttributedString.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/ui/TextLayout.h"

NSAttributedString::NSAttributedString(const std::string& text, const NSAttributes& attributes)
    : text_(Text::toUTF16(text)) {
  // An empty text gets no run at all, so no zero-length run exists from the start.
  if (!text_.empty()) runs_.push_back({text_.size(), attributes});
}

NSAttributedString NSAttributedString::attributedStringWithAttachment(
    const std::shared_ptr<NSTextAttachment>& attachment) {
  NSAttributedString s;
  s.text_ = std::u16string(1, NSAttachmentCharacter);
  // The attachment is the only attribute of the single U+FFFC character.
  s.runs_.push_back({1, {{NSAttachmentAttributeName, attachment}}});
  return s;
}

std::string NSAttributedString::string() const { return Text::fromUTF16(text_); }

NSRange NSAttributedString::clip(NSRange range) const {
  const unsigned long size = text_.size();
  // The location is tested first, so size - location cannot wrap below zero, and comparing the
  // length against it avoids overflowing location + length. For example, size 5 and {3, 4}: 4 > 2,
  // so the range is clipped to {3, 2}.
  if (range.location > size || range.length > size - range.location) {
    LOG_WARN("attributed text range {}+{} runs past the end ({}); clipped", range.location, range.length, size);
    // A start past the end is pulled back to the end, so {7, 2} on size 5 becomes {5, 0}.
    const unsigned long start = std::min(range.location, size);
    return {start, std::min(range.length, size - start)};
  }
  return range;
}

// With runs of 3 and 4, index 5 is not below 3, so start becomes 3; 5 < 7 answers the second run
// with effective range {3, 4}.
NSAttributes NSAttributedString::attributesAtIndex_effectiveRange(unsigned long index, NSRange* effective) const {
  unsigned long start = 0;
  for (const auto& run : runs_) {
    if (index < start + run.length) {
      if (effective) *effective = {start, run.length};
      return run.attributes;
    }
    start += run.length;
  }
  // An index at or past the end (or any index in an empty text) falls through to NSNotFound and no
  // attributes.
  if (effective) *effective = {NSNotFound, 0};
  return {};
}

const NSAttributeValue* NSAttributedString::attribute_atIndex_effectiveRange(const std::string& name,
                                                                             unsigned long index,
                                                                             NSRange* effective) const& {
  // Set up front, so an index past the end leaves {NSNotFound, 0}.
  if (effective) *effective = {NSNotFound, 0};
  const auto valueIn = [&name](const Run& run) -> const NSAttributeValue* {
    const auto it = run.attributes.find(name);
    return it == run.attributes.end() ? nullptr : &it->second;
  };
  // Two absences match, and so do values from different runs that compare equal; pointer equality
  // alone would never match across runs.
  const auto same = [](const NSAttributeValue* a, const NSAttributeValue* b) { return a == b || (a && b && *a == *b); };
  unsigned long start = 0;
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    if (index >= start + runs_[i].length) {
      start += runs_[i].length;
      continue;
    }
    const NSAttributeValue* found = valueIn(runs_[i]);
    if (effective) {
      // The widest stretch around the index with the same value (or absence).
      unsigned long from = start, to = start + runs_[i].length;
      // Neighbours can differ in other attributes yet share this one. With runs 2, 3 and 4, where
      // the value is absent only in the last, index 3 sits in run 1 and widens to {0, 5}.
      for (std::size_t j = i; j > 0 && same(valueIn(runs_[j - 1]), found); --j) from -= runs_[j - 1].length;
      for (std::size_t j = i + 1; j < runs_.size() && same(valueIn(runs_[j]), found); ++j) to += runs_[j].length;
      *effective = {from, to - from};
    }
    return found;
  }
  return nullptr;
}

void NSAttributedString::enumerateAttribute_inRange_options_usingBlock(const std::string& name, NSRange range,
                                                                       unsigned options,
                                                                       const AttributeBlock& block) const {
  // Stretches are gathered before any call to block, so Reverse only changes the order of the
  // calls, and stop ends either loop.
  range = clip(range);
  struct Stretch {
    const NSAttributeValue* value;
    NSRange range;
  };
  std::vector<Stretch> stretches;
  unsigned long start = 0;
  const unsigned long end = range.location + range.length;
  for (const auto& run : runs_) {
    const unsigned long runEnd = start + run.length;
    // Each run is cut to the range; a run wholly outside it gives from >= to and is skipped.
    const unsigned long from = std::max(start, range.location), to = std::min(runEnd, end);
    if (from < to) {
      const auto it = run.attributes.find(name);
      const NSAttributeValue* value = it == run.attributes.end() ? nullptr : &it->second;
      // Consecutive runs with the same value (or both without it) extend one stretch.
      const bool same = !stretches.empty() && ((!value && !stretches.back().value) ||
                                               (value && stretches.back().value && *value == *stretches.back().value));
      if (same)
        stretches.back().range.length += to - from;
      else
        stretches.push_back({value, {from, to - from}});
    }
    start = runEnd;
  }
  bool stop = false;
  if (options & NSAttributedStringEnumerationReverse) {
    for (auto it = stretches.rbegin(); it != stretches.rend() && !stop; ++it) block(it->value, it->range, stop);
  } else {
    for (auto it = stretches.begin(); it != stretches.end() && !stop; ++it) block(it->value, it->range, stop);
  }
}

void NSAttributedString::enumerateAttributesInRange_options_usingBlock(NSRange range, unsigned options,
                                                                       const AttributesBlock& block) const {
  range = clip(range);
  // Unlike the single-attribute walk, nothing is merged: there is one piece per run that overlaps
  // the range, cut to it.
  std::vector<std::pair<const NSAttributes*, NSRange>> pieces;
  unsigned long start = 0;
  const unsigned long end = range.location + range.length;
  for (const auto& run : runs_) {
    const unsigned long from = std::max(start, range.location), to = std::min(start + run.length, end);
    if (from < to) pieces.emplace_back(&run.attributes, NSRange{from, to - from});
    start += run.length;
  }
  bool stop = false;
  if (options & NSAttributedStringEnumerationReverse) {
    for (auto it = pieces.rbegin(); it != pieces.rend() && !stop; ++it) block(*it->first, it->second, stop);
  } else {
    for (auto it = pieces.begin(); it != pieces.end() && !stop; ++it) block(*it->first, it->second, stop);
  }
}

NSAttributedString NSAttributedString::attributedSubstringFromRange(NSRange range) const {
  range = clip(range);
  NSAttributedString out;
  // The clipped range keeps substr in bounds, and the runs are rebuilt from the clipped pieces, so
  // their lengths add up to the substring's length.
  out.text_ = text_.substr(range.location, range.length);
  enumerateAttributesInRange_options_usingBlock(range, 0, [&](const NSAttributes& attributes, NSRange r, bool&) {
    out.runs_.push_back({r.length, attributes});
  });
  return out;
}

CGRect NSAttributedString::boundingRectWithSize_options_context(CGSize size, unsigned options) const {
  // Only the laid-out used size is taken; the origin is always zero.
  const TextLayout layout(*this, TextLayout::drawingConstraints(size, options));
  return {CGPointZero, layout.usedSize()};
}

bool NSAttributedString::operator==(const NSAttributedString& other) const {
  // Runs are compared one by one, so the same characters and attributes count as equal only when
  // they are split into the same runs.
  return text_ == other.text_ && runs_ == other.runs_;
}

// With runs 3 and 4, splitAt(5) cuts the second run into 2 and 2 and answers 2. A position on a
// run boundary answers that run's index without a split, and the end of the text answers
// runs_.size().
std::size_t NSAttributedString::splitAt(unsigned long position) {
  unsigned long start = 0;
  for (std::size_t i = 0; i < runs_.size(); ++i) {
    if (position == start) return i;
    if (position < start + runs_[i].length) {
      Run tail{start + runs_[i].length - position, runs_[i].attributes};
      runs_[i].length = position - start;
      runs_.insert(runs_.begin() + static_cast<long>(i) + 1, std::move(tail));
      return i + 1;
    }
    start += runs_[i].length;
  }
  return runs_.size();
}

void NSAttributedString::coalesce(std::size_t from, std::size_t to) {
  // Widening by one run on each side lets new runs merge with the untouched runs they now touch.
  from = from > 0 ? from - 1 : 0;
  to = std::min(to + 1, runs_.size());
  std::size_t kept = from;
  // kept is the write index: runs are compacted in place. For example, [X2, Y3, Y1, Z4] with
  // coalesce(1, 3) becomes [X2, Y4, Z4].
  for (std::size_t i = from; i < to; ++i) {
    if (runs_[i].length == 0) continue;
    if (kept > from && runs_[kept - 1].attributes == runs_[i].attributes) {
      runs_[kept - 1].length += runs_[i].length;
    } else {
      if (kept != i) runs_[kept] = std::move(runs_[i]);
      ++kept;
    }
  }
  // The slots between the last kept run and `to` hold moved-from or merged runs and are dropped.
  runs_.erase(runs_.begin() + static_cast<long>(kept), runs_.begin() + static_cast<long>(to));
}

void NSAttributedString::editRuns(NSRange range, const std::function<void(NSAttributes&)>& fn) {
  range = clip(range);
  // An empty range changes nothing and is left unsplit.
  if (range.length == 0) return;
  const std::size_t first = splitAt(range.location);
  // The end is split second; that can only insert runs after `first`, so `first` stays valid.
  const std::size_t last = splitAt(range.location + range.length);
  for (std::size_t i = first; i < last; ++i) fn(runs_[i].attributes);
  coalesce(first, last);
}

// ---- NSMutableAttributedString

void NSMutableAttributedString::replace(NSRange range, const std::u16string& text, const std::vector<Run>& runs) {
  range = clip(range);
  const std::size_t first = splitAt(range.location);
  const std::size_t last = splitAt(range.location + range.length);
  runs_.erase(runs_.begin() + static_cast<long>(first), runs_.begin() + static_cast<long>(last));
  runs_.insert(runs_.begin() + static_cast<long>(first), runs.begin(), runs.end());
  text_.replace(range.location, range.length, text);
  // For a deletion no runs are inserted, so coalesce(first, first) still merges the two runs that
  // the removed text used to separate.
  coalesce(first, first + runs.size());
}

void NSMutableAttributedString::replaceCharactersInRange_withString(NSRange range, const std::string& text) {
  range = clip(range);
  unsigned long from = range.location;
  // An insertion reads the character before the place. At 0 it reads index 0, the character after;
  // in an empty text it finds no run, and the new text gets no attributes.
  if (range.length == 0 && from > 0) --from;
  const NSAttributes attributes = attributesAtIndex_effectiveRange(from);
  const std::u16string units = Text::toUTF16(text);
  std::vector<Run> runs;
  // An empty string adds no run, so the call acts as a deletion.
  if (!units.empty()) runs.push_back({units.size(), attributes});
  replace(range, units, runs);
}

void NSMutableAttributedString::replaceCharactersInRange_withAttributedString(NSRange range,
                                                                              const NSAttributedString& text) {
  // The copy lets `text` be this very string, for example when appending a text to itself, without
  // replace reading runs it is changing. It also lets the protected members of `text` be read
  // through a NSMutableAttributedString object.
  const NSMutableAttributedString copy(text);
  replace(range, copy.text_, copy.runs_);
}

void NSMutableAttributedString::insertAttributedString_atIndex(const NSAttributedString& text, unsigned long index) {
  replaceCharactersInRange_withAttributedString({index, 0}, text);
}

void NSMutableAttributedString::appendAttributedString(const NSAttributedString& text) {
  replaceCharactersInRange_withAttributedString({length(), 0}, text);
}

void NSMutableAttributedString::deleteCharactersInRange(NSRange range) { replace(range, {}, {}); }

void NSMutableAttributedString::setAttributedString(const NSAttributedString& text) {
  // Copy-assigns the base part, text and runs alike.
  NSAttributedString::operator=(text);
}

void NSMutableAttributedString::setAttributes_range(const NSAttributes& attributes, NSRange range) {
  // Replaces each covered run's whole map; addAttributes below overwrites only the names it gives.
  editRuns(range, [&](NSAttributes& a) { a = attributes; });
}

void NSMutableAttributedString::addAttribute_value_range(const std::string& name, const NSAttributeValue& value,
                                                         NSRange range) {
  editRuns(range, [&](NSAttributes& a) { a[name] = value; });
}

void NSMutableAttributedString::addAttributes_range(const NSAttributes& attributes, NSRange range) {
  editRuns(range, [&](NSAttributes& a) {
    for (const auto& [name, value] : attributes) a[name] = value;
  });
}

void NSMutableAttributedString::removeAttribute_range(const std::string& name, NSRange range) {
  editRuns(range, [&](NSAttributes& a) { a.erase(name); });
}
