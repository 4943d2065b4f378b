#pragma once
// The pending-upload list: one row per photo of the work being published,
// table POSTIMAGE (image_id, image_name, attatch_id, content) in
// "postImage.sqlite". The compose screen and the background upload write it,
// the square reads it for the row of the work still uploading.
//
// Every value reaches SQL through a bound parameter. Each call opens its own
// connection (a file removed by name between calls is simply made anew) and
// closes it before returning; calls are serialised by one lock, and a busy
// time-out covers other processes, so an update from the upload queue never
// races a read from the main thread. The operations report nothing to their
// caller: a statement that fails is logged as an error.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base/model/ImageObject.h"

class DataBaseTool {
 public:
  DataBaseTool() = delete;

  // Creates the table unless it exists.
  static void creatTable();
  // Stores img_url and content as a new row; only when the table exists.
  static void insertImage(const ImageObject& image);
  // Every row in insertion order; image_id and attatch_id as decimal texts (a
  // missing attachment id reads "0"). An empty list when the table is
  // missing; nothing when the file cannot be opened or read.
  static std::optional<std::vector<std::shared_ptr<ImageObject>>> getAllImage();
  // Deletes the rows with that attachment id (rows not yet uploaded keep a
  // missing id, so "0" deletes none of them).
  static void deleteImage(const std::string& attatchId);
  // Sets the attachment id of every row whose image_name is the image's img_url.
  static void updateImage(const ImageObject& image);
};
