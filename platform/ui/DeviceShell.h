#pragma once
// A text console for the running app: reads commands, acts as a finger and a
// keyboard would, and prints the screen after each (`help` lists them all).
//
// After every command the shell settles before it prints: it runs what is
// queued, lets the clock pass until no animation, transition or presentation
// is under way (at most kAnimationSettleSeconds of it), and waits a bounded
// while (replyWaitSeconds) for the replies a subclass says are pending and
// for the pictures the screen is loading, then lets the clock pass to each
// call put off for a moment (a one-shot timer or delayed block of at most
// kShortDelaySeconds: a tab's table reloaded 0.3 s later; never a repeating
// timer). It ends only when a last pass of the loop ran nothing: what reached
// the main queue as it looked last (a reply that landed as its wait ran out,
// the redraws and notifications it brings) runs before the print, and what
// that starts gets another round. So the printed tree is the one the next
// command meets; `wait` lets more time pass.
//
// The printed screen starts with a line for every text that showed for a
// moment since the last command (`toast "…"`, `hud "…"`, kept by the window
// even when it has faded), then the alerts and the panels (ModalPanel: the
// app's confirm panel, a pop-up menu...) with their buttons numbered as
// `alert N` presses them, the key window and, while the
// keyboard is up, the keyboard: one line with its frame (its height) for the
// system keys, or the input view shown instead (an emoji or tag board) with
// its keys, numbered after the window's views so `tap #N` and `tap TEXT`
// reach them. In brief mode (setBrief, `brief on`) the window is printed as
// BriefScreen does, with the same numbers, and a board in a line or two
// (BriefScreen::describeBoard) except on `screen`, which lists its keys.
//
// `tap` finds its view as ShellTargets says: by number, by text (outer blanks
// ignored, else a unique start), by picture or by kind, and refuses a name
// shown in several places, listing them. A tap that lands where no control
// takes it and changes nothing a person could tell (the screen, its alerts
// and keyboard, a text that showed for a moment, a request sent, a call put
// off to run later) is followed by a note that says so and names what in
// the same row takes taps (ShellTargets::nothingTookTheTap). Scrolls move in
// finger strokes and pulls go to the scroll view a stroke under the finger
// moves (ListShellCommands).
// `back` closes what lies over every screen as a finger does (the photo
// browser's tap), goes back in a navigation stack through the way back the
// screen shows (its bar's back button, a left item such as "返回" whose action
// may ask first, or its own back arrow while the bar is hidden; never a pop of
// its own), and leaves a presented screen through its own close or cancel
// button; a note names what it tapped, unless it was the bar's back button. Keys reach a focused text input or search bar. Every
// command is echoed, and every problem printed, with control characters
// escaped as the screen prints text.
//
// While it waits for a line on an input that can keep it waiting (a terminal,
// a pipe, a FIFO, a socket) the app lives on: the input is a source of the
// main run loop, which runs until a line comes, so timers, replies and uploads
// go on between commands (what showed meanwhile, a toast or a badge, is
// printed with the next screen). Under the manual clock (tests) the clock
// moves on while it waits to each timer as it falls due, the replies it asked
// for landing before the next, until a line comes. At a terminal it prompts
// and a person's lines are not echoed; lines a program writes are echoed as
// a script's, and each screen is flushed before the shell waits for the next
// line. A regular file is played as a script: one line after another with no
// time between them (the output is the same however fast the lines come),
// echoing each command. A command that cannot be done prints a line starting
// with "! "; except at a terminal, the shell then stops there with status 1,
// unless keep-going is on, when it plays on (and still ends with status 1).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/ui/BriefScreen.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/ShellTargets.h"
#include "platform/ui/LiveLines.h"

class UINavigationController;
class UIView;
class UIWindow;
class UIResponder;
class UISearchBar;
class UITextInput;

class DeviceShell {
 public:
  static constexpr double kAnimationSettleSeconds = 5.0;
  // Settling lets the clock pass to a call put off by at most this much (a
  // one-shot timer or delayed block), as a finger would see what it leads to
  // (at most kAnimationSettleSeconds of clock in all).
  static constexpr double kShortDelaySeconds = 1.0;
  // How long `long-press` holds the finger down.
  static constexpr double kLongPressSeconds = 0.8;
  // The longest `wait`: a day.
  static constexpr double kLongestWaitSeconds = 86400;

