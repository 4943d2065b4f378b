#pragma once
// An activity banner inside the square feed; every value comes from the
// entry's `source` by safe text reading.

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

class SquareHD {
 public:
  std::optional<std::string> activity_id;
  std::optional<std::string> title;
  std::optional<std::string> postURL;

  static std::shared_ptr<SquareHD> init();
  // Without a `source` dictionary the three stay absent; a `source` that
  // lacks a key gives "(null)" for it.
  static std::shared_ptr<SquareHD> parsesquareHDWithDictionary(const Value& dictionary);
};
