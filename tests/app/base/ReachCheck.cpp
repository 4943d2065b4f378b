#include "tests/app/base/ReachCheck.h"

#include <algorithm>
#include <map>
#include <typeinfo>

#include "app/frame/views/AvatarImageView.h"

#include "platform/ui/PopMenu.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/ShellTargets.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UICollectionViewCell.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UITableViewHeaderFooterView.h"
#include "platform/ui/UITextInput.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIToolbar.h"
#include "platform/ui/UIWindow.h"

namespace ReachCheck {
namespace {

// Frames carry fractions of a point (a row at 296.1); half a point is no fault.
constexpr CGFloat kSlack = 0.5;

using Entry = ScreenDump::Entry;

CGRect intersection(const CGRect& a, const CGRect& b) {
  const CGFloat x0 = std::max(CGRectGetMinX(a), CGRectGetMinX(b));
  const CGFloat y0 = std::max(CGRectGetMinY(a), CGRectGetMinY(b));
  const CGFloat x1 = std::min(CGRectGetMaxX(a), CGRectGetMaxX(b));
  const CGFloat y1 = std::min(CGRectGetMaxY(a), CGRectGetMaxY(b));
  return CGRectMake(x0, y0, std::max<CGFloat>(0, x1 - x0), std::max<CGFloat>(0, y1 - y0));
}

bool within(const CGRect& inner, const CGRect& outer) {
  return CGRectGetMinX(inner) >= CGRectGetMinX(outer) - kSlack && CGRectGetMinY(inner) >= CGRectGetMinY(outer) - kSlack &&
         CGRectGetMaxX(inner) <= CGRectGetMaxX(outer) + kSlack && CGRectGetMaxY(inner) <= CGRectGetMaxY(outer) + kSlack;
}

bool overlaps(const CGRect& a, const CGRect& b) {
  const CGRect both = intersection(a, b);
  return both.size.width > kSlack && both.size.height > kSlack;
}

std::string rectText(const CGRect& r) {
  return "(" + ScreenDump::formatNumber(r.origin.x) + "," + ScreenDump::formatNumber(r.origin.y) + "," +
         ScreenDump::formatNumber(r.size.width) + "," + ScreenDump::formatNumber(r.size.height) + ")";
}

std::string named(const Entry& entry) {
  return "#" + std::to_string(entry.index) + " " + ScreenDump::describeContent(entry.line);
}

bool isCell(const UIView& view) {
  return dynamic_cast<const UITableViewCell*>(&view) || dynamic_cast<const UICollectionViewCell*>(&view);
}

bool isBar(const UIView& view) {
  return dynamic_cast<const UINavigationBar*>(&view) || dynamic_cast<const UITabBar*>(&view) ||
         dynamic_cast<const UIToolbar*>(&view);
}

bool takesText(const UIView& view) {
  if (dynamic_cast<const UISearchBar*>(&view)) return true;
  return dynamic_cast<const UITextInput*>(&view) && view.canBecomeFirstResponder();
}

bool hasEnabledRecognizer(const UIView& view) {
  const auto& recognizers = view.gestureRecognizers();
  return std::any_of(recognizers.begin(), recognizers.end(), [](const auto& r) { return r->isEnabled(); });
}

bool holdsAControl(const UIView& view) {
  for (const auto& child : view.subviews()) {
    if (dynamic_cast<const UIControl*>(child.get()) || isCell(*child) || takesText(*child)) return true;
    if (holdsAControl(*child)) return true;
  }
  return false;
}

// A list that scrolls: what lies in it is reached by scrolling it.
std::shared_ptr<UIScrollView> asList(const std::shared_ptr<UIView>& view) {
  auto list = std::dynamic_pointer_cast<UIScrollView>(view);
  return list && list->isScrollEnabled() ? list : nullptr;
}

// The view takes touches itself: it is not switched off, nor a control
// turned off.
bool takesTouchesItself(const UIView& view) {
  if (!view.takesTouches()) return false;
  const auto* control = dynamic_cast<const UIControl*>(&view);
  return !control || control->isEnabled();
}

// Every view around the view takes touches (the view itself aside).
bool surroundingsTakeTouches(const std::shared_ptr<UIView>& view) {
  for (auto v = view->superview(); v; v = v->superview()) {
    if (!takesTouchesItself(*v)) return false;
  }
  return true;
}

// The user an avatar opens when tapped, as its owner answers it; 0 for none.
NSInteger userShown(const UIView& view) {
  const auto avatar = dynamic_cast<const AvatarImageView*>(&view);
  const auto owner = avatar ? avatar->delegate() : nullptr;
  if (!owner) return 0;
  return owner->userIDForAvatarImageVIew(const_cast<AvatarImageView&>(*avatar)).value_or(0);
}

// The view and every view around it take touches (a view switched off on
// purpose, as an empty list's row, is not asked to be reached).
bool touchable(const std::shared_ptr<UIView>& view) {
  return !view || (takesTouchesItself(*view) && surroundingsTakeTouches(view));
}

// A control, a row or item, a text input, or a view that takes a gesture by
// itself (an avatar); a screen's view or a panel that takes a tap around the
// controls it holds (to put the keyboard away) is their background.
bool isControl(const Entry& entry) {
  const UIView& view = *entry.view;
  if (entry.line.disabled) return false;
  if (dynamic_cast<const UIControl*>(&view) || isCell(view) || takesText(view)) return true;
  if (!hasEnabledRecognizer(view) || dynamic_cast<const UIScrollView*>(&view)) return false;
  return !view.owningViewController() && !holdsAControl(view);
}

// A button laid over the whole of a text input on purpose takes its touches
// instead (the profile editor's rows open their editor that way).
bool standsInFor(const UIView& cover, const UIView& input) {
  if (!dynamic_cast<const UIButton*>(&cover) || !takesText(input)) return false;
  if (!cover.superview() || cover.superview() != input.superview()) return false;
  return within(input.frame(), cover.frame());
}

// Shows something a person sees: a text, a picture, a colour, or a control.
bool showsContent(const UIView& view) {
  if (const auto label = dynamic_cast<const UILabel*>(&view)) return !label->text().empty();
  if (const auto picture = dynamic_cast<const UIImageView*>(&view)) return picture->image() != nullptr;
  if (dynamic_cast<const UIControl*>(&view) || takesText(view)) return true;
  const auto colour = view.backgroundColor();
  return colour && colour->alpha > 0.01;
}

class Checker {
 public:
  explicit Checker(const std::shared_ptr<UIWindow>& window)
      : window_(window), entries_(ScreenDump::entries(window)) {
    for (const auto& entry : entries_) byView_[entry.view.get()] = &entry;
    ownWindowIsTheBoard_ = UIKeyboard::shared().window() == window;
  }

