/*
 * Adds tap and swipe recognisers to a view; when they fire, the view's direct subviews resign
 * first responder. Each recogniser is built with the view as its target and an action closure that
 * holds the view weakly. A null view gets nothing, and each call adds one more recogniser to the
 * view.
 */
#include "app/base/util/HideKeyboard.h"

#include "platform/ui/UISwipeGestureRecognizer.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UIView.h"

namespace {

constexpr const char* kAction = "hideKeyboard";

// The recogniser belongs to the view, so it holds the view weakly.
UIGestureRecognizer::Action hideAction(const std::shared_ptr<UIView>& view) {
  return [weakView = std::weak_ptr<UIView>(view)](UIGestureRecognizer&) {
    // Once the view is gone, the lock fails and the gesture does nothing.
    if (const auto strongView = weakView.lock()) HideKeyboard::hideKeyboard(*strongView);
  };
}

void addSwipe(const std::shared_ptr<UIView>& view, std::uint32_t direction) {
  if (!view) return;
  // The direction is set after the recogniser is built and before it is added to the view.
  const auto swipe = UISwipeGestureRecognizer::initWithTarget_action(view, kAction, hideAction(view));
  swipe->setDirection(direction);
  view->addGestureRecognizer(swipe);
}

}  // namespace

namespace HideKeyboard {

void tapHideKeyboard(const std::shared_ptr<UIView>& view) {
  if (!view) return;
  view->addGestureRecognizer(UITapGestureRecognizer::initWithTarget_action(view, kAction, hideAction(view)));
}

void swipeDownHideKeyboard(const std::shared_ptr<UIView>& view) {
  addSwipe(view, UISwipeGestureRecognizerDirectionDown);
}

void swipeUpHideKeyboard(const std::shared_ptr<UIView>& view) { addSwipe(view, UISwipeGestureRecognizerDirectionUp); }

void hideKeyboard(UIView& view) {
  // Walks a copy of the subview list taken before any view resigns.
  const auto subviews = view.subviews();
  for (const auto& subview : subviews) {
    if (subview->canResignFirstResponder()) subview->resignFirstResponder();
  }
}

}  // namespace HideKeyboard
