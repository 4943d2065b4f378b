/*
 * Tests the search bar and both search controllers. The bar raises the shared keyboard when it is
 * focused, and its delegate hears only what the user does, in order, with a say on whether editing
 * begins or ends. UISearchDisplayController lays a results table below the bar once something is
 * typed and asks its delegate for each new search string; UISearchController shows a results
 * screen within the screen that defines the presentation context, asks its updater when it becomes
 * active and on each change, and ends when that screen is dismissed.
 */
#include "ListTestSupport.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UISearchController.h"
#include "platform/ui/UISearchDisplayController.h"

namespace {

// Logs each bar delegate call in order; mayBegin is its answer when the bar asks whether editing
// may begin.
class BarLog : public UISearchBarDelegate {
 public:
  std::vector<std::string> calls;
  bool mayBegin = true;
  std::optional<bool> searchBarShouldBeginEditing(UISearchBar&) override {
    calls.push_back("shouldBegin");
    return mayBegin;
  }
  void searchBarTextDidBeginEditing(UISearchBar&) override { calls.push_back("began"); }
  void searchBar_textDidChange(UISearchBar&, const std::string& text) override { calls.push_back("text " + text); }
  void searchBarSearchButtonClicked(UISearchBar&) override { calls.push_back("search"); }
  void searchBarCancelButtonClicked(UISearchBar&) override { calls.push_back("cancel"); }
};

// A delegate that never lets the bar end editing.
class ClingingBar : public BarLog {
 public:
  std::optional<bool> searchBarShouldEndEditing(UISearchBar&) override { return false; }
};

// updates collects the strings both controllers ask about: the bar's text for the updater, the
// search string for the display delegate, whose reload answer is returned.
class ResultsLog : public UISearchResultsUpdating, public UISearchDisplayDelegate {
 public:
  std::vector<std::string> updates;
  bool reload = true;
  void updateSearchResultsForSearchController(UISearchController& c) override {
    updates.push_back(c.searchBar()->text());
  }
  std::optional<bool> searchDisplayController_shouldReloadTableForSearchString(UISearchDisplayController&,
                                                                               const std::string& s) override {
    updates.push_back(s);
    return reload;
  }
};

}  // namespace

// The bar's field raises the keys as a text field does, and takes them
// away when it leaves its window, whatever its delegate says.
TEST_F(ListTest, AFocusedSearchBarRaisesTheKeyboardUntilItGoes) {
  auto screen = std::make_shared<UIViewController>();
  auto window = showWindow(screen);
  pump();
  auto bar = UISearchBar::initWithFrame(CGRectMake(0, 64, 320, 44));
  screen->view()->addSubview(bar);
  auto& keyboard = UIKeyboard::shared();
  ASSERT_TRUE(Finger::tap(bar));
  EXPECT_TRUE(bar->isFirstResponder());
  EXPECT_TRUE(keyboard.isVisible());
  // The shared keyboard records the bar as its owner.
  EXPECT_EQ(keyboard.owner(), bar);
  ASSERT_TRUE(bar->resignFirstResponder());
  EXPECT_FALSE(keyboard.isVisible());

  auto clinging = std::make_shared<ClingingBar>();
  bar->setDelegate(clinging);
  ASSERT_TRUE(Finger::tap(bar));
  // The delegate refuses to end editing, so the bar keeps focus and the keyboard stays up.
  EXPECT_FALSE(bar->resignFirstResponder()) << "the delegate keeps it";
  EXPECT_TRUE(keyboard.isVisible());
  // Leaving the window ends focus even though the delegate would not let editing end.
  bar->removeFromSuperview();
  EXPECT_FALSE(bar->isFirstResponder());
  EXPECT_FALSE(keyboard.isVisible()) << "gone with its bar";
  // Resets the shared keyboard so later tests do not start with this one's state.
  keyboard.resetForTesting();
}

TEST_F(ListTest, SearchBarAnnouncesOnlyWhatTheUserDoes) {
  auto screen = std::make_shared<UIViewController>();
  auto window = showWindow(screen);
  pump();
  auto bar = UISearchBar::initWithFrame(CGRectMake(0, 64, 320, 44));
  screen->view()->addSubview(bar);
  auto log = std::make_shared<BarLog>();
  bar->setDelegate(log);

  // Text set by code is not announced: the log starts with the first shouldBegin.
  bar->setText("by code");
  log->mayBegin = false;
  // Refused: insertText returns false, and neither began nor a text change is logged.
  EXPECT_FALSE(bar->insertText("x")) << "the delegate refuses the keyboard";
  log->mayBegin = true;
  ASSERT_TRUE(bar->insertText("王"));
  bar->insertText("😀");
  bar->deleteBackward();
  bar->clearText();
  bar->pressSearchButton();
  bar->pressCancelButton();
  // The second shouldBegin comes from the accepted insert; deleteBackward takes away the emoji
  // whole, and clearText is announced as empty text.
  EXPECT_EQ(log->calls, (std::vector<std::string>{"shouldBegin", "shouldBegin", "began", "text by code王",
                                                  "text by code王😀", "text by code王", "text ", "search", "cancel"}));
}

