#include "platform/ui/ShellTargets.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <set>

#include "platform/ui/UICollectionViewCell.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UITableViewCell.h"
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
using ShellTargets::parseIndex;

struct Candidate {
  const ShellSpot* spot;
  CGPoint point;
  int rank;
  // What the finger lands on beneath a view that lets touches through.
  std::shared_ptr<UIView> beneath;
};

bool isCell(const std::shared_ptr<UIView>& view) {
  return std::dynamic_pointer_cast<UITableViewCell>(view) || std::dynamic_pointer_cast<UICollectionViewCell>(view);
}

std::shared_ptr<UIView> enclosingCell(const std::shared_ptr<UIView>& view) {
  for (auto v = view; v && !std::dynamic_pointer_cast<UIWindow>(v); v = v->superview())
    if (isCell(v)) return v;
  return nullptr;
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

bool takesTouchesAt(const std::shared_ptr<UIView>& hit);

// 2: the view takes touches itself or lies inside a control or cell; 1: it
// lies inside a view with a gesture recogniser; 0: a plain view.
int touchRank(const std::shared_ptr<UIView>& view) {
  for (auto v = view; v && !std::dynamic_pointer_cast<UIWindow>(v); v = v->superview()) {
    if (std::dynamic_pointer_cast<UIControl>(v) || isCell(v)) return 2;
    for (const auto& recognizer : v->gestureRecognizers())
      if (recognizer->isEnabled()) return v == view ? 2 : 1;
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
      found.push_back({&s, point, touchRank(s.entry.view), nullptr});
    } else if (auto beneath = ShellTargets::touchedThrough(s.window, s.entry.view, point)) {
      found.push_back({&s, point, touchRank(beneath), beneath});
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

std::string quoted(const std::string& text) { return ScreenDump::quote(text); }

// How a note names a view: "#12 UIButton "下一步(3)"", or by its picture
// when it shows no text: "#44 UIImageView image=zavo".
std::string named(const ShellSpot& spot) {
  std::string name = "#" + std::to_string(spot.entry.index) + " " + spot.entry.line.kind;
  if (!spot.entry.line.text.empty())
    name += " " + quoted(spot.entry.line.text);
  else if (!spot.entry.line.image.empty())
    name += " image=" + spot.entry.line.image;
  return name;
}

// The best of the candidates: those that take touches first, then the
// top-most (the last drawn), with a note naming the others.
ShellTargets::Found pick(const std::vector<ShellSpot>& spots, std::vector<Candidate> candidates, const std::string& verb,
                         const std::string& shows) {
  ShellTargets::Found result;
  int best = -1;
  for (const auto& c : candidates) best = std::max(best, c.rank);
  std::erase_if(candidates, [best](const Candidate& c) { return c.rank != best; });
  keepInnermost(candidates);
  const Candidate& chosen = candidates.back();
  result.found = true;
  result.spot = *chosen.spot;
  result.point = chosen.point;
  if (candidates.size() > 1) {
    result.note = "note: " + std::to_string(candidates.size()) + " views show " + shows + " (";
    for (std::size_t i = 0; i < candidates.size(); ++i)
      result.note += (i ? ", #" : "#") + std::to_string(candidates[i].spot->entry.index);
    result.note += "): " + verb + " #" + std::to_string(chosen.spot->entry.index) + ", the top-most";
  }
  if (chosen.beneath) {
    // Name the view the finger lands on as the screen prints it: the view
    // itself, else the nearest printed one around it.
    const ShellSpot* landed = nullptr;
    for (auto v = chosen.beneath; v && !landed; v = v->superview())
      for (const auto& s : spots)
        if (s.entry.view == v) landed = &s;
    const std::string through = "note: " + named(*chosen.spot) + " lets touches through; the finger lands on " +
                                (landed ? named(*landed) : std::string("the view beneath it"));
    result.note = result.note.empty() ? through : result.note + "\n" + through;
  }
  return result;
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

ShellTargets::Found problem(std::string why) {
  ShellTargets::Found result;
  result.problem = std::move(why);
  return result;
}

}  // namespace

namespace ShellTargets {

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
    Found result;
    result.spot = spots[static_cast<std::size_t>(index)];
    if (isBlankRect(result.spot.entry.visibleRect)) return problem("view " + what + " has no part on screen");
    result.found = true;
    result.point = centre(result.spot.entry.visibleRect);
    return result;
  }
  if (what.starts_with("image=") || what.starts_with("kind=")) {
    const bool image = what.starts_with("image=");
    const std::string name = unquote(what.substr(what.find('=') + 1));
    if (name.empty()) return problem(verb + " " + what + " names nothing: " + verb + (image ? " image=search" : " kind=AvatarImageView"));
    auto candidates = gather(spots, [&](const DumpLine& line) { return image ? showsPicture(line, name) : line.kind == name; });
    if (candidates.empty())
      return problem(image ? "no visible, enabled view a finger can reach shows the picture " + quoted(name)
                           : "no visible, enabled view a finger can reach is a " + name);
    return pick(spots, std::move(candidates), verb, what);
  }

  const std::string asked = unquote(what);
  const std::string text = trim(asked);
  if (text.empty()) return problem(verb + " what? (" + verb + " TEXT, " + verb + " #N or " + verb + " image=NAME)");
  auto exact = gather(spots, [&](const DumpLine& line) { return trim(line.text) == text; });
  if (!exact.empty()) {
    Found result = pick(spots, std::move(exact), verb, quoted(text));
    // Found without its blanks: say which view that was.
    if (result.note.empty() && result.spot.entry.line.text != asked) result.note = "note: " + verb + " " + named(result.spot);
    return result;
  }
  // Nothing shows exactly that: the one text that starts with it.
  auto starting = gather(spots, [&](const DumpLine& line) { return trim(line.text).starts_with(text); });
  if (starting.empty()) return problem("no visible, enabled view a finger can reach shows " + quoted(text));
  keepInnermost(starting);
  std::set<std::string> texts;
  for (const auto& c : starting) texts.insert(trim(c.spot->entry.line.text));
  if (texts.size() > 1) {
    std::string listed;
    for (const auto& c : starting) listed += (listed.empty() ? "" : ", ") + named(*c.spot);
    return problem("nothing shows exactly " + quoted(text) + " and several texts start with it (" + listed + "): " +
                   verb + " the whole text or #N");
  }
  Found result = pick(spots, std::move(starting), verb, quoted(*texts.begin()));
  const std::string chose = "nothing shows exactly " + quoted(text) + "; " + verb + " " + named(result.spot) + ", whose text starts with it";
  result.note = result.note.empty() ? "note: " + chose : result.note + "\nnote: " + chose;
  return result;
}

Found findClose(const std::vector<ShellSpot>& spots) {
  static const std::set<std::string> kWords = {"关闭", "取消", "返回", "Close", "Cancel", "Back"};
  const auto closes = [](const DumpLine& line) {
    if (line.kind == "UIBackButton" || kWords.contains(trim(line.text))) return true;
    for (const char* item : {"system=cancel", "system=stop"})
      if (std::find(line.flags.begin(), line.flags.end(), item) != line.flags.end()) return true;
    std::string image = line.image;
    std::transform(image.begin(), image.end(), image.begin(), [](unsigned char c) { return std::tolower(c); });
    return image.find("close") != std::string::npos || image.find("cancel") != std::string::npos ||
           (image.find("back") != std::string::npos && image.find("background") == std::string::npos);
  };
  auto candidates = gather(spots, closes);
  // Only what takes touches closes anything.
  std::erase_if(candidates, [](const Candidate& c) { return c.rank == 0; });
  if (candidates.empty()) return problem("this screen shows over the others and has no close or cancel button a finger can reach");
  return pick(spots, std::move(candidates), "back", "a way out");
}

}  // namespace ShellTargets
