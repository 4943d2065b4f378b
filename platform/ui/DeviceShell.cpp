#include "platform/ui/DeviceShell.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <optional>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/ui/CAAnimationsRunning.h"
#include "platform/ui/Finger.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/ListShellCommands.h"
#include "platform/ui/ModalAlert.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICollectionViewCell.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextInput.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIWindow.h"

namespace {

const char* kHelp =
    "Commands, each with an example. TEXT may stand in double quotes, which keep\n"
    "its blanks: type \"@阿青 \" then type \"@林间拍客\" gives \"@阿青 @林间拍客\".\n"
    "  tap TEXT | #N         tap the view showing TEXT (controls, cells and views with\n"
    "                        gestures before plain labels), a button of the top alert,\n"
    "                        or view N of the screen: tap 登录, tap #12\n"
    "  double-tap TEXT | #N  two quick taps there: double-tap #14\n"
    "  long-press TEXT | #N  hold a finger there for a moment: long-press 评论\n"
    "  link TEXT             tap the link showing TEXT inside a label or text view:\n"
    "                        link #胶片#\n"
    "  swipe left|right|up|down  a finger across the middle of the screen (turns the\n"
    "                        page of a pager, scrolls a list): swipe left\n"
    "  pinch #N SCALE        two fingers zooming what lies under view N: pinch #14 2\n"
    "  type TEXT             type into the focused text input (else the first on\n"
    "                        screen): type 你好\n"
    "  key backspace [N]     delete the N characters before the cursor: key backspace 2\n"
    "  key return            the return key (sends, searches, goes on): key return\n"
    "  clear                 empty the focused text input: clear\n"
    "  back                  go back one screen: back\n"
    "  tab N                 choose tab N (from 0) of the tab bar: tab 1\n"
    "  alert N               press button N of the top alert: alert 0\n"
    "  scroll N              move the list under the finger by N points (negative goes\n"
    "                        back): scroll 300\n"
    "  pull down | pull up   pull the list to refresh it, or to load more: pull down\n"
    "  select ROW            select row ROW (R, or S.R) of the list on screen as a\n"
    "                        finger on the row's background does: select 0.2\n"
    "  wait SECONDS          let time pass (replies, timers): wait 2\n"
    "  screen                print the screen again: screen\n"
    "  help                  this list: help\n"
    "  quit                  leave: quit\n"
    "After each command the shell lets animations and transitions finish, waits a\n"
    "moment for replies, then prints the screen, the keyboard or the board shown in\n"
    "its place last. A line starting with \"! \" is a command that could not be done.\n";

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

std::string unquote(const std::string& s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

bool parseIndex(const std::string& s, long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtol(s.c_str(), &end, 10);
  return end && *end == '\0' && out >= 0;
}

bool isBlankRect(const CGRect& r) { return r.size.width <= 0 || r.size.height <= 0; }

CGPoint centre(const CGRect& r) { return CGPointMake(CGRectGetMidX(r), CGRectGetMidY(r)); }

std::shared_ptr<UIView> hitAt(const std::shared_ptr<UIWindow>& window, CGPoint point) {
  UIEvent probe({}, 0);
  return window->hitTest_withEvent(point, &probe);
}

// A finger at the view's centre reaches it (or a view inside it, or the view
// it belongs to).
bool reachable(const std::shared_ptr<UIWindow>& window, const std::shared_ptr<UIView>& view, CGPoint p) {
  auto hit = hitAt(window, p);
  return hit && (hit == view || hit->isDescendantOfView(view.get()) || view->isDescendantOfView(hit.get()));
}

// 2: the view takes touches itself or lies inside a control or cell; 1: it
// lies inside a view with a gesture recogniser; 0: a plain view.
int touchRank(const std::shared_ptr<UIView>& view) {
  for (auto v = view; v && !std::dynamic_pointer_cast<UIWindow>(v); v = v->superview()) {
    if (std::dynamic_pointer_cast<UIControl>(v) || std::dynamic_pointer_cast<UITableViewCell>(v) ||
        std::dynamic_pointer_cast<UICollectionViewCell>(v))
      return 2;
    for (const auto& recognizer : v->gestureRecognizers())
      if (recognizer->isEnabled()) return v == view ? 2 : 1;
  }
  return 0;
}

// The screen the user sees: the topmost presented screen, then down through
// the shown tab and navigation stacks.
template <typename T>
std::shared_ptr<T> shownContainer(const std::shared_ptr<UIWindow>& window) {
  if (!window) return nullptr;
  auto vc = window->rootViewController();
  while (vc && vc->presentedViewController()) vc = vc->presentedViewController();
  std::shared_ptr<T> found;
  while (vc) {
    if (auto t = std::dynamic_pointer_cast<T>(vc)) found = t;
    if (auto nav = std::dynamic_pointer_cast<UINavigationController>(vc))
      vc = nav->topViewController();
    else if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(vc))
      vc = tabs->selectedViewController();
    else
      break;
  }
  return found;
}

// The keyboard's own window while it shows an input view.
std::shared_ptr<UIWindow> inputViewWindow() {
  auto& keyboard = UIKeyboard::shared();
  if (!keyboard.isVisible() || !keyboard.owner() || !keyboard.inputView()) return nullptr;
  auto window = keyboard.window();
  return window && !window->isHidden() ? window : nullptr;
}

// Where a finger lands on the part of `view` showing characters of `range`,
// in the view's coordinates; `indexAt` answers the character under a point.
template <typename IndexAt>
std::optional<CGPoint> pointOnRange(const UIView& view, NSRange range, CGFloat step, IndexAt indexAt) {
  const CGRect b = view.bounds();
  for (CGFloat y = step / 2; y < b.size.height; y += step) {
    for (CGFloat x = step / 2; x < b.size.width; x += step) {
      const CGPoint p = CGPointMake(b.origin.x + x, b.origin.y + y);
      const unsigned long index = indexAt(p);
      if (index != NSNotFound && index >= range.location && index < range.location + range.length) return p;
    }
  }
  return std::nullopt;
}

// The ranges of `view` that are links showing `text`.
std::vector<NSRange> linkRanges(const std::shared_ptr<UIView>& view, const std::string& text) {
  std::vector<NSRange> ranges;
  if (auto label = std::dynamic_pointer_cast<LinkLabel>(view)) {
    for (const auto& l : label->links())
      if (l.text == text) ranges.push_back(l.range);
  } else if (auto textView = std::dynamic_pointer_cast<UITextView>(view)) {
    const NSAttributedString attributed = textView->attributedText();
    const std::u16string& units = attributed.utf16();
    attributed.enumerateAttribute_inRange_options_usingBlock(
        NSLinkAttributeName, {0, attributed.length()}, 0, [&](const NSAttributeValue* value, NSRange range, bool&) {
          if (!value) return;
          if (Text::fromUTF16(std::u16string_view(units).substr(range.location, range.length)) == text)
            ranges.push_back(range);
        });
  }
  return ranges;
}

}  // namespace

