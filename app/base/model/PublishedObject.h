#pragma once
// A published work as archived; it has no parse. Shares its archive keys with
// SquareObject.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base/model/ImageObject.h"
#include "platform/foundation/NSCoding.h"
#include "platform/foundation/Value.h"

class PublishedObject : public NSCoding {
 public:
  std::optional<std::string> userName;
  std::optional<std::string> time;
  std::vector<std::shared_ptr<ImageObject>> photoArray;
  std::optional<Bytes> avatarData;
  std::optional<std::string> context;

  static std::shared_ptr<PublishedObject> init();

  std::string classForCoder() const override;
  void encodeWithCoder(NSCoder& coder) const override;
  static std::shared_ptr<PublishedObject> initWithCoder(NSCoder& coder);
};
