#pragma once
// What the tag board tells its host. Every operation is optional (the empty
// default does not answer).

#include <string>

class TopicCollectionView;

class TopicCollectionViewDelegate {
 public:
  virtual ~TopicCollectionViewDelegate() = default;
  // A tag was turned on (the text keeps its two "#").
  virtual void TopicCollectionView_didSelectTopic(TopicCollectionView& /*picker*/, const std::string& /*topic*/) {}
  // A tag was turned off.
  virtual void TopicCollectionView_didDeselectTopic(TopicCollectionView& /*picker*/, const std::string& /*topic*/) {}
  // A custom tag was added, already on, through the board's own alert.
  virtual void TopicCollectionView_didCustomedTopic(TopicCollectionView& /*picker*/, const std::string& /*topic*/) {}
};
