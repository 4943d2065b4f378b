/*
 * Declares the integer aliases and enums that views, controls, screens and notifications pass
 * around. Plain enums with explicit bit values are option sets: they are OR-ed into one
 * std::uint32_t and tested with &. The enum class types are single choices. Several constexpr
 * constants alias a member, so both spellings compare equal.
 */
#pragma once
// Enumerations and option sets shared by the views, controls and screens.
// Values follow the platform's numbering, since the app stores and compares them.

#include <cstdint>

using NSInteger = long;
using NSUInteger = unsigned long;

// Bits 0–8 are touch events, bit 12 is the value change and bits 16–19 are editing events. A
// control registers for several of them by OR-ing them together.
enum UIControlEvents : std::uint32_t {
  UIControlEventTouchDown = 1u << 0,
  UIControlEventTouchDownRepeat = 1u << 1,
  UIControlEventTouchDragInside = 1u << 2,
  UIControlEventTouchDragOutside = 1u << 3,
  UIControlEventTouchDragEnter = 1u << 4,
  UIControlEventTouchDragExit = 1u << 5,
  UIControlEventTouchUpInside = 1u << 6,
  UIControlEventTouchUpOutside = 1u << 7,
  UIControlEventTouchCancel = 1u << 8,
  UIControlEventValueChanged = 1u << 12,
  UIControlEventEditingDidBegin = 1u << 16,
  UIControlEventEditingChanged = 1u << 17,
  UIControlEventEditingDidEnd = 1u << 18,
  UIControlEventEditingDidEndOnExit = 1u << 19,
  // Covers bits 0 through 11, so any touch event bit tests non-zero against it, including bits not
  // named above.
  UIControlEventAllTouchEvents = 0x00000FFFu,
  // Bits 16 through 19: the four editing events, and nothing else.
  UIControlEventAllEditingEvents = 0x000F0000u,
  UIControlEventAllEvents = 0xFFFFFFFFu,
};

// Normal is zero, so it cannot be tested with &. A state equals Normal only when no other bit is
// set. Highlighted | Selected is 5.
enum UIControlState : std::uint32_t {
  UIControlStateNormal = 0,
  UIControlStateHighlighted = 1u << 0,
  UIControlStateDisabled = 1u << 1,
  UIControlStateSelected = 1u << 2,
};

// Only three of the five cases have the short constant aliases below.
enum class NSTextAlignment { Left = 0, Center = 1, Right = 2, Justified = 3, Natural = 4 };
constexpr NSTextAlignment NSTextAlignmentLeft = NSTextAlignment::Left;
constexpr NSTextAlignment NSTextAlignmentCenter = NSTextAlignment::Center;
constexpr NSTextAlignment NSTextAlignmentRight = NSTextAlignment::Right;

enum class NSLineBreakMode { ByWordWrapping = 0, ByCharWrapping, ByClipping, ByTruncatingHead, ByTruncatingTail, ByTruncatingMiddle };

enum class UIViewContentMode {
  ScaleToFill = 0,
  ScaleAspectFit,
  ScaleAspectFill,
  Redraw,
  Center,
  Top,
  Bottom,
  Left,
  Right,
  TopLeft,
  TopRight,
  BottomLeft,
  BottomRight,
};

// Each bit marks one flexible margin or dimension per axis; UIView::autoresize reads them when the
// superview's size changes. None (0) leaves the view untouched.
enum UIViewAutoresizing : std::uint32_t {
  UIViewAutoresizingNone = 0,
  UIViewAutoresizingFlexibleLeftMargin = 1u << 0,
  UIViewAutoresizingFlexibleWidth = 1u << 1,
  UIViewAutoresizingFlexibleRightMargin = 1u << 2,
  UIViewAutoresizingFlexibleTopMargin = 1u << 3,
  UIViewAutoresizingFlexibleHeight = 1u << 4,
  UIViewAutoresizingFlexibleBottomMargin = 1u << 5,
};

// Mixes three fields. Bits 0–6 are independent flags. Bits 16–17 hold a curve number and bits
// 20–22 a transition number, so those are compared after masking, not tested bit by bit. EaseInOut
// and TransitionNone are zero. Example: EaseOut | Repeat = (2 << 16) | (1 << 3) = 0x20008.
enum UIViewAnimationOptions : std::uint32_t {
  UIViewAnimationOptionLayoutSubviews = 1u << 0,
  UIViewAnimationOptionAllowUserInteraction = 1u << 1,
  UIViewAnimationOptionBeginFromCurrentState = 1u << 2,
  UIViewAnimationOptionRepeat = 1u << 3,
  UIViewAnimationOptionAutoreverse = 1u << 4,
  UIViewAnimationOptionOverrideInheritedDuration = 1u << 5,
  UIViewAnimationOptionOverrideInheritedCurve = 1u << 6,
  UIViewAnimationOptionCurveEaseInOut = 0u << 16,
  UIViewAnimationOptionCurveEaseIn = 1u << 16,
  UIViewAnimationOptionCurveEaseOut = 2u << 16,
  UIViewAnimationOptionCurveLinear = 3u << 16,
  UIViewAnimationOptionTransitionNone = 0u << 20,
  UIViewAnimationOptionTransitionFlipFromLeft = 1u << 20,
  UIViewAnimationOptionTransitionFlipFromRight = 2u << 20,
  UIViewAnimationOptionTransitionCurlUp = 3u << 20,
  UIViewAnimationOptionTransitionCurlDown = 4u << 20,
  UIViewAnimationOptionTransitionCrossDissolve = 5u << 20,
  UIViewAnimationOptionTransitionFlipFromTop = 6u << 20,
  UIViewAnimationOptionTransitionFlipFromBottom = 7u << 20,
};

