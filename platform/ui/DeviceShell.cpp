#include "platform/ui/DeviceShell.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ListShellCommands.h"
#include "platform/ui/ModalAlert.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITextInput.h"
#include "platform/ui/UIWindow.h"

namespace {

const char* kHelp =
    "tap TEXT      tap the view showing TEXT (or a button of the top alert)\n"
    "tap #N        tap view N of the screen\n"
    "type TEXT     type into the focused text input (else the first on screen)\n"
    "back          go back one screen\n"
    "tab N         choose tab N (from 0)\n"
    "alert N       press button N of the top alert\n"
    "wait SECONDS  let time pass\n"
    "scroll N      move the list on screen by N points\n"
    "pull down     pull the list down to refresh it (pull up: load more)\n"
    "select ROW    tap row ROW (R, or S.R) of the list on screen\n"
    "screen        print the screen\n"
    "help          this list\n"
    "quit          leave\n";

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

}  // namespace

DeviceShell::DeviceShell(std::istream& in, std::ostream& out, bool interactive)
    : in_(in), out_(out), interactive_(interactive) {}

bool DeviceShell::standardInputIsTerminal() { return isatty(STDIN_FILENO) != 0; }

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
    if (!execute(command)) break;
  }
  return 0;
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
    if (!typeText(unquote(arg))) report("nothing on screen takes text");
  } else if (verb == "back")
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

bool DeviceShell::tap(const std::string& arg) {
  if (arg.empty()) {
    report("tap what? (tap TEXT or tap #N)");
    return false;
  }
  long index = 0;
  const bool byIndex = arg.front() == '#' && parseIndex(arg.substr(1), index);
  const bool ok = byIndex ? Finger::tapIndex(static_cast<int>(index), window()) : Finger::tap(unquote(arg), window());
  if (!ok) report(Finger::lastError());
  return ok;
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
  std::shared_ptr<UIResponder> responder = w->firstResponder();
  if (!responder) {
    // As a finger would: the first text input on screen.
    for (const auto& entry : ScreenDump::entries(w)) {
      if (std::dynamic_pointer_cast<UITextInput>(entry.view)) {
        responder = entry.view;
        break;
      }
    }
  }
  if (auto input = std::dynamic_pointer_cast<UITextInput>(responder)) return input->type(text);
  return responder && responder->insertText(text);
}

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
  if (Clock::isManual())
    RunLoopTesting::advance(seconds);
  else
    NSRunLoop::mainRunLoop().runUntil([] { return false; }, seconds);
  return true;
}

std::shared_ptr<UIWindow> DeviceShell::window() const { return UIApplication::sharedApplication().keyWindow(); }

void DeviceShell::settle() { RunLoopTesting::runUntilIdle(); }

void DeviceShell::printScreen() { out_ << ScreenDump::describe(window()) << "\n"; }

void DeviceShell::listCommand(const std::string& verb, const std::string& arg) {
  std::string problem;
  const bool ok = verb == "scroll" ? ListShellCommands::scroll(window(), arg, problem)
                  : verb == "pull" ? ListShellCommands::pull(window(), arg, problem)
                                   : ListShellCommands::select(window(), arg, problem);
  if (!ok) report(problem);
}

void DeviceShell::report(const std::string& problem) { out_ << "! " << problem << "\n"; }