DeviceShell::DeviceShell(std::istream& in, std::ostream& out, bool interactive)
    : in_(in), out_(out), interactive_(interactive) {}

bool DeviceShell::standardInputIsTerminal() { return isatty(STDIN_FILENO) != 0; }

const char* DeviceShell::helpText() { return kHelp; }

int DeviceShell::run() {
  settle();
  printScreen();
  std::string line;
  while (true) {
    if (interactive_) out_ << "> " << std::flush;
    if (!std::getline(in_, line)) break;
    const std::string command = trim(line);
    if (command.empty() || command.front() == '#') continue;
    if (!interactive_) out_ << "> " << command << "\n";
    const int before = problems_;
    if (!execute(command)) break;
    if (!interactive_ && !keepGoing_ && problems_ > before) {
      out_ << "! the script stops at its first problem (keep going to play on)\n";
      break;
    }
  }
  out_ << std::flush;
  return problems_ > 0 ? 1 : 0;
}

bool DeviceShell::execute(const std::string& line) {
  const std::string command = trim(line);
  const auto space = command.find(' ');
  const std::string verb = command.substr(0, space);
  const std::string arg = space == std::string::npos ? "" : trim(command.substr(space + 1));

  if (verb == "quit" || verb == "exit") return false;
  if (verb == "help") {
    out_ << kHelp;
    return true;
  }
  if (verb == "tap")
    tap(arg);
  else if (verb == "type") {
    if (arg.empty())
      report("type what? (type TEXT; double quotes keep blanks)");
    else if (!typeText(unquote(arg)))
      report("nothing on screen takes text");
  } else if (verb == "key")
    key(arg);
  else if (verb == "clear")
    clear();
  else if (verb == "link")
    link(arg);
  else if (verb == "swipe")
    swipe(arg);
  else if (verb == "double-tap")
    doubleTap(arg);
  else if (verb == "long-press")
    longPress(arg);
  else if (verb == "pinch")
    pinch(arg);
  else if (verb == "back")
    back();
  else if (verb == "tab")
    selectTab(arg);
  else if (verb == "alert")
    pressAlert(arg);
  else if (verb == "wait")
    wait(arg);
  else if (verb == "scroll" || verb == "pull" || verb == "select")
    listCommand(verb, arg);
  else if (verb != "screen") {
    report("unknown command \"" + verb + "\" (try help)");
    return true;
  }
  settle();
  printScreen();
  return true;
}

