#include "platform/ui/ShellTargets.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>

#include "platform/foundation/Text.h"
#include "platform/ui/UICollectionViewCell.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UIWindow.h"

namespace ShellTargets {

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

}  // namespace ShellTargets

namespace {

using ShellTargets::centre;
using ShellTargets::hitAt;
using ShellTargets::isBlankRect;
using ShellTargets::named;
using ShellTargets::parseIndex;
using ShellTargets::trim;

struct Candidate {
  const ShellSpot* spot;
  CGPoint point;
  int rank;
  // What the finger lands on beneath a view that lets touches through.
  std::shared_ptr<UIView> beneath;
  // What takes the touch there: the control, cell or view with a gesture
  // recogniser the finger lands in (else the view it lands on). Candidates
  // with one receiver are one target.
  std::shared_ptr<UIView> receiver;
};

bool isCell(const std::shared_ptr<UIView>& view) {
  return std::dynamic_pointer_cast<UITableViewCell>(view) || std::dynamic_pointer_cast<UICollectionViewCell>(view);
}

bool isWindow(const std::shared_ptr<UIView>& view) { return std::dynamic_pointer_cast<UIWindow>(view) != nullptr; }

std::shared_ptr<UIView> enclosingCell(const std::shared_ptr<UIView>& view) {
  for (auto v = view; v && !isWindow(v); v = v->superview())
    if (isCell(v)) return v;
  return nullptr;
}

bool hasEnabledRecognizer(const UIView& view) {
  const auto& recognizers = view.gestureRecognizers();
  return std::any_of(recognizers.begin(), recognizers.end(), [](const auto& r) { return r->isEnabled(); });
}

// A control, a cell or a view with a gesture recogniser of its own.
bool takesTouchesItself(const std::shared_ptr<UIView>& view) {
  return std::dynamic_pointer_cast<UIControl>(view) || isCell(view) || hasEnabledRecognizer(*view);
}

std::shared_ptr<UIView> receiverOf(const std::shared_ptr<UIView>& hit) {
  for (auto v = hit; v && !isWindow(v); v = v->superview())
    if (takesTouchesItself(v)) return v;
  return hit;
}

// A finger at the middle of the view's part on screen lands on the view, a
// view inside it or a view around it; or, for a view inside a cell, on that
// same cell (never on a neighbour lying over it).
bool reaches(const ShellSpot& spot, CGPoint& point) {
  point = centre(spot.entry.visibleRect);
  const auto hit = hitAt(spot.window, point);
  if (!hit) return false;
  const auto& view = spot.entry.view;
  if (hit == view || hit->isDescendantOfView(view.get()) || view->isDescendantOfView(hit.get())) return true;
  const auto cell = enclosingCell(view);
  return cell && (hit == cell || hit->isDescendantOfView(cell.get()));
}

// The top-most view drawn at the point (in `view`'s coordinates), whether or
// not it takes touches.
std::shared_ptr<UIView> drawnAt(const std::shared_ptr<UIView>& view, CGPoint point) {
  if (view->isHidden() || view->alpha() < 0.01 || !CGRectContainsPoint(view->bounds(), point)) return nullptr;
  const auto children = view->subviews();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (auto drawn = drawnAt(*it, (*it)->pointFromSuperview(point))) return drawn;
  return view;
}

// 2: the view takes touches itself or lies inside a control or cell; 1: it
// lies inside a view with a gesture recogniser; 0: a plain view.
int touchRank(const std::shared_ptr<UIView>& view) {
  for (auto v = view; v && !isWindow(v); v = v->superview()) {
    if (std::dynamic_pointer_cast<UIControl>(v) || isCell(v)) return 2;
    if (hasEnabledRecognizer(*v)) return v == view ? 2 : 1;
  }
  return 0;
}

bool takesTouchesAt(const std::shared_ptr<UIView>& hit) {
  const auto control = std::dynamic_pointer_cast<UIControl>(hit);
  return touchRank(hit) > 0 && (!control || control->isEnabled());
}

std::vector<Candidate> gather(const std::vector<ShellSpot>& spots, const std::function<bool(const DumpLine&)>& matches) {
  std::vector<Candidate> found;
  for (const auto& s : spots) {
    if (!matches(s.entry.line) || s.entry.line.disabled || isBlankRect(s.entry.visibleRect)) continue;
    CGPoint point;
    if (reaches(s, point)) {
      found.push_back({&s, point, touchRank(s.entry.view), nullptr, receiverOf(hitAt(s.window, point))});
    } else if (auto beneath = ShellTargets::touchedThrough(s.window, s.entry.view, point)) {
      found.push_back({&s, point, touchRank(beneath), beneath, receiverOf(beneath)});
    }
  }
  return found;
}

// A view inside another that matches too is one target with it: the inner
// view stands for both.
void keepInnermost(std::vector<Candidate>& candidates) {
  const std::vector<Candidate> all = candidates;
  std::erase_if(candidates, [&](const Candidate& outer) {
    return std::any_of(all.begin(), all.end(), [&](const Candidate& inner) {
      return inner.spot != outer.spot && inner.spot->entry.view->isDescendantOfView(outer.spot->entry.view.get());
    });
  });
}

// Only the candidates that take touches best count: a title label beside the
// button of the same text is no target.
void keepBestRank(std::vector<Candidate>& candidates) {
  int best = -1;
  for (const auto& c : candidates) best = std::max(best, c.rank);
  std::erase_if(candidates, [best](const Candidate& c) { return c.rank != best; });
}

const ShellSpot* spotOf(const std::vector<ShellSpot>& spots, const UIView* view) {
  for (const auto& s : spots)
    if (s.entry.view.get() == view) return &s;
  return nullptr;
}

// The printed view the finger lands on: the view itself, else the nearest
// printed one around it.
std::string landedName(const std::vector<ShellSpot>& spots, const std::shared_ptr<UIView>& hit) {
  for (auto v = hit; v; v = v->superview())
    if (const ShellSpot* s = spotOf(spots, v.get())) return named(*s);
  return "the view beneath it";
}

ShellTargets::Found foundAt(const std::vector<ShellSpot>& spots, const Candidate& chosen) {
  ShellTargets::Found result;
  result.found = true;
  result.spot = *chosen.spot;
  result.point = chosen.point;
  if (chosen.beneath)
    result.note = "note: " + named(*chosen.spot) + " lets touches through; the finger lands on " +
                  landedName(spots, chosen.beneath);
  return result;
}

// The top-most of the candidates that take touches best, with a note naming
// the others (for `back`, where any way out will do).
ShellTargets::Found pickTopMost(const std::vector<ShellSpot>& spots, std::vector<Candidate> candidates,
                                const std::string& verb, const std::string& shows) {
  keepBestRank(candidates);
  keepInnermost(candidates);
  const Candidate& chosen = candidates.back();
  ShellTargets::Found result = foundAt(spots, chosen);
  if (candidates.size() > 1) {
    std::string note = "note: " + std::to_string(candidates.size()) + " views show " + shows + " (";
    for (std::size_t i = 0; i < candidates.size(); ++i)
      note += (i ? ", #" : "#") + std::to_string(candidates[i].spot->entry.index);
    note += "): " + verb + " #" + std::to_string(chosen.spot->entry.index) + ", the top-most";
    result.note = result.note.empty() ? note : note + "\n" + result.note;
  }
  return result;
}

ShellTargets::Found problem(std::string why) {
  ShellTargets::Found result;
  result.problem = std::move(why);
  return result;
}

// The one target the candidates name, or a problem listing the places when
// they name several. Within one target the view a finger reaches itself (not
// through another) stands for it, the top-most of those.
ShellTargets::Found chooseOne(const std::vector<ShellSpot>& spots, std::vector<Candidate> candidates,
                              const std::string& verb, const std::string& shows) {
  keepBestRank(candidates);
  keepInnermost(candidates);
  std::vector<std::vector<Candidate>> targets;
  for (const auto& c : candidates) {
    const auto same = std::find_if(targets.begin(), targets.end(),
                                   [&](const auto& t) { return c.receiver && t.front().receiver == c.receiver; });
    if (same == targets.end())
      targets.push_back({c});
    else
      same->push_back(c);
  }
  if (targets.size() > 1) {
    std::vector<const ShellSpot*> places;
    for (const auto& t : targets) places.push_back(t.front().spot);
    return problem(ShellTargets::severalPlaces(spots, places, shows, verb + " #N"));
  }
  const auto& target = targets.front();
  const auto direct = std::find_if(target.rbegin(), target.rend(), [](const Candidate& c) { return !c.beneath; });
  return foundAt(spots, direct != target.rend() ? *direct : target.back());
}

// A picture's name with or without its extension ("clock" for "clock.png").
bool showsPicture(const DumpLine& line, const std::string& name) {
  if (!line.image.empty()) {
    if (line.image == name) return true;
    const auto dot = line.image.rfind('.');
    if (dot != std::string::npos && dot > 0 && line.image.substr(0, dot) == name) return true;
  }
  return std::find(line.flags.begin(), line.flags.end(), "system=" + name) != line.flags.end();
}

// "row 0.2" or "item 0.1" for a cell as the screen prints it; empty for a
// cell outside a list.
std::string cellPlace(const ShellSpot& cell) {
  for (const auto& flag : cell.entry.line.flags) {
    if (flag.starts_with("row=")) return "row " + flag.substr(4);
    if (flag.starts_with("item=")) return "item " + flag.substr(5);
  }
  return "";
}

// At most `most` characters of the text, whole ones, with "…" when cut.
std::string cutText(const std::string& text, unsigned long most) {
  std::string out;
  unsigned long count = 0;
  bool cut = false;
  Text::enumerateComposedCharacterSequences(text, [&](const std::string& character, NSRange) {
    if (count == most) {
      cut = true;
      return false;
    }
    out += character;
    ++count;
    return true;
  });
  return cut ? out + "…" : out;
}

// Where a view is, for a person choosing among places: its rows or items
// (innermost first) and up to two other texts of its row, or its point on
// the screen.
std::string placeOf(const std::vector<ShellSpot>& spots, const ShellSpot& spot) {
  constexpr std::size_t kTextsBeside = 2;
  constexpr unsigned long kCharactersShown = 16;
  std::string where;
  std::shared_ptr<UIView> row;
  for (auto v = spot.entry.view; v && !isWindow(v); v = v->superview()) {
    if (!isCell(v)) continue;
    const ShellSpot* cell = spotOf(spots, v.get());
    const std::string place = cell ? cellPlace(*cell) : "";
    if (place.empty()) continue;
    if (!row) row = v;
    where += (where.empty() ? " in " : " of ") + place;
  }
  if (!spots.empty() && spot.window != spots.front().window) where += " on the keyboard's board";
  if (row) {
    const std::string own = trim(spot.entry.line.text);
    std::vector<std::string> beside;
    for (const auto& s : spots) {
      if (beside.size() == kTextsBeside) break;
      if (&s == &spot || !(s.entry.view == row || s.entry.view->isDescendantOfView(row.get()))) continue;
      const std::string text = cutText(trim(s.entry.line.text), kCharactersShown);
      if (text.empty() || text == own || std::find(beside.begin(), beside.end(), text) != beside.end()) continue;
      beside.push_back(text);
    }
    for (std::size_t i = 0; i < beside.size(); ++i) where += (i ? ", " : " beside ") + ScreenDump::quote(beside[i]);
  } else {
    const CGPoint middle = centre(spot.entry.visibleRect);
    where += " at " + ScreenDump::formatNumber(middle.x) + "," + ScreenDump::formatNumber(middle.y);
  }
  return where;
}

bool isIn(const std::shared_ptr<UIView>& view, const std::vector<std::shared_ptr<UIView>>& containers) {
  return std::any_of(containers.begin(), containers.end(),
                     [&](const auto& c) { return view == c || view->isDescendantOfView(c.get()); });
}

// The window's subview that holds the view.
std::shared_ptr<UIView> topLevelOf(const std::shared_ptr<UIView>& view) {
  std::shared_ptr<UIView> top;
  for (auto v = view; v && !isWindow(v); v = v->superview()) top = v;
  return top;
}

// Where a finger lands on the view itself (or on a part of it that takes no
// touches of its own): its middle if it does there, else the first such
// point in a grid over its part on screen.
std::optional<CGPoint> pointReaching(const ShellSpot& spot) {
  constexpr CGFloat kStep = 8;
  const auto lands = [&](CGPoint p) {
    const auto hit = hitAt(spot.window, p);
    return hit && receiverOf(hit) == spot.entry.view;
  };
  const CGRect r = spot.entry.visibleRect;
  if (lands(centre(r))) return centre(r);
  for (CGFloat y = CGRectGetMinY(r) + kStep / 2; y < CGRectGetMaxY(r); y += kStep)
    for (CGFloat x = CGRectGetMinX(r) + kStep / 2; x < CGRectGetMaxX(r); x += kStep)
      if (lands(CGPointMake(x, y))) return CGPointMake(x, y);
  return std::nullopt;
}

bool closesWithOneTap(const UIView& view) {
  const auto& recognizers = view.gestureRecognizers();
  return std::any_of(recognizers.begin(), recognizers.end(), [](const auto& r) {
    const auto tap = std::dynamic_pointer_cast<UITapGestureRecognizer>(r);
    return tap && tap->isEnabled() && tap->numberOfTapsRequired() == 1 && tap->numberOfTouchesRequired() == 1;
  });
}

// A line that names a way out of a screen or panel.
bool closesLine(const DumpLine& line) {
  // "×" is a modal view's close button.
  static const std::set<std::string> kWords = {"关闭", "取消", "返回", "Close", "Cancel", "Back", "×"};
  if (line.kind == "UIBackButton" || kWords.contains(trim(line.text))) return true;
  for (const char* item : {"system=cancel", "system=stop"})
    if (std::find(line.flags.begin(), line.flags.end(), item) != line.flags.end()) return true;
  std::string image = line.image;
  std::transform(image.begin(), image.end(), image.begin(), [](unsigned char c) { return std::tolower(c); });
  // A left arrow ("arrowleft") is a screen's own back button.
  return image.find("close") != std::string::npos || image.find("cancel") != std::string::npos ||
         (image.find("back") != std::string::npos && image.find("background") == std::string::npos) ||
         image.find("arrowleft") != std::string::npos || image.find("leftarrow") != std::string::npos;
}

// An enabled control, or a view with an enabled recogniser of single taps.
bool takesSingleTap(const std::shared_ptr<UIView>& view) {
  if (const auto control = std::dynamic_pointer_cast<UIControl>(view)) return control->isEnabled();
  const auto& recognizers = view->gestureRecognizers();
  return std::any_of(recognizers.begin(), recognizers.end(), [](const auto& r) {
    const auto tap = std::dynamic_pointer_cast<UITapGestureRecognizer>(r);
    return tap && tap->isEnabled() && tap->numberOfTapsRequired() == 1;
  });
}

// The view a person sees where `view` lies: `view`, or the view around it
// that it fills edge to edge (an avatar under the control laid over it),
// never the cell or its content view.
std::shared_ptr<UIView> filledView(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& cell) {
  auto seen = view;
  for (auto around = view->superview(); around && around != cell && around->superview() != cell;
       around = around->superview()) {
    const CGRect frame = seen->frame();
    const CGRect bounds = around->bounds();
    if (frame.origin.x != bounds.origin.x || frame.origin.y != bounds.origin.y ||
        frame.size.width != bounds.size.width || frame.size.height != bounds.size.height) {
      break;
    }
    seen = around;
  }
  return seen;
}

// `#N` covered by another view at its middle: where the finger would land.
std::string coveredProblem(const std::vector<ShellSpot>& spots, const ShellSpot& spot, const std::shared_ptr<UIView>& hit) {
  std::string why = named(spot) + " is covered there: a finger would land on " + landedName(spots, hit);
  const auto top = topLevelOf(hit);
  if (top && top != topLevelOf(spot.entry.view) && !hit->isDescendantOfView(spot.entry.view.get())) {
    const ShellSpot* over = spotOf(spots, top.get());
    if (over && over->entry.view != hit)
      why += " in #" + std::to_string(over->entry.index) + " " + ScreenDump::describeContent(over->entry.line);
  }
  why += "; nothing was touched";
  if (isIn(hit, ShellTargets::overlays(spot.window)) && ShellTargets::findOverlayClose(spots).found)
    why += " (back closes what lies over the screen)";
  return why;
}

}  // namespace

