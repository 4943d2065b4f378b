/*
 * Parses markup into text runs and inline pictures, then builds the attributed text that shows
 * them. setText parses once into runs_, images_ and pieces_, and pieces_ keeps text and pictures
 * in order. attributedText walks the pieces on each call and looks styles up by name then, so a
 * style added after setText takes effect on the next draw. A picture's alignment, by contrast, is
 * fixed when the text is parsed.
 */
#include "platform/ui/MarkupTextView.h"

#include "platform/foundation/Base64.h"
#include "platform/foundation/Log.h"
#include "platform/ui/TextLayout.h"

namespace {

constexpr std::string_view kImagePrefix = "base64:";

bool isNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

MarkupTextView::MarkupTextView(const CGRect& frame)
    : UIView(frame), defaultStyle_(MarkupTextStyle::styleWithName("")) {
  defaultStyle_->setFont(UIFont::systemFontOfSize(15));
  defaultStyle_->setColor(UIColor::blackColor());
  setOpaque(false);
}

void MarkupTextView::addStyle(const std::shared_ptr<MarkupTextStyle>& style) {
  if (!style) return;
  // A style whose name is already present replaces the older one; the text is not parsed again.
  std::erase_if(styles_, [&](const auto& s) { return s->name() == style->name(); });
  styles_.push_back(style);
  setNeedsDisplay();
}

std::shared_ptr<MarkupTextStyle> MarkupTextView::styleNamed(const std::string& name) const {
  for (const auto& s : styles_) {
    if (s->name() == name) return s;
  }
  return nullptr;
}

void MarkupTextView::setText(const std::string& markup) {
  markup_ = markup;
  parse();
  setNeedsDisplay();
}

void MarkupTextView::addRun(std::string text, std::string style) {
  if (text.empty()) return;
  // Neighbouring text in the same style becomes one run. Example: "a<_image>bad</_image>b" leaves
  // the picture out, so "a" and "b" join as the untagged run "ab".
  if (!pieces_.empty() && !pieces_.back().isImage && runs_.back().style == style) {
    runs_.back().text += text;
    return;
  }
  runs_.push_back({std::move(text), std::move(style)});
  pieces_.push_back({runs_.size() - 1, 0, false});
}

void MarkupTextView::parse() {
  runs_.clear();
  images_.clear();
  pieces_.clear();
  const std::string& s = markup_;
  std::size_t plainStart = 0, i = 0;
  while ((i = s.find('<', i)) != std::string::npos) {
    std::size_t nameEnd = i + 1;
    while (nameEnd < s.size() && isNameCharacter(s[nameEnd])) ++nameEnd;
    // A "<" not followed by a non-empty name and ">" is skipped by one character; plainStart stays
    // put, so the "<" remains part of the untagged text.
    if (nameEnd == i + 1 || nameEnd >= s.size() || s[nameEnd] != '>') {
      ++i;
      continue;
    }
    const std::string name = s.substr(i + 1, nameEnd - i - 1);
    const std::string closing = "</" + name + ">";
    // The first matching end tag closes the stretch, and everything between is content, so
    // "<a>x<b>y</b></a>" is the text "x<b>y</b>" in style a.
    const std::size_t close = s.find(closing, nameEnd + 1);
    if (close == std::string::npos) {
      ++i;
      continue;
    }
    addRun(s.substr(plainStart, i - plainStart), "");
    const std::string content = s.substr(nameEnd + 1, close - nameEnd - 1);
    if (name == kImageTag) {
      std::shared_ptr<UIImage> image;
      if (content.compare(0, kImagePrefix.size(), kImagePrefix) == 0) {
        if (auto bytes = Base64::decode(std::string_view(content).substr(kImagePrefix.size())))
          image = UIImage::imageWithData(*bytes);
      }
      if (image) {
        const auto style = styleNamed(name);
        images_.push_back({image, style ? style->textAlignment() : defaultStyle_->textAlignment()});
        pieces_.push_back({0, images_.size() - 1, true});
      } else {
        LOG_WARN("inline picture of {} characters does not decode; left out", content.size());
      }
    } else {
      addRun(content, name);
    }
    i = close + closing.size();
    plainStart = i;
  }
  addRun(s.substr(plainStart), "");
}

NSAttributes MarkupTextView::attributesFor(const std::string& styleName) const {
  const auto named = styleName.empty() ? nullptr : styleNamed(styleName);
  const auto& style = named ? named : defaultStyle_;
  NSParagraphStyle paragraph;
  paragraph.alignment = style->textAlignment();
  return {{NSFontAttributeName, style->font().value_or(defaultStyle_->font().value_or(UIFont::systemFontOfSize(15)))},
          {NSForegroundColorAttributeName, style->color().value_or(defaultStyle_->color().value_or(UIColor()))},
          {NSParagraphStyleAttributeName, paragraph}};
}

NSAttributedString MarkupTextView::attributedText() const {
  NSMutableAttributedString out;
  // Each picture sits on its own line. A newline in the default style goes before it unless the
  // output is empty or already ends in a newline. Another goes after it unless the next run starts
  // with one, so two pictures in a row get a newline between them.
  const auto endsWithBreak = [&] { return out.length() == 0 || out.utf16().back() == u'\n'; };
  bool afterImage = false;
  for (const auto& piece : pieces_) {
    if (piece.isImage) {
      if (!endsWithBreak()) out.appendAttributedString(NSAttributedString("\n", attributesFor("")));
      const auto& shown = images_[piece.image];
      auto attachment = NSTextAttachment::init();
      attachment->setImage(shown.image);
      CGSize size = shown.image->size();
      const CGFloat width = bounds().size.width;
      // Only a picture wider than a laid-out view is scaled, keeping its proportions: a 600 x 300
      // picture in a 300-wide view shows at 300 x 150.
      if (width > 0 && size.width > width) size = {width, size.height * width / size.width};
      attachment->setBounds({CGPointZero, size});
      NSMutableAttributedString picture(NSAttributedString::attributedStringWithAttachment(attachment));
      NSParagraphStyle paragraph;
      paragraph.alignment = shown.alignment;
      // The attachment is one character, so range {0, 1} gives it the alignment.
      picture.addAttribute_value_range(NSParagraphStyleAttributeName, paragraph, {0, 1});
      out.appendAttributedString(picture);
      afterImage = true;
      continue;
    }
    const auto& run = runs_[piece.run];
    // front() is safe because addRun never stores an empty run.
    if (afterImage && run.text.front() != '\n') out.appendAttributedString(NSAttributedString("\n", attributesFor("")));
    afterImage = false;
    out.appendAttributedString(NSAttributedString(run.text, attributesFor(run.style)));
  }
  return out;
}

CGSize MarkupTextView::sizeThatFits(CGSize size) const {
  TextLayout::Constraints c;
  // A zero or negative width asks for the size at the view's current width.
  c.width = size.width > 0 ? size.width : bounds().size.width;
  return TextLayout(attributedText(), c).usedSize();
}

void MarkupTextView::describeForDump(DumpLine& line) const {
  UIView::describeForDump(line);
  // The dump text is the runs' text joined without tags; pictures show only as a count.
  for (const auto& run : runs_) line.text += run.text;
  if (!images_.empty()) line.flags.push_back("images=" + std::to_string(images_.size()));
}
