#include "app/people/PersonalCenterViewController.h"

std::shared_ptr<PersonalCenterViewController> PersonalCenterViewController::init() {
  return std::make_shared<PersonalCenterViewController>();
}
