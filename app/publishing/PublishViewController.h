#pragma once
// The compose screen. For now only what the tab bar needs of it (the named
// initialiser, the publishing mode, a cancel button that dismisses it) and,
// until the screen itself is built, three buttons that open the photo
// picker, the person picker and the tag board, with a line that says what
// they answered.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/publishing/SearchTableViewControllerDelegate.h"
#include "app/publishing/TopicCollectionViewDelegate.h"
#include "app/publishing/picker/ELCImagePickerControllerDelegate.h"
#include "platform/ui/UIViewController.h"

class TopicCollectionView;
class UILabel;

enum PublishType : long long {
  PublishTypeWork = 0,
  PublishTypeComment = 1,
  PublishTypeForward = 2,
  PublishTypeAtMeReply = 3,
};

class PublishViewController : public UIViewController,
                              public ELCImagePickerControllerDelegate,
                              public SearchTableViewControllerDelegate,
                              public TopicCollectionViewDelegate {
 public:
  // A new work: for the square (YES, no activity id) or for the activity
  // `actID` (NO).
  static std::shared_ptr<PublishViewController> initForPublishSquOrNot_actID(bool forSquare,
                                                                           std::optional<std::string> actID);

  // A comment on `sourceID` answering `toCommentID` of user `toUID`
  // (`userName`); `hidden` hides the tool bar of photos, tags, @ and emoji.
  static std::shared_ptr<PublishViewController> initForCommentWithSourceID_toCommentID_toUID_userName_toolAccessoryViewHidden(
      const std::string& sourceID, const std::string& toCommentID, const std::string& toUID,
      const std::string& userName, bool hidden);
  const std::string& sourceID() const { return sourceID_; }
  const std::string& toCommentID() const { return toCommentID_; }
  const std::string& toUID() const { return toUID_; }
  const std::string& userName() const { return userName_; }
  // YES: the comment goes out as "回复@<userName> ：<text>".
  bool isCommentOtherComment() const { return isCommentOtherComment_; }
  void setIsCommentOtherComment(bool on) { isCommentOtherComment_ = on; }
  bool isToolAccessoryViewHidden() const { return isToolAccessoryViewHidden_; }
  void setIsToolAccessoryViewHidden(bool hidden) { isToolAccessoryViewHidden_ = hidden; }

  PublishType publishType() const { return publishType_; }
  bool isPublishingToSquare() const { return forSquare_; }
  const std::optional<std::string>& actID() const { return actID_; }

  void viewDidLoad() override;
  // The cancel button: dismisses the screen (and its navigation controller).
  void cancel();

  // The picker buttons.
  void pickPhotos();
  void pickPerson();
  void toggleTopics();
  const std::vector<PickedPhotoInfo>& pickedPhotos() const { return pickedPhotos_; }

  void elcImagePickerController_didFinishPickingMediaWithInfo(ELCImagePickerController& picker,
                                                              const std::vector<PickedPhotoInfo>& info) override;
  void elcImagePickerControllerDidCancel(ELCImagePickerController& picker) override;
  void SearchTableViewController_DidSelectedInfo(SearchTableViewController& picker, const Value& selectedInfo) override;
  void TopicCollectionView_didSelectTopic(TopicCollectionView& board, const std::string& topic) override;
  void TopicCollectionView_didDeselectTopic(TopicCollectionView& board, const std::string& topic) override;

 private:
  void setUp();
  void addPickerButton(const std::string& title, CGFloat y, std::function<void(PublishViewController&)> action);
  void showSummary(const std::string& text);

  PublishType publishType_ = PublishTypeWork;
  bool forSquare_ = true;
  std::optional<std::string> actID_;
  std::string sourceID_;
  std::string toCommentID_;
  std::string toUID_;
  std::string userName_;
  bool isCommentOtherComment_ = false;
  bool isToolAccessoryViewHidden_ = false;
  std::vector<PickedPhotoInfo> pickedPhotos_;
  std::shared_ptr<TopicCollectionView> topics_;
  std::shared_ptr<UILabel> summary_;
};
