#include "app/works/SquareTMViewController.h"

std::shared_ptr<SquareTMViewController> SquareTMViewController::init() {
  return std::make_shared<SquareTMViewController>();
}
