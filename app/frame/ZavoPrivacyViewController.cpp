/*
 * Builds the privacy page's text from a fixed table of eight headings with their paragraphs and
 * joins it into one string. It then styles that string: all of it in the 14-point system font, and
 * each heading in the bold 16-point font, found by the heading's first occurrence in the joined
 * text. The read-only text view that holds it is made on first request at the view's frame, and
 * viewDidLoad adds it.
 */
#include "app/frame/ZavoPrivacyViewController.h"

#include "platform/foundation/Text.h"
#include "platform/ui/NSAttributedString.h"
#include "platform/ui/UITextView.h"

namespace {

// Each paragraph becomes a line of its own under the heading.
struct Section {
  const char* heading;
  std::vector<const char*> paragraphs;
};

// No paragraph names a later heading: each heading's first occurrence is its own line.
const std::vector<Section>& sections() {
  static const std::vector<Section> all = {
      {"隐私保护",
       {"当您注册成为Zavo网用户时，即表示您同意接收Zavo网运营方向您发送的服务通知及相关消息。",
        "Zavo网运营方尊重并保护每一位用户的个人隐私。本政策说明我们收集哪些资料、如何使用这些资料、"
        "在什么情况下会向他人透露这些资料，以及您可以如何查看、更正和删除自己的资料。请您在使用本服务前仔细阅读。"}},
      {"个人信息及使用",
       {"我们收集的资料分为两类：一类不能识别您的身份，例如您浏览的页面、浏览的先后顺序、访问路径、IP地址、"
        "所用的平台和浏览器类型；另一类能够识别您的身份，例如您的手机号码、电子邮箱地址和性别。",
        "不能识别身份的资料用于统计和改进服务，帮助我们了解用户如何使用Zavo网；能够识别身份的资料用于注册和登录、"
        "找回密码、向您发送服务通知，以及在您同意的范围内为您推荐作品和用户。我们不会出售您的个人资料。"}},
      {"信息的披露",
       {"除以下情形外，我们不会向任何第三方透露您的个人资料：", "1. 事先获得您的明确同意；",
        "2. 在紧急情况下，为维护Zavo网运营方、Zavo网用户或社会公众的人身和财产安全；",
        "3. 根据法律法规的规定，或应司法机关、行政机关的要求；", "4. 依照Zavo网服务条款的约定。"}},
      {"未成年人信息及使用",
       {"未满十八周岁的未成年人在注册和使用Zavo网之前，应当取得父母或其他监护人的书面同意。"
        "我们依照法律法规保护未成年人的个人资料。"}},
      {"Cookies",
       {"Cookies是网站存放在您设备上的小型文本文件，用于记住您的登录状态和偏好设置。我们使用Cookies保持您的登录、"
        "统计访问情况并改进服务，不会用Cookies收集能够识别您身份的资料。您可以在浏览器中拒绝或删除Cookies，"
        "但部分功能可能因此无法正常使用。"}},
      {"信息的提供",
       {"是否向我们提供个人资料由您自行决定。除注册所必需的手机号码外，其他资料都可以不填写，"
        "不填写不影响您使用基本服务。"}},
      {"更新与公开信息",
       {"您可以随时登录Zavo网，查看、更新、更正或删除您提供的个人资料。",
        "请您注意：您主动发布在Zavo网上的作品、文字和个人资料会被其他用户看到，也可能被他人收集和使用，"
        "由此产生的风险需要您自行判断和承担。"}},
      {"联系方法",
       {"我们可能会不时修改本政策，修改后的内容将在Zavo网上公布，重大变更会另行通知您。",
        "如您对本政策有任何疑问或建议，请发送邮件至 privacy@zavo.example 与我们联系。"}},
  };
  return all;
}

}  // namespace

const std::vector<std::string>& ZavoPrivacyViewController::headings() {
  // Built once from sections(), in the same order, and kept; a static local like this is
  // initialised only once, even when threads race.
  static const std::vector<std::string> all = [] {
    std::vector<std::string> names;
    for (const auto& section : sections()) names.emplace_back(section.heading);
    return names;
  }();
  return all;
}

std::string ZavoPrivacyViewController::policyText() {
  std::string text = "\n";
  bool first = true;
  for (const auto& section : sections()) {
    // Join example: the first section gives "\n" + heading + "\n\n" + p1 + "\n" + p2, and the next
    // adds "\n\n" + heading. So each heading has an empty line above it and below it.
    if (!first) text += "\n\n";
    first = false;
    text += section.heading;
    text += "\n";
    for (const char* paragraph : section.paragraphs) {
      text += "\n";
      text += paragraph;
    }
  }
  return text;
}

NSAttributedString ZavoPrivacyViewController::styledPolicyText() {
  const std::string text = policyText();
  NSMutableAttributedString styled(text, {{NSFontAttributeName, UIFont::systemFontOfSize(14)}});
  for (const auto& heading : headings()) {
    // Only the first match is bolded; a heading that is not found is skipped.
    const NSRange range = Text::rangeOfString(text, heading);
    if (range.location != NSNotFound) styled.addAttribute_value_range(NSFontAttributeName, UIFont::boldSystemFontOfSize(16), range);
  }
  return styled;
}

std::shared_ptr<UITextView> ZavoPrivacyViewController::textView() {
  if (textView_) return textView_;
  // Asking for the view may load it, and loading asks for the text view.
  const CGRect frame = view()->frame();
  if (!textView_) {
    textView_ = UITextView::initWithFrame(frame);
    textView_->setEditable(false);
    textView_->setFont(UIFont::systemFontOfSize(14));
    textView_->setAttributedText(styledPolicyText());
  }
  return textView_;
}

void ZavoPrivacyViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  view()->addSubview(textView());
  setTitle("Zavo网隐私策略");
}
