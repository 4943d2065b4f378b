#include "platform/ui/DeviceShell.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <optional>

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/image/ImageManager.h"
#include "platform/ui/CAAnimationsRunning.h"
#include "platform/ui/Finger.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/ListShellCommands.h"
#include "platform/ui/ModalAlert.h"
#include "platform/ui/ModalPanel.h"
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
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextInput.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIWindow.h"

namespace {

// Under the system clock the loop may wake a little after a call falls due.
constexpr double kDueSlackSeconds = 0.1;

const char* kHelp =
    "Commands, each with an example. TEXT may stand in double quotes, which keep\n"
    "its blanks: type \"@阿青 \" then type \"@林间拍客\" gives \"@阿青 @林间拍客\".\n"
    "  tap TEXT | #N         tap the view showing TEXT (blanks around it do not count,\n"
    "                        and the one text that starts with it will do; controls,\n"
    "                        cells and views with gestures before plain labels), a\n"
    "                        button of the top alert, or view N of the screen:\n"
    "                        tap 登录, tap 下一步 for \"下一步(3)\", tap #12. When TEXT\n"
    "                        shows in several places (the 回复 of every row), nothing\n"
    "                        is tapped: each place is listed with its number and row,\n"
    "                        and tap #N chooses one. A view covered by another (the\n"
    "                        photo browser) is not tapped either: the line says what\n"
    "                        the finger would land on. A tap where nothing takes it\n"
    "                        (a name beside an avatar) changes nothing: a note says\n"
    "                        so and names what in that row takes taps\n"
    "  tap image=NAME        tap the view showing the picture NAME, or the bar button\n"
    "                        of system item NAME: tap image=search, tap image=refresh;\n"
    "                        a picture that takes no touches passes the tap to what\n"
    "                        lies beneath it (the raised camera over the tab bar's\n"
    "                        centre button): tap image=zavo\n"
    "  tap kind=KIND         tap the view of a kind: tap kind=AvatarImageView\n"
    "  double-tap TEXT | #N  two quick taps there: double-tap #14\n"
    "  long-press TEXT | #N  hold a finger there for a moment: long-press 评论\n"
    "  link TEXT | #N TEXT   tap the link showing TEXT (blanks around it do not count)\n"
    "                        inside a label or text view, or inside view N when several\n"
    "                        show it: link #胶片#, link 老周的胶片, link #34 @阿青\n"
    "  swipe [#N] left|right|up|down  a finger across the middle of the screen, or\n"
    "                        across view N (or a view named as for tap), which turns\n"
    "                        the page of a pager or a board, scrolls a list, or on a\n"
    "                        row drags across that row: a left swipe on a row a list\n"
    "                        lets you delete shows its 删除 button (tap 删除 deletes,\n"
    "                        a tap elsewhere puts it away): swipe left, swipe #21 left,\n"
    "                        swipe kind=UICollectionView up, swipe 可以约拍吗？ left\n"
    "  pinch #N SCALE        two fingers zooming what lies under view N, by a scale\n"
    "                        above 0 (below 1 zooms out): pinch #14 2\n"
    "  type TEXT             type into the focused text input or search bar, else tap\n"
    "                        the first on screen that takes text (not a read-only one)\n"
    "                        and type there: type 你好\n"
    "  key backspace [N]     delete the N characters before the cursor: key backspace 2\n"
    "  key return            the return key, as the focused input takes it: a search\n"
    "                        bar or search field searches; either sign-in field\n"
    "                        signs in; the sign-up's number goes to its password,\n"
    "                        its password signs up; the code and password-reset\n"
    "                        fields go on as their button does; a text view (a\n"
    "                        chat's input, a comment bar, the compose text, the\n"
    "                        intro) starts a new line and sends nothing (tap 发送\n"
    "                        sends); other fields do nothing with it: key return\n"
    "  clear                 empty the focused text input or search bar: clear\n"
    "  back                  go back one screen through the way back it shows, as a\n"
    "                        finger does: the bar's back button, a 返回 or 取消 in its\n"
    "                        place (which may ask first), or the screen's own back\n"
    "                        arrow; close a screen shown over the others with its own\n"
    "                        close or cancel button, or what lies over every screen\n"
    "                        (the photo browser closes with a tap on its photo): back\n"
    "  tab N                 choose tab N (from 0) of the tab bar, the raised centre\n"
    "                        button counted among them: tab 1, tab 2\n"
    "  alert N               press button N of the top alert, action sheet or panel\n"
    "                        (the app's confirm panel, a pop-up menu, the share\n"
    "                        sheet), numbered [N] where the screen lists it: alert 0\n"
    "  scroll N              move the list under the finger by N points in finger\n"
    "                        strokes, so every row passes and next pages load on the\n"
    "                        way (negative goes back): scroll 300, scroll 100000\n"
    "  pull down | pull up   pull the list to refresh it, or past its end to load\n"
    "                        its next page: pull up\n"
    "  select ROW            select row ROW (R, or S.R) of the list on screen as a\n"
    "                        finger on the row's background does: select 0.2\n"
    "  wait SECONDS          let time pass (replies, timers), 0 to 86400: wait 2\n"
    "  brief on | off        after each command print only the texts, controls and\n"
    "                        what changed (marked *), or the whole tree: brief on\n"
    "  screen                print the screen again: screen\n"
    "  help                  this list: help\n"
    "  quit                  leave: quit\n"
    "After each command the shell lets animations and transitions finish, waits a\n"
    "moment for replies and pictures, then prints the screen: first a line for each\n"
    "text that showed for a moment since the command before (toast \"…\", hud \"…\"),\n"
    "then the alerts, the window, the keyboard or the board shown in its place.\n"
    "A line starting with \"! \" is a command that could not be done.\n";

using ShellTargets::centre;
using ShellTargets::hitAt;
using ShellTargets::isBlankRect;
using ShellTargets::parseIndex;
using ShellTargets::trim;
using ShellTargets::unquote;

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

// The ranges of `view` that are links showing `text`, blanks around either
// not counted (a name link reads "老周的胶片 ").
std::vector<NSRange> linkRanges(const std::shared_ptr<UIView>& view, const std::string& text) {
  std::vector<NSRange> ranges;
  if (auto label = std::dynamic_pointer_cast<LinkLabel>(view)) {
    for (const auto& l : label->links())
      if (trim(l.text) == text) ranges.push_back(l.range);
  } else if (auto textView = std::dynamic_pointer_cast<UITextView>(view)) {
    const NSAttributedString attributed = textView->attributedText();
    const std::u16string& units = attributed.utf16();
    attributed.enumerateAttribute_inRange_options_usingBlock(
        NSLinkAttributeName, {0, attributed.length()}, 0, [&](const NSAttributeValue* value, NSRange range, bool&) {
          if (!value) return;
          if (trim(Text::fromUTF16(std::u16string_view(units).substr(range.location, range.length))) == text)
            ranges.push_back(range);
        });
  }
  return ranges;
}

}  // namespace

