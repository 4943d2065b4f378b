#pragma once
// The privacy page ("Zavo网隐私策略"): the operator's fixed policy text in a
// text view that cannot be edited, eight sections whose headings are set in
// bold. Opened from the settings list and the sign-up screen.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIViewController.h"

class NSAttributedString;
class UITextView;

class ZavoPrivacyViewController : public UIViewController {
 public:
  static std::shared_ptr<ZavoPrivacyViewController> init() { return std::make_shared<ZavoPrivacyViewController>(); }

  // Made on first access, at the view's frame.
  std::shared_ptr<UITextView> textView();
  void viewDidLoad() override;

  // The eight section headings, in order.
  static const std::vector<std::string>& headings();
  // Starts with a line break; each section is its heading line, an empty
  // line and its paragraphs; sections are separated by an empty line.
  static std::string policyText();
  // The text in the system font of 14 points, each heading's first
  // occurrence (the heading line itself) in the bold system font of 16.
  static NSAttributedString styledPolicyText();

 private:
  std::shared_ptr<UITextView> textView_;
};