  // Who writes the lines of an input that can keep the shell waiting.
  enum class Writer {
    // A person at a terminal: prompted for, not echoed, and every line is
    // played whatever went wrong before.
    Person,
    // A program (a pipe, a FIFO, a socket): echoed, and stopped at the first
    // problem, as a script.
    Program,
  };

  // Lines from `in`: a script, or (interactive) typed lines prompted for
  // without the app living on between them.
  DeviceShell(std::istream& in, std::ostream& out, bool interactive);
  // Lines that come on `input` (a file descriptor, left open) while the main
  // run loop runs.
  DeviceShell(int input, std::ostream& out, Writer writer = Writer::Person);
  virtual ~DeviceShell() = default;
  DeviceShell(const DeviceShell&) = delete;
  DeviceShell& operator=(const DeviceShell&) = delete;

  // Who writes to `fd` when it can keep the shell waiting: a person at a
  // terminal, else a program; nothing for a regular file, which is read as a
  // script as it stands.
  static std::optional<Writer> liveWriterOf(int fd);
  // The shell for standard input: live lines (liveWriterOf), else `script`
  // (std::cin) played as a script.
  template <typename Shell = DeviceShell>
  static std::unique_ptr<Shell> forStandardInput(std::istream& script, std::ostream& out) {
    if (const auto writer = liveWriterOf(0)) return std::make_unique<Shell>(0, out, *writer);
    return std::make_unique<Shell>(script, out, false);
  }
  static const char* helpText();

  // A script plays on after a command reports a problem.
  void setKeepGoing(bool on) { keepGoing_ = on; }
  // Prints the compact screen after each command instead of the whole tree.
  void setBrief(bool on) { brief_ = on; }
  bool isBrief() const { return brief_; }
  // Runs until quit or the end of the input (or, in a script without
  // keep-going, the first problem); answers 1 when any command reported a
  // problem, else 0.
  int run();
  // One command line; NO after quit.
  bool execute(const std::string& line);
  // Commands that reported a problem so far.
  int problemCount() const { return problems_; }

  // What a finger can touch: the key window's views, then those of the
  // keyboard's input view, numbered in that order. While the keyboard shows
  // (the system keys or a board) the key window's views are cut off at its
  // top: a finger cannot reach what lies under it.
  using Spot = ShellSpot;
  std::vector<Spot> spots() const;

  // Lets queued work run, animations and transitions finish, pending
  // replies and pictures arrive and calls put off for a moment run
  // (bounded), until a pass of the loop runs nothing, before the screen is
  // printed.
  virtual void settle();

 protected:
  // `type TEXT`: by default the text goes key by key to the key window's
  // first responder, else to the first empty text input on screen (which
  // begins editing as a tap would); while an alert with a text field shows,
  // to it. Reports and answers NO when nothing took it.
  virtual bool typeText(const std::string& text);
  virtual std::shared_ptr<UIWindow> window() const;
  // Replies still on their way that settling waits for (none here).
  virtual bool awaitingReplies() const { return false; }
  // Requests sent so far (a pull up that sent one started a load).
  virtual std::size_t requestsSent() const { return 0; }
  // The longest wait for replies and pictures after one command, in seconds.
  virtual double replyWaitSeconds() const { return 0; }
  // Pictures the screen is loading, which settling waits for as for replies.
  static bool picturesLoading();
  // What settling and the strokes of a scroll wait for: replies on their way
  // or pictures loading.
  bool loadsPending() const { return awaitingReplies() || picturesLoading(); }
  // The screen; in the brief form an input board is summed up unless
  // `boardInFull` (the `screen` command lists its keys).
  void printScreen(bool boardInFull = false);
  std::ostream& out() { return out_; }
  void report(const std::string& problem);

