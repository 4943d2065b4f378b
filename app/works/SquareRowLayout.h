#pragma once
// The rows of one work in a square feed and their heights: publisher, photo,
// action bar and text, then the likers strip when anyone liked it, then its
// inline comments, where the row after the fifth comment is the "评论详情"
// row once the work has six or more comments.

#include <cstddef>
#include <string>

#include "app/base/model/SquareObject.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/UITypes.h"

namespace SquareRowLayout {

enum Kind { Publisher, Photo, ActionBar, Text, Likers, Comment, CommentDetails };

struct Row {
  Kind kind;
  // The inline comment a Comment row shows.
  NSInteger comment = -1;
};

NSInteger numberOfRows(const SquareObject& work);
Row rowKind(const SquareObject& work, NSInteger row);
// "name : text" of inline comment `index`; empty when there is no such comment.
std::string commentLine(const SquareObject& work, NSInteger index);
// The measured comment line + 8; `extraLine` measures one more line (the
// last row of a work).
CGFloat commentHeight(const SquareObject& work, NSInteger index, bool extraLine);
// The text row: the work's text (and activity title), or the pending work's
// text for its placeholder.
CGFloat textHeight(const SquareObject& work);

}  // namespace SquareRowLayout