TEST_F(ListTest, SearchDisplayControllerShowsResultsOverTheContentsWhileSearching) {
  auto screen = std::make_shared<UIViewController>();
  auto window = showWindow(screen);
  pump();
  auto bar = UISearchBar::initWithFrame(CGRectMake(0, 64, 320, 44));
  screen->view()->addSubview(bar);
  auto results = std::make_shared<RowSource>();
  results->sections = RowSource::named({{"Tom"}});
  auto log = std::make_shared<ResultsLog>();
  auto search = UISearchDisplayController::initWithSearchBar_contentsController(bar, screen);
  search->setSearchResultsDataSource(results);
  search->searchResultsTableView()->registerClass_forCellReuseIdentifier<CountingCell>("row");
  search->setDelegate(log);

  ASSERT_TRUE(bar->becomeFirstResponder());
  EXPECT_TRUE(search->isActive());
  EXPECT_FALSE(search->isShowingResults()) << "nothing typed yet";
  bar->insertText("t");
  EXPECT_TRUE(search->isShowingResults());
  // The results table starts at the bar's bottom, 64 + 44 = 108, and runs to the foot of a
  // 568-point screen.
  EXPECT_EQ(search->searchResultsTableView()->frame(), CGRectMake(0, 108, 320, 568 - 108)) << "below the bar";
  EXPECT_EQ(visibleNames(*search->searchResultsTableView()), (std::vector<std::string>{"Tom"}));
  bar->pressCancelButton();
  EXPECT_FALSE(search->isActive());
  EXPECT_FALSE(search->isShowingResults());
  EXPECT_EQ(bar->text(), "");
  EXPECT_FALSE(bar->isFirstResponder());
  // The display controller asked only on the typed change, not on becoming active.
  EXPECT_EQ(log->updates, (std::vector<std::string>{"t"}));
}

TEST_F(ListTest, SearchControllerUpdatesItsResultsAndEndsWhenTheResultsAreDismissed) {
  // A RecordingScreen of its own type, with the same constructors.
  struct Results : RecordingScreen {
    using RecordingScreen::RecordingScreen;
  };
  auto calls = newLog();
  auto resultsScreen = std::make_shared<Results>("results", calls);
  auto search = UISearchController::initWithSearchResultsController(resultsScreen);
  auto log = std::make_shared<ResultsLog>();
  search->setSearchResultsUpdater(log);

  auto picker = std::make_shared<RecordingScreen>("picker", calls);
  // With this set, the search shows within the picker, as the two checks on the presentation
  // context below confirm.
  picker->setDefinesPresentationContext(true);
  auto window = showWindow(picker);
  pump();
  search->searchBar()->setFrame(CGRectMake(0, 0, 320, 44));
  picker->view()->addSubview(search->searchBar());
  // Drops the picker's own appearance calls so only what the search causes is compared.
  calls->clear();

  search->searchBar()->insertText("to");
  EXPECT_TRUE(search->isActive());
  EXPECT_EQ(search->presentationContext(), picker);
  EXPECT_EQ(search->view()->superview(), picker->view());
  // The results screen lies below the 44-point bar and reaches the foot of the 568-point screen.
  EXPECT_EQ(resultsScreen->view()->convertRect_toView(resultsScreen->view()->bounds(), nullptr),
            CGRectMake(0, 44, 320, 568 - 44));
  EXPECT_FALSE(resultsScreen->view()->isHidden());
  // The search lies below the bar: a finger still reaches the bar's field.
  UIEvent probe({}, 0);
  // A probe at y 22, inside the bar, finds the bar itself above the search's view.
  EXPECT_EQ(window->hitTest_withEvent(CGPointMake(160, 22), &probe), search->searchBar());
  search->searchBar()->insertText("m");
  EXPECT_EQ(log->updates, (std::vector<std::string>{"", "to", "tom"})) << "on becoming active, then per change";
  EXPECT_EQ(*calls, (std::vector<std::string>{"results.viewDidLoad", "results.viewWillAppear", "results.viewDidAppear"}))
      << "the picker under the search does not disappear";

  // Dismissing the results screen ends the search and takes its view out of the picker.
  resultsScreen->dismissViewControllerAnimated_completion(true);
  EXPECT_FALSE(search->isActive());
  EXPECT_FALSE(search->view()->superview());
  EXPECT_EQ(calls->back(), "results.viewDidDisappear");
}
