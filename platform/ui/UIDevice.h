#pragma once
// The device: its system version (the app compares it as a number: >= 7,
// >= 8, < 8) and whether it is a phone or a tablet. Tests set both.

#include <string>

#include "platform/ui/UITypes.h"

class UIDevice {
 public:
  static UIDevice& currentDevice();

  const std::string& systemVersion() const { return systemVersion_; }
  void setSystemVersion(std::string version) { systemVersion_ = std::move(version); }
  UIUserInterfaceIdiom userInterfaceIdiom() const { return idiom_; }
  void setUserInterfaceIdiom(UIUserInterfaceIdiom idiom) { idiom_ = idiom; }

  void resetForTesting();

 private:
  std::string systemVersion_ = "8.0";
  UIUserInterfaceIdiom idiom_ = UIUserInterfaceIdiom::Phone;
};
