#include "app/works/ContentViewController.h"

std::shared_ptr<ContentViewController> ContentViewController::initWithGroupID_isCustom(const std::string& groupID,
                                                                                       bool isCustom) {
  auto controller = std::make_shared<ContentViewController>();
  controller->contentObject_ = ContentObject::init();
  controller->groupID_ = groupID;
  controller->isCustom_ = isCustom;
  return controller;
}
