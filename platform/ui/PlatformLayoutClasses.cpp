/*
 * Registers the platform's view, control and controller classes with LayoutClassRegistry under
 * their platform names. Each class names a parent whose properties it also gets. Each builder
 * chain adds typed properties, whose layout values LayoutValues reads into the setter's type; raw
 * properties, which get the Value itself and return false for one they reject; and outlets, which
 * hand an object to a delegate, data-source or view setter. Enumerated settings are written as
 * names and looked up in tables from string to enum. nearestPlatformClass maps a live object back
 * to the closest registered name with a chain of casts ordered from subclasses to bases.
 */
#include "platform/ui/PlatformLayoutClasses.h"

#include <typeinfo>

#include "platform/ui/LayoutClassRegistry.h"
#include "platform/ui/UIActivityIndicatorView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UICollectionViewFlowLayout.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPageControl.h"
#include "platform/ui/UIProgressView.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UISegmentedControl.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UITableViewHeaderFooterView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIViewController.h"

namespace {

using R = LayoutClassRegistry;

// Names a layout may give for contentMode. Any other name makes the property fail without touching
// the view.
const std::map<std::string, UIViewContentMode> kContentModes = {
    {"scaleToFill", UIViewContentMode::ScaleToFill}, {"scaleAspectFit", UIViewContentMode::ScaleAspectFit},
    {"scaleAspectFill", UIViewContentMode::ScaleAspectFill}, {"center", UIViewContentMode::Center},
    {"top", UIViewContentMode::Top}, {"bottom", UIViewContentMode::Bottom}, {"left", UIViewContentMode::Left},
    {"right", UIViewContentMode::Right}};
// Shared by the textAlignment of UILabel, UITextField and UITextView.
const std::map<std::string, NSTextAlignment> kAlignments = {
    {"left", NSTextAlignment::Left}, {"center", NSTextAlignment::Center}, {"right", NSTextAlignment::Right},
    {"justified", NSTextAlignment::Justified}, {"natural", NSTextAlignment::Natural}};
// lineBreakMode names; in this file only UILabel uses them.
const std::map<std::string, NSLineBreakMode> kLineBreaks = {
    {"wordWrap", NSLineBreakMode::ByWordWrapping}, {"charWrap", NSLineBreakMode::ByCharWrapping},
    {"clip", NSLineBreakMode::ByClipping}, {"truncateHead", NSLineBreakMode::ByTruncatingHead},
    {"truncateTail", NSLineBreakMode::ByTruncatingTail}, {"truncateMiddle", NSLineBreakMode::ByTruncatingMiddle}};
// The keys a per-state object may use, one state each. There is no name for a combination of
// states, and any other key rejects the property.
const std::map<std::string, std::uint32_t> kStates = {{"normal", UIControlStateNormal},
                                                      {"highlighted", UIControlStateHighlighted},
                                                      {"disabled", UIControlStateDisabled},
                                                      {"selected", UIControlStateSelected}};
// Names for the entries of an autoresizingMask array; each maps to one mask bit that is OR'd into
// the result.
const std::map<std::string, std::uint32_t> kAutoresizing = {
    {"flexibleLeftMargin", UIViewAutoresizingFlexibleLeftMargin}, {"flexibleWidth", UIViewAutoresizingFlexibleWidth},
    {"flexibleRightMargin", UIViewAutoresizingFlexibleRightMargin}, {"flexibleTopMargin", UIViewAutoresizingFlexibleTopMargin},
    {"flexibleHeight", UIViewAutoresizingFlexibleHeight}, {"flexibleBottomMargin", UIViewAutoresizingFlexibleBottomMargin}};

// {"normal": x, "selected": y}: one value per control state.
template <typename V, typename T, typename Set>
bool perState(T& target, const Value& value, const Set& set) {
  // V is given by the caller, while the target and setter types are deduced. Entries are applied
  // in the object's order as they are read. The first unknown state name or unreadable value
  // returns false, and entries before it have already been set. For example, {"normal": "Play",
  // "selected": "Pause"} calls the setter twice, once per state.
  if (!value.is_object()) return false;
  for (auto it = value.begin(); it != value.end(); ++it) {
    auto state = kStates.find(it.key());
    auto read = LayoutValues::read<V>(it.value());
    if (state == kStates.end() || !read) return false;
    set(target, *read, state->second);
  }
  return true;
}

// UIView is a root (empty parent). Every other view class here reaches it through its parent
// chain, so these settings, the layer's corner, border and colour included, apply to all of them.
void registerViews() {
  R::registerClass<UIView>("UIView", "")
      .property<bool>("hidden", [](UIView& v, const bool& on) { v.setHidden(on); })
      .property<double>("alpha", [](UIView& v, const double& a) { v.setAlpha(a); })
      .property<long>("tag", [](UIView& v, const long& t) { v.setTag(t); })
      .property<std::optional<UIColor>>("backgroundColor",
                                        [](UIView& v, const std::optional<UIColor>& c) { v.setBackgroundColor(c); })
      .property<std::optional<UIColor>>("tintColor", [](UIView& v, const std::optional<UIColor>& c) { v.setTintColor(c); })
      .property<bool>("clipsToBounds", [](UIView& v, const bool& on) { v.setClipsToBounds(on); })
      .property<bool>("opaque", [](UIView& v, const bool& on) { v.setOpaque(on); })
      .property<bool>("userInteractionEnabled", [](UIView& v, const bool& on) { v.setUserInteractionEnabled(on); })
      .property<bool>("multipleTouchEnabled", [](UIView& v, const bool& on) { v.setMultipleTouchEnabled(on); })
      .property<bool>("exclusiveTouch", [](UIView& v, const bool& on) { v.setExclusiveTouch(on); })
      .property<bool>("translatesAutoresizingMaskIntoConstraints",
                      [](UIView& v, const bool& on) { v.setTranslatesAutoresizingMaskIntoConstraints(on); })
      .property<double>("cornerRadius", [](UIView& v, const double& r) { v.layer()->setCornerRadius(r); })
      .property<double>("borderWidth", [](UIView& v, const double& w) { v.layer()->setBorderWidth(w); })
      .property<std::optional<UIColor>>("borderColor",
                                        [](UIView& v, const std::optional<UIColor>& c) { v.layer()->setBorderColor(c); })
      .rawProperty("contentMode",
                   [](UIView& v, const Value& value) {
                     // An unknown mode name sets nothing and returns false to report the
                     // rejection.
                     auto m = LayoutValues::option(value, kContentModes);
                     if (m) v.setContentMode(*m);
                     return m.has_value();
                   })
      .rawProperty("autoresizingMask", [](UIView& v, const Value& value) {
        // Takes an array of names: ["flexibleWidth", "flexibleHeight"] gives both bits. The mask
        // is set only after every name has been checked, so one bad entry leaves the view's mask
        // as it was. An empty array sets 0.
        if (!value.is_array()) return false;
        std::uint32_t mask = 0;
        for (const auto& e : value) {
          auto bit = LayoutValues::option(e, kAutoresizing);
          if (!bit) return false;
          mask |= *bit;
        }
        v.setAutoresizingMask(mask);
        return true;
      });

  // UILabel inherits the UIView settings through its parent name. Its own enumerated settings are
  // raw because they are spelt as names.
  R::registerClass<UILabel>("UILabel", "UIView")
      .property<std::string>("text", [](UILabel& l, const std::string& t) { l.setText(t); })
      .property<UIFont>("font", [](UILabel& l, const UIFont& f) { l.setFont(f); })
      .property<UIColor>("textColor", [](UILabel& l, const UIColor& c) { l.setTextColor(c); })
      .property<std::optional<UIColor>>("highlightedTextColor",
                                        [](UILabel& l, const std::optional<UIColor>& c) { l.setHighlightedTextColor(c); })
      .property<long>("numberOfLines", [](UILabel& l, const long& n) { l.setNumberOfLines(n); })
      .property<bool>("enabled", [](UILabel& l, const bool& on) { l.setEnabled(on); })
      .property<bool>("adjustsFontSizeToFitWidth", [](UILabel& l, const bool& on) { l.setAdjustsFontSizeToFitWidth(on); })
      .rawProperty("textAlignment",
                   [](UILabel& l, const Value& v) {
                     // Same pattern as contentMode: the name is looked up in kAlignments, and an
                     // unknown name sets nothing and returns false.
                     auto a = LayoutValues::option(v, kAlignments);
                     if (a) l.setTextAlignment(*a);
                     return a.has_value();
                   })
      .rawProperty("lineBreakMode", [](UILabel& l, const Value& v) {
        // Looked up in kLineBreaks; an unknown name leaves the label's mode unchanged.
        auto m = LayoutValues::option(v, kLineBreaks);
        if (m) l.setLineBreakMode(*m);
        return m.has_value();
      });

  // Both images and the highlighted flag go straight to the image view's own setters.
  R::registerClass<UIImageView>("UIImageView", "UIView")
      .property<std::shared_ptr<UIImage>>("image", [](UIImageView& v, const std::shared_ptr<UIImage>& i) { v.setImage(i); })
      .property<std::shared_ptr<UIImage>>("highlightedImage",
                                          [](UIImageView& v, const std::shared_ptr<UIImage>& i) { v.setHighlightedImage(i); })
      .property<bool>("highlighted", [](UIImageView& v, const bool& on) { v.setHighlighted(on); });
}

void registerControls() {
  // UIControl takes the parent name "UIView" and is itself named as parent by the button,
  // segmented control, slider, page control and text field, so enabled, selected and highlighted
  // work on all of them.
  R::registerClass<UIControl>("UIControl", "UIView")
      .property<bool>("enabled", [](UIControl& c, const bool& on) { c.setEnabled(on); })
      .property<bool>("selected", [](UIControl& c, const bool& on) { c.setSelected(on); })
      .property<bool>("highlighted", [](UIControl& c, const bool& on) { c.setHighlighted(on); });

  // The singular keys set only the normal state; the plural raw keys take a per-state object read
  // by perState. titleFont is applied to the button's title label, since the button has no font
  // setting of its own here.
  R::registerClass<UIButton>("UIButton", "UIControl")
      .property<std::string>("title", [](UIButton& b, const std::string& t) { b.setTitle_forState(t, UIControlStateNormal); })
      .property<UIColor>("titleColor",
                         [](UIButton& b, const UIColor& c) { b.setTitleColor_forState(c, UIControlStateNormal); })
      .property<std::shared_ptr<UIImage>>(
          "image", [](UIButton& b, const std::shared_ptr<UIImage>& i) { b.setImage_forState(i, UIControlStateNormal); })
      .property<std::shared_ptr<UIImage>>("backgroundImage", [](UIButton& b, const std::shared_ptr<UIImage>& i) {
        // Like the other singular keys, this sets the normal state only.
        b.setBackgroundImage_forState(i, UIControlStateNormal);
      })
      .property<UIFont>("titleFont", [](UIButton& b, const UIFont& f) { b.titleLabel()->setFont(f); })
      .property<UIEdgeInsets>("contentEdgeInsets", [](UIButton& b, const UIEdgeInsets& i) { b.setContentEdgeInsets(i); })
      .property<UIEdgeInsets>("titleEdgeInsets", [](UIButton& b, const UIEdgeInsets& i) { b.setTitleEdgeInsets(i); })
      .property<UIEdgeInsets>("imageEdgeInsets", [](UIButton& b, const UIEdgeInsets& i) { b.setImageEdgeInsets(i); })
      .rawProperty("titles",
                   [](UIButton& b, const Value& v) {
                     // Each state's title is set through setTitle_forState with the state bit
                     // taken from kStates.
                     return perState<std::string>(b, v, [](UIButton& t, const std::string& s, std::uint32_t st) {
                       t.setTitle_forState(s, st);
                     });
                   })
      .rawProperty("titleColors",
                   [](UIButton& b, const Value& v) {
                     // Colours are read per state as UIColor; a value that does not read as a
                     // colour fails the whole property.
                     return perState<UIColor>(b, v, [](UIButton& t, const UIColor& c, std::uint32_t st) {
                       t.setTitleColor_forState(c, st);
                     });
                   })
      .rawProperty("images",
                   [](UIButton& b, const Value& v) {
                     // images and backgroundImages differ only in the setter they call with each
                     // state's image.
                     return perState<std::shared_ptr<UIImage>>(
                         b, v, [](UIButton& t, const std::shared_ptr<UIImage>& i, std::uint32_t st) { t.setImage_forState(i, st); });
                   })
      .rawProperty("backgroundImages", [](UIButton& b, const Value& v) {
        return perState<std::shared_ptr<UIImage>>(b, v, [](UIButton& t, const std::shared_ptr<UIImage>& i, std::uint32_t st) {
          t.setBackgroundImage_forState(i, st);
        });
      });

  R::registerClass<UISegmentedControl>("UISegmentedControl", "UIControl")
      .rawProperty("segments",
                   [](UISegmentedControl& c, const Value& v) {
                     // A non-array is rejected before the control is touched.
                     if (!v.is_array()) return false;
                     // The old segments are removed first, so the array replaces them rather than
                     // adding to them.
                     c.removeAllSegments();
                     for (const auto& e : v) {
                       if (!e.is_string()) return false;
                       // Each title is inserted at the current count, so segments keep the array's
                       // order. A non-string entry returns false after the old segments are gone
                       // and the earlier titles are already in.
                       c.insertSegmentWithTitle_atIndex_animated(e.get<std::string>(), c.numberOfSegments(), false);
                     }
                     return true;
                   })
      .property<long>("selectedSegmentIndex", [](UISegmentedControl& c, const long& i) { c.setSelectedSegmentIndex(i); })
      .property<bool>("momentary", [](UISegmentedControl& c, const bool& on) { c.setMomentary(on); });

  // The layout reads numbers as double, and the slider takes float, so each value is narrowed.
  R::registerClass<UISlider>("UISlider", "UIControl")
      .property<double>("minimumValue", [](UISlider& s, const double& v) { s.setMinimumValue(static_cast<float>(v)); })
      .property<double>("maximumValue", [](UISlider& s, const double& v) { s.setMaximumValue(static_cast<float>(v)); })
      .property<double>("value", [](UISlider& s, const double& v) { s.setValue(static_cast<float>(v)); })
      .property<bool>("continuous", [](UISlider& s, const bool& on) { s.setContinuous(on); });

  // The page count and current page are read as long and passed on as they are.
  R::registerClass<UIPageControl>("UIPageControl", "UIControl")
      .property<long>("numberOfPages", [](UIPageControl& p, const long& n) { p.setNumberOfPages(n); })
      .property<long>("currentPage", [](UIPageControl& p, const long& n) { p.setCurrentPage(n); })
      .property<bool>("hidesForSinglePage", [](UIPageControl& p, const bool& on) { p.setHidesForSinglePage(on); });
}

void registerOthers() {
  // This table is local, so the lambda below captures it by value. The closure keeps its own copy
  // after registerOthers returns; a reference capture would point at a destroyed map.
  const std::map<std::string, UIActivityIndicatorViewStyle> styles = {
      {"whiteLarge", UIActivityIndicatorViewStyle::WhiteLarge},
      {"white", UIActivityIndicatorViewStyle::White},
      {"gray", UIActivityIndicatorViewStyle::Gray}};
  // animating is a bool property that calls startAnimating for true and stopAnimating for false,
  // rather than a plain setter.
  R::registerClass<UIActivityIndicatorView>("UIActivityIndicatorView", "UIView")
      .rawProperty("style",
                   [styles](UIActivityIndicatorView& a, const Value& v) {
                     // The lookup uses the closure's copy of styles.
                     auto s = LayoutValues::option(v, styles);
                     if (s) a.setActivityIndicatorViewStyle(*s);
                     return s.has_value();
                   })
      .property<bool>("hidesWhenStopped", [](UIActivityIndicatorView& a, const bool& on) { a.setHidesWhenStopped(on); })
      .property<bool>("animating",
                      [](UIActivityIndicatorView& a, const bool& on) { on ? a.startAnimating() : a.stopAnimating(); })
      .property<std::optional<UIColor>>("color",
                                        [](UIActivityIndicatorView& a, const std::optional<UIColor>& c) { a.setColor(c); });

  // Progress is read as double and narrowed to the view's float.
  R::registerClass<UIProgressView>("UIProgressView", "UIView")
      .property<double>("progress", [](UIProgressView& p, const double& v) { p.setProgress(static_cast<float>(v)); })
      .property<std::optional<UIColor>>("progressTintColor",
                                        [](UIProgressView& p, const std::optional<UIColor>& c) { p.setProgressTintColor(c); })
      .property<std::optional<UIColor>>("trackTintColor",
                                        [](UIProgressView& p, const std::optional<UIColor>& c) { p.setTrackTintColor(c); });

  // delegate is an outlet: the layout names an object, and the registry passes it as a shared
  // pointer to setDelegate.
  R::registerClass<UISearchBar>("UISearchBar", "UIView")
      .property<std::string>("text", [](UISearchBar& s, const std::string& t) { s.setText(t); })
      .property<std::string>("placeholder", [](UISearchBar& s, const std::string& t) { s.setPlaceholder(t); })
      .property<bool>("showsCancelButton", [](UISearchBar& s, const bool& on) { s.setShowsCancelButton(on); })
      .outlet<UISearchBarDelegate>("delegate",
                                   [](UISearchBar& s, const std::shared_ptr<UISearchBarDelegate>& d) { s.setDelegate(d); });
}

// Names for keyboardType, used by both text classes through textInputTraits.
const std::map<std::string, UIKeyboardType> kKeyboards = {
    {"default", UIKeyboardType::Default},         {"asciiCapable", UIKeyboardType::ASCIICapable},
    {"numberPad", UIKeyboardType::NumberPad},     {"phonePad", UIKeyboardType::PhonePad},
    {"emailAddress", UIKeyboardType::EmailAddress}, {"decimalPad", UIKeyboardType::DecimalPad},
    {"url", UIKeyboardType::URL}};
// Names for returnKeyType, also shared through textInputTraits.
const std::map<std::string, UIReturnKeyType> kReturnKeys = {
    {"default", UIReturnKeyType::Default}, {"go", UIReturnKeyType::Go},     {"next", UIReturnKeyType::Next},
    {"search", UIReturnKeyType::Search},   {"send", UIReturnKeyType::Send}, {"done", UIReturnKeyType::Done}};

// The text input settings both text classes share.
template <typename T>
void textInputTraits(LayoutClassRegistry::Builder<T>& b) {
  // Builder<T> depends on T, so b.template is needed to call the property template. The
  // secure-entry flag and the two keyboard settings are added to whichever builder is passed.
  b.template property<bool>("secureTextEntry", [](T& t, const bool& on) { t.setSecureTextEntry(on); })
      .rawProperty("keyboardType",
                   [](T& t, const Value& v) {
                     auto k = LayoutValues::option(v, kKeyboards);
                     if (k) t.setKeyboardType(*k);
                     return k.has_value();
                   })
      .rawProperty("returnKeyType", [](T& t, const Value& v) {
        auto k = LayoutValues::option(v, kReturnKeys);
        if (k) t.setReturnKeyType(*k);
        return k.has_value();
      });
}

void registerText() {
  // The builder is kept in a variable so textInputTraits can add to it after this chain.
  auto field = R::registerClass<UITextField>("UITextField", "UIControl");
  field.property<std::string>("text", [](UITextField& f, const std::string& t) { f.setText(t); })
      .property<std::string>("placeholder", [](UITextField& f, const std::string& t) { f.setPlaceholder(t); })
      .property<UIFont>("font", [](UITextField& f, const UIFont& v) { f.setFont(v); })
      .property<UIColor>("textColor", [](UITextField& f, const UIColor& c) { f.setTextColor(c); })
      .rawProperty("textAlignment",
                   [](UITextField& f, const Value& v) {
                     // Uses the same kAlignments table as UILabel.
                     auto a = LayoutValues::option(v, kAlignments);
                     if (a) f.setTextAlignment(*a);
                     return a.has_value();
                   })
      .outlet<UITextFieldDelegate>("delegate",
                                   [](UITextField& f, const std::shared_ptr<UITextFieldDelegate>& d) { f.setDelegate(d); });
  // Adds secureTextEntry, keyboardType and returnKeyType to UITextField.
  textInputTraits(field);

  // UITextView's parent is UIScrollView, which registerLists registers before registerAll calls
  // registerText.
  auto view = R::registerClass<UITextView>("UITextView", "UIScrollView");
  view.property<std::string>("text", [](UITextView& t, const std::string& s) { t.setText(s); })
      .property<UIFont>("font", [](UITextView& t, const UIFont& v) { t.setFont(v); })
      .property<UIColor>("textColor", [](UITextView& t, const UIColor& c) { t.setTextColor(c); })
      .property<bool>("editable", [](UITextView& t, const bool& on) { t.setEditable(on); })
      .property<bool>("selectable", [](UITextView& t, const bool& on) { t.setSelectable(on); })
      .rawProperty("textAlignment",
                   [](UITextView& t, const Value& v) {
                     // Same alignment lookup as the label and text field.
                     auto a = LayoutValues::option(v, kAlignments);
                     if (a) t.setTextAlignment(*a);
                     return a.has_value();
                   })
      .outlet<UITextViewDelegate>("delegate",
                                  [](UITextView& t, const std::shared_ptr<UITextViewDelegate>& d) { t.setDelegate(d); });
  // The same three input settings as the field, added to the text view's builder.
  textInputTraits(view);
}

void registerLists() {
  // UIScrollView is the parent named by UITableView, UICollectionView and UITextView, so its
  // scrolling, inset, zoom and delegate settings reach all three.
  R::registerClass<UIScrollView>("UIScrollView", "UIView")
      .property<CGSize>("contentSize", [](UIScrollView& s, const CGSize& v) { s.setContentSize(v); })
      .property<UIEdgeInsets>("contentInset", [](UIScrollView& s, const UIEdgeInsets& v) { s.setContentInset(v); })
      .property<bool>("scrollEnabled", [](UIScrollView& s, const bool& on) { s.setScrollEnabled(on); })
      .property<bool>("pagingEnabled", [](UIScrollView& s, const bool& on) { s.setPagingEnabled(on); })
      .property<bool>("bounces", [](UIScrollView& s, const bool& on) { s.setBounces(on); })
      .property<bool>("alwaysBounceVertical", [](UIScrollView& s, const bool& on) { s.setAlwaysBounceVertical(on); })
      .property<bool>("alwaysBounceHorizontal",
                      [](UIScrollView& s, const bool& on) { s.setAlwaysBounceHorizontal(on); })
      .property<bool>("showsHorizontalScrollIndicator",
                      [](UIScrollView& s, const bool& on) { s.setShowsHorizontalScrollIndicator(on); })
      .property<bool>("showsVerticalScrollIndicator",
                      [](UIScrollView& s, const bool& on) { s.setShowsVerticalScrollIndicator(on); })
      .property<bool>("scrollsToTop", [](UIScrollView& s, const bool& on) { s.setScrollsToTop(on); })
      .property<double>("minimumZoomScale", [](UIScrollView& s, const double& v) { s.setMinimumZoomScale(v); })
      .property<double>("maximumZoomScale", [](UIScrollView& s, const double& v) { s.setMaximumZoomScale(v); })
      .outlet<UIScrollViewDelegate>("delegate",
                                    [](UIScrollView& s, const std::shared_ptr<UIScrollViewDelegate>& d) { s.setDelegate(d); });

  // Local tables, captured by copy in the lambdas below for the same reason as the activity
  // indicator styles.
  const std::map<std::string, UITableViewStyle> tableStyles = {{"plain", UITableViewStyle::Plain},
                                                               {"grouped", UITableViewStyle::Grouped}};
  const std::map<std::string, UITableViewCellSeparatorStyle> separators = {
      {"none", UITableViewCellSeparatorStyle::None}, {"singleLine", UITableViewCellSeparatorStyle::SingleLine}};
  // UITableView has two outlets: the data source and the delegate each go to their own setter.
  R::registerClass<UITableView>("UITableView", "UIScrollView")
      .rawProperty("style",
                   [tableStyles](UITableView& t, const Value& v) {
                     // The lookup uses the closure's copy of tableStyles.
                     auto s = LayoutValues::option(v, tableStyles);
                     if (s) t.setStyle(*s);
                     return s.has_value();
                   })
      .rawProperty("separatorStyle",
                   [separators](UITableView& t, const Value& v) {
                     // The lookup uses the closure's copy of separators; an unknown name leaves
                     // the separator style unchanged.
                     auto s = LayoutValues::option(v, separators);
                     if (s) t.setSeparatorStyle(*s);
                     return s.has_value();
                   })
      .property<double>("rowHeight", [](UITableView& t, const double& h) { t.setRowHeight(h); })
      .property<double>("sectionHeaderHeight", [](UITableView& t, const double& h) { t.setSectionHeaderHeight(h); })
      .property<double>("sectionFooterHeight", [](UITableView& t, const double& h) { t.setSectionFooterHeight(h); })
      .property<bool>("allowsSelection", [](UITableView& t, const bool& on) { t.setAllowsSelection(on); })
      .property<bool>("allowsMultipleSelection", [](UITableView& t, const bool& on) { t.setAllowsMultipleSelection(on); })
      .outlet<UITableViewDataSource>(
          "dataSource", [](UITableView& t, const std::shared_ptr<UITableViewDataSource>& d) { t.setDataSource(d); })
      .outlet<UITableViewDelegate>("delegate",
                                   [](UITableView& t, const std::shared_ptr<UITableViewDelegate>& d) { t.setDelegate(d); });

  // Cell selection style names, copied into the lambda below.
  const std::map<std::string, UITableViewCellSelectionStyle> selection = {
      {"none", UITableViewCellSelectionStyle::None}, {"blue", UITableViewCellSelectionStyle::Blue},
      {"gray", UITableViewCellSelectionStyle::Gray}, {"default", UITableViewCellSelectionStyle::Default}};
  // Accessory names; only these three are accepted.
  const std::map<std::string, UITableViewCellAccessoryType> accessories = {
      {"none", UITableViewCellAccessoryType::None},
      {"disclosureIndicator", UITableViewCellAccessoryType::DisclosureIndicator},
      {"checkmark", UITableViewCellAccessoryType::Checkmark}};
  // UITableViewCell names UIView directly as its parent, not a reusable base.
  R::registerClass<UITableViewCell>("UITableViewCell", "UIView")
      .property<std::string>("reuseIdentifier", [](UITableViewCell& c, const std::string& id) { c.setReuseIdentifier(id); })
      .rawProperty("selectionStyle",
                   [selection](UITableViewCell& c, const Value& v) {
                     // Looked up in the closure's copy of selection.
                     auto s = LayoutValues::option(v, selection);
                     if (s) c.setSelectionStyle(*s);
                     return s.has_value();
                   })
      .rawProperty("accessoryType", [accessories](UITableViewCell& c, const Value& v) {
        // Looked up in the closure's copy of accessories.
        auto a = LayoutValues::option(v, accessories);
        if (a) c.setAccessoryType(*a);
        return a.has_value();
      });
  // The header/footer view only adds its reuse identifier to the UIView settings.
  R::registerClass<UITableViewHeaderFooterView>("UITableViewHeaderFooterView", "UIView")
      .property<std::string>("reuseIdentifier",
                             [](UITableViewHeaderFooterView& v, const std::string& id) { v.setReuseIdentifier(id); });

  // Scroll direction names, copied into the scrollDirection lambda.
  const std::map<std::string, UICollectionViewScrollDirection> directions = {
      {"vertical", UICollectionViewScrollDirection::Vertical},
      {"horizontal", UICollectionViewScrollDirection::Horizontal}};
  // Casts the collection view's current layout to the flow layout. Scroll direction, item size,
  // spacing and section inset are set on that layout, not on the view.
  auto flow = [](UICollectionView& c) { return std::dynamic_pointer_cast<UICollectionViewFlowLayout>(c.collectionViewLayout()); };
  // Only the selection flags and the two outlets belong to the collection view itself; the other
  // settings go through flow.
  R::registerClass<UICollectionView>("UICollectionView", "UIScrollView")
      .property<bool>("allowsSelection", [](UICollectionView& c, const bool& on) { c.setAllowsSelection(on); })
      .property<bool>("allowsMultipleSelection",
                      [](UICollectionView& c, const bool& on) { c.setAllowsMultipleSelection(on); })
      .rawProperty("scrollDirection",
                   [directions, flow](UICollectionView& c, const Value& v) {
                     // Looked up in the closure's copy of directions; the direction is then set on
                     // the flow layout.
                     auto d = LayoutValues::option(v, directions);
                     if (d) flow(c)->setScrollDirection(*d);
                     return d.has_value();
                   })
      .property<CGSize>("itemSize", [flow](UICollectionView& c, const CGSize& s) { flow(c)->setItemSize(s); })
      .property<double>("minimumLineSpacing",
                        [flow](UICollectionView& c, const double& v) { flow(c)->setMinimumLineSpacing(v); })
      .property<double>("minimumInteritemSpacing",
                        [flow](UICollectionView& c, const double& v) { flow(c)->setMinimumInteritemSpacing(v); })
      .property<UIEdgeInsets>("sectionInset",
                              [flow](UICollectionView& c, const UIEdgeInsets& v) { flow(c)->setSectionInset(v); })
      .outlet<UICollectionViewDataSource>(
          "dataSource", [](UICollectionView& c, const std::shared_ptr<UICollectionViewDataSource>& d) { c.setDataSource(d); })
      .outlet<UICollectionViewDelegate>(
          "delegate", [](UICollectionView& c, const std::shared_ptr<UICollectionViewDelegate>& d) { c.setDelegate(d); });
  // Carries reuseIdentifier for its subclasses.
  R::registerClass<UICollectionReusableView>("UICollectionReusableView", "UIView")
      .property<std::string>("reuseIdentifier",
                             [](UICollectionReusableView& v, const std::string& id) { v.setReuseIdentifier(id); });
  // The cell adds no settings of its own and gets reuseIdentifier and the UIView settings through
  // its parent.
  R::registerClass<UICollectionViewCell>("UICollectionViewCell", "UICollectionReusableView");
}

void registerScreens() {
  // A second root (empty parent). Its only entry is the view outlet, which hands the named view to
  // setView.
  R::registerClass<UIViewController>("UIViewController", "")
      .outlet<UIView>("view", [](UIViewController& c, const std::shared_ptr<UIView>& v) { c.setView(v); });
}

}  // namespace

