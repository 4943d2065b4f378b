#pragma once
// Share-sheet entry "复制链接": the screen copies the address of what it shows.

#include <memory>

#include "app/frame/views/ForwardingActivity.h"

class CopyLinkActivity : public ForwardingActivity {
 public:
  static constexpr const char* kType = "copyLink";

  static std::shared_ptr<CopyLinkActivity> init() { return std::make_shared<CopyLinkActivity>(); }
  CopyLinkActivity() : ForwardingActivity(kType, "复制链接", "link") {}
};
