#pragma once
// The about page: the product's own words on what it is for, in a text view
// that cannot be edited.

#include <memory>
#include <string>

#include "platform/ui/UIViewController.h"

class UITextView;

class ZavoAboutViewController : public UIViewController {
 public:
  static std::shared_ptr<ZavoAboutViewController> init() { return std::make_shared<ZavoAboutViewController>(); }

  // Made on first access, at the view's frame.
  std::shared_ptr<UITextView> textView();
  void viewDidLoad() override;

  // A line break, then seven lines, each indented by seven blanks.
  static std::string aboutText();

 private:
  std::shared_ptr<UITextView> textView_;
};
