#pragma once
// Share-sheet entry "返回广场": the screen goes back to the square.

#include <memory>

#include "app/frame/views/ForwardingActivity.h"

class ReturnSquareActivity : public ForwardingActivity {
 public:
  static constexpr const char* kType = "returnSquare";

  static std::shared_ptr<ReturnSquareActivity> init() { return std::make_shared<ReturnSquareActivity>(); }
  ReturnSquareActivity() : ForwardingActivity(kType, "返回广场", "back") {}
};
