#pragma once
// Lays attributed text out in lines by the measurement model of TextMetrics.h:
//
// - Hard line breaks end paragraphs; a break at the very end adds no line.
//   Empty text has no lines and measures zero; a text of blanks is one line.
// - Word wrap breaks at ICU line-break opportunities (between words, and
//   between any two Chinese characters); a word wider than the line is broken
//   between characters. Blanks at the end of a line hang: they never push a
//   word to the next line, and the line's width counts them only up to the
//   available width. Char wrap breaks between any two characters. Clipping
//   and the truncating modes wrap as word wrap does.
// - A line is as high as the tallest font (1.2 x size) or attachment on it;
//   an empty line takes the font at its place. Paragraph styles add their line
//   spacing between lines and paragraph spacing after a paragraph.
// - Limits: at most `maximumLines` lines (0: any number), and only the lines
//   whose bottom fits in the height (but always the first). When text is left
//   over and the line-break mode truncates (tail, head or middle alike), the
//   last line keeps as many characters of its paragraph as fit before "…".
// - A width or height of 0 or less means no limit. Sizes are not rounded.
// - What it costs is what shows: characters are measured and lines broken as
//   the lines are reached, and breaking stops where the limits cut, so a label
//   of two lines costs the same with a name of twenty characters as with one
//   of five megabytes. No layout takes more than `kMostUnits` UTF-16 units of
//   a text (up to the last break between characters there): a longer text, or
//   one given as the start of a longer one (`textGoesOn`), shows as cut, its
//   last line ending in "…" whatever the mode.

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/NSAttributedString.h"

class TextLayout {
 public:
  // The most of a text any layout takes: far more than any screen shows at
  // once (a 320-point line holds about 60 characters), so that an ordinary
  // text is laid out whole, and a text view scrolls through at least this much.
  static constexpr unsigned long kMostUnits = 16384;

  struct Constraints {
    CGFloat width = 0;
    CGFloat height = 0;
    NSInteger maximumLines = 0;
    // When set, replaces the paragraph styles' modes (a label's own settings).
    std::optional<NSLineBreakMode> lineBreakMode;
    // Where the text has no paragraph style.
    NSTextAlignment alignment = NSTextAlignment::Natural;
    // Where the text has no font attribute.
    UIFont defaultFont = UIFont::systemFontOfSize(12);
    // The text given is only the start of a longer one (a view that keeps no
    // more than it can show): it shows as cut where it ends.
    bool textGoesOn = false;

    bool operator==(const Constraints&) const = default;
  };

  struct Line {
    // The characters on the line, line break excluded.
    NSRange range;
    CGRect frame;
    bool truncated = false;
    // What the line shows: its characters, then "…" when truncated.
    std::string text;
  };

  TextLayout(const NSAttributedString& text, const Constraints& constraints);
  // What measuring a text within `size` with NSStringDrawingOptions asks:
  // without NSStringDrawingUsesLineFragmentOrigin, one line.
  static Constraints drawingConstraints(CGSize size, unsigned options);

  // After an edit of the text this layout was made from: `replaced` (a range
  // of that text) now holds `replacementLength` units, and `text` is the
  // whole text after the edit. The result is the layout TextLayout(text,
  // constraints()) gives; only the characters and lines the edit can reach
  // are measured and broken again, so an edit costs by what it changed, not
  // by the text's length. (Break rules look a little way around a change:
  // the lines are broken again from before it, up to a line that starts at
  // the same place as before past a character no rule looks across.)
  void replaceCharacters(const NSAttributedString& text, NSRange replaced, unsigned long replacementLength);

  const Constraints& constraints() const { return constraints_; }
  const std::vector<Line>& lines() const { return lines_; }
  // The widest line and the bottom of the last one.
  CGSize usedSize() const { return used_; }
  // Some text did not fit within the limits.
  bool isCut() const { return cut_; }
  // The first UTF-16 index of the character under `point` (in the layout's
  // coordinates), or NSNotFound when no character is there.
  unsigned long characterIndexAtPoint(CGPoint point) const;

