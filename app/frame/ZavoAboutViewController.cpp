/*
 * Shows fixed about text in a read-only text view in the 14-point system font, sized to the
 * controller's view. The text view is made on its first request, which viewDidLoad makes before
 * adding it.
 */
#include "app/frame/ZavoAboutViewController.h"

#include "platform/ui/UITextView.h"

std::string ZavoAboutViewController::aboutText() {
  static const char* const lines[] = {
      "Zavo，新青年摄影聚集地，一个专属年轻人的摄影社交平台。",
      "你可以随时随地发布你的摄影作品，不分专业与业余，每张照片背后都是一个最真实的自己；",
      "我们对认真分享自己摄影技巧与摄影理念的人心存感激，相信其他人也一样；",
      "丰富多样、好玩有趣的摄影活动等着你的参与，而且不仅仅只是在网络上;",
      "不要墨守成规，不要千篇一律，没有什么不可以！",
      "把摄影玩成一种生活方式，把照片拍出年轻人的态度,",
      "和Zavo，一起给摄影来点新鲜的！",
  };
  std::string text = "\n";
  // The lines are joined by single breaks, each behind seven blanks. The leading "\n" leaves an
  // empty line above the first line.
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    if (i > 0) text += "\n";
    text += std::string(7, ' ') + lines[i];
  }
  return text;
}

std::shared_ptr<UITextView> ZavoAboutViewController::textView() {
  if (textView_) return textView_;
  // Asking for the view may load it, and loading asks for the text view.
  const CGRect frame = view()->frame();
  if (!textView_) {
    textView_ = UITextView::initWithFrame(frame);
    textView_->setEditable(false);
    textView_->setFont(UIFont::systemFontOfSize(14));
    textView_->setText(aboutText());
  }
  return textView_;
}

void ZavoAboutViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  view()->addSubview(textView());
  setTitle("关于我们");
}
