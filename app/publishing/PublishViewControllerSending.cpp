// What "发送" does: a work is checked and handed to the pending-work
// coordinator, which records it before the screen closes, then stores and
// publishes it in the background; a
// comment, reply or forward is posted at once and closes the screen when the
// server accepts it (a comment or reply whose answer was lost, when the work's
// comments hold it).

#include "app/base/model/WorkTables.h"
#include "app/base/server/FailureToast.h"
#include "app/base/server/SentWords.h"
#include "app/frame/views/CommentSend.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/server/ServerCall.h"
#include "app/base/storage/DataBaseTool.h"
#include "app/base/storage/Path.h"
#include "app/base/storage/PreferenceKeys.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/publishing/ComposeTextRules.h"
#include "app/publishing/PendingWork.h"
#include "app/publishing/PublishViewController.h"
#include "app/publishing/TopicCollectionView.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/image/UIImage.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UINavigationController.h"

namespace {

constexpr std::size_t kMostJPEGBytes = 1049599;

std::shared_ptr<PublishViewController> screenOf(const std::weak_ptr<UIViewController>& weak) {
  return std::static_pointer_cast<PublishViewController>(weak.lock());
}

void setIndicator(bool visible) { UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(visible); }

}  // namespace

Bytes PublishViewController::imageCompressGreaterThan1M(const std::shared_ptr<UIImage>& image) {
  float quality = 1.0F;
  Bytes data = UIImageJPEGRepresentation(image, quality);
  // The floor keeps the loop finite for a picture too big at any quality.
  while (data.size() > kMostJPEGBytes && quality > 0.05F) {
    quality -= 0.1F;
    data = UIImageJPEGRepresentation(image, std::max(quality, 0.0F));
  }
  return data;
}

std::vector<std::string> PublishViewController::checkImageWithParameter(std::vector<std::string> array) {
  if (const auto rows = DataBaseTool::getAllImage()) {
    for (const auto& row : *rows) array.push_back(row->img_url.value_or(""));
  }
  return array;
}

void PublishViewController::firstStepWithParameters(const Value& parameters) { LOG_DEBUG("{}", parameters); }

std::string PublishViewController::tagsFromBoard() {
  if (!topicView_) return "";
  std::vector<bool> selected;
  for (std::size_t i = 0; i < topicView_->topicCount(); ++i) selected.push_back(topicView_->isTopicSelected(i));
  return ComposeTextRules::tagsText(topicView_->topicArray(), selected);
}

void PublishViewController::send() {
  if (publishType_ == PublishTypeWork) {
    sendWork();
  } else {
    sendText();
  }
}

void PublishViewController::sendWork() {
  if (imageArray_.empty()) {
    Alert::showAlert("请选择图片");
    return;
  }
  const std::string text = textView()->text();
  if (!ComposeTextRules::hasTopicMarks(text)) {
    Alert::showAlert("请选择标签");
    pickTopic();
    return;
  }
  tags_ = tagsFromBoard();
  if (PendingWork::shared()->waitsForRetry()) {
    askToReplaceFailedWork();
    return;
  }
  handOverWork();
}

void PublishViewController::askToReplaceFailedWork() {
  // One work waits at a time: sending this one would drop the failed one,
  // which only the user may decide.
  hideKeyboard();
  const std::weak_ptr<UIViewController> weak = weak_from_this();
  // A waiting work that the server may hold is read first; one whose ending
  // no read can tell is not read again, and the question comes at once.
  const bool reading = PendingWork::shared()->readBackFirst([weak](PendingWork::ReadBack told) {
    const auto self = screenOf(weak);
    if (!self) return;
    if (self->sendItem_) self->sendItem_->setEnabled(true);
    // The read failed too: nothing is sent, everything stays on the screen.
    if (told == PendingWork::ReadBack::Failed) return;
    if (PendingWork::shared()->waitsForRetry()) {
      // Nothing made by it, or nothing can tell: the user decides.
      self->askToReplaceFailedWork();
    } else if (told == PendingWork::ReadBack::Known) {
      // The server held the waiting work: this one replaces nothing.
      self->handOverWork();
    }
  });
  if (reading) {
    if (sendItem_) sendItem_->setEnabled(false);
    return;
  }
  const auto question = UIAlertView::initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles(
      kReplaceQuestionTitle, kReplaceQuestionMessage, std::static_pointer_cast<PublishViewController>(shared_from_this()),
      std::string(kKeepFailedWork), {kReplaceFailedWork});
  replaceQuestion_ = question;
  question->show();
}

void PublishViewController::alertView_clickedButtonAtIndex(UIAlertView& alertView, NSInteger index) {
  if (&alertView != replaceQuestion_.lock().get()) return;
  replaceQuestion_.reset();
  if (index == alertView.firstOtherButtonIndex()) {
    handOverWork();
  } else {
    textView()->becomeFirstResponder();
  }
}