  std::vector<std::string> run() {
    findCovers();
    for (const auto& entry : entries_) {
      if (underModal(entry) || ShellTargets::isBlankRect(entry.visibleRect)) continue;
      switchedOff(entry);
      showsAllItHolds(entry);
      leavesStrokesToItsList(entry);
    }
    for (const auto& entry : entries_) {
      if (!touchable(entry.view) || underModal(entry)) continue;
      const bool control = isControl(entry);
      const auto list = asList(entry.view);
      if (!control && !list) continue;
      if (!placed(entry, list != nullptr)) continue;
      if (control) reached(entry);
      if (control) doesSomething(entry);
    }
    overlapping();
    for (const auto& entry : entries_)
      if (isCell(*entry.view) && !underModal(entry)) keepsItsContent(entry);
    return faults_;
  }

 private:
  // What lies over the whole window on purpose, modally: a menu, or what the
  // window shows over every screen by itself (a modal view, a photo
  // browser, a question); what lies beneath it waits until it goes. And
  // while the keyboard is up, a bare button across the screen that takes
  // the first tap to put the keyboard away: what lies under it is reached
  // once the keyboard is down.
  void findCovers() {
    const auto overlays = ShellTargets::overlays(window_);
    const CGRect screen = window_->bounds();
    for (const auto& entry : entries_) {
      if (!entry.view->takesTouches()) continue;
      const CGRect at = inWindow(*entry.view, entry.view->bounds());
      const bool modal = dynamic_cast<const PopMenu*>(entry.view.get()) ||
                         std::find(overlays.begin(), overlays.end(), entry.view) != overlays.end();
      if (modal && within(screen, at)) modal_ = &entry;
      const bool bare = dynamic_cast<const UIButton*>(entry.view.get()) && entry.line.text.empty() &&
                        entry.line.image.empty() && entry.view->subviews().size() <= 2;
      if (bare && UIKeyboard::shared().isVisible() && at.size.width >= screen.size.width - kSlack)
        keyboardCatchers_.push_back(&entry);
    }
  }
  bool underModal(const Entry& entry) const {
    return modal_ && entry.index < modal_->index && !entry.view->isDescendantOfView(modal_->view.get());
  }
  bool underKeyboardCatcher(const Entry& entry, CGPoint point) const {
    return std::any_of(keyboardCatchers_.begin(), keyboardCatchers_.end(), [&](const Entry* catcher) {
      return entry.index < catcher->index && catcher != &entry &&
             CGRectContainsPoint(inWindow(*catcher->view, catcher->view->bounds()), point);
    });
  }

