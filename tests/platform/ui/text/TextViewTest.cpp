// Text views: typing with return, the used rect, links in read-only text,
// and the placeholder kit.

#include "platform/ui/Finger.h"
#include "platform/ui/PlaceholderTextView.h"
#include "platform/ui/UITextView.h"
#include "tests/platform/ui/text/TextInputTestSupport.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace TextViewTests {

namespace {

long count(const std::vector<std::string>& names, const std::string& name) {
  return std::count(names.begin(), names.end(), name);
}

using TextViewTest = TextInputTest;

class RecordingViewDelegate : public UITextViewDelegate {
 public:
  std::vector<std::string> calls;
  bool allowLinks = true;

  bool textView_shouldChangeTextInRange_replacementText(UITextView&, NSRange range, const std::string& text) override {
    calls.push_back(describeChange("shouldChange", range, text));
    return true;
  }
  void textViewDidChange(UITextView&) override { calls.push_back("didChange"); }
  bool textView_shouldInteractWithURL_inRange(UITextView&, const std::string& url, NSRange range) override {
    calls.push_back(describeChange("link", range, url));
    return allowLinks;
  }
};

TEST_F(TextViewTest, TextViewReturnTypesALineBreakAndGrowsTheUsedRect) {
  auto view = UITextView::initWithFrame(CGRectMake(0, 200, 200, 100));
  view->setFont(UIFont::systemFontOfSize(10));
  auto delegate = std::make_shared<RecordingViewDelegate>();
  view->setDelegate(delegate);
  window_->addSubview(view);
  // An empty view still has the line the cursor stands on.
  EXPECT_EQ(view->usedRect().size.height, 12);
  view->type("ab");
  EXPECT_EQ(view->usedRect().size.height, 12);
  view->pressReturn();
  EXPECT_EQ(view->text(), "ab\n");
  EXPECT_EQ(view->usedRect().size.height, 24);
  EXPECT_EQ(view->contentSize(), CGSizeMake(200, 24 + 16));
  EXPECT_EQ(delegate->calls, (std::vector<std::string>{"shouldChange 0+0 \"a\"", "didChange", "shouldChange 1+0 \"b\"",
                                                       "didChange", "shouldChange 2+0 \"\n\"", "didChange"}));
  EXPECT_EQ(count(takeNotes(), UITextViewTextDidChangeNotification), 3);
  view->setText("in code");
  EXPECT_EQ(delegate->calls.size(), 6u);
  EXPECT_EQ(count(takeNotes(), UITextViewTextDidChangeNotification), 0);
}

TEST_F(TextViewTest, ALinkInAReadOnlyTextViewAsksBeforeOpening) {
  auto view = UITextView::initWithFrame(CGRectMake(0, 200, 300, 60));
  NSMutableAttributedString text("agree to terms", {{NSFontAttributeName, UIFont::systemFontOfSize(10)}});
  text.addAttribute_value_range(NSLinkAttributeName, std::string("https://zavo.example/terms"), {9, 5});
  view->setAttributedText(text);
  view->setEditable(false);
  auto delegate = std::make_shared<RecordingViewDelegate>();
  view->setDelegate(delegate);
  window_->addSubview(view);
  // Text starts at (5, 8) in the view: "terms" at x 50, the first line 12 high.
  const CGPoint onTerms{0 + 5 + 45 + 2, 200 + 8 + 6};
  const CGPoint onAgree{0 + 5 + 2, 200 + 8 + 6};

  delegate->allowLinks = false;
  Finger::tap(onTerms);
  Finger::tap(onAgree);
  EXPECT_EQ(delegate->calls, (std::vector<std::string>{"link 9+5 \"https://zavo.example/terms\""}));
  EXPECT_TRUE(UIApplication::sharedApplication().openedURLs().empty());
  EXPECT_FALSE(view->isFirstResponder());

  delegate->allowLinks = true;
  Finger::tap(onTerms);
  EXPECT_EQ(UIApplication::sharedApplication().openedURLs(), (std::vector<std::string>{"https://zavo.example/terms"}));
}

TEST_F(TextViewTest, PlaceholderShowsWhileTheTextIsEmpty) {
  auto view = PlaceholderTextView::initWithFrame(CGRectMake(0, 0, 200, 40));
  window_->addSubview(view);
  view->setPlaceholder("发表评论。。。");
  EXPECT_TRUE(view->isShowingPlaceholder());
  DumpLine line;
  view->describeForDump(line);
  EXPECT_EQ(line.text, "发表评论。。。");
  EXPECT_EQ(line.flags.front(), "placeholder");
  view->type("好");
  EXPECT_FALSE(view->isShowingPlaceholder());
  view->deleteBackward();
  EXPECT_TRUE(view->isShowingPlaceholder());
  view->setText("x");
  view->setText("");
  EXPECT_TRUE(view->isShowingPlaceholder());
}

// The view keeps its layout between edits; a change of width or font lays
// the text out anew. (10-point font: a narrow character is 5 wide; the text
// gets the view's width less 10.)
TEST_F(TextViewTest, TheLayoutFollowsEditsWidthAndFont) {
  auto view = UITextView::initWithFrame(CGRectMake(0, 200, 60, 100));
  view->setFont(UIFont::systemFontOfSize(10));
  window_->addSubview(view);
  const auto lines = [&view] {
    std::vector<std::string> texts;
    for (const auto& line : view->textLayout().lines()) texts.push_back(line.text);
    return texts;
  };
  ASSERT_TRUE(view->type("aaaa bbbb cccc"));
  EXPECT_EQ(lines(), (std::vector<std::string>{"aaaa bbbb ", "cccc"}));
  EXPECT_EQ(view->usedRect().size.height, 24);
  view->setFrame(CGRectMake(0, 200, 160, 100));
  EXPECT_EQ(lines(), std::vector<std::string>{"aaaa bbbb cccc"});
  view->setFont(UIFont::systemFontOfSize(20));
  EXPECT_EQ(view->usedRect().size.height, 24) << "one line of the bigger font";
  view->setFrame(CGRectMake(0, 200, 60, 100));
  EXPECT_EQ(lines(), (std::vector<std::string>{"aaaa ", "bbbb ", "cccc"}));
  // Taking the first blank out makes one word too long for a line.
  ASSERT_TRUE(view->setSelection(NSMakeRange(5, 0)));
  ASSERT_TRUE(view->deleteBackward());
  EXPECT_EQ(lines(), (std::vector<std::string>{"aaaab", "bbb ", "cccc"}));
  EXPECT_EQ(view->contentSize(), CGSizeMake(60, 72 + 16));
  view->setFont(UIFont::systemFontOfSize(10));
  EXPECT_EQ(lines(), (std::vector<std::string>{"aaaabbbb ", "cccc"}));
  EXPECT_EQ(view->contentSize(), CGSizeMake(60, 24 + 16));
}

TEST_F(TextViewTest, ScrollingToARangeShowsItsLines) {
  auto view = UITextView::initWithFrame(CGRectMake(0, 100, 100, 40));
  view->setFont(UIFont::systemFontOfSize(10));
  window_->addSubview(view);
  // 90 narrow characters at 18 a line: five lines of 12, content 60 + 16 high.
  view->setText(std::string(90, 'x'));
  EXPECT_EQ(view->contentSize(), CGSizeMake(100, 76));
  view->scrollRangeToVisible({89, 1});
  // The last line (y 56 to 68 with the inset) ends at the bottom edge.
  EXPECT_EQ(view->contentOffset(), CGPointMake(0, 28));
  view->scrollRangeToVisible({0, 1});
  EXPECT_EQ(view->contentOffset(), CGPointMake(0, 8));
}

}  // namespace

}  // namespace TextViewTests
