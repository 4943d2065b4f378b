/*
 * Builds the text form of the screen. A depth-first walk over a window's dump subviews collects
 * entries with index, depth, frame and visible rectangle, and the describe functions turn alerts,
 * panels and entries into lines. describe() reads the entries once and feeds that same list to the
 * alert section, whose panels are found among them, and to the tree section. Each entry's index is
 * its position in the list, so the walk order fixes the numbers a tap takes.
 */
#include "platform/ui/ScreenDump.h"

#include <algorithm>
#include <cmath>
#include <variant>
#include <fmt/format.h>

#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/ui/CABasicAnimation.h"
#include "platform/ui/ModalAlert.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/UIActionSheet.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"

namespace {

CGRect intersection(const CGRect& a, const CGRect& b) {
  const CGFloat x0 = std::max(CGRectGetMinX(a), CGRectGetMinX(b)), y0 = std::max(CGRectGetMinY(a), CGRectGetMinY(b));
  const CGFloat x1 = std::min(CGRectGetMaxX(a), CGRectGetMaxX(b)), y1 = std::min(CGRectGetMaxY(a), CGRectGetMaxY(b));
  // Rectangles that only touch or do not overlap give the zero rect, which the walk treats as off
  // screen.
  if (x1 <= x0 || y1 <= y0) return CGRectZero;
  return CGRectMake(x0, y0, x1 - x0, y1 - y0);
}

// The alpha a person sees: a view fading out still shows until its fade ends,
// although its model alpha already holds the end value.
CGFloat shownAlpha(const std::shared_ptr<UIView>& view) {
  CGFloat alpha = view->alpha();
  const auto fade = std::dynamic_pointer_cast<CABasicAnimation>(view->layer()->animationForKey("opacity"));
  // Only a running opacity animation with a double fromValue changes the result, and only upward:
  // a fade from 1 to 0 keeps the view listed until it stops.
  if (fade && !fade->isStopped())
    if (const auto* from = std::get_if<double>(&fade->fromValue())) alpha = std::max(alpha, *from);
  return alpha;
}

// A text longer than a dump quotes keeps its start, marked as cut.
void cutQuotedText(DumpLine& line) {
  // A text whose byte size is within the limit is never cut; past it, the prefix decides, and a
  // prefix that keeps every byte leaves the text whole.
  if (line.text.size() <= DumpLine::kMostQuotedUnits) return;
  const std::string_view kept = Text::prefixWithinUnits(line.text, DumpLine::kMostQuotedUnits);
  if (kept.size() == line.text.size()) return;
  line.text.resize(kept.size());
  // The cut flag is added once even if the view already reported it.
  if (std::find(line.flags.begin(), line.flags.end(), DumpLine::kTextCut) == line.flags.end())
    line.flags.push_back(DumpLine::kTextCut);
}

void walk(const std::shared_ptr<UIView>& view, int depth, const CGRect& clip, std::vector<ScreenDump::Entry>& out) {
  // A skipped view takes its whole subtree with it.
  if (view->isHidden() || shownAlpha(view) < 0.01 || !view->showsContent()) return;
  // Converting to nil gives window coordinates, the same space as the clip.
  const CGRect rect = view->convertRect_toView(view->bounds(), nullptr);
  const CGRect visible = intersection(rect, clip);
  const bool onScreen = visible.size.width > 0 && visible.size.height > 0;
  // An off-screen view that clips cannot show any child, so its subtree is dropped; one that does
  // not clip is still walked.
  if (!onScreen && view->clipsToBounds()) return;
  const auto children = view->subviewsForDump();
  // An off-screen view with children is still listed so its visible children keep a parent line;
  // an off-screen leaf is not.
  if (onScreen || !children.empty()) {
    ScreenDump::Entry e;
    // The size before the push equals the entry's position, so indices count views in pre-order
    // from 0.
    e.index = static_cast<int>(out.size());
    e.depth = depth;
    e.view = view;
    e.line.kind = view->dumpKind();
    e.line.frame = view->frame();
    view->describeForDump(e.line);
    cutQuotedText(e.line);
    e.visibleRect = visible;
    out.push_back(std::move(e));
  }
  // Children of a clipping view are limited to its visible part; otherwise they keep the
  // ancestor's clip.
  const CGRect childClip = view->clipsToBounds() ? visible : clip;
  for (const auto& child : children) walk(child, depth + 1, childClip, out);
}

}  // namespace