// All is the four edge bits together, 1|2|4|8 = 0xF.
enum UIRectEdge : std::uint32_t {
  UIRectEdgeNone = 0,
  UIRectEdgeTop = 1u << 0,
  UIRectEdgeLeft = 1u << 1,
  UIRectEdgeBottom = 1u << 2,
  UIRectEdgeRight = 1u << 3,
  UIRectEdgeAll = 0xFu,
};

enum class UIStatusBarStyle { Default = 0, LightContent = 1 };
enum class UIStatusBarAnimation { None = 0, Fade = 1, Slide = 2 };
enum class UIApplicationState { Active = 0, Inactive = 1, Background = 2 };
enum class UIUserInterfaceIdiom { Phone = 0, Pad = 1 };

// Uses bits 1 through 4, so bit 0 is never set. Landscape is bits 3|4 = 0x18. AllButUpsideDown
// drops bit 2 and comes to 0x1A.
enum UIInterfaceOrientationMask : std::uint32_t {
  UIInterfaceOrientationMaskPortrait = 1u << 1,
  UIInterfaceOrientationMaskLandscapeLeft = 1u << 4,
  UIInterfaceOrientationMaskLandscapeRight = 1u << 3,
  UIInterfaceOrientationMaskPortraitUpsideDown = 1u << 2,
  UIInterfaceOrientationMaskLandscape = (1u << 4) | (1u << 3),
  UIInterfaceOrientationMaskAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4),
  UIInterfaceOrientationMaskAllButUpsideDown = (1u << 1) | (1u << 3) | (1u << 4),
};

enum class UIModalPresentationStyle { FullScreen = 0, PageSheet, FormSheet, CurrentContext, Custom, OverFullScreen };
enum class UIModalTransitionStyle { CoverVertical = 0, FlipHorizontal, CrossDissolve, PartialCurl };

enum class UIButtonType { Custom = 0, System = 1, DetailDisclosure, InfoLight, InfoDark, ContactAdd };

enum class UIBarButtonItemStyle { Plain = 0, Bordered = 1, Done = 2 };

enum class UIBarButtonSystemItem {
  Done = 0,
  Cancel,
  Edit,
  Save,
  Add,
  FlexibleSpace,
  FixedSpace,
  Compose,
  Reply,
  Action,
  Organize,
  Bookmarks,
  Search,
  Refresh,
  Stop,
  Camera,
  Trash,
  Play,
  Pause,
  Rewind,
  FastForward,
  Undo,
  Redo,
  PageCurl,
};

enum class UIAlertViewStyle { Default = 0, SecureTextInput, PlainTextInput, LoginAndPasswordInput };
// Automatic is -1, the only negative value among these enums. Its members are not listed in
// numeric order.
enum class UIActionSheetStyle { Automatic = -1, Default = 0, BlackTranslucent = 2, BlackOpaque = 1 };

enum class UIGestureRecognizerState { Possible = 0, Began, Changed, Ended, Cancelled, Failed };
// Recognized and Ended are the same value, so a switch cannot have a case for both.
constexpr UIGestureRecognizerState UIGestureRecognizerStateRecognized = UIGestureRecognizerState::Ended;

// Direction bits can be combined, so one recogniser can accept several directions.
enum UISwipeGestureRecognizerDirection : std::uint32_t {
  UISwipeGestureRecognizerDirectionRight = 1u << 0,
  UISwipeGestureRecognizerDirectionLeft = 1u << 1,
  UISwipeGestureRecognizerDirectionUp = 1u << 2,
  UISwipeGestureRecognizerDirectionDown = 1u << 3,
};

// A new UITouch starts in Began; the dispatcher moves it through the later phases with
// UITouch::update.
enum class UITouchPhase { Began = 0, Moved, Stationary, Ended, Cancelled };

// Remote and user notification types (alert, badge, sound: 7).
enum UIUserNotificationType : std::uint32_t {
  UIUserNotificationTypeNone = 0,
  UIUserNotificationTypeBadge = 1u << 0,
  UIUserNotificationTypeSound = 1u << 1,
  UIUserNotificationTypeAlert = 1u << 2,
};

// The defaulted operator== compares both fields exactly, with no tolerance.
struct UIOffset {
  double horizontal = 0, vertical = 0;
  bool operator==(const UIOffset&) const = default;
};