  CGRect inWindow(const UIView& view, const CGRect& rect) const { return view.convertRect_toView(rect, window_); }

  bool insideABar(const UIView& view) const {
    for (auto v = view.superview(); v; v = v->superview())
      if (isBar(*v)) return true;
    return isBar(view);
  }

  // The part of the window a view drawn at `entry` can be reached in: clear
  // of the bars drawn after it (over it) and, for a control, below the
  // status bar and above the keyboard. A list may reach under the status
  // bar and the keyboard (a picture to the screen's top; rows the keyboard
  // hides until it goes), as long as what it holds can be scrolled clear.
  CGRect area(const Entry& entry, bool forList) const {
    CGRect reach = window_->bounds();
    auto clip = [&](const CGRect& bar) {
      const bool onTop = CGRectGetMidY(bar) < CGRectGetMidY(window_->bounds());
      CGFloat top = CGRectGetMinY(reach), bottom = CGRectGetMaxY(reach);
      if (onTop) {
        top = std::max(top, CGRectGetMaxY(bar));
      } else {
        bottom = std::min(bottom, CGRectGetMinY(bar));
      }
      reach = CGRectMake(reach.origin.x, top, reach.size.width, std::max<CGFloat>(0, bottom - top));
    };
    for (const auto& other : entries_) {
      if (other.index <= entry.index || !isBar(*other.view)) continue;
      if (other.view->isDescendantOfView(entry.view.get()) || entry.view->isDescendantOfView(other.view.get())) continue;
      clip(inWindow(*other.view, other.view->bounds()));
    }
    if (forList || ownWindowIsTheBoard_) return reach;
    clip(UIApplication::sharedApplication().statusBarFrame());
    if (UIKeyboard::shared().isVisible() && !insideABar(*entry.view)) clip(UIKeyboard::shared().frame());
    return reach;
  }

  // The list around the view that scrolls, if any.
  std::shared_ptr<UIScrollView> enclosingList(const UIView& view) const {
    for (auto v = view.superview(); v; v = v->superview())
      if (auto list = asList(v)) return list;
    return nullptr;
  }

  // What a list shows of its content: its bounds less its insets (an inset
  // below 0 shows nothing beyond the bounds).
  static CGRect viewport(const UIScrollView& list) {
    const UIEdgeInsets in = list.contentInset();
    return UIEdgeInsetsInsetRect(list.bounds(), UIEdgeInsetsMake(std::max<CGFloat>(0, in.top), std::max<CGFloat>(0, in.left),
                                                                 std::max<CGFloat>(0, in.bottom),
                                                                 std::max<CGFloat>(0, in.right)));
  }

