#pragma once
// The tag board of the compose screen, shown in place of the keyboard: the
// 21 preset tags as toggle buttons, a line of help text and a custom-tag
// button. Turning a tag on or off tells the delegate. The board also has a
// custom-tag alert of its own that adds a typed tag, already on.
//
// Host use: make one board for the screen's life, set `delegate`, attach the
// host's own action to customTopicButton() (the board attaches none), and
// read the selection back by index when a work is sent:
//   for (NSUInteger i = 0; i < board->topicCount(); ++i)
//     if (board->isTopicSelected(i)) tags.push_back(board->topicArray()[i]);

#include <memory>
#include <string>
#include <vector>

#include "app/publishing/TopicCollectionViewDelegate.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UICollectionViewDelegateFlowLayout.h"
#include "platform/ui/UIView.h"

class DigButton;
class UIButton;
class UILabel;

class TopicCollectionView : public UIView,
                            public UICollectionViewDataSource,
                            public UICollectionViewDelegateFlowLayout,
                            public UIAlertViewDelegate {
 public:
  static constexpr CGFloat kHeight = 216;
  static constexpr CGFloat kBoardHeight = 150;
  static constexpr CGFloat kLabelHeight = 30;
  static const std::vector<std::string>& presetTopics();

  // Whatever the frame, the board is as wide as the main screen and 216 high.
  static std::shared_ptr<TopicCollectionView> initWithFrame(const CGRect& frame);
  static std::shared_ptr<TopicCollectionView> init() { return initWithFrame(CGRectZero); }
  explicit TopicCollectionView(const CGRect& frame = CGRectZero) : UIView(frame) {}

  // Tags in board order, each with its leading and trailing "#".
  const std::vector<std::string>& topicArray() const { return topicArray_; }
  // "1" or "0" per tag, parallel to topicArray.
  const std::vector<std::string>& selectedTag() const { return selectedTag_; }
  bool isTopicSelected(std::size_t index) const;
  // The number of tags on the board; a value written is kept and never read.
  NSUInteger topicCount() const { return topicArray_.size(); }
  void setTopicCount(NSUInteger count) { storedTopicCount_ = count; }

  std::shared_ptr<TopicCollectionViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<TopicCollectionViewDelegate>& d) { delegate_ = d; }

  std::shared_ptr<UICollectionView> topicCollectionView();
  std::shared_ptr<UILabel> topicLabel();
  std::shared_ptr<UIButton> customTopicButton();

  // Shows the custom-tag alert.
  void addCustomTopic();
  // A tag button was toggled.
  void clickTopic(DigButton& button);
  void alertView_clickedButtonAtIndex(UIAlertView& alertView, NSInteger index) override;

  NSInteger collectionView_numberOfItemsInSection(UICollectionView&, NSInteger) override;
  std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                              const NSIndexPath& path) override;
  std::optional<CGSize> collectionView_layout_sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                                     const NSIndexPath&) override {
    return CGSizeMake(55, 22);
  }
  std::optional<UIEdgeInsets> collectionView_layout_insetForSectionAtIndex(UICollectionView&, UICollectionViewLayout&,
                                                                           NSInteger) override {
    return UIEdgeInsetsMake(8, 6, 8, 6);
  }
  std::optional<CGFloat> collectionView_layout_minimumLineSpacingForSectionAtIndex(UICollectionView&,
                                                                                   UICollectionViewLayout&,
                                                                                   NSInteger) override {
    return 8;
  }
  std::optional<CGFloat> collectionView_layout_minimumInteritemSpacingForSectionAtIndex(UICollectionView&,
                                                                                        UICollectionViewLayout&,
                                                                                        NSInteger) override {
    return 8;
  }

  void awakeFromNib() override;
  static void registerLayoutClass();

 private:
  void setUp();
  void fitToScreen();

  std::vector<std::string> topicArray_;
  std::vector<std::string> selectedTag_;
  std::weak_ptr<TopicCollectionViewDelegate> delegate_;
  std::shared_ptr<UICollectionView> topicCollectionView_;
  std::shared_ptr<UILabel> topicLabel_;
  std::shared_ptr<UIButton> customTopicButton_;
  NSUInteger storedTopicCount_ = 0;
};