// ---- Settling

void DeviceShell::settle() {
  RunLoopTesting::runUntilIdle();
  const NSTimeInterval started = Clock::now();
  double repliesWaited = 0;
  // Each round lets one kind of work finish; what it starts is seen by the next.
  for (int round = 0; round < 64; ++round) {
    if (CAAnimationsRunning::count() > 0) {
      const double left = kAnimationSettleSeconds - (Clock::now() - started);
      if (left <= 0) break;
      NSRunLoop::mainRunLoop().runUntil([] { return CAAnimationsRunning::count() == 0; }, left);
      RunLoopTesting::runUntilIdle();
      continue;
    }
    if (awaitingReplies()) {
      const double left = replyWaitSeconds() - repliesWaited;
      if (left <= 0) break;
      const auto from = std::chrono::steady_clock::now();
      RunLoopTesting::waitUntil([this] { return !awaitingReplies(); }, left);
      repliesWaited += std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
      RunLoopTesting::runUntilIdle();
      continue;
    }
    break;
  }
}

void DeviceShell::letTimePass(double seconds) {
  if (Clock::isManual())
    RunLoopTesting::advance(seconds);
  else
    NSRunLoop::mainRunLoop().runUntil([] { return false; }, seconds);
}

// ---- The screen

std::vector<DeviceShell::Spot> DeviceShell::spots() const {
  std::vector<Spot> all;
  auto w = window();
  for (auto& e : ScreenDump::entries(w)) all.push_back({w, std::move(e)});
  if (auto keys = inputViewWindow()) {
    for (auto& e : ScreenDump::entries(keys)) {
      if (e.view == keys) continue;
      e.index = static_cast<int>(all.size());
      all.push_back({keys, std::move(e)});
    }
  }
  return all;
}

void DeviceShell::printScreen() {
  out_ << ScreenDump::describe(window());
  auto& keyboard = UIKeyboard::shared();
  if (keyboard.isVisible() && keyboard.owner()) {
    const CGRect f = keyboard.frame();
    out_ << "keyboard (" << ScreenDump::formatNumber(f.origin.x) << "," << ScreenDump::formatNumber(f.origin.y) << ","
         << ScreenDump::formatNumber(f.size.width) << "," << ScreenDump::formatNumber(f.size.height)
         << ") height=" << ScreenDump::formatNumber(f.size.height);
    if (auto keys = inputViewWindow()) {
      out_ << " input view:\n";
      std::vector<ScreenDump::Entry> board;
      for (auto& spot : spots())
        if (spot.window == keys) board.push_back(spot.entry);
      out_ << ScreenDump::describeEntries(board);
    } else {
      out_ << "\n";
    }
  }
  out_ << "\n";
}

// ---- Fingers

bool DeviceShell::findTarget(const std::string& verb, const std::string& arg, Spot& spot) {
  if (arg.empty()) {
    report(verb + " what? (" + verb + " TEXT or " + verb + " #N)");
    return false;
  }
  if (ModalAlert::topAlert()) {
    report("an alert is showing: press one of its buttons");
    return false;
  }
  const auto all = spots();
  long index = 0;
  if (arg.front() == '#' && parseIndex(arg.substr(1), index)) {
    if (index >= static_cast<long>(all.size())) {
      report("no view " + arg);
      return false;
    }
    spot = all[static_cast<std::size_t>(index)];
    if (isBlankRect(spot.entry.visibleRect)) {
      report("view " + arg + " has no part on screen");
      return false;
    }
    return true;
  }
  const std::string text = unquote(arg);
  std::vector<const Spot*> best;
  int bestRank = -1;
  for (const auto& s : all) {
    if (s.entry.line.text != text || s.entry.line.disabled || isBlankRect(s.entry.visibleRect)) continue;
    if (!reachable(s.window, s.entry.view, centre(s.entry.visibleRect))) continue;
    const int rank = touchRank(s.entry.view);
    if (rank > bestRank) {
      best.clear();
      bestRank = rank;
    }
    if (rank == bestRank) best.push_back(&s);
  }
  if (best.empty()) {
    report("no visible, enabled view a finger can reach shows \"" + text + "\"");
    return false;
  }
  // A label inside the cell that also shows its text is one target: the
  // inner view stands for both.
  const std::vector<const Spot*> matches = best;
  std::erase_if(best, [&](const Spot* outer) {
    return std::any_of(matches.begin(), matches.end(), [&](const Spot* inner) {
      return inner != outer && inner->entry.view->isDescendantOfView(outer->entry.view.get());
    });
  });
  // The top-most of equals: the last one drawn.
  spot = *best.back();
  if (best.size() > 1) {
    out_ << "note: " << best.size() << " views show \"" << text << "\" (";
    for (std::size_t i = 0; i < best.size(); ++i) out_ << (i ? ", #" : "#") << best[i]->entry.index;
    out_ << "): " << verb << " #" << spot.entry.index << ", the top-most\n";
  }
  return true;
}

