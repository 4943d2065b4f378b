#pragma once
// Share-sheet entry "举报": the screen opens its report page.

#include <memory>

#include "app/frame/views/ForwardingActivity.h"

class AccusationActivity : public ForwardingActivity {
 public:
  static constexpr const char* kType = "accusation";

  static std::shared_ptr<AccusationActivity> init() { return std::make_shared<AccusationActivity>(); }
  AccusationActivity() : ForwardingActivity(kType, "举报", "jubao") {}
};