  // The part of the window where what lies in the view's lists shows.
  CGRect shownThrough(const UIView& view) const {
    CGRect shown = window_->bounds();
    for (auto list = enclosingList(view); list; list = enclosingList(*list))
      shown = intersection(shown, inWindow(*list, viewport(*list)));
    return shown;
  }

  // The part of a control a finger can be put on now.
  CGRect partInReach(const Entry& entry) const {
    return intersection(intersection(entry.visibleRect, area(entry, false)), shownThrough(*entry.view));
  }

  // Lies where a finger can bring it: on the screen clear of the bars, or
  // within what its list scrolls into view. A list is placed by what it
  // shows of its content; a list of pages may keep the gap between pages
  // beyond the screen's side.
  bool placed(const Entry& entry, bool isList) {
    const UIView& view = *entry.view;
    const auto asScroll = dynamic_cast<const UIScrollView*>(&view);
    const CGRect own = isList ? viewport(*asScroll) : view.bounds();
    if (const auto list = enclosingList(view)) {
      const CGRect shown = viewport(*list);
      const CGSize content = list->contentSize();
      const CGRect scrollable =
          CGRectMake(0, 0, std::max(content.width, shown.size.width), std::max(content.height, shown.size.height));
      const CGRect at = view.convertRect_toView(own, list);
      if (within(at, scrollable)) return true;
      const auto listEntry = byView_.find(list.get());
      faults_.push_back(named(entry) + " lies at " + rectText(at) + " in its list " +
                        (listEntry != byView_.end() ? named(*listEntry->second) : std::string("(not shown)")) +
                        ", which scrolls only " + rectText(scrollable) + " into view");
      return false;
    }
    CGRect at = inWindow(view, own);
    // What a view around it cuts off (a list inside a shorter table) is not shown.
    for (auto v = view.superview(); v && v != window_; v = v->superview())
      if (v->clipsToBounds()) at = intersection(at, inWindow(*v, v->bounds()));
    const CGRect reach = area(entry, isList);
    if (isList && asScroll->isPagingEnabled()) {
      at.origin.x = std::max(at.origin.x, reach.origin.x);
      at.size.width = std::min(CGRectGetMaxX(at), CGRectGetMaxX(reach)) - at.origin.x;
    }
    if (within(at, reach)) return true;
    faults_.push_back(named(entry) + (isList ? " shows its content at " : " lies at ") + rectText(at) +
                      ", outside the part of the screen a finger reaches " + rectText(reach));
    return false;
  }

  // A view meant to take a tap that was left switched off while everything
  // around it takes touches: an avatar whose owner names the person it
  // opens, or a view holding a tap of its own. A finger on it does nothing.
  void switchedOff(const Entry& entry) {
    const auto& view = entry.view;
    if (view->isUserInteractionEnabled() || !surroundingsTakeTouches(view)) return;
    if (const NSInteger user = userShown(*view)) {
      faults_.push_back(named(entry) + " opens user " + std::to_string(user) + " but takes no touches");
    } else if (hasEnabledRecognizer(*view)) {
      faults_.push_back(named(entry) + " holds a gesture but takes no touches");
    }
  }

  // A grid that does not scroll shows all it holds: what lies past its
  // edge (a likers strip's count item wrapped onto a row the strip has no
  // room for) no finger can bring into reach. (The activity gallery's table
  // moves its tiles by a pan of its own, so tables are left out.)
  void showsAllItHolds(const Entry& entry) {
    const auto list = std::dynamic_pointer_cast<UICollectionView>(entry.view);
    if (!list || list->isScrollEnabled() || !touchable(list)) return;
    const CGSize content = list->contentSize();
    const CGSize shown = viewport(*list).size;
    if (content.width <= shown.width + kSlack && content.height <= shown.height + kSlack) return;
    faults_.push_back(named(entry) + " holds " + ScreenDump::formatNumber(content.width) + " x " +
                      ScreenDump::formatNumber(content.height) + " but shows " + ScreenDump::formatNumber(shown.width) +
                      " x " + ScreenDump::formatNumber(shown.height) + " and does not scroll");
  }