 private:
  struct Cluster {
    unsigned long start;
    unsigned long length;
    CGFloat width;
    CGFloat height;
    bool blank;
    bool lineBreak;
    CGFloat pointSize;
  };
  struct Paragraph {
    std::size_t first;    // its first cluster
    unsigned long start;  // UTF-16 index where it begins
    unsigned long end;    // UTF-16 index of its line break, or where the laid-out text ends
    NSParagraphStyle style;
    bool hasStyle;
  };
  // Beside each Line: what placing, hit-testing and later edits need.
  struct LineInfo {
    std::size_t first, last;  // its clusters
    NSTextAlignment alignment;
    // Its paragraph: where it begins and its style.
    unsigned long paragraphStart;
    NSParagraphStyle style;
    bool hasStyle;
    // The furthest UTF-16 index whose character or break opportunity
    // decided where the line ends.
    unsigned long examined;
  };
  class Opportunities;
  // Where breaking goes on: the line that starts at cluster `next` in
  // `paragraph`, `top` of its line box once the gap before it is added.
  struct Resume {
    std::size_t next;
    Paragraph paragraph;
    CGFloat y;
    CGFloat gap;
    bool firstLine;
  };

  // Measures the clusters from `from` (a cluster boundary) up to and with the
  // one that holds the index `through`, or to the laid-out text's end; at
  // most `most` of them.
  std::vector<Cluster> measureClusters(unsigned long from, unsigned long through,
                                       std::size_t most = std::numeric_limits<std::size_t>::max());
  // Clusters are measured as lines reach them: whether cluster `k` exists.
  bool haveCluster(std::size_t k);
  // The paragraph that begins at the UTF-16 index `start` and holds cluster
  // `from`: its line break is looked for from there.
  Paragraph paragraphAt(std::size_t from, unsigned long start);
  // Whether cluster `c` is the paragraph's line break or past the text.
  bool atEnd(const Paragraph& p, std::size_t c) { return positionOf(c) >= p.end; }
  // The paragraph's line-break cluster (or the cluster count at the end).
  std::size_t lastOf(const Paragraph& p);
  NSLineBreakMode modeOf(const Paragraph& p) const;
  // The end of the line that starts at cluster `lineStart` (greedy: the last
  // opportunity that fits; a word wider than the line breaks between
  // characters), and in `examined` the last opportunity looked at.
  std::size_t lineEnd(const Paragraph& p, std::size_t lineStart, Opportunities& opportunities,
                      std::size_t& examined);
  // Breaks lines from `at` on into `lines` and `infos` until the text ends,
  // the limits cut it, or `resumesOldLine` answers YES for a line start
  // (then `at` holds that line's place).
  template <class Stop>
  void breakLines(Resume& at, std::vector<Line>& lines, std::vector<LineInfo>& infos, Stop&& resumesOldLine);
  Line makeLine(std::size_t first, std::size_t last, unsigned long paragraphStart, CGFloat y) const;
  LineInfo makeInfo(std::size_t first, std::size_t last, const Paragraph& p, std::size_t examined);
  void truncateLastLine(const Paragraph& p);
  void placeLines();
  CGFloat emptyLineHeight(unsigned long index) const;
  CGFloat lineWidth(std::size_t first, std::size_t last) const;
  CGFloat lineHeight(std::size_t first, std::size_t last, unsigned long paragraphStart) const;
  unsigned long positionOf(std::size_t cluster);
  bool widthLimited() const { return constraints_.width > 0; }

  // The text being laid out; set only while the constructor or an edit runs.
  const NSAttributedString* text_ = nullptr;
  unsigned long length_ = 0;
  // Where the laid-out text ends: the text's length, or less when it is
  // longer than a layout takes.
  unsigned long end_ = 0;
  // While a layout is made or edited: what clusters are measured with, made
  // when the first are measured.
  struct Measuring;
  std::shared_ptr<Measuring> measuring_;
  bool measuredAll_ = false;
  Constraints constraints_;
  std::vector<Cluster> clusters_;
  std::vector<Line> lines_;
  std::vector<LineInfo> infos_;
  CGSize used_;
  bool cut_ = false;
};
