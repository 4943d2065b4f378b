#include "app/works/CommentViewController.h"

std::shared_ptr<CommentViewController> CommentViewController::init() {
  return std::make_shared<CommentViewController>();
}

CommentViewController::CommentViewController() = default;
CommentViewController::~CommentViewController() = default;

std::shared_ptr<UITableView> CommentViewController::tableView() { return tableView_; }
std::shared_ptr<UIView> CommentViewController::buttonPanel() { return buttonPanel_; }
std::shared_ptr<UIView> CommentViewController::replyView() { return replyView_; }
std::shared_ptr<ZavoAtTextView> CommentViewController::textView() { return textView_; }
std::shared_ptr<UIButton> CommentViewController::sendBtn() { return sendBtn_; }
std::shared_ptr<DigButton> CommentViewController::emojiButton() { return emojiButton_; }
std::shared_ptr<ZavoEmojiKeyboardView> CommentViewController::emojiView() { return emojiView_; }
void CommentViewController::viewDidLoad() {}
void CommentViewController::viewWillAppear(bool) {}
void CommentViewController::viewWillDisappear(bool) {}
void CommentViewController::PullDown() {}
void CommentViewController::PushUp() {}
void CommentViewController::sendComment() {}
void CommentViewController::changeKeyBoard() {}
void CommentViewController::hideButtonPanel() {}
void CommentViewController::downKeyboard() {}
void CommentViewController::keyboardWillShow(const NSNotification&) {}
void CommentViewController::keyboardWillHide(const NSNotification&) {}
void CommentViewController::pop(const NSNotification&) {}
bool CommentViewController::stringContainsEmoji(const std::u16string&) { return false; }
NSInteger CommentViewController::tableView_numberOfRowsInSection(UITableView&, NSInteger) { return 0; }
std::shared_ptr<UITableViewCell> CommentViewController::tableView_cellForRowAtIndexPath(UITableView&,
                                                                                        const NSIndexPath&) {
  return nullptr;
}
std::optional<CGFloat> CommentViewController::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  return std::nullopt;
}
std::optional<CGFloat> CommentViewController::tableView_heightForHeaderInSection(UITableView&, NSInteger) {
  return std::nullopt;
}
std::optional<CGFloat> CommentViewController::tableView_heightForFooterInSection(UITableView&, NSInteger) {
  return std::nullopt;
}
void CommentViewController::tableView_didSelectRowAtIndexPath(UITableView&, const NSIndexPath&) {}
void CommentViewController::scrollViewDidScroll(UIScrollView&) {}
bool CommentViewController::textViewShouldBeginEditing(UITextView&) { return true; }
bool CommentViewController::textViewShouldEndEditing(UITextView&) { return true; }
void CommentViewController::ZavoEmojiKeyboardView_didSelectEmoji(ZavoEmojiKeyboardView&, const std::string&) {}
void CommentViewController::userdidClickBackButtonForZavoEmojiKeyboardView(ZavoEmojiKeyboardView&) {}
std::optional<NSInteger> CommentViewController::userIDForAvatarImageVIew(AvatarImageView&) { return std::nullopt; }
void CommentViewController::userWillCilckAvatarImageView(AvatarImageView&) {}
std::weak_ptr<CommentViewController> CommentViewController::weakSelf() {
  return std::static_pointer_cast<CommentViewController>(shared_from_this());
}
std::string CommentViewController::pageName() const { return {}; }
void CommentViewController::requestPage(bool) {}
CGRect CommentViewController::restingBarFrame() { return CGRectZero; }
