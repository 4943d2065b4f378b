#pragma once
// The device shell's compact screen for people (`brief on`, `zavo --brief`):
// only what a person reads or touches, under the full tree's numbers, so
// `tap #N` means the same in both. A line stands for a view that shows a
// text, a control, a cell, a text input or search bar (empty ones too), a
// list, a screen's root view or a view the window shows over its screens by
// itself (the photo browser), that takes touches through a gesture
// recogniser, or that shows a picture with a control over it (an avatar) or
// drawn over a control it lets touches through to (a raised button's
// picture), indented under the nearest such view around it, without frames:
//
//     #4 UIView screen=HotSquareViewController
//       #5 UITableView
//   *     #26 DigButton " 评论" image=talk selected
//   gone: "发表评论。。。"
//
// A line starting with "*" is new or changed since the screen printed before;
// `gone:` names texts that showed then and show nowhere now.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/ScreenDump.h"

class UIView;

class BriefScreen {
 public:
  static constexpr std::size_t kGoneNamed = 8;

  // The lines for the entries of one window, remembering them for the next
  // call's changes.
  std::string describe(const std::vector<ScreenDump::Entry>& entries);
  // Whether the entry gets a line.
  static bool shows(const ScreenDump::Entry& entry);
  // An input board shown in place of the keys (an emoji or tag board), in a
  // line or two: which board, its keys' numbers and the first keys' texts,
  // the page it shows and how to turn it, and that `screen` lists it all:
  //
  //     board #56 ZavoEmojiKeyboardView: 21 keys #58 to #118: "😄" "😁" "😂" ...
  //       page 1/3 (swipe #57 left or right turns it); tap a key by its text or #N; `screen` lists every key
  static std::string describeBoard(const std::vector<ScreenDump::Entry>& board);
  // The same for the board of the screen just described, marked "* " as a
  // new or changed line is when it differs from the board the screen before
  // showed (none, another, or another page of it).
  std::string describeBoardChange(const std::vector<ScreenDump::Entry>& board);
  // How many keys' texts describeBoard names.
  static constexpr std::size_t kBoardKeysNamed = 8;

 private:
  struct Seen {
    std::weak_ptr<UIView> view;
    std::string content;
    std::string text;
  };
  // What the last call printed, in its order, and where each view is in it.
  std::vector<Seen> previous_;
  std::unordered_map<const UIView*, std::size_t> previousAt_;
  bool printedBefore_ = false;
  // Whether a screen was described before the current one.
  bool screenBefore_ = false;
  // The board lines of the screen before, and of the current one.
  std::string boardBefore_;
  std::string boardNow_;
};
