/*
 * Registers the cell as a UITableViewCell subclass for its layout file, binding the file's two
 * outlets to the cell's setters.
 */
#include "app/frame/views/CommentHeadTableViewCell.h"

#include <mutex>

#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

void CommentHeadTableViewCell::registerLayoutClass() {
  // Repeated calls register nothing more: the registration runs once per process.
  static std::once_flag once;
  std::call_once(once, [] {
    LayoutClassRegistry::registerClass<CommentHeadTableViewCell>("CommentHeadTableViewCell", "UITableViewCell")
        .outlet("commentImageView", &CommentHeadTableViewCell::setCommentImageView)
        .outlet("label", &CommentHeadTableViewCell::setLabel);
  });
}
