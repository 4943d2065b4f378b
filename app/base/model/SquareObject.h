#pragma once
// One work of a feed. Archived under USERNAME, TIME, PHOTOARRAY, AVATARDATA
// and CONTEXT (the same keys PublishedObject uses, so either restores the
// other's archive); nothing else of it is archived.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base/model/CommentObject.h"
#include "app/base/model/SourceObject.h"
#include "app/base/model/UserObject.h"
#include "platform/foundation/NSCoding.h"
#include "platform/foundation/Value.h"

class UIImage;

class SquareObject : public NSCoding {
 public:
  std::shared_ptr<UserObject> user;
  std::shared_ptr<SourceObject> source;
  std::vector<std::shared_ptr<CommentObject>> commentArray;
  std::vector<std::shared_ptr<UserObject>> likeArray;
  std::optional<std::string> feedID;
  std::optional<std::string> uid;
  std::optional<std::string> type;
  std::optional<std::string> app;
  std::optional<std::string> app_row_table;
  std::optional<std::string> app_row_id;
  std::optional<std::string> publish_time;
  std::optional<std::string> from;
  std::optional<std::string> client_ip;
  std::optional<std::string> share_url;
  // Counters and flags as the reply gave them (comment_count, digg_count,
  // ding_count, is_digged, is_dinged); screens change them in place.
  Value feed_data_count = Value::object();
  // The placeholder row of a work still uploading.
  bool isFake = false;
  // The placeholder's cover, read from its local file when the placeholder
  // was made: the file goes with the pending work once it is published,
  // while the row shows "发送成功!" until the next first page.
  std::shared_ptr<UIImage> localCover;
  // The pending work the placeholder shows (the publishing side's id for it):
  // its state, text and "重发" are that work's.
  std::uint64_t pendingWorkId = 0;

  static std::shared_ptr<SquareObject> init();
  static std::shared_ptr<SquareObject> parseSquareObjectWithDictionay(const Value& dictionary);

  std::string classForCoder() const override;
  void encodeWithCoder(NSCoder& coder) const override;
  static std::shared_ptr<SquareObject> initWithCoder(NSCoder& coder);
};
