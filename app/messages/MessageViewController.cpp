#include "app/messages/MessageViewController.h"

std::shared_ptr<MessageViewController> MessageViewController::init() {
  return std::make_shared<MessageViewController>();
}
