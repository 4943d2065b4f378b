/*
 * Presses emoji keys through real taps. press looks up the token's index in the keyboard's entry
 * table and turns to that page with drag strokes across the grid. It then taps the cell the grid
 * has drawn at that page and slot. pressDelete taps the slot after the page's entries, and retype
 * resets a text input so the keys have known text to act on. Each helper returns false on the
 * first step that fails, writing the reason into `why` when a string is given.
 */
#include "tests/app/frame/views/EmojiKeys.h"

#include <limits>

#include "app/frame/views/ZavoEmojiKeyboardView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UITextInput.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIWindow.h"

namespace EmojiKeys {

namespace {

// Entries per page. Entry 45, for example, is page 2, slot 5. Slot 20, the cell after a page's
// entries, is what pressDelete taps.
constexpr unsigned long kKeysPerPage = 20;

bool fail(std::string* why, const std::string& reason) {
  if (why) *why = reason;
  return false;
}

// Only a cell the grid has actually drawn can be tapped. A missing cell means the key is not in
// view.
bool tapKey(ZavoEmojiKeyboardView& keyboard, unsigned long item, unsigned long page, std::string* why) {
  const auto grid = keyboard.collectionView();
  const auto path = NSIndexPath::indexPathForItem_inSection(static_cast<NSInteger>(item), static_cast<NSInteger>(page));
  const auto key = grid->cellForItemAtIndexPath(path);
  if (!key) return fail(why, "the key is not drawn");
  if (!Finger::tap(key)) return fail(why, "a finger cannot reach the key: " + Finger::lastError());
  return true;
}

}  // namespace

bool turnTo(ZavoEmojiKeyboardView& keyboard, unsigned long page, std::string* why) {
  if (page >= keyboard.maxPage()) return fail(why, "the keyboard has no page " + std::to_string(page));
  const auto grid = keyboard.collectionView();
  // Each stroke drags 0.6 of the grid's width toward the target, then gives the grid one second to
  // settle. After maxPage + 1 strokes without arriving it gives up, so a grid that never moves
  // cannot loop forever.
  for (unsigned long strokes = 0; keyboard.currentPage() != page; ++strokes) {
    if (strokes > keyboard.maxPage()) return fail(why, "the strokes do not turn the pages");
    if (!keyboard.window()) return fail(why, "the keyboard is not on screen");
    // A stroke over most of a page, released slowly: the grid rests on the
    // next page that way (or the one before).
    const CGFloat width = grid->bounds().size.width;
    const CGFloat way = keyboard.currentPage() < page ? 0.6 * width : -0.6 * width;
    const CGPoint from = grid->contentOffset();
    if (!grid->drag(CGPointMake(from.x + way, from.y), CGPointZero)) return fail(why, "the grid does not scroll");
    RunLoopTesting::advance(1);
  }
  return true;
}

bool press(ZavoEmojiKeyboardView& keyboard, const std::string& token, std::string* why) {
  const auto& entries = keyboard.emojiaArray();
  // Entries that are not objects with a string "text" are skipped. The first entry whose text
  // matches wins.
  for (unsigned long i = 0; i < entries.size(); ++i) {
    const auto* text = entries[i].is_object() && entries[i].contains("text") ? &entries[i]["text"] : nullptr;
    if (!text || !text->is_string() || text->get<std::string>() != token) continue;
    const unsigned long page = i / kKeysPerPage;
    if (!turnTo(keyboard, page, why)) return false;
    return tapKey(keyboard, i % kKeysPerPage, page, why);
  }
  return fail(why, "no entry " + token + " in the keyboard's table");
}

bool retype(UITextInput& input, const std::string& text, unsigned long cursor, std::string* why) {
  // Selecting from 0 with the largest length covers all the text whatever its length. Delete is
  // pressed only when there is text, and typing is skipped for empty text.
  if (!input.setSelection(NSMakeRange(0, std::numeric_limits<unsigned long>::max())))
    return fail(why, "the input does not take a selection");
  if (input.hasText() && !input.deleteBackward()) return fail(why, "the delete key did nothing");
  if (!text.empty() && !input.type(text)) return fail(why, "the input does not take the keys");
  // A zero-length selection is a bare cursor at `cursor`.
  if (!input.setSelection(NSMakeRange(cursor, 0))) return fail(why, "the cursor cannot go there");
  return true;
}

bool pressDelete(ZavoEmojiKeyboardView& keyboard, std::string* why) {
  // Without this guard, a keyboard with no pages would still be asked for a cell on page 0.
  if (keyboard.maxPage() == 0) return fail(why, "the keyboard has no page");
  return tapKey(keyboard, kKeysPerPage, keyboard.currentPage(), why);
}

}  // namespace EmojiKeys
