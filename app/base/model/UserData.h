#pragma once
// A person's counters, all held as text. Archived under the field names,
// except the photo count, which older archives keep as "Uphoto_countRL".

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSCoding.h"
#include "platform/foundation/Value.h"

class UserData : public NSCoding {
 public:
  std::optional<std::string> following_count;
  std::optional<std::string> followed_count;
  std::optional<std::string> photo_count;
  std::optional<std::string> activity_count;

  // Every counter absent.
  static std::shared_ptr<UserData> init();
  static std::shared_ptr<UserData> parseuserDataWithDitionay(const Value& dictionary);

  std::string classForCoder() const override;
  void encodeWithCoder(NSCoder& coder) const override;
  static std::shared_ptr<UserData> initWithCoder(NSCoder& coder);
};