DeviceShell::DeviceShell(std::istream& in, std::ostream& out, bool interactive)
    : in_(&in), out_(out), interactive_(interactive) {}

DeviceShell::DeviceShell(int input, std::ostream& out, Writer writer)
    : live_(std::make_unique<LiveLines>(input)), out_(out), interactive_(writer == Writer::Person) {}

std::optional<DeviceShell::Writer> DeviceShell::liveWriterOf(int fd) {
  if (isatty(fd)) return Writer::Person;
  // A regular file has all its lines already; anything else (a pipe, a FIFO,
  // a socket, a device) may keep the shell waiting for the next.
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) return std::nullopt;
  return Writer::Program;
}

const char* DeviceShell::helpText() { return kHelp; }

int DeviceShell::run() {
  settle();
  printScreen();
  std::string line;
  while (true) {
    if (interactive_) out_ << "> ";
    // What was printed shows before the shell waits for more.
    out_ << std::flush;
    if (!nextLine(line)) break;
    const std::string command = trim(line);
    if (command.empty() || command.front() == '#') continue;
    // Echoed as the screen prints text: a typed ESC must not drive the terminal.
    if (!interactive_) out_ << "> " << Log::escapeControls(command) << "\n";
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

bool DeviceShell::nextLine(std::string& line) {
  if (!live_) return static_cast<bool>(std::getline(*in_, line));
  const auto lineCame = [this] { return live_->hasLine() || live_->ended(); };
  live_->listen();
  while (!lineCame()) {
    if (Clock::isManual())
      stepToNextDue(lineCame);
    else
      NSRunLoop::mainRunLoop().runUntil(lineCame, kLongestWaitSeconds);
  }
  live_->stopListening();
  if (auto next = live_->takeLine()) {
    line = std::move(*next);
    return true;
  }
  return false;
}

void DeviceShell::stepToNextDue(const std::function<bool()>& lineCame) {
  const NSTimeInterval due = RunLoopTesting::nextDue();
  if (!std::isfinite(due) || due < Clock::now()) {
    // Nothing will fall due (or what is overdue has nobody to run it): the
    // line is what changes things.
    RunLoopTesting::waitUntil(lineCame, kLongestWaitSeconds);
    return;
  }
  NSRunLoop::mainRunLoop().runUntil(lineCame, std::max(0.0, due - Clock::now()));
  RunLoopTesting::waitUntil([&] { return lineCame() || !loadsPending(); }, replyWaitSeconds());
  RunLoopTesting::runUntilIdle();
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
    else
      typeText(unquote(arg));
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
  else if (verb == "brief")
    setBriefCommand(arg);
  else if (verb == "scroll" || verb == "pull" || verb == "select")
    listCommand(verb, arg);
  else if (verb != "screen") {
    report("unknown command \"" + verb + "\" (try help)");
    return true;
  }
  settle();
  sayWhenTheTapChangedNothing();
  printScreen(verb == "screen");
  return true;
}

// ---- Settling

bool DeviceShell::picturesLoading() { return ImageManager::loadsInFlight() > 0; }

void DeviceShell::settle() {
  RunLoopTesting::runUntilIdle();
  double animationsWaited = 0;
  double repliesWaited = 0;
  double delayedCallsWaited = 0;
  // Each round lets one kind of work finish; what it starts is seen by the
  // next (a reply fills a list, whose rows load pictures, which fade in; a
  // tab's delayed reload shows its rows).
  for (int round = 0; round < 64; ++round) {
    if (CAAnimationsRunning::count() > 0 && animationsWaited < kAnimationSettleSeconds) {
      const NSTimeInterval from = Clock::now();
      NSRunLoop::mainRunLoop().runUntil([] { return CAAnimationsRunning::count() == 0; },
                                        kAnimationSettleSeconds - animationsWaited);
      animationsWaited += std::max(Clock::now() - from, 0.001);
      RunLoopTesting::runUntilIdle();
      continue;
    }
    if (loadsPending() && repliesWaited < replyWaitSeconds()) {
      const auto from = std::chrono::steady_clock::now();
      RunLoopTesting::waitUntil([this] { return !loadsPending(); }, replyWaitSeconds() - repliesWaited);
      repliesWaited += std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
      RunLoopTesting::runUntilIdle();
      continue;
    }
    // A call the screen put off for a moment (a table reloaded 0.3 s after
    // its tab was chosen) is what a finger sees next: the clock passes to it.
    // Repeating timers (a poll, a countdown) are never chased, nor what was
    // put off for longer (a note's own time on screen).
    const NSTimeInterval now = Clock::now();
    const NSTimeInterval due = NSRunLoop::mainRunLoop().nextOneShotDue(kShortDelaySeconds);
    if (std::isfinite(due) && delayedCallsWaited < kAnimationSettleSeconds) {
      const auto ran = [due] { return NSRunLoop::mainRunLoop().nextOneShotDue(kShortDelaySeconds) > due; };
      NSRunLoop::mainRunLoop().runUntil(ran, std::max(due - now, 0.0) + kDueSlackSeconds);
      delayedCallsWaited += std::max(Clock::now() - now, 0.001);
      RunLoopTesting::runUntilIdle();
      continue;
    }
    // Nothing left to wait for. What reached the main queue while the shell
    // looked (a reply that landed as its wait ran out, the redraws it asks,
    // the notifications it posts) runs before the print, and what that
    // starts gets another round: the screen printed is the one the next
    // command meets.
    if (!RunLoopTesting::runUntilIdle()) break;
  }
}

void DeviceShell::letRepliesLand(bool atEnd, bool& gaveUp) {
  RunLoopTesting::runUntilIdle();
  // A next page makes the list longer, and a picture landing in a row that
  // takes its height from it moves the end: both land before the next stroke,
  // so where the strokes stop does not depend on how fast they came.
  if (!loadsPending() || (gaveUp && !atEnd)) return;
  // Each stroke's loads get the whole wait. Once they do not come in time (a
  // server holding a request, or one slow to answer), the strokes go on
  // without waiting, until the end of the list, where what is on its way gets
  // one more wait before the scroll stops there.
  gaveUp = !RunLoopTesting::waitUntil([this] { return !loadsPending(); }, replyWaitSeconds());
  RunLoopTesting::runUntilIdle();
}

void DeviceShell::letTimePass(double seconds) {
  if (Clock::isManual())
    RunLoopTesting::advance(seconds);
  else
    NSRunLoop::mainRunLoop().runUntil([] { return false; }, seconds);
}

// ---- The screen

std::vector<DeviceShell::Spot> DeviceShell::spots() const { return spots(true); }

std::vector<DeviceShell::Spot> DeviceShell::spots(bool keyboardCovers) const {
  std::vector<Spot> all;
  auto w = window();
  constexpr CGFloat kNoKeyboard = std::numeric_limits<CGFloat>::infinity();
  const CGFloat top = keyboardCovers ? keyboardTop(w).value_or(kNoKeyboard) : kNoKeyboard;
  for (auto& e : ScreenDump::entries(w)) {
    // What lies under the keyboard (its keys or a board) is out of reach.
    if (CGRectGetMaxY(e.visibleRect) > top)
      e.visibleRect.size.height = std::max<CGFloat>(0, top - CGRectGetMinY(e.visibleRect));
    all.push_back({w, std::move(e)});
  }
  if (auto keys = inputViewWindow()) {
    for (auto& e : ScreenDump::entries(keys)) {
      if (e.view == keys) continue;
      e.index = static_cast<int>(all.size());
      all.push_back({keys, std::move(e)});
    }
  }
  return all;
}

std::optional<CGFloat> DeviceShell::keyboardTop(const std::shared_ptr<UIWindow>& window) {
  const auto& keyboard = UIKeyboard::shared();
  if (!window || !keyboard.isVisible() || !keyboard.owner()) return std::nullopt;
  return CGRectGetMinY(keyboard.frame()) - window->frame().origin.y;
}

void DeviceShell::printShownTexts() {
  auto w = window();
  if (!w) return;
  for (const auto& shown : w->takeShownTexts()) out_ << shown.kind << " " << ScreenDump::quote(shown.text) << "\n";
}

void DeviceShell::printScreen(bool boardInFull) {
  printShownTexts();
  if (brief_) {
    if (auto w = window()) {
      const auto all = ScreenDump::entries(w);
      out_ << ScreenDump::describeAlerts(all) << briefScreen_.describe(all);
    } else {
      out_ << ScreenDump::describeAlerts(w) << "(no window)\n";
    }
  } else {
    out_ << ScreenDump::describe(window());
  }
  auto& keyboard = UIKeyboard::shared();
  if (keyboard.isVisible() && keyboard.owner()) {
    const CGRect f = keyboard.frame();
    out_ << "keyboard (" << ScreenDump::formatNumber(f.origin.x) << "," << ScreenDump::formatNumber(f.origin.y) << ","
         << ScreenDump::formatNumber(f.size.width) << "," << ScreenDump::formatNumber(f.size.height)
         << ") height=" << ScreenDump::formatNumber(f.size.height);
    if (auto keys = inputViewWindow()) {
      std::vector<ScreenDump::Entry> board;
      for (auto& spot : spots())
        if (spot.window == keys) board.push_back(spot.entry);
      // Brief, a board is a line or two; `screen` lists its keys.
      // Its line is marked when it changed since the last screen, as any line is.
      const std::string summary = brief_ ? briefScreen_.describeBoardChange(board) : "";
      if (brief_ && !boardInFull)
        out_ << "\n" << summary;
      else
        out_ << " input view:\n" << ScreenDump::describeEntries(board);
    } else {
      out_ << "\n";
    }
  }
  out_ << "\n";
}

// ---- Fingers

bool DeviceShell::findTarget(const std::string& verb, const std::string& arg, Spot& spot, CGPoint& point) {
  if (!arg.empty() && ModalAlert::topAlert()) {
    report("an alert is showing: press one of its buttons");
    return false;
  }
  const auto found = ShellTargets::find(spots(), verb, arg);
  if (!found.found) {
    // Say so when it is the keyboard that hides it.
    if (keyboardTop(window())) {
      if (const auto uncovered = ShellTargets::find(spots(false), verb, arg);
          uncovered.found && uncovered.spot.window == window()) {
        report(ShellTargets::named(uncovered.spot) +
               " is under the keyboard: a finger cannot reach it while the keyboard shows");
        return false;
      }
    }
    report(found.problem);
    return false;
  }
  if (!found.note.empty()) out_ << found.note << "\n";
  spot = found.spot;
  point = found.point;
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
  CGPoint point;
  if (!findTarget("tap", arg, spot, point)) return false;
  // No control there: whether anything took the tap shows once it has settled.
  if (!ShellTargets::controlTakesTapAt(spot.window, point))
    quietTap_ = QuietTap{looksNow(), ShellTargets::nothingTookTheTap(spots(), spot, point)};
  if (!Finger::tap(point, spot.window)) {
    quietTap_.reset();
    report(Finger::lastError());
    return false;
  }
  return true;
}

DeviceShell::Looks DeviceShell::looksNow() const {
  Looks looks;
  looks.window = window();
  looks.screen = ScreenDump::describe(looks.window);
  const auto& keyboard = UIKeyboard::shared();
  if (keyboard.isVisible() && keyboard.owner()) {
    looks.screen += "keyboard";
    if (auto keys = inputViewWindow()) looks.screen += "\n" + ScreenDump::describe(keys);
  }
  looks.shownTexts = looks.window ? looks.window->shownTextsRecorded() : 0;
  looks.requests = requestsSent();
  looks.nextPutOff = NSRunLoop::mainRunLoop().nextOneShotDue(kLongestWaitSeconds);
  return looks;
}

void DeviceShell::sayWhenTheTapChangedNothing() {
  if (!quietTap_) return;
  if (looksNow() == quietTap_->before) out_ << quietTap_->note << "\n";
  quietTap_.reset();
}

bool DeviceShell::doubleTap(const std::string& arg) {
  Spot spot;
  CGPoint point;
  if (!findTarget("double-tap", arg, spot, point)) return false;
  if (!Finger::doubleTap(point, spot.window)) {
    report(Finger::lastError());
    return false;
  }
  return true;
}

bool DeviceShell::longPress(const std::string& arg) {
  Spot spot;
  CGPoint p;
  if (!findTarget("long-press", arg, spot, p)) return false;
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
  if (target.empty() || scaleText.empty() || *end != '\0' || !std::isfinite(scale) || scale <= 0) {
    report("pinch takes a view and a scale above 0: pinch #N 2 (below 1 zooms out)");
    return false;
  }
  Spot spot;
  CGPoint point;
  if (!findTarget("pinch", target, spot, point)) return false;
  for (auto v = hitAt(spot.window, point); v; v = v->superview()) {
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
  // swipe DIRECTION, or swipe WHERE DIRECTION across the view `tap WHERE`
  // would touch (#N, a text, image=NAME, kind=KIND).
  const auto last = arg.rfind(' ');
  const std::string direction = last == std::string::npos ? arg : arg.substr(last + 1);
  const std::string target = last == std::string::npos ? "" : trim(arg.substr(0, last));
  if (direction != "left" && direction != "right" && direction != "up" && direction != "down") {
    report("swipe left, right, up or down, across the screen or across a view: swipe left, swipe #21 left");
    return false;
  }
  if (ModalAlert::topAlert()) {
    report("an alert is showing: press one of its buttons");
    return false;
  }
  std::shared_ptr<UIWindow> w;
  CGRect area;
  CGPoint from;
  if (!target.empty()) {
    Spot spot;
    if (!findTarget("swipe", target, spot, from)) return false;
    w = spot.window;
    area = spot.entry.visibleRect;
  } else {
    w = window();
    if (!w) {
      report("no window");
      return false;
    }
    w->layoutIfNeeded();
    area = w->bounds();
    from = centre(area);
  }
  std::string problem;
  if (!ListShellCommands::swipe(w, from, area, direction, problem)) {
    report(problem);
    return false;
  }
  return true;
}

// Where a finger lands on a link showing `text` in the spot's view and
// reaches it there; nothing when no such link is in reach.
std::optional<CGPoint> DeviceShell::linkPoint(const Spot& spot, const std::string& text, bool& shown) const {
  const auto& view = spot.entry.view;
  if (isBlankRect(spot.entry.visibleRect)) return std::nullopt;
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
    const CGRect& visible = spot.entry.visibleRect;
    if (point.x < CGRectGetMinX(visible) || point.x >= CGRectGetMaxX(visible) || point.y < CGRectGetMinY(visible) ||
        point.y >= CGRectGetMaxY(visible) || hitAt(spot.window, point) != view)
      continue;
    return point;
  }
  return std::nullopt;
}

bool DeviceShell::link(const std::string& arg) {
  // link TEXT, or link #N TEXT for the link in view N.
  std::string asked = arg;
  long index = -1;
  if (const auto space = arg.find(' '); !arg.empty() && arg.front() == '#' && space != std::string::npos) {
    long number = 0;
    if (parseIndex(arg.substr(1, space - 1), number)) {
      index = number;
      asked = trim(arg.substr(space + 1));
    }
  }
  const std::string text = trim(unquote(asked));
  if (text.empty()) {
    report("link what? (link TEXT, or link #N TEXT: the text the link shows)");
    return false;
  }
  if (ModalAlert::topAlert()) {
    report("an alert is showing: press one of its buttons");
    return false;
  }
  const auto all = spots();
  if (index >= static_cast<long>(all.size())) {
    report("no view #" + std::to_string(index));
    return false;
  }
  bool shown = false;
  std::vector<const Spot*> places;
  std::vector<CGPoint> points;
  for (const auto& spot : all) {
    if (index >= 0 && spot.entry.index != index) continue;
    if (const auto point = linkPoint(spot, text, shown)) {
      places.push_back(&spot);
      points.push_back(*point);
    }
  }
  if (places.empty()) {
    const std::string where = index >= 0 ? "view #" + std::to_string(index) : "no label or text view on screen";
    report(shown ? "the link " + ScreenDump::quote(text) + " is not where a finger can reach it"
                 : (index >= 0 ? where + " has no link showing " : where + " has a link showing ") +
                       ScreenDump::quote(text));
    return false;
  }
  if (places.size() > 1) {
    report(ShellTargets::severalPlaces(all, places, ScreenDump::quote(text), "link #N " + text));
    return false;
  }
  if (!Finger::tap(points.front(), places.front()->window)) {
    report(Finger::lastError());
    return false;
  }
  return true;
}

// ---- Keys

DeviceShell::Keys DeviceShell::keysOf(const std::shared_ptr<UIResponder>& responder) {
  Keys keys;
  keys.input = dynamic_cast<UITextInput*>(responder.get());
  if (!keys.input) keys.bar = std::dynamic_pointer_cast<UISearchBar>(responder);
  return keys;
}

DeviceShell::Keys DeviceShell::focusedKeys() const {
  const auto w = window();
  return w ? keysOf(w->firstResponder()) : Keys{};
}

std::vector<ScreenDump::Entry> DeviceShell::reachableInputs() const {
  std::vector<ScreenDump::Entry> inputs;
  const auto w = window();
  if (!w) return inputs;
  // Text inputs and search bars that can take focus (an editable text view
  // or an enabled field, not a message's read-only text) where a finger
  // reaches them.
  for (auto& entry : ScreenDump::entries(w)) {
    if (!keysOf(entry.view) || !entry.view->canBecomeFirstResponder() || entry.line.disabled ||
        isBlankRect(entry.visibleRect))
      continue;
    const auto hit = hitAt(w, centre(entry.visibleRect));
    if (!hit || !(hit == entry.view || hit->isDescendantOfView(entry.view.get()))) continue;
    inputs.push_back(std::move(entry));
  }
  return inputs;
}

DeviceShell::Keys DeviceShell::tapInputWaitingForText(std::string& problem) {
  // As a person would who types without touching a field first: into the
  // blank that waits for it. A field that already shows something is left
  // alone: it may be a choice that opens a picker (the sign-up's country)
  // rather than take text.
  for (const auto& entry : reachableInputs()) {
    const Keys keys = keysOf(entry.view);
    if (keys.input ? keys.input->hasText() : !keys.bar->text().empty()) continue;
    const auto w = window();
    if (!Finger::tap(centre(entry.visibleRect), w)) {
      problem = Finger::lastError();
      return {};
    }
    // The tap may have been refused editing (or opened something else).
    const auto responder = w->firstResponder();
    if (responder == entry.view) return keysOf(responder);
    problem = "#" + std::to_string(entry.index) + " " + entry.line.kind + " took the tap but not the keys";
    return {};
  }
  problem = nothingFocused(true);
  return {};
}

std::string DeviceShell::nothingFocused(bool typing) const {
  const auto inputs = reachableInputs();
  if (inputs.empty()) return typing ? "nothing on screen takes text" : "nothing is focused, and nothing on screen takes text";
  std::string why = typing ? "nothing is focused and no empty input waits for text"
                           : "nothing is focused, so no keyboard shows";
  why += ": tap the input to type into first (";
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    if (i > 0) why += ", ";
    why += "#" + std::to_string(inputs[i].index);
    if (!inputs[i].line.text.empty()) why += " " + ScreenDump::quote(inputs[i].line.text);
  }
  return why + ")";
}

bool DeviceShell::typeText(const std::string& text) {
  // An alert's own text field takes the typing while the alert shows.
  if (auto alert = std::dynamic_pointer_cast<UIAlertView>(ModalAlert::topAlert())) {
    auto field = alert->textFieldAtIndex(0);
    if (!field) {
      report("an alert is showing: press one of its buttons");
      return false;
    }
    field->setText(field->text() + text);
    return true;
  }
  auto w = window();
  if (!w) {
    report("no window");
    return false;
  }
  // A responder of its own that takes keys.
  const auto responder = w->firstResponder();
  if (responder && !keysOf(responder) && responder->insertText(text)) return true;
  Keys keys = focusedKeys();
  std::string problem;
  if (!keys) keys = tapInputWaitingForText(problem);
  if (!keys) {
    report(problem);
    return false;
  }
  if (keys.input ? keys.input->type(text) : keys.bar->insertText(text)) return true;
  report("the input on screen does not take text");
  return false;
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
  const Keys keys = focusedKeys();
  if (!keys) {
    report(nothingFocused(false));
    return false;
  }
  if (name == "return") {
    // A search bar's return key is its search button.
    if (keys.bar) {
      keys.bar->pressSearchButton();
      return true;
    }
    if (!keys.input->pressReturn()) {
      report("the return key did nothing here");
      return false;
    }
    return true;
  }
  for (long i = 0; i < count; ++i) {
    if (keys.bar) {
      keys.bar->deleteBackward();
    } else if (!keys.input->deleteBackward()) {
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
  const Keys keys = focusedKeys();
  if (!keys) {
    report(nothingFocused(false));
    return false;
  }
  // As a person would: a search bar's clear button, else select everything
  // and delete it.
  if (keys.bar) {
    keys.bar->clearText();
    return true;
  }
  if (!keys.input->setSelection({0, std::numeric_limits<unsigned long>::max()})) {
    report("the text input on screen does not take keys");
    return false;
  }
  if (keys.input->hasText()) keys.input->deleteBackward();
  return true;
}

// ---- Bars, alerts, time, lists

bool DeviceShell::back() {
  if (ModalAlert::topAlert()) {
    report("an alert is showing: press one of its buttons");
    return false;
  }
  // What lies over every screen goes first, as a person closes it.
  if (const auto over = ShellTargets::findOverlayClose(spots()); over.found) return closeOverlay(over);
  const auto w = window();
  auto nav = shownContainer<UINavigationController>(w);
  if (!nav || nav->viewControllers().size() < 2) {
    // A screen shown over the others goes as a person closes it.
    if (w && w->rootViewController() && w->rootViewController()->presentedViewController()) return closePresented();
    report("there is no screen to go back to");
    return false;
  }
  return backInStack(*nav);
}

bool DeviceShell::backInStack(UINavigationController& nav) {
  // As a finger goes back: the bar's back button, else a left item that goes
  // back in its place (a screen's own "返回", which may ask first); with the
  // bar hidden, the screen's own back button. The stack is never popped past
  // what the screen would do itself.
  const auto bar = nav.navigationBar();
  if (bar && !nav.isNavigationBarHidden() && !bar->isHidden()) {
    if (const auto button = bar->backButton()) {
      if (Finger::tap(button)) return true;
      report(Finger::lastError());
      return false;
    }
    const auto& left = bar->leftItemViews();
    if (const auto way = ShellTargets::findWayBack(spots(), left); way.found) return tapWayBack(way);
    if (left.empty()) {
      const auto item = bar->topItem();
      report(item && item->hidesBackButton() ? "this screen hides its back button: there is no way back a finger can take"
                                             : "this screen shows no back button: there is no way back a finger can take");
      return false;
    }
    std::string items;
    for (const auto& spot : spots())
      if (std::find(left.begin(), left.end(), spot.entry.view) != left.end())
        items += (items.empty() ? "#" : ", #") + std::to_string(spot.entry.index) + " " +
                 ScreenDump::describeContent(spot.entry.line);
    report("this screen shows no back button, and its left item" + std::string(left.size() > 1 ? "s " : " ") +
           (items.empty() ? "" : "(" + items + ") ") + "does not go back");
    return false;
  }
  const auto top = nav.topViewController();
  if (top && top->isViewLoaded()) {
    if (const auto way = ShellTargets::findWayBack(spots(), {top->view()}); way.found) return tapWayBack(way);
  }
  report("the navigation bar is hidden, and this screen shows no back button of its own a finger can reach");
  return false;
}

bool DeviceShell::tapWayBack(const ShellTargets::Found& way) {
  out_ << way.note << "\n";
  if (Finger::tap(way.point, way.spot.window)) return true;
  report(Finger::lastError());
  return false;
}

bool DeviceShell::closeOverlay(const ShellTargets::Found& way) {
  if (!way.note.empty()) out_ << way.note << "\n";
  if (!Finger::tap(way.point, way.spot.window)) {
    report(Finger::lastError());
    return false;
  }
  settle();
  const auto after = spots();
  if (std::any_of(after.begin(), after.end(), [&](const Spot& s) { return s.entry.view == way.spot.entry.view; })) {
    report("the tap did not close what lies over the screen");
    return false;
  }
  return true;
}

bool DeviceShell::closePresented() {
  const auto found = ShellTargets::findClose(spots());
  if (!found.found) {
    report(found.problem);
    return false;
  }
  out_ << found.note << "\n";
  if (!Finger::tap(found.point, found.spot.window)) {
    report(Finger::lastError());
    return false;
  }
  return true;
}

bool DeviceShell::setBriefCommand(const std::string& arg) {
  if (arg != "on" && arg != "off") {
    report("brief on or brief off");
    return false;
  }
  brief_ = arg == "on";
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
  if (ModalAlert::topAlert()) {
    if (Finger::tapAlertButton(static_cast<NSInteger>(index))) return true;
    report(Finger::lastError());
    return false;
  }
  // A panel the app lays over the screen: its button N, tapped as a finger
  // does (numbered as the screen lists them).
  const auto panels = ModalPanel::showing(window());
  if (panels.empty()) {
    report("no alert or panel is showing");
    return false;
  }
  const auto& top = panels.front();
  const auto buttons = top.panel->panelButtons();
  if (index >= static_cast<long>(buttons.size())) {
    std::string has;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      DumpLine line;
      buttons[i]->describeForDump(line);
      has += (i == 0 ? "" : ", ") + std::to_string(i) + (line.text.empty() ? "" : " " + ScreenDump::quote(line.text));
    }
    report("the " + top.panel->panelKind() + " has no button " + std::to_string(index) +
           (has.empty() ? "" : " (it has " + has + ")"));
    return false;
  }
  if (!Finger::tap(buttons[static_cast<std::size_t>(index)])) {
    report(Finger::lastError());
    return false;
  }
  return true;
}

bool DeviceShell::wait(const std::string& arg) {
  char* end = nullptr;
  const double seconds = std::strtod(arg.c_str(), &end);
  // NaN fails both comparisons.
  if (arg.empty() || !end || *end != '\0' || !(seconds >= 0 && seconds <= kLongestWaitSeconds)) {
    report("wait takes a number of seconds from 0 to 86400 (a day): wait 2");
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
  bool ok = false;
  if (verb == "scroll") {
    bool gaveUp = false;
    ok = ListShellCommands::scroll(window(), arg, problem,
                                   [this, &gaveUp](bool atEnd) { letRepliesLand(atEnd, gaveUp); });
    // Stopped at the end of what has come, its last wait run out: the list
    // may go on once the reply lands, which a silent stop would hide.
    if (ok && gaveUp && awaitingReplies())
      out_ << "note: the strokes stopped at the end of what has come while a reply is still on its way: "
              "wait, then scroll again to go on\n";
  } else if (verb == "pull") {
    const std::size_t sent = requestsSent();
    ok = ListShellCommands::pull(window(), arg, problem, [this, sent] { return requestsSent() > sent; });
  } else {
    ok = ListShellCommands::select(window(), arg, problem);
  }
  if (!ok) report(problem);
}

void DeviceShell::report(const std::string& problem) {
  ++problems_;
  // Every line of it marked, and escaped as the screen prints text.
  std::size_t from = 0;
  while (true) {
    const auto end = problem.find('\n', from);
    out_ << "! " << Log::escapeControls(std::string_view(problem).substr(from, end - from)) << "\n";
    if (end == std::string::npos) break;
    from = end + 1;
  }
}