namespace ShellTargets {

std::string named(const ShellSpot& spot) {
  std::string name = "#" + std::to_string(spot.entry.index) + " " + spot.entry.line.kind;
  if (!spot.entry.line.text.empty())
    name += " " + ScreenDump::quote(spot.entry.line.text);
  else if (!spot.entry.line.image.empty())
    name += " image=" + spot.entry.line.image;
  return name;
}

std::string severalPlaces(const std::vector<ShellSpot>& spots, const std::vector<const ShellSpot*>& places,
                          const std::string& shows, const std::string& choose) {
  std::string why = std::to_string(places.size()) + " places a finger reaches show " + shows + "; " + choose +
                    " chooses one:";
  for (const ShellSpot* place : places) why += "\n  " + named(*place) + placeOf(spots, *place);
  return why;
}

std::shared_ptr<UIView> touchedThrough(const std::shared_ptr<UIWindow>& window, const std::shared_ptr<UIView>& view,
                                       CGPoint point) {
  if (!window || !view) return nullptr;
  const auto drawn = drawnAt(window, point);
  if (!drawn || !(drawn == view || drawn->isDescendantOfView(view.get()))) return nullptr;
  const auto hit = hitAt(window, point);
  // A view that takes the touch itself, or that lies inside what does, is
  // reached as it is.
  if (!hit || hit == view || hit->isDescendantOfView(view.get()) || view->isDescendantOfView(hit.get())) return nullptr;
  return takesTouchesAt(hit) ? hit : nullptr;
}

bool controlTakesTapAt(const std::shared_ptr<UIWindow>& window, CGPoint point) {
  if (!window) return false;
  for (auto v = hitAt(window, point); v && !isWindow(v); v = v->superview()) {
    const auto control = std::dynamic_pointer_cast<UIControl>(v);
    if (control && control->isEnabled()) return true;
  }
  return false;
}

std::string nothingTookTheTap(const std::vector<ShellSpot>& spots, const ShellSpot& tapped, CGPoint point) {
  std::string note = "note: nothing here takes a tap (the tap on " + named(tapped) + " changed nothing)";
  const auto hit = tapped.window ? hitAt(tapped.window, point) : nullptr;
  const auto cell = enclosingCell(hit ? hit : tapped.entry.view);
  const ShellSpot* cellSpot = cell ? spotOf(spots, cell.get()) : nullptr;
  const std::string place = cellSpot ? cellPlace(*cellSpot) : "";
  if (place.empty()) return note;
  std::vector<const ShellSpot*> takers;
  for (const auto& s : spots) {
    const auto& view = s.entry.view;
    if (view == cell || !view->isDescendantOfView(cell.get()) || !takesSingleTap(view)) continue;
    // What did nothing with this tap is no other way to take it.
    if (hit && (view == hit || hit->isDescendantOfView(view.get()))) continue;
    CGPoint at;
    if (s.entry.line.disabled || isBlankRect(s.entry.visibleRect) || !reaches(s, at)) continue;
    const ShellSpot* shown = spotOf(spots, filledView(view, cell).get());
    if (shown == nullptr) shown = &s;
    if (std::find(takers.begin(), takers.end(), shown) == takers.end()) takers.push_back(shown);
  }
  if (takers.empty()) return note + "; nothing else in its " + place + " takes a tap";
  note += "; in its " + place + ", ";
  for (std::size_t i = 0; i < takers.size(); ++i) {
    if (i > 0) note += i + 1 == takers.size() ? " and " : ", ";
    note += named(*takers[i]);
  }
  return note + (takers.size() == 1 ? " takes taps" : " take taps");
}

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

Found find(const std::vector<ShellSpot>& spots, const std::string& verb, const std::string& what) {
  if (what.empty()) return problem(verb + " what? (" + verb + " TEXT, " + verb + " #N or " + verb + " image=NAME)");
  long index = 0;
  if (what.front() == '#' && parseIndex(what.substr(1), index)) {
    if (index >= static_cast<long>(spots.size())) return problem("no view " + what);
    const ShellSpot& spot = spots[static_cast<std::size_t>(index)];
    if (isBlankRect(spot.entry.visibleRect)) return problem("view " + what + " has no part on screen");
    CGPoint point;
    if (reaches(spot, point)) return foundAt(spots, {&spot, point, 0, nullptr, nullptr});
    if (auto beneath = touchedThrough(spot.window, spot.entry.view, point))
      return foundAt(spots, {&spot, point, 0, beneath, nullptr});
    // Another view drawn over it takes the finger: the person meant this one.
    const auto drawn = drawnAt(spot.window, point);
    const bool onTop = drawn && (drawn == spot.entry.view || drawn->isDescendantOfView(spot.entry.view.get()));
    if (const auto hit = hitAt(spot.window, point); hit && !onTop) return problem(coveredProblem(spots, spot, hit));
    return foundAt(spots, {&spot, point, 0, nullptr, nullptr});
  }
  if (what.starts_with("image=") || what.starts_with("kind=")) {
    const bool image = what.starts_with("image=");
    const std::string name = unquote(what.substr(what.find('=') + 1));
    if (name.empty()) return problem(verb + " " + what + " names nothing: " + verb + (image ? " image=search" : " kind=AvatarImageView"));
    auto candidates = gather(spots, [&](const DumpLine& line) { return image ? showsPicture(line, name) : line.kind == name; });
    if (candidates.empty())
      return problem(image ? "no visible, enabled view a finger can reach shows the picture " + ScreenDump::quote(name)
                           : "no visible, enabled view a finger can reach is a " + name);
    return chooseOne(spots, std::move(candidates), verb, image ? "the picture " + ScreenDump::quote(name) : "a " + name);
  }

  const std::string asked = unquote(what);
  const std::string text = trim(asked);
  if (text.empty()) return problem(verb + " what? (" + verb + " TEXT, " + verb + " #N or " + verb + " image=NAME)");
  auto exact = gather(spots, [&](const DumpLine& line) { return trim(line.text) == text; });
  if (!exact.empty()) {
    Found result = chooseOne(spots, std::move(exact), verb, ScreenDump::quote(text));
    // Found without its blanks: say which view that was.
    if (result.found && result.note.empty() && result.spot.entry.line.text != asked)
      result.note = "note: " + verb + " " + named(result.spot);
    return result;
  }
  // Nothing shows exactly that: the one text that starts with it.
  auto starting = gather(spots, [&](const DumpLine& line) { return trim(line.text).starts_with(text); });
  if (starting.empty()) return problem("no visible, enabled view a finger can reach shows " + ScreenDump::quote(text));
  keepInnermost(starting);
  std::set<std::string> texts;
  for (const auto& c : starting) texts.insert(trim(c.spot->entry.line.text));
  if (texts.size() > 1) {
    std::string listed;
    for (const auto& c : starting) listed += (listed.empty() ? "" : ", ") + named(*c.spot);
    return problem("nothing shows exactly " + ScreenDump::quote(text) + " and several texts start with it (" + listed + "): " +
                   verb + " the whole text or #N");
  }
  Found result = chooseOne(spots, std::move(starting), verb, ScreenDump::quote(*texts.begin()));
  if (!result.found) return result;
  const std::string chose = "nothing shows exactly " + ScreenDump::quote(text) + "; " + verb + " " + named(result.spot) + ", whose text starts with it";
  result.note = result.note.empty() ? "note: " + chose : result.note + "\nnote: " + chose;
  return result;
}

namespace {

// The top-most of the ways out among `spots` that take touches (`shows`
// names them in a note); nothing when there is none.
std::optional<Found> topWayOut(const std::vector<ShellSpot>& spots, const std::string& shows) {
  auto candidates = gather(spots, closesLine);
  // Only what takes touches closes anything.
  std::erase_if(candidates, [](const Candidate& c) { return c.rank == 0; });
  if (candidates.empty()) return std::nullopt;
  return pickTopMost(spots, std::move(candidates), "back", shows);
}

// The result with a note naming what back taps.
Found sayingBackTaps(Found result) {
  const std::string note = "note: back taps " + named(result.spot);
  result.note = result.note.empty() ? note : result.note + "\n" + note;
  return result;
}

}  // namespace

Found findClose(const std::vector<ShellSpot>& spots) {
  const auto result = topWayOut(spots, "a way out");
  if (!result) return problem("this screen shows over the others and has no close or cancel button a finger can reach");
  return result->found ? sayingBackTaps(*result) : *result;
}

Found findWayBack(const std::vector<ShellSpot>& spots, const std::vector<std::shared_ptr<UIView>>& within) {
  std::vector<ShellSpot> shown;
  for (const auto& s : spots)
    if (isIn(s.entry.view, within)) shown.push_back(s);
  const auto result = topWayOut(shown, "a way back");
  return result ? sayingBackTaps(*result) : Found{};
}

std::vector<std::shared_ptr<UIView>> overlays(const std::shared_ptr<UIWindow>& window) {
  std::vector<std::shared_ptr<UIView>> over;
  if (!window) return over;
  for (const auto& view : window->subviews()) {
    if (view->owningViewController())
      over.clear();
    else if (!view->isHidden())
      over.push_back(view);
  }
  return over;
}

Found findOverlayClose(const std::vector<ShellSpot>& spots) {
  if (spots.empty()) return {};
  const auto& window = spots.front().window;
  const auto over = overlays(window);
  if (over.empty()) return {};
  std::vector<ShellSpot> shown;
  for (const auto& s : spots)
    if (s.window == window && isIn(s.entry.view, over)) shown.push_back(s);
  if (const auto result = topWayOut(shown, "a way out")) return sayingBackTaps(*result);
  for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
    if (!closesWithOneTap(*it->entry.view) || isBlankRect(it->entry.visibleRect)) continue;
    const auto point = pointReaching(*it);
    if (!point) continue;
    Found result;
    result.found = true;
    result.spot = *it;
    result.point = *point;
    result.note = "note: back taps " + named(*it);
    const ShellSpot* top = spotOf(shown, topLevelOf(it->entry.view).get());
    if (top && top->entry.view != it->entry.view)
      result.note += " in #" + std::to_string(top->entry.index) + " " + ScreenDump::describeContent(top->entry.line);
    result.note += ", which closes with a tap";
    return result;
  }
  return {};
}

}  // namespace ShellTargets
