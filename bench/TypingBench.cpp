// What one keystroke costs in a long text: a character typed at the end of
// the text, then taken back with backspace (two keystrokes, so the text keeps
// its length), through the same calls a finger on the keyboard makes.
//
// - Typing/CommentBarKeystroke: the comment bar of the activity page
//   (CommentInputBar: an @-aware text view that colours the mentions after
//   every change). The text is a comment of Chinese, Latin words, @-mentions
//   and emoji, 10,000 UTF-16 units long; typed: "字", or "😀" with the
//   "emoji" argument.
// - Typing/PlainTextViewKeystroke: a plain text view of the same width with
//   the same text, as the chat field is.
//
// Each loop runs the pair of keystrokes on the long text and on a 100-unit
// text of the same mix, so both figures come from the same conditions.
// Counters (main-thread processor time): "keystroke_over_frame" (one
// keystroke on the long text as a ratio to a 16 ms frame; goal: below 0.1)
// and "long_over_short" (one keystroke on the long text against one on the
// short text: near 1 when a keystroke costs by what changed, not by the
// text's length).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/activities/CommentInputBar.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/RunLoopDiagnostics.h"
#include "platform/foundation/Text.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UITextView.h"
#include "platform/ui/UIWindow.h"

namespace {

constexpr double kFrameSeconds = 0.016;
constexpr unsigned long kLongText = 10000;
constexpr unsigned long kShortText = 100;

// A comment of the usual mix, `units` UTF-16 units long: whole pieces, then
// Chinese characters (one unit each) to the exact length.
std::string commentText(unsigned long units) {
  const std::string piece = "雨后的霓虹真好看 @小明 第二张构图很棒 nice shot 😀 下次一起去拍，别忘了带三脚架。";
  const unsigned long pieceUnits = Text::length(piece);
  std::string text;
  unsigned long length = 0;
  for (; length + pieceUnits <= units; length += pieceUnits) text += piece;
  for (; length < units; ++length) text += "字";
  return text;
}

struct MainLoop {
  MainLoop() {
    setMainThreadToCurrent();
    Clock::useManualClock();
    UIKeyboard::shared().resetForTesting();
  }
  ~MainLoop() {
    RunLoopTesting::reset();
    Clock::useSystemClock();
  }
};

// Each field in a window of its own, so that both stay editing (a window has
// one first responder).
std::shared_ptr<UIWindow> makeWindow() {
  auto window = UIWindow::initWithFrame(UIScreen::mainScreen().bounds());
  window->makeKeyAndVisible();
  return window;
}

// The comment bar of a page, opened for a work (editing begins while the
// field is short, as it must), its field then holding `text`.
struct CommentBar {
  std::shared_ptr<UIWindow> window = makeWindow();
  std::shared_ptr<UIView> host;
  std::shared_ptr<CommentInputBar> bar;
  explicit CommentBar(const std::string& text) {
    host = UIView::initWithFrame(window->bounds());
    window->addSubview(host);
    bar = CommentInputBar::initWithHostView(host);
    bar->comment(0, nullptr);
    bar->textView()->setText(text);
  }
  UITextView& field() const { return *bar->textView(); }
};

// A chat-like field: a plain text view of the comment field's width.
struct PlainField {
  std::shared_ptr<UIWindow> window = makeWindow();
  std::shared_ptr<UITextView> view;
  explicit PlainField(const std::string& text) {
    view = UITextView::initWithFrame(CGRectMake(45, 500, 220, 36));
    view->setFont(UIFont::systemFontOfSize(14));
    window->addSubview(view);
    view->becomeFirstResponder();
    view->setText(text);
  }
  UITextView& field() const { return *view; }
};

// The main thread's processor time of the two keystrokes (on a busy machine
// real time would also count what other processes ran meanwhile).
double keystrokePair(UITextView& field, const std::string& typed) {
  const double start = RunLoopDiagnostics::threadSeconds();
  field.type(typed);
  field.deleteBackward();
  return RunLoopDiagnostics::threadSeconds() - start;
}

template <class Field>
void keystrokes(benchmark::State& state) {
  const std::string typed = state.range(0) == 1 ? "😀" : "字";
  const MainLoop loop;
  const Field longField(commentText(kLongText));
  const Field shortField(commentText(kShortText));
  double onLong = 0;
  double onShort = 0;
  for (auto _ : state) {
    onLong += keystrokePair(longField.field(), typed);
    onShort += keystrokePair(shortField.field(), typed);
  }
  const double keystrokes = 2.0 * static_cast<double>(state.iterations());
  const double longSeconds = onLong / keystrokes;
  const double shortSeconds = onShort / keystrokes;
  state.counters["keystroke_over_frame"] = longSeconds / kFrameSeconds;
  state.counters["long_over_short"] = shortSeconds > 0 ? longSeconds / shortSeconds : 0.0;
  state.counters["keystroke_us"] = longSeconds * 1e6;
  // A field that stopped editing would time nothing.
  if (!longField.field().isFirstResponder() || !shortField.field().isFirstResponder())
    state.SkipWithError("a field is not editing");
  state.counters["text_units"] = static_cast<double>(longField.field().attributedText().length());
}

}  // namespace

BENCHMARK_TEMPLATE(keystrokes, CommentBar)
    ->Name("Typing/CommentBarKeystroke")
    ->ArgName("emoji")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(keystrokes, PlainField)
    ->Name("Typing/PlainTextViewKeystroke")
    ->ArgName("emoji")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);
