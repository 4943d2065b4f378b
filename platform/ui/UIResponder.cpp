/*
 * Each touch callback hands the same touches and event on to nextResponder. Unhandled touches
 * climb the chain until a responder overrides the method or the chain ends at null, where they are
 * dropped.
 */
#include "platform/ui/UIResponder.h"

void UIResponder::touchesBegan_withEvent(const UITouchSet& touches, UIEvent* event) {
  if (auto next = nextResponder()) next->touchesBegan_withEvent(touches, event);
}

void UIResponder::touchesMoved_withEvent(const UITouchSet& touches, UIEvent* event) {
  if (auto next = nextResponder()) next->touchesMoved_withEvent(touches, event);
}

void UIResponder::touchesEnded_withEvent(const UITouchSet& touches, UIEvent* event) {
  if (auto next = nextResponder()) next->touchesEnded_withEvent(touches, event);
}

void UIResponder::touchesCancelled_withEvent(const UITouchSet& touches, UIEvent* event) {
  if (auto next = nextResponder()) next->touchesCancelled_withEvent(touches, event);
}

// A plain responder takes no typed text, so it answers false.
bool UIResponder::insertText(const std::string&) { return false; }