bool DeviceShell::tap(const std::string& arg) {
  // While an alert shows, its buttons take the taps by title.
  if (ModalAlert::topAlert() && !arg.empty() && arg.front() != '#') {
    if (Finger::tap(unquote(arg), window())) return true;
    report(Finger::lastError());
    return false;
  }
  Spot spot;
  if (!findTarget("tap", arg, spot)) return false;
  if (!Finger::tap(centre(spot.entry.visibleRect), spot.window)) {
    report(Finger::lastError());
    return false;
  }
  return true;
}

bool DeviceShell::doubleTap(const std::string& arg) {
  Spot spot;
  if (!findTarget("double-tap", arg, spot)) return false;
  if (!Finger::doubleTap(centre(spot.entry.visibleRect), spot.window)) {
    report(Finger::lastError());
    return false;
  }
  return true;
}

bool DeviceShell::longPress(const std::string& arg) {
  Spot spot;
  if (!findTarget("long-press", arg, spot)) return false;
  const CGPoint p = centre(spot.entry.visibleRect);
  if (!Finger::down(p, 1, spot.window)) {
    report("nothing takes a touch there");
    return false;
  }
  letTimePass(kLongPressSeconds);
  Finger::up(p, spot.window);
  spot.window->endTapSequence();
  return true;
}

bool DeviceShell::pinch(const std::string& arg) {
  const auto space = arg.find(' ');
  const std::string target = trim(arg.substr(0, space));
  char* end = nullptr;
  const std::string scaleText = space == std::string::npos ? "" : trim(arg.substr(space + 1));
  const double scale = std::strtod(scaleText.c_str(), &end);
  if (target.empty() || scaleText.empty() || *end != '\0' || scale <= 0) {
    report("pinch takes a view and a scale: pinch #N 2 (below 1 zooms out)");
    return false;
  }
  Spot spot;
  if (!findTarget("pinch", target, spot)) return false;
  for (auto v = hitAt(spot.window, centre(spot.entry.visibleRect)); v; v = v->superview()) {
    auto sv = std::dynamic_pointer_cast<UIScrollView>(v);
    if (!sv || sv->maximumZoomScale() <= sv->minimumZoomScale()) continue;
    if (!sv->pinch(scale)) {
      report("what lies there does not zoom now");
      return false;
    }
    return true;
  }
  report("nothing under " + target + " zooms");
  return false;
}

bool DeviceShell::swipe(const std::string& arg) {
  const bool left = arg == "left", right = arg == "right", up = arg == "up", down = arg == "down";
  if (!left && !right && !up && !down) {
    report("swipe left, right, up or down");
    return false;
  }
  if (ModalAlert::topAlert()) {
    report("an alert is showing: press one of its buttons");
    return false;
  }
  auto w = window();
  if (!w) {
    report("no window");
    return false;
  }
  w->layoutIfNeeded();
  const bool sideways = left || right;
  const CGRect b = w->bounds();
  const CGPoint from = centre(b);
  // The top-most scroll view under the finger that moves along the swipe.
  for (auto v = hitAt(w, from); v; v = v->superview()) {
    auto sv = std::dynamic_pointer_cast<UIScrollView>(v);
    if (!sv || !sv->isScrollEnabled()) continue;
    const CGSize content = sv->contentSize(), size = sv->bounds().size;
    if (sideways ? content.width <= size.width : content.height <= size.height) continue;
    const CGFloat page = sideways ? size.width : size.height;
    const CGFloat by = sv->isPagingEnabled() ? page : page * 0.6;
    CGPoint target = sv->contentOffset();
    if (sideways)
      target.x += left ? by : -by;
    else
      target.y += up ? by : -by;
    const CGPoint lo = sv->minimumContentOffset(), hi = sv->maximumContentOffset();
    target = CGPointMake(std::clamp(target.x, lo.x, hi.x), std::clamp(target.y, lo.y, hi.y));
    sv->drag(target, CGPointZero);
    return true;
  }
  // Nothing scrolls that way: the touches go to whatever recognises swipes.
  const CGFloat dx = sideways ? (left ? -0.6 : 0.6) * b.size.width : 0;
  const CGFloat dy = sideways ? 0 : (up ? -0.3 : 0.3) * b.size.height;
  if (!Finger::swipe(from, CGPointMake(from.x + dx, from.y + dy), 5, w)) {
    report(Finger::lastError());
    return false;
  }
  return true;
}