 private:
  bool back();
  // `back` in a navigation stack: the screen's own way back (the bar's back
  // button, a left item that goes back, or its own back button while the bar
  // is hidden), tapped; a problem when it shows none.
  bool backInStack(UINavigationController& nav);
  bool tapWayBack(const ShellTargets::Found& way);
  // `back` on a presented screen: its own close or cancel button.
  bool closePresented();
  // `back` on what lies over every screen: the tap ShellTargets found, which
  // must take it away.
  bool closeOverlay(const ShellTargets::Found& way);
  bool setBriefCommand(const std::string& arg);
  bool selectTab(const std::string& arg);
  // `alert N`: button N of the top alert or sheet, else of the top panel.
  bool pressAlert(const std::string& arg);
  bool wait(const std::string& arg);
  void listCommand(const std::string& verb, const std::string& arg);
  bool tap(const std::string& arg);
  bool key(const std::string& arg);
  bool clear();
  bool link(const std::string& arg);
  bool swipe(const std::string& arg);
  bool doubleTap(const std::string& arg);
  bool longPress(const std::string& arg);
  bool pinch(const std::string& arg);
  // Where `tap` would touch for TEXT, #N, image=NAME or kind=KIND (printing
  // its note); reports and answers NO when nowhere.
  bool findTarget(const std::string& verb, const std::string& arg, Spot& spot, CGPoint& point);
  // What the keys reach: a text input, or a search bar's field.
  struct Keys {
    UITextInput* input = nullptr;
    std::shared_ptr<UISearchBar> bar;
    explicit operator bool() const { return input || bar; }
  };
  static Keys keysOf(const std::shared_ptr<UIResponder>& responder);
  // Where keys go: the first responder when it takes them. Keys without focus
  // reach nothing (no keyboard shows).
  Keys focusedKeys() const;
  // Text inputs and search bars on screen that can take focus where a finger
  // reaches them, in screen order.
  std::vector<ScreenDump::Entry> reachableInputs() const;
  // `type` with nothing focused: the first reachable input waiting for text
  // (empty, or showing only its placeholder), tapped as a finger would; none,
  // with `problem` saying why, when there is none or the tap gave it no
  // focus. An input already showing something is never tapped: it may open a
  // picker instead.
  Keys tapInputWaitingForText(std::string& problem);
  // Why keys or typing found nowhere to go, with the inputs a tap would focus.
  std::string nothingFocused(bool typing) const;
  // Where a finger lands on a link showing `text` in the spot's view, where
  // it reaches the link; `shown` is set when the view has such a link at all.
  std::optional<CGPoint> linkPoint(const Spot& spot, const std::string& text, bool& shown) const;
  // spots(), with or without the keyboard covering the key window.
  std::vector<Spot> spots(bool keyboardCovers) const;
  // The keyboard's top in the window's coordinates, while it shows.
  static std::optional<CGFloat> keyboardTop(const std::shared_ptr<UIWindow>& window);
  void letTimePass(double seconds);
  // The next line of input; NO at its end. On a live input the main run loop
  // runs until it comes.
  bool nextLine(std::string& line);
  // Manual clock, waiting for a live line: the clock moves to what falls due next and
  // its replies land (or a line comes first).
  void stepToNextDue(const std::function<bool()>& lineCame);
  // Between the strokes of a scroll: the replies a stroke asked for (a next
  // page) and the pictures it showed (a row that takes its height from its
  // picture) land, within the reply wait; `gaveUp` once they did not, after
  // which only the end of the list waits.
  void letRepliesLand(bool atEnd, bool& gaveUp);
  // Each text that showed for a moment since the last screen, a line each.
  void printShownTexts();
  // What a person could tell a tap by: the screen with its alerts and
  // keyboard, the texts that showed for a moment, the requests sent; and
  // what is put off to run once later (a tap may act after a moment).
  struct Looks {
    std::shared_ptr<UIWindow> window;
    std::string screen;
    std::uint64_t shownTexts = 0;
    std::size_t requests = 0;
    double nextPutOff = 0;
    bool operator==(const Looks&) const = default;
  };
  Looks looksNow() const;
  // After settling: the note of a tap that landed where no control takes it
  // (ShellTargets::nothingTookTheTap), when it changed nothing a person
  // could tell.
  void sayWhenTheTapChangedNothing();

  // A tap where no control takes it, until the screen it leads to is printed:
  // how things looked before it, and the note to print when they look the same.
  struct QuietTap {
    Looks before;
    std::string note;
  };
  std::optional<QuietTap> quietTap_;

  std::istream* in_ = nullptr;
  std::unique_ptr<LiveLines> live_;
  std::ostream& out_;
  bool interactive_;
  bool keepGoing_ = false;
  bool brief_ = false;
  BriefScreen briefScreen_;
  int problems_ = 0;
};
