/*
 * Shares one feed screen among segments that differ only in style, title and analytics page. Page
 * logging begins in viewWillAppear and ends in viewDidDisappear. Keyboard observers are added on
 * each appearance and removed on disappearance and in the destructor.
 */
#include "app/works/SquareSegmentFeed.h"

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/services/MobClick.h"
#include "platform/ui/UIKeyboard.h"

SquareSegmentFeed::SquareSegmentFeed(unsigned long style, std::string title, std::string pageName)
    : feedStyle_(style), feedTitle_(std::move(title)), pageName_(std::move(pageName)) {}

SquareSegmentFeed::~SquareSegmentFeed() {
  auto& center = NSNotificationCenter::defaultCenter();
  center.removeObserver(this, UIKeyboardWillHideNotification);
  center.removeObserver(this, UIKeyboardWillShowNotification);
}

void SquareSegmentFeed::viewDidLoad() {
  // The first page request carries the style.
  setStyle(feedStyle_);
  // Runs after setStyle, so the base class's own loading already sees this segment's style.
  BaseSquareViewController::viewDidLoad();
  setTitle(feedTitle_);
}

void SquareSegmentFeed::viewWillAppear(bool animated) {
  MobClick::beginLogPageView(pageName_);
  BaseSquareViewController::viewWillAppear(animated);
}

void SquareSegmentFeed::viewDidAppear(bool animated) {
  auto& center = NSNotificationCenter::defaultCenter();
  // Only the feed on screen follows the keyboard.
  center.removeObserver(this, UIKeyboardWillShowNotification);
  center.removeObserver(this, UIKeyboardWillHideNotification);
  // The handlers capture the feed weakly, so the notification center does not keep it alive.
  const auto weak = std::weak_ptr<BaseSquareViewController>(weakSelf());
  center.addObserver(shared_from_this(), UIKeyboardWillShowNotification, [weak](const NSNotification& note) {
    if (const auto self = weak.lock()) self->keyboardWillShow(note);
  });
  center.addObserver(shared_from_this(), UIKeyboardWillHideNotification, [weak](const NSNotification& note) {
    if (const auto self = weak.lock()) self->keyboardWillHide(note);
  });
  BaseSquareViewController::viewDidAppear(animated);
}

void SquareSegmentFeed::viewDidDisappear(bool animated) {
  MobClick::endLogPageView(pageName_);
  BaseSquareViewController::viewDidDisappear(animated);
  auto& center = NSNotificationCenter::defaultCenter();
  center.removeObserver(this, UIKeyboardWillHideNotification);
  center.removeObserver(this, UIKeyboardWillShowNotification);
  // Any open button panel is closed when the feed leaves the screen.
  hideButtonPanel();
}
