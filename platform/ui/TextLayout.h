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

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/NSAttributedString.h"

class TextLayout {
 public:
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
    std::size_t first, last;  // clusters, line break excluded
    unsigned long start;      // UTF-16 index where it begins
    NSParagraphStyle style;
    bool hasStyle;
  };

  void measureClusters();
  std::vector<Paragraph> paragraphs() const;
  // Line ends (cluster indexes) of one paragraph.
  std::vector<std::size_t> breakParagraph(const Paragraph& p, NSLineBreakMode mode) const;
  std::vector<std::size_t> breakOpportunities(const Paragraph& p, NSLineBreakMode mode) const;
  void addLine(std::size_t first, std::size_t last, const Paragraph& p, CGFloat y);
  void truncateLastLine(const Paragraph& p);
  void placeLines();
  CGFloat emptyLineHeight(unsigned long index) const;
  CGFloat lineWidth(std::size_t first, std::size_t last) const;
  bool widthLimited() const { return constraints_.width > 0; }

  NSAttributedString text_;
  Constraints constraints_;
  std::vector<Cluster> clusters_;
  std::vector<Line> lines_;
  // For each line: its clusters and alignment, for placing and hit-testing.
  std::vector<std::pair<std::size_t, std::size_t>> lineClusters_;
  std::vector<NSTextAlignment> lineAlignment_;
  CGSize used_;
  bool cut_ = false;
};
