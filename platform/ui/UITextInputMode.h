#pragma once
// The keyboard language in use. Its primary language ("en-US", "zh-Hans") is
// set by tests and the device shell; screens read it to wait for Chinese
// composition to finish before they cut a text.

#include <memory>
#include <string>

class UITextInputMode {
 public:
  static std::shared_ptr<UITextInputMode> currentInputMode();

  const std::string& primaryLanguage() const { return language_; }
  void setPrimaryLanguage(const std::string& language) { language_ = language; }

  // Back to "en-US".
  static void resetForTesting();

 private:
  std::string language_ = "en-US";
};
