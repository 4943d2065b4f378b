#pragma once
// A work's detail page, for a square work (isCustom YES) or a work inside an
// activity (NO). For now it only keeps what its openers hand it: the group
// id, the kind of work and the ContentObject to show.

#include <memory>
#include <string>

#include "app/base/model/ContentObject.h"
#include "platform/ui/UIViewController.h"

class ContentViewController : public UIViewController {
 public:
  // Requests nothing; the page starts with an empty ContentObject.
  static std::shared_ptr<ContentViewController> initWithGroupID_isCustom(const std::string& groupID, bool isCustom);

  const std::shared_ptr<ContentObject>& contentObject() const { return contentObject_; }
  void setContentObject(std::shared_ptr<ContentObject> contentObject) { contentObject_ = std::move(contentObject); }
  const std::string& groupID() const { return groupID_; }
  bool isCustom() const { return isCustom_; }

 private:
  std::shared_ptr<ContentObject> contentObject_;
  std::string groupID_;
  bool isCustom_ = false;
};