  // A text view inside a list that shows text and takes none shows all of
  // it: its lines with its insets fit it, so a stroke from it moves the
  // list, as from anywhere else on its row. One with more to show takes the
  // stroke itself (UIScrollView::strokeTarget) and leaves the list where it
  // is. (A text view being typed in scrolls under its caret.)
  void leavesStrokesToItsList(const Entry& entry) {
    const auto text = std::dynamic_pointer_cast<UITextView>(entry.view);
    if (!text || text->isEditable() || !touchable(text) || !enclosingList(*text)) return;
    const CGRect part = partInReach(entry);
    if (ShellTargets::isBlankRect(part)) return;
    const auto hit = ShellTargets::hitAt(window_, ShellTargets::centre(part));
    for (const auto axis : {UIScrollView::Axis::Vertical, UIScrollView::Axis::Horizontal}) {
      if (UIScrollView::strokeTarget(hit, axis) != text) continue;
      const CGSize content = text->contentSize(), shown = text->bounds().size;
      faults_.push_back(named(entry) + " holds " + ScreenDump::formatNumber(content.width) + " x " +
                        ScreenDump::formatNumber(content.height) + " of text in " +
                        ScreenDump::formatNumber(shown.width) + " x " + ScreenDump::formatNumber(shown.height) +
                        ": a stroke on it moves its text, not its list");
      return;
    }
  }

  // A finger at the middle of its part in reach meets it.
  void reached(const Entry& entry) {
    const CGRect part = partInReach(entry);
    if (ShellTargets::isBlankRect(part)) return;
    const CGPoint point = ShellTargets::centre(part);
    if (underKeyboardCatcher(entry, point)) return;
    const auto hit = ShellTargets::hitAt(window_, point);
    if (hit && (hit == entry.view || hit->isDescendantOfView(entry.view.get()))) return;
    if (hit && standsInFor(*hit, *entry.view)) return;
    if (hit && scrolledUnderAHeader(entry, *hit)) return;
    if (hit && scrolledUnderAFloatingButton(entry, *hit)) return;
    std::string met = "nothing";
    if (hit) {
      const auto found = byView_.find(hit.get());
      met = found != byView_.end() ? named(*found->second) : hit->dumpKind();
    }
    faults_.push_back(named(entry) + ": a finger at (" + ScreenDump::formatNumber(point.x) + "," +
                      ScreenDump::formatNumber(point.y) + ") meets " + met);
  }

  // A button (or a bare control) a finger can press does something: it has
  // an action, a gesture of its own, or lies in a view that takes a tap (a
  // screen's view that takes one to put the keyboard away does not count).
  // One with none is dead: it takes the finger and nothing happens. (A
  // switch, a field or a segmented control acts by itself.)
  void doesSomething(const Entry& entry) {
    const auto control = std::dynamic_pointer_cast<UIControl>(entry.view);
    if (!control || (!std::dynamic_pointer_cast<UIButton>(control) && typeid(*control) != typeid(UIControl))) return;
    if (!control->actionsForControlEvents(UIControlEventAllEvents).empty() || hasEnabledRecognizer(*control)) return;
    for (auto v = control->superview(); v; v = v->superview())
      if (!v->owningViewController() && takesATap(*v)) return;
    faults_.push_back(named(entry) + " takes a finger but does nothing (no action, no gesture)");
  }

  static bool takesATap(const UIView& view) {
    const auto& recognizers = view.gestureRecognizers();
    return std::any_of(recognizers.begin(), recognizers.end(), [](const auto& r) {
      return r->isEnabled() && std::dynamic_pointer_cast<UITapGestureRecognizer>(r);
    });
  }

  // A row scrolled under its list's section header, which stays at the
  // list's top while its rows pass beneath: scrolling brings it out.
  bool scrolledUnderAHeader(const Entry& entry, const UIView& hit) const {
    const auto list = enclosingList(*entry.view);
    if (!list) return false;
    for (const UIView* v = &hit; v && v != list.get(); v = v->superview().get())
      if (dynamic_cast<const UITableViewHeaderFooterView*>(v) && v->superview() == list) return true;
    return false;
  }