bool DeviceShell::link(const std::string& arg) {
  const std::string text = unquote(arg);
  if (text.empty()) {
    report("link what? (link TEXT: the text the link shows)");
    return false;
  }
  if (ModalAlert::topAlert()) {
    report("an alert is showing: press one of its buttons");
    return false;
  }
  const auto all = spots();
  bool shown = false;
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    const auto& view = it->entry.view;
    if (isBlankRect(it->entry.visibleRect)) continue;
    for (const NSRange range : linkRanges(view, text)) {
      shown = true;
      std::optional<CGPoint> at;
      if (auto label = std::dynamic_pointer_cast<LinkLabel>(view)) {
        const TextLayout layout = label->layoutInBounds();
        const CGPoint origin = label->textOrigin(layout);
        at = pointOnRange(*view, range, 2, [&](CGPoint p) {
          return layout.characterIndexAtPoint(CGPointMake(p.x - origin.x, p.y - origin.y));
        });
      } else if (auto textView = std::dynamic_pointer_cast<UITextView>(view)) {
        at = pointOnRange(*view, range, 4, [&](CGPoint p) { return textView->characterIndexAtPoint(p); });
      }
      if (!at) continue;
      const CGPoint point = view->convertPoint_toView(*at, nullptr);
      const CGRect& visible = it->entry.visibleRect;
      if (point.x < CGRectGetMinX(visible) || point.x >= CGRectGetMaxX(visible) || point.y < CGRectGetMinY(visible) ||
          point.y >= CGRectGetMaxY(visible) || hitAt(it->window, point) != view)
        continue;
      if (!Finger::tap(point, it->window)) {
        report(Finger::lastError());
        return false;
      }
      return true;
    }
  }
  report(shown ? "the link \"" + text + "\" is not where a finger can reach it"
               : "no label or text view on screen has a link showing \"" + text + "\"");
  return false;
}

// ---- Keys

UITextInput* DeviceShell::focusedInput() {
  auto w = window();
  if (!w) return nullptr;
  if (auto responder = w->firstResponder()) return dynamic_cast<UITextInput*>(responder.get());
  // As a finger would: the first text input on screen.
  for (const auto& entry : ScreenDump::entries(w))
    if (auto input = std::dynamic_pointer_cast<UITextInput>(entry.view)) return input.get();
  return nullptr;
}

bool DeviceShell::typeText(const std::string& text) {
  // An alert's own text field takes the typing while the alert shows.
  if (auto alert = std::dynamic_pointer_cast<UIAlertView>(ModalAlert::topAlert())) {
    auto field = alert->textFieldAtIndex(0);
    if (!field) return false;
    field->setText(field->text() + text);
    return true;
  }
  auto w = window();
  if (!w) return false;
  if (auto input = focusedInput()) return input->type(text);
  // A responder of its own that takes keys.
  auto responder = w->firstResponder();
  return responder && responder->insertText(text);
}

