#pragma once
// The rows of one work in a square feed and their heights: publisher, photo,
// action bar and text, then the likers strip when anyone liked it, then its
// inline comments, where the row after the fifth comment is the "评论详情"
// row once the work has six or more comments.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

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

// The measured row heights of works, each kept while what it depends on (the
// width, the work's text and photo records, its likers, comments and comment
// count) stays the same, so a list that grows or reloads measures only the
// rows it has not measured yet.
class HeightCache {
 public:
  template <typename Measure>
  CGFloat height(const std::shared_ptr<SquareObject>& work, NSInteger row, CGFloat width, Measure&& measure) {
    auto* kept = rowsOf(work, width);
    const auto index = static_cast<std::size_t>(row);
    if (kept == nullptr || row < 0) return measure();
    if (index >= kept->size()) kept->resize(index + 1, -1);
    if ((*kept)[index] < 0) (*kept)[index] = measure();
    return (*kept)[index];
  }
  void clear() { works_.clear(); }

 private:
  struct Entry {
    std::weak_ptr<SquareObject> work;
    std::uint64_t fingerprint = 0;
    // -1: not measured yet.
    std::vector<CGFloat> rows;
  };
  // The kept heights of the work, emptied when its fingerprint changed.
  std::vector<CGFloat>* rowsOf(const std::shared_ptr<SquareObject>& work, CGFloat width);

  std::unordered_map<const SquareObject*, Entry> works_;
};

}  // namespace SquareRowLayout
