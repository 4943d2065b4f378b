#pragma once
// The page of one tag (the works and the people of a #tag#). For now it only
// keeps the tag it was opened for; its lists come with the page itself.

#include <memory>
#include <string>

#include "platform/ui/UIViewController.h"

class TagViewController : public UIViewController {
 public:
  static std::shared_ptr<TagViewController> init() { return std::make_shared<TagViewController>(); }

  // The tag without its enclosing "#".
  const std::string& keyWord() const { return keyWord_; }
  void setKeyWord(const std::string& keyWord) { keyWord_ = keyWord; }

 private:
  std::string keyWord_;
};
