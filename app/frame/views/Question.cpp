/*
 * Each question gets an Answer that serves as the alert's or action sheet's delegate. keep() puts
 * it in a process-wide set so that the platform's weak hold does not end it, and the dismiss
 * callback takes it out again. The caller's block is wrapped so that ask hands on the button index
 * and choose hands on the pressed button's title.
 */
#include "app/frame/views/Question.h"

#include <set>
#include <utility>

#include "platform/foundation/NoDestructor.h"
#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UIAlertView.h"

namespace Question {

namespace {

// The answer to one question; kept (the platform holds delegates weakly)
// until its question has gone.
class Answer : public UIAlertViewDelegate,
               public UIActionSheetDelegate,
               public std::enable_shared_from_this<Answer> {
 public:
  explicit Answer(std::function<void(ModalAlert&, NSInteger)> answered) : answered_(std::move(answered)) {}

  void alertView_clickedButtonAtIndex(UIAlertView& alert, NSInteger button) override { answer(alert, button); }
  void alertView_didDismissWithButtonIndex(UIAlertView&, NSInteger) override { let(); }
  void actionSheet_clickedButtonAtIndex(UIActionSheet& sheet, NSInteger button) override { answer(sheet, button); }
  void actionSheet_didDismissWithButtonIndex(UIActionSheet&, NSInteger) override { let(); }

  // shared_from_this needs the Answer to be owned by a shared_ptr already, which the make_shared
  // in ask and choose gives.
  void keep() { kept().insert(shared_from_this()); }

 private:
  static std::set<std::shared_ptr<Answer>>& kept() {
    // NoDestructor leaves the set in place at exit, so answers still kept then are not destroyed.
    static NoDestructor<std::set<std::shared_ptr<Answer>>> answers;
    return *answers;
  }
  void answer(ModalAlert& question, NSInteger button) {
    // std::exchange empties answered_ before calling it, so a second click report for the same
    // question calls nothing and the block runs at most once.
    if (const auto answered = std::exchange(answered_, nullptr)) answered(question, button);
  }
  void let() { kept().erase(shared_from_this()); }

  std::function<void(ModalAlert&, NSInteger)> answered_;
};

}  // namespace

void ask(const std::string& title, const std::string& message, const std::string& cancel,
         const std::vector<std::string>& others, std::function<void(NSInteger button)> answered) {
  auto answer = std::make_shared<Answer>(
      [answered = std::move(answered)](ModalAlert&, NSInteger button) { answered(button); });
  // The Answer is kept before the question shows, so it already has an owner when the platform
  // first calls it.
  answer->keep();
  UIAlertView::initWithTitle_message_delegate_cancelButtonTitle_otherButtonTitles(title, message, answer, cancel,
                                                                                  others)
      ->show();
}

void choose(const std::shared_ptr<UIView>& view, const std::string& title, const std::vector<std::string>& choices,
            const std::string& cancel, std::function<void(const std::string& chosen)> answered) {
  auto answer = std::make_shared<Answer>([answered = std::move(answered)](ModalAlert& sheet, NSInteger button) {
    // The title is looked up by the pressed index, so pressing cancel hands on the cancel title.
    answered(sheet.buttonTitleAtIndex(button));
  });
  answer->keep();
  UIActionSheet::initWithTitle_delegate_cancelButtonTitle_destructiveButtonTitle_otherButtonTitles(
      title, answer, cancel, std::nullopt, choices)
      ->showInView(view);
}

}  // namespace Question