void PublishViewController::handOverWork() {
  const std::string text = textView()->text();
  PendingWork::Work work;
  work.content = text;
  work.tags = tags_;
  work.SQU = SQU_;
  work.actID = actID_;
  // Where each photo came from, so that a work cut short by the end of the
  // app can be made again at the next start.
  if (assetArray_.size() == imageArray_.size()) {
    for (const auto& picked : assetArray_) work.sources.push_back({picked.referenceURL, picked.imageKind});
  }
  // Refused (with its toast) while another work is still being published:
  // the screen then stays open with everything the user put in. Refused, too,
  // when the account's parked work came back only now: the question comes then.
  if (!PendingWork::shared()->send(work, imageArray_)) {
    if (PendingWork::shared()->waitsForRetry()) askToReplaceFailedWork();
    return;
  }

  setIndicator(true);
  if (sendItem_) sendItem_->setEnabled(false);
  const auto closing = navigationController() ? std::static_pointer_cast<UIViewController>(navigationController())
                                              : shared_from_this();
  closing->dismissViewControllerAnimated_completion(
      false, [] { NSNotificationCenter::defaultCenter().postNotificationName("gotosquar"); });
  textView()->resignFirstResponder();
}

void PublishViewController::sendText() {
  const std::string text = textView()->text();
  Value form = Value::object();
  form["access_token"] = SignedInAccount::token();
  const std::string content = textContent(text);
  form["content"] = content;
  form["source_table"] = WorkTables::kSquare;
  form["source_id"] = sourceID_;
  form["if_share_feed"] = accessoryButton()->isSelected() ? "1" : "0";
  if (publishType_ == PublishTypeForward) {
    form["cur_table"] = "feed";
    form["cur_id"] = curID_;
  } else {
    form["to_comment_id"] = toCommentID_;
    form["to_uid"] = toUID_;
  }
  parameters_ = form;
  if (publishType_ == PublishTypeComment && !isCommentOtherComment_) {
    NSUserDefaults::standardUserDefaults()->setObject_forKey(text, kCommentContentKey);
  }
  if (sendItem_) sendItem_->setEnabled(false);
  const std::weak_ptr<UIViewController> weak = weak_from_this();
  const auto close = [weak] {
    if (const auto self = screenOf(weak)) self->closeSent();
  };
  if (publishType_ == PublishTypeForward) {
    ServerCall::post(
        "SjSqu", "repost_feed", form, IndicatorUse::OffOnReply,
        [weak, close](const ReplyEnvelope& envelope) {
          if (envelope.succeeded()) {
            close();
            return;
          }
          Alert::showAlert(envelope.errorInfo());
          if (const auto self = screenOf(weak); self && self->sendItem_) self->sendItem_->setEnabled(true);
        },
        [weak](const NSError&) {
          Alert::showAlert(FailureToast::kNetworkFailure);
          if (const auto self = screenOf(weak); self && self->sendItem_) self->sendItem_->setEnabled(true);
        });
  } else {
    // A reply whose answer is lost may be stored already: the work's comments
    // say so before the screen closes or says it failed. Words that do not go
    // stay the person's: in this field, and back in it when the same reply
    // is opened again.
    SentWords::Send sending;
    sending.into = SentWords::commentsOf(commentedWork(), false);
    sending.words = content;
    sending.typed = text;
    if (isCommentOtherComment_) {
      sending.form = SentWords::Form::Reply;
      sending.reply = replyTarget();
    }
    sending.write = [form](ResponseBlock answered) {
      PublicMethod::sendCommentWithParameters_responseBlock(form, std::move(answered));
    };
    sending.failure = FailureToast::kNetworkFailure;
    CommentSend::sendHolding(std::move(sending), nullptr, [weak, close, text](const SentWords::Ending& end) {
      if (end.held) {
        close();
        return;
      }
      const auto self = screenOf(weak);
      if (!self) return;
      CommentSend::giveBack(self->textView(), end, text);
      if (self->sendItem_) self->sendItem_->setEnabled(true);
    });
  }
  textView()->resignFirstResponder();
}

std::string PublishViewController::textContent(const std::string& text) const {
  if (publishType_ == PublishTypeComment && isCommentOtherComment_) return "回复@" + userNmae_ + " ：" + text;
  return text;
}

std::string PublishViewController::commentedWork() const { return commentedWork_.value_or(sourceID_); }

SentWords::ReplyTarget PublishViewController::replyTarget() const { return {sourceID_, toCommentID_, toUID_}; }

void PublishViewController::offerKeptWords() {
  if (publishType_ != PublishTypeComment) return;
  CommentSend::offerKept(textView(), SentWords::Place::comments(commentedWork(), false),
                         isCommentOtherComment_ ? std::optional(replyTarget()) : std::nullopt);
}

void PublishViewController::closeSent() {
  // Once: the words found held close it, and so does the send that found them.
  if (closedSent_) return;
  closedSent_ = true;
  const auto closing = navigationController() ? std::static_pointer_cast<UIViewController>(navigationController())
                                              : shared_from_this();
  closing->dismissViewControllerAnimated_completion(true);
}

bool PublishViewController::showHeldWords(const SentWords::Held& held) {
  // A comment or reply whose words went after all, while the screen still
  // holds them: it closes as a sent one does.
  if (publishType_ == PublishTypeWork || publishType_ == PublishTypeForward || closedSent_) return false;
  if (!held.isCommentOn(commentedWork()) || !SentWords::sameWords(textContent(textView()->text()), held.words)) {
    return false;
  }
  LOG_INFO("the words of this reply are on the server: the screen closes");
  closeSent();
  return true;
}
