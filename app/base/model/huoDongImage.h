/*
 * Holds an activity image's URL and title as optional texts; init gives both absent, and the
 * parser fills them from a reply.
 */
#pragma once
// One image of an activity work group.

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

class huoDongImage {
 public:
  std::optional<std::string> image_url;
  std::optional<std::string> title;

  static std::shared_ptr<huoDongImage> init();
  static std::shared_ptr<huoDongImage> parseHuoDongImageWithDictionary(const Value& dictionary);
};
