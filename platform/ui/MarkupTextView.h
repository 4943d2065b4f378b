#pragma once
// A view that shows text written as markup and styled by named styles:
//
//   Plain text <title>a stretch in the style "title"</title> more text
//   <_image>base64:iVBORw0KGgo...</_image>
//
// A tagged stretch shows in the style of its tag's name (the default style
// when no style has that name). A stretch tagged "_image" whose content is
// "base64:" and the Base64 of a picture is that picture, on a line of its
// own, aligned by the "_image" style and scaled down to the view's width;
// content that does not decode is left out (and logged). Tags do not nest:
// a "<" that does not open a stretch closed by its own end tag is text.

#include <memory>
#include <string>
#include <vector>

#include "platform/image/UIImage.h"
#include "platform/ui/MarkupTextStyle.h"
#include "platform/ui/NSAttributedString.h"
#include "platform/ui/UIView.h"

class MarkupTextView : public UIView {
 public:
  static constexpr const char* kImageTag = "_image";

  struct Run {
    std::string text;
    // The tag's name; empty for untagged text.
    std::string style;
    bool operator==(const Run&) const = default;
  };
  struct InlineImage {
    std::shared_ptr<UIImage> image;
    NSTextAlignment alignment;
  };

  static std::shared_ptr<MarkupTextView> initWithFrame(const CGRect& frame) {
    return std::make_shared<MarkupTextView>(frame);
  }
  explicit MarkupTextView(const CGRect& frame = CGRectZero);

  void addStyle(const std::shared_ptr<MarkupTextStyle>& style);
  std::shared_ptr<MarkupTextStyle> styleNamed(const std::string& name) const;
  // Untagged text and tags without a style: system 15, black, left.
  const std::shared_ptr<MarkupTextStyle>& defaultStyle() const { return defaultStyle_; }

  const std::string& text() const { return markup_; }
  void setText(const std::string& markup);

  const std::vector<Run>& runs() const { return runs_; }
  const std::vector<InlineImage>& images() const { return images_; }
  // What shows, laid out at the view's width.
  NSAttributedString attributedText() const;
  CGSize sizeThatFits(CGSize size) const override;
  void describeForDump(DumpLine& line) const override;

 private:
  struct Piece {
    std::size_t run = 0;    // into runs_, when not an image
    std::size_t image = 0;  // into images_, when an image
    bool isImage = false;
  };
  void parse();
  void addRun(std::string text, std::string style);
  NSAttributes attributesFor(const std::string& styleName) const;

  std::string markup_;
  std::vector<std::shared_ptr<MarkupTextStyle>> styles_;
  std::shared_ptr<MarkupTextStyle> defaultStyle_;
  std::vector<Run> runs_;
  std::vector<InlineImage> images_;
  std::vector<Piece> pieces_;
};