bool DeviceShell::key(const std::string& arg) {
  const auto space = arg.find(' ');
  const std::string name = arg.substr(0, space);
  const std::string countText = space == std::string::npos ? "" : trim(arg.substr(space + 1));
  long count = 1;
  if (name != "backspace" && name != "return") {
    report("key backspace [N] or key return");
    return false;
  }
  if (name == "backspace" && !countText.empty() && (!parseIndex(countText, count) || count < 1)) {
    report("key backspace takes a number of characters from 1");
    return false;
  }
  if (name == "return" && !countText.empty()) {
    report("key return takes nothing more");
    return false;
  }
  if (auto alert = std::dynamic_pointer_cast<UIAlertView>(ModalAlert::topAlert())) {
    auto field = alert->textFieldAtIndex(0);
    if (!field || name == "return") {
      report("an alert is showing: press one of its buttons");
      return false;
    }
    std::string text = field->text();
    for (long i = 0; i < count && !text.empty(); ++i)
      text = Text::substringToIndex(text, Text::rangeOfComposedCharacterSequenceAtIndex(text, Text::length(text) - 1).location);
    field->setText(text);
    return true;
  }
  auto input = focusedInput();
  if (!input) {
    report("nothing on screen takes keys");
    return false;
  }
  if (name == "return") {
    if (!input->pressReturn()) {
      report("the return key did nothing here");
      return false;
    }
    return true;
  }
  for (long i = 0; i < count; ++i) {
    if (!input->deleteBackward()) {
      report("the text input on screen does not take keys");
      return false;
    }
  }
  return true;
}

bool DeviceShell::clear() {
  if (auto alert = std::dynamic_pointer_cast<UIAlertView>(ModalAlert::topAlert())) {
    auto field = alert->textFieldAtIndex(0);
    if (!field) {
      report("an alert is showing: press one of its buttons");
      return false;
    }
    field->setText("");
    return true;
  }
  auto input = focusedInput();
  if (!input) {
    report("nothing on screen takes keys");
    return false;
  }
  // As a person would: select everything, then delete it.
  if (!input->setSelection({0, std::numeric_limits<unsigned long>::max()})) {
    report("the text input on screen does not take keys");
    return false;
  }
  if (input->hasText()) input->deleteBackward();
  return true;
}

// ---- Bars, alerts, time, lists

bool DeviceShell::back() {
  if (ModalAlert::topAlert()) {
    report("an alert is showing: press one of its buttons");
    return false;
  }
  auto nav = shownContainer<UINavigationController>(window());
  if (!nav || nav->viewControllers().size() < 2) {
    report("there is no screen to go back to");
    return false;
  }
  auto bar = nav->navigationBar();
  if (auto button = bar->backButton(); button && !nav->isNavigationBarHidden()) {
    if (Finger::tap(button)) return true;
  }
  if (nav->topViewController()->navigationItem()->hidesBackButton()) {
    report("this screen hides its back button");
    return false;
  }
  // No back button on screen: the edge swipe pops.
  nav->popViewControllerAnimated(true);
  return true;
}

bool DeviceShell::selectTab(const std::string& arg) {
  long index = 0;
  if (!parseIndex(arg, index)) {
    report("tab takes a number from 0");
    return false;
  }
  auto tabs = shownContainer<UITabBarController>(window());
  if (!tabs) {
    report("there is no tab bar on screen");
    return false;
  }
  auto button = tabs->tabBar()->buttonAtIndex(static_cast<std::size_t>(index));
  if (!button) {
    report("there is no tab " + arg);
    return false;
  }
  if (!Finger::tap(button)) {
    report(Finger::lastError());
    return false;
  }
  return true;
}

bool DeviceShell::pressAlert(const std::string& arg) {
  long index = 0;
  if (!parseIndex(arg, index)) {
    report("alert takes a button number from 0");
    return false;
  }
  if (!Finger::tapAlertButton(static_cast<NSInteger>(index))) {
    report(Finger::lastError());
    return false;
  }
  return true;
}

bool DeviceShell::wait(const std::string& arg) {
  char* end = nullptr;
  const double seconds = std::strtod(arg.c_str(), &end);
  if (arg.empty() || !end || *end != '\0' || seconds < 0) {
    report("wait takes a number of seconds");
    return false;
  }
  letTimePass(seconds);
  return true;
}

std::shared_ptr<UIWindow> DeviceShell::window() const { return UIApplication::sharedApplication().keyWindow(); }

void DeviceShell::listCommand(const std::string& verb, const std::string& arg) {
  if (ModalAlert::topAlert()) {
    report("an alert is showing: press one of its buttons");
    return;
  }
  std::string problem;
  const bool ok = verb == "scroll" ? ListShellCommands::scroll(window(), arg, problem)
                  : verb == "pull" ? ListShellCommands::pull(window(), arg, problem)
                                   : ListShellCommands::select(window(), arg, problem);
  if (!ok) report(problem);
}

void DeviceShell::report(const std::string& problem) {
  ++problems_;
  out_ << "! " << problem << "\n";
}
