#pragma once
// One photo of a work; also one row of the pending-upload list, where
// img_url is the local file, image_id the row and attatch_id the server's
// attachment id. Archived (inside a work's photo list) under its field names.

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSCoding.h"
#include "platform/foundation/Value.h"

class ImageObject : public NSCoding {
 public:
  std::optional<std::string> rec_id;
  std::optional<std::string> squ_id;
  std::optional<std::string> title;
  std::optional<std::string> content;
  std::optional<std::string> img_url;
  std::optional<std::string> group_name;
  std::optional<std::string> attatch_id;
  std::optional<std::string> image_id;
  Value data_count = Value::object();

  static std::shared_ptr<ImageObject> init();
  static std::shared_ptr<ImageObject> parseimageObjectWithDictionay(const Value& dictionary);

  std::string classForCoder() const override;
  void encodeWithCoder(NSCoder& coder) const override;
  static std::shared_ptr<ImageObject> initWithCoder(NSCoder& coder);
};
