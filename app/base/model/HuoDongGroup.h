#pragma once
// A work group of an activity with its images and the signed-in user's flags
// on it; the scalar values come from `groupInfo`, the images from `workInfo`.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base/model/huoDongImage.h"
#include "platform/foundation/Value.h"

class HuoDongGroup {
 public:
  std::optional<std::string> act_imgURL;
  std::optional<std::string> title;
  std::optional<std::string> feed_id;
  std::optional<std::string> source_id;
  std::optional<std::string> source_table;
  std::optional<std::string> to_uid;
  std::optional<std::string> to_comment_id;
  std::optional<std::string> comment_count;
  std::optional<std::string> digg_count;
  std::optional<std::string> repost_count;
  std::optional<std::string> ding_count;
  long long is_commented = 0;
  long long is_reposted = 0;
  long long is_digged = 0;
  long long is_dinged = 0;
  std::vector<std::shared_ptr<huoDongImage>> imageArray;

  static std::shared_ptr<HuoDongGroup> init();
  static std::shared_ptr<HuoDongGroup> parseHuoDongGroupWithDictionary(const Value& dictionary);
};