namespace PlatformLayoutClasses {

// Each group names as parents only classes registered before it, by an earlier group or earlier in
// the same group. registerLists runs before registerText because UITextView names UIScrollView.
void registerAll() {
  registerViews();
  registerControls();
  registerOthers();
  registerLists();
  registerText();
  registerScreens();
}

// The first cast that succeeds gives the answer, so each class must come above all of its bases
// here. A responder that is none of these classes gives an empty string.
std::string nearestPlatformClass(const UIResponder& object) {
  // Most derived first.
  if (dynamic_cast<const UITableViewCell*>(&object)) return "UITableViewCell";
  // The collection cell is checked before UICollectionReusableView, its parent.
  if (dynamic_cast<const UICollectionViewCell*>(&object)) return "UICollectionViewCell";
  if (dynamic_cast<const UICollectionReusableView*>(&object)) return "UICollectionReusableView";
  if (dynamic_cast<const UITableViewHeaderFooterView*>(&object)) return "UITableViewHeaderFooterView";
  // UITextView, UITableView and UICollectionView are checked before their parent UIScrollView.
  if (dynamic_cast<const UITextView*>(&object)) return "UITextView";
  if (dynamic_cast<const UITableView*>(&object)) return "UITableView";
  if (dynamic_cast<const UICollectionView*>(&object)) return "UICollectionView";
  if (dynamic_cast<const UIScrollView*>(&object)) return "UIScrollView";
  // The controls are checked before UIControl, which would otherwise match them all.
  if (dynamic_cast<const UIButton*>(&object)) return "UIButton";
  if (dynamic_cast<const UITextField*>(&object)) return "UITextField";
  if (dynamic_cast<const UISegmentedControl*>(&object)) return "UISegmentedControl";
  if (dynamic_cast<const UISlider*>(&object)) return "UISlider";
  if (dynamic_cast<const UIPageControl*>(&object)) return "UIPageControl";
  if (dynamic_cast<const UIControl*>(&object)) return "UIControl";
  if (dynamic_cast<const UILabel*>(&object)) return "UILabel";
  if (dynamic_cast<const UIImageView*>(&object)) return "UIImageView";
  if (dynamic_cast<const UIActivityIndicatorView*>(&object)) return "UIActivityIndicatorView";
  if (dynamic_cast<const UIProgressView*>(&object)) return "UIProgressView";
  if (dynamic_cast<const UISearchBar*>(&object)) return "UISearchBar";
  // UIView comes after every view class above, so it only catches other views.
  if (dynamic_cast<const UIView*>(&object)) return "UIView";
  // Controllers are not views, so where this check falls among the view checks does not change any
  // answer.
  if (dynamic_cast<const UIViewController*>(&object)) return "UIViewController";
  return {};
}

}  // namespace PlatformLayoutClasses