  // A row scrolled under a small button floating over its list (我的's
  // settings button over the top of its table): scrolling on brings it out.
  bool scrolledUnderAFloatingButton(const Entry& entry, const UIView& hit) const {
    const auto list = enclosingList(*entry.view);
    if (!list || hit.isDescendantOfView(list.get()) || !dynamic_cast<const UIButton*>(&hit)) return false;
    const CGRect shown = viewport(*list);
    if (list->contentSize().height <= shown.size.height + kSlack) return false;
    return hit.bounds().size.height < shown.size.height / 4 && hit.bounds().size.width < shown.size.width / 2;
  }

  // Controls side by side (in the same list, or both outside lists) that
  // overlap: a finger on the shared part lands on only one of them. A bar
  // riding over a list (the comment bar on the keyboard) is not beside its rows.
  void overlapping() {
    std::vector<const Entry*> controls;
    for (const auto& entry : entries_)
      if (touchable(entry.view) && isControl(entry) && !underModal(entry)) controls.push_back(&entry);
    for (std::size_t i = 0; i < controls.size(); ++i) {
      for (std::size_t j = i + 1; j < controls.size(); ++j) {
        const Entry& a = *controls[i];
        const Entry& b = *controls[j];
        if (a.view->isDescendantOfView(b.view.get()) || b.view->isDescendantOfView(a.view.get())) continue;
        if (enclosingList(*a.view) != enclosingList(*b.view)) continue;
        // A button laid on a row or an item on purpose (a report toggle on a
        // photo) takes its touches where it lies; the rest reach the row.
        if (!takesText(*a.view) && !takesText(*b.view) && (isCell(*a.view) || isCell(*b.view))) continue;
        if (standsInFor(*a.view, *b.view) || standsInFor(*b.view, *a.view)) continue;
        const CGRect both = intersection(partInReach(a), partInReach(b));
        if (both.size.width <= kSlack || both.size.height <= kSlack) continue;
        faults_.push_back(named(a) + " and " + named(b) + " overlap at " + rectText(both));
      }
    }
  }

  // Everything a row or item shows lies within it. A list inside it is
  // judged by its items (each lies in reach, or is a row itself); a row that
  // clips what it holds on purpose (a folded gallery tile) is judged by its
  // controls.
  void keepsItsContent(const Entry& cell) {
    const CGRect bounds = cell.view->bounds();
    const bool clips = cell.view->clipsToBounds();
    const auto walk = [&](const auto& self, const UIView& view) -> void {
      for (const auto& child : view.subviews()) {
        if (child->isHidden() || child->alpha() < 0.01 || dynamic_cast<const UIScrollView*>(child.get())) continue;
        const CGRect at = child->convertRect_toView(child->bounds(), cell.view);
        // In a row that clips, a control folded wholly out of sight waits
        // for the row to open; one cut in part is not whole.
        const bool judged = clips ? dynamic_cast<const UIControl*>(child.get()) && overlaps(at, bounds)
                                  : showsContent(*child);
        if (judged && !within(at, bounds)) {
          const auto found = byView_.find(child.get());
          faults_.push_back((found != byView_.end() ? named(*found->second) : child->dumpKind()) + " lies at " +
                            rectText(at) + ", outside its row " + named(cell) + " " +
                            rectText(CGRectMake(0, 0, bounds.size.width, bounds.size.height)));
          continue;
        }
        if (!isCell(*child)) self(self, *child);
      }
    };
    walk(walk, *cell.view);
  }

  std::shared_ptr<UIWindow> window_;
  std::vector<Entry> entries_;
  std::map<const UIView*, const Entry*> byView_;
  const Entry* modal_ = nullptr;
  std::vector<const Entry*> keyboardCatchers_;
  bool ownWindowIsTheBoard_ = false;
  std::vector<std::string> faults_;
};

}  // namespace

std::vector<std::string> faults(const std::shared_ptr<UIWindow>& window) {
  if (!window) return {"no window"};
  return Checker(window).run();
}

}  // namespace ReachCheck