namespace ScreenDump {

std::string formatNumber(double value) {
  // Values within 0.005 of zero print "0", so no "-0" appears; 12.9999 prints "13", and 1.5
  // formats as "1.50" and is trimmed to "1.5".
  if (std::fabs(value) < 0.005) return "0";
  if (std::fabs(value - std::round(value)) < 0.005) return fmt::format("{}", static_cast<long long>(std::round(value)));
  std::string s = fmt::format("{:.2f}", value);
  while (s.back() == '0') s.pop_back();
  return s;
}

// Quotes and backslashes are escaped here; control characters (a typed ESC
// would drive the terminal the screen is printed on) as the log writes them.
std::string quote(const std::string& text) {
  std::string_view shown = text;
  // The text is cut before escaping, so the limit counts the text's own units, not the backslashes
  // added below.
  if (shown.size() > DumpLine::kMostQuotedUnits) shown = Text::prefixWithinUnits(text, DumpLine::kMostQuotedUnits);
  std::string out = "\"";
  for (char c : shown) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  // The closing quote is appended after escapeControls, so it is never passed through it.
  out = Log::escapeControls(out) + "\"";
  // A longer text (a toast, an alert's message) is marked as the dump marks a view's.
  if (shown.size() < text.size()) out += std::string(" ") + DumpLine::kTextCut;
  return out;
}

namespace {

// What a line shows after its kind (and frame): its text, picture and states.
std::string describeState(const DumpLine& line) {
  // Every part starts with a space, so an empty result means nothing beyond the kind, and a caller
  // can drop the leading space with substr(1).
  std::string out;
  if (!line.text.empty()) out += " " + quote(line.text);
  if (!line.image.empty()) out += " image=" + line.image;
  for (const auto& f : line.flags) out += " " + f;
  return out;
}

}  // namespace

std::string describeContent(const DumpLine& line) { return line.kind + describeState(line); }

std::vector<Entry> entries(const std::shared_ptr<UIWindow>& window) {
  std::vector<Entry> out;
  if (!window) return out;
  // Layout runs first so frames and visible rectangles reflect pending changes.
  window->layoutIfNeeded();
  walk(window, 0, window->bounds(), out);
  return out;
}

std::string describeAlerts(const std::shared_ptr<UIWindow>& given) {
  // With a null window and no key window, entries() returns an empty list and only the platform
  // alerts are described.
  return describeAlerts(entries(given ? given : UIApplication::sharedApplication().keyWindow()));
}

std::string describeAlerts(const std::vector<Entry>& entries) {
  std::string out;
  const auto alerts = ModalAlert::visibleAlerts();
  // Reverse iteration prints the last of visibleAlerts first.
  for (auto it = alerts.rbegin(); it != alerts.rend(); ++it) {
    const auto& a = *it;
    out += a->kind();
    if (!a->title().empty()) out += " " + quote(a->title());
    if (!a->message().empty()) out += " " + quote(a->message());
    out += "\n";
    // Only a UIAlertView lists text fields; each field's text and flags come from its own dump
    // line.
    if (auto alert = std::dynamic_pointer_cast<UIAlertView>(a)) {
      for (NSInteger i = 0; i < alert->numberOfTextFields(); ++i) {
        DumpLine field;
        alert->textFieldAtIndex(i)->describeForDump(field);
        out += fmt::format("  field {} {}", i, quote(field.text));
        for (const auto& f : field.flags) out += " " + f;
        out += "\n";
      }
    }
    auto sheet = std::dynamic_pointer_cast<UIActionSheet>(a);
    for (NSInteger i = 0; i < a->numberOfButtons(); ++i) {
      out += fmt::format("  [{}] {}", i, quote(a->buttonTitleAtIndex(i)));
      // The numbers match buttonTitleAtIndex, so [N] presses that button; one index can carry both
      // cancel and destructive.
      if (i == a->cancelButtonIndex()) out += " cancel";
      if (sheet && i == sheet->destructiveButtonIndex()) out += " destructive";
      out += "\n";
    }
  }
  // Then the panels the window shows, the top one first, numbered as
  // `alert N` presses their buttons.
  for (const auto& shown : ModalPanel::showing(entries)) {
    out += shown.panel->panelKind();
    if (const std::string message = shown.panel->panelMessage(); !message.empty()) out += " " + quote(message);
    out += "\n";
    const auto buttons = shown.panel->panelButtons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      DumpLine line;
      line.kind = buttons[i]->dumpKind();
      buttons[i]->describeForDump(line);
      const std::string state = describeState(line);
      // A button with no text, image or flags prints its kind instead of an empty line.
      out += fmt::format("  [{}] {}\n", i, state.empty() ? line.kind : state.substr(1));
    }
  }
  return out;
}

std::string describeEntries(const std::vector<Entry>& entries, int depthOffset) {
  std::string out;
  for (const auto& e : entries) {
    const auto& l = e.line;
    // Two spaces per level; depthOffset lets a caller nest these lines under its own.
    out += std::string(static_cast<std::size_t>(e.depth + depthOffset) * 2, ' ');
    out += fmt::format("#{} {} ({},{},{},{})", e.index, l.kind, formatNumber(l.frame.origin.x),
                       formatNumber(l.frame.origin.y), formatNumber(l.frame.size.width),
                       formatNumber(l.frame.size.height));
    out += describeState(l) + "\n";
  }
  return out;
}

std::string describe(const std::shared_ptr<UIWindow>& given) {
  auto window = given ? given : UIApplication::sharedApplication().keyWindow();
  const auto all = entries(window);
  std::string out = describeAlerts(all);
  // Alerts still print without a window, followed by this marker instead of the tree.
  if (!window) return out + "(no window)\n";
  return out + describeEntries(all);
}

}  // namespace ScreenDump
