// The contact multi-select picker: sections by initial, the initial choice,
// choosing by row, by search result and unchoosing from the strip, the
// confirm button, the letter index bar and closing.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/frame/views/MLLetterIndexNavigationItem.h"
#include "app/frame/views/MLLetterIndexNavigationView.h"
#include "app/frame/views/MultiSelectSearchResultTableViewCell.h"
#include "app/frame/views/MultiSelectTableViewCell.h"
#include "app/frame/views/MultiSelectViewController.h"
#include "app/frame/views/MultiSelectedPanel.h"
#include "platform/image/UIImage.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIFaults.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITableView.h"
#include "tests/app/base/AppTestSupport.h"

namespace {

// Takes the section first and then the row, the reverse of indexPathForRow_inSection's order, so
// row(3, 1) is the second row of the fourth section.
NSIndexPath row(NSInteger section, NSInteger r) { return NSIndexPath::indexPathForRow_inSection(r, section); }

// The tests read disabled as "not choosable". Selected and disabled both default to false, so
// person("Liam") is an ordinary, unchosen row.
std::shared_ptr<MultiSelectItem> person(const std::string& name, bool selected = false, bool disabled = false) {
  auto item = MultiSelectItem::init();
  item->name = name;
  // The picture path depends only on the name's byte length in UTF-8: "张三" gives 6 and "Lily"
  // gives 4. People whose names have the same length therefore share a path.
  item->imageURL = "http://127.0.0.1:9/avatar/" + std::to_string(name.size()) + ".jpg";
  item->selected = selected;
  item->disabled = disabled;
  return item;
}

// Keeps list order, so comparing against an expected vector checks the order as well as the
// members.
std::vector<std::string> names(const MultiSelectItemList& items) {
  std::vector<std::string> result;
  for (const auto& item : items) result.push_back(item->name);
  return result;
}

// Records every index the letter bar reports, in the order it reports them. An empty list means
// nothing was reported.
class Delegate : public MLLetterIndexNavigationViewDelegate {
 public:
  void mlLetterIndexNavigationView_didSelectIndex(MLLetterIndexNavigationView&, NSInteger index) override {
    told.push_back(index);
  }
  std::vector<NSInteger> told;
};

// Each test gets a key window with a bare root controller. Any UI fault collected while the test
// runs is turned into a failure in TearDown.
class MultiSelectViewControllerTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // Collection starts before anything is shown, so faults raised while presenting are caught
    // too.
    UIFaults::setCollecting(true);
    window = showKeyWindow();
    root = std::make_shared<UIViewController>();
    window->setRootViewController(root);
    settle();
  }
  void TearDown() override {
    // The faults are taken before collection stops. Each one becomes its own failure without
    // ending the test run.
    for (const auto& fault : UIFaults::take()) ADD_FAILURE() << "UI fault: " << fault.kind << ": " << fault.message;
    UIFaults::setCollecting(false);
    // Released in the reverse of the order SetUp and present created them.
    picker.reset();
    root.reset();
    window.reset();
    AppTest::TearDown();
  }

  // Presented the way a caller presents it: inside a navigation controller.
  void present(MultiSelectItemList items) {
    // A new picker is made on every call, so a test that presents twice reads the second picker
    // afterwards. settle lets the animated presentation and its layout finish before anything is
    // asserted.
    picker = MultiSelectViewController::init();
    picker->setItems(std::move(items));
    root->presentViewController_animated_completion(UINavigationController::initWithRootViewController(picker), true);
    settle();
  }
  // Scrolls and lays out first because the table hands back cells only for rows it has on screen.
  // The result is null if the cell is not a MultiSelectTableViewCell.
  std::shared_ptr<MultiSelectTableViewCell> cellAt(const NSIndexPath& path) {
    picker->tableView()->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::None, false);
    picker->tableView()->layoutIfNeeded();
    return std::dynamic_pointer_cast<MultiSelectTableViewCell>(picker->tableView()->cellForRowAtIndexPath(path));
  }
  // Gives an empty string when the button has no title, so a missing title fails the comparison
  // instead of throwing.
  std::string confirmTitle() { return picker->selectedPanel()->confirmBtn()->currentTitle().value_or(""); }
  bool confirmEnabled() { return picker->selectedPanel()->confirmBtn()->isEnabled(); }
  // The strip is the panel's own table, and its section 0 holds one row per chosen person.
  NSInteger stripRows() { return picker->selectedPanel()->tableView()->numberOfRowsInSection(0); }
  // Scrolls back to the top first, because the search bar is the table's header and must be on
  // screen for the tap. The ASSERT only ends this helper, not the calling test.
  void search(const std::string& text) {
    const auto table = picker->tableView();
    // An offset of minus the top inset puts the very top of the content, the search bar included,
    // just under the navigation bar.
    table->setContentOffset(CGPointMake(0, -table->contentInset().top));
    settle();
    const auto bar = picker->searchBar();
    ASSERT_TRUE(Finger::tap(bar));
    for (char c : text) bar->insertText(std::string(1, c));
    settle();
  }
  // The centre of a letter of the index bar, in the window.
  CGPoint letterPoint(std::size_t index) {
    const auto item = picker->letterIndexView()->items().at(index);
    const CGRect rect = item->convertRect_toView(item->bounds(), nullptr);
    return CGPointMake(CGRectGetMidX(rect), CGRectGetMidY(rect));
  }

  std::shared_ptr<UIWindow> window;
  std::shared_ptr<UIViewController> root;
  std::shared_ptr<MultiSelectViewController> picker;
};

// Chinese names go by the initial of their reading, a diacritic is dropped, lowercase is raised
// and a leading blank is skipped. Digits, the empty name and symbols all fall under "#".
TEST_F(MultiSelectViewControllerTest, SectionKeyOfAName) {
  const struct {
    const char* name;
    const char* key;
  } cases[] = {{"张三", "Z"}, {"李四", "L"}, {"Émile", "E"}, {"alice", "A"}, {" bob", "B"},
               {"123", "#"},  {"", "#"},     {"@小明", "#"}, {"・", "#"}};
  for (const auto& c : cases) EXPECT_EQ(MultiSelectViewController::firstLetterOfString(c.name), c.key) << c.name;
}

TEST_F(MultiSelectViewControllerTest, PeopleInSectionsByInitialWithTheOthersLast) {
  // Nine people arrive unsorted. The expected keys run A to Z with "#" last, and within "L" the
  // order ignores case: leo, Liam, Lily. In "#" the empty name comes before "123".
  present({person("张三"), person("Lily"), person("123"), person("leo"), person("alice"), person(""),
           person("Émile"), person("Liam"), person("Bob")});
  EXPECT_EQ(picker->title(), "选择联系人");
  ASSERT_TRUE(picker->navigationItem()->leftBarButtonItem());
  EXPECT_EQ(picker->navigationItem()->leftBarButtonItem()->title(), "取消");
  const std::vector<std::string> keys = {"A", "B", "E", "L", "Z", "#"};
  EXPECT_EQ(picker->keys(), keys);
  EXPECT_EQ(picker->letterIndexView()->keys(), keys) << "letters without people have no entry";
  EXPECT_EQ(names(picker->dict().at("L")), (std::vector<std::string>{"leo", "Liam", "Lily"}));
  EXPECT_EQ(names(picker->dict().at("#")), (std::vector<std::string>{"", "123"}));
  EXPECT_EQ(picker->dict().count("C"), 0u);

  const auto table = picker->tableView();
  ASSERT_EQ(table->numberOfSections(), 6);
  // Rows are 55 high and section headers 22. A header holds only a label showing its key.
  EXPECT_EQ(table->rectForRowAtIndexPath(row(0, 0)).size.height, 55);
  const auto header = table->headerViewForSection(0);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->frame().size.height, 22);
  ASSERT_EQ(header->subviews().size(), 1u);
  EXPECT_EQ(std::dynamic_pointer_cast<UILabel>(header->subviews()[0])->text(), "A");
  EXPECT_EQ(table->tableHeaderView(), picker->searchBar());
  EXPECT_EQ(picker->searchBar()->placeholder(), "搜索");

  // Section 3 is "L", and its second row is Liam.
  const auto cell = cellAt(row(3, 1));
  ASSERT_TRUE(cell && cell->label());
  EXPECT_EQ(cell->label()->text(), "Liam");
  EXPECT_EQ(cell->selectState(), MultiSelectTableViewCell::NotSelected);

  // Laid out around the strip and the bar.
  EXPECT_EQ(table->frame(), CGRectMake(0, 0, 320, 524));
  EXPECT_EQ(picker->letterIndexView()->frame(), CGRectMake(300, 64, 20, 460));
  EXPECT_EQ(picker->selectedPanel()->frame(), CGRectMake(0, 524, 320, 44));
  // With nobody chosen the count reads 0 and the button cannot be pressed.
  EXPECT_EQ(confirmTitle(), "确认(0)");
  EXPECT_FALSE(confirmEnabled());
}

TEST_F(MultiSelectViewControllerTest, TheInitialChoiceLeavesOutThoseNotChoosable) {
  // The sections are A (alice), B (Bob), W (王五) and Z (赵六). Bob is chosen but not choosable, so he
  // is left out of the list, and the two who remain are listed in section order rather than the
  // order given.
  present({person("赵六", true), person("Bob", true, true), person("王五", true), person("alice", false, true)});
  EXPECT_EQ(names(*picker->selectedItems()), (std::vector<std::string>{"王五", "赵六"})) << "in section order";
  // (2, 0) is 王五 in "W" and (3, 0) is 赵六 in "Z".
  EXPECT_EQ(picker->selectedIndexes(), (std::vector<NSIndexPath>{row(2, 0), row(3, 0)}));
  // The same list object: a change made through the picker shows in the strip without being
  // copied.
  EXPECT_EQ(picker->selectedPanel()->selectedItems(), picker->selectedItems()) << "one shared list";
  EXPECT_EQ(stripRows(), 2);
  EXPECT_EQ(confirmTitle(), "确认(2)");
  EXPECT_TRUE(confirmEnabled());

  // alice is unchosen but disabled, and Bob is chosen and disabled. Both show the gray mark, so
  // being not choosable outranks being chosen.
  const struct {
    NSIndexPath path;
    NSUInteger state;
    const char* image;
  } marks[] = {{row(0, 0), MultiSelectTableViewCell::NotSelectable, "CellGraySelected"},
               {row(1, 0), MultiSelectTableViewCell::NotSelectable, "CellGraySelected"},
               {row(2, 0), MultiSelectTableViewCell::Selected, "CellBlueSelected"}};
  for (const auto& mark : marks) {
    const auto cell = cellAt(mark.path);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->selectState(), mark.state) << mark.path.description();
    EXPECT_EQ(cell->selectImageView()->image()->name(), mark.image);
  }

  // A person both chosen and not choosable cannot be changed.
  ASSERT_TRUE(picker->tableView()->tapRowAtIndexPath(row(1, 0)));
  settle();
  // items() keeps the order given to setItems, so index 1 is Bob, not the second section.
  EXPECT_TRUE(picker->items()[1]->selected);
  EXPECT_EQ(picker->selectedItems()->size(), 2u);
  EXPECT_EQ(cellAt(row(1, 0))->selectState(), MultiSelectTableViewCell::NotSelectable);
}

TEST_F(MultiSelectViewControllerTest, RowsChooseAndUnchooseAndTheStripFollows) {
  // The sections are A (alice), L (李四) and Z (张三). Tapping (2, 0) and then (0, 0) chooses 张三 and
  // then alice, and the list keeps the order of the taps.
  present({person("张三"), person("李四"), person("alice")});
  const auto table = picker->tableView();
  ASSERT_TRUE(table->tapRowAtIndexPath(row(2, 0)));
  ASSERT_TRUE(table->tapRowAtIndexPath(row(0, 0)));
  settle();
  EXPECT_EQ(names(*picker->selectedItems()), (std::vector<std::string>{"张三", "alice"})) << "in the order chosen";
  EXPECT_EQ(picker->selectedIndexes(), (std::vector<NSIndexPath>{row(2, 0), row(0, 0)}));
  EXPECT_EQ(stripRows(), 2);
  EXPECT_EQ(confirmTitle(), "确认(2)");
  EXPECT_TRUE(confirmEnabled());
  EXPECT_EQ(cellAt(row(2, 0))->selectState(), MultiSelectTableViewCell::Selected);
  // The table's own row selection is cleared after each tap. The choice lives in the items and the
  // shared list, not in the table.
  EXPECT_FALSE(table->indexPathForSelectedRow());

  // A second tap on 张三 unchooses him, and items()[0] is 张三 because he was given first.
  ASSERT_TRUE(table->tapRowAtIndexPath(row(2, 0)));
  settle();
  EXPECT_FALSE(picker->items()[0]->selected);
  EXPECT_EQ(names(*picker->selectedItems()), std::vector<std::string>{"alice"});
  EXPECT_EQ(picker->selectedIndexes(), std::vector<NSIndexPath>{row(0, 0)});
  EXPECT_EQ(stripRows(), 1);
  EXPECT_EQ(confirmTitle(), "确认(1)");
  EXPECT_EQ(cellAt(row(2, 0))->selectState(), MultiSelectTableViewCell::NotSelected);
}

TEST_F(MultiSelectViewControllerTest, TappingAPictureInTheStripUnchoosesThatPerson) {
  // All three start chosen, so the list is in section order: alice, 李四, 张三.
  present({person("张三", true), person("李四", true), person("alice", true)});
  ASSERT_EQ(names(*picker->selectedItems()), (std::vector<std::string>{"alice", "李四", "张三"}));
  const auto strip = picker->selectedPanel()->tableView();
  // row(0, 1) here is the strip's second row, 李四. Her picture is the cell's subview tagged 999.
  const auto picture =
      std::dynamic_pointer_cast<UIImageView>(strip->cellForRowAtIndexPath(row(0, 1))->viewWithTag(999));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->frame(), CGRectMake(2, 0, 36, 36));

  // items()[1] is 李四 in the order given. Afterwards the remaining indexes are alice at (0, 0) and
  // 张三 at (2, 0).
  ASSERT_TRUE(strip->tapRowAtIndexPath(row(0, 1)));
  settle();
  EXPECT_FALSE(picker->items()[1]->selected);
  EXPECT_EQ(names(*picker->selectedItems()), (std::vector<std::string>{"alice", "张三"}));
  EXPECT_EQ(picker->selectedIndexes(), (std::vector<NSIndexPath>{row(0, 0), row(2, 0)}));
  EXPECT_EQ(stripRows(), 2);
  EXPECT_EQ(confirmTitle(), "确认(2)");
  // (1, 0) is 李四's row in section "L", and it goes back to the unchosen mark.
  EXPECT_EQ(cellAt(row(1, 0))->selectState(), MultiSelectTableViewCell::NotSelected);
}

TEST_F(MultiSelectViewControllerTest, SearchIgnoresBlanksCaseAndDiacritics) {
  // The blank inside "ALI CE" is dropped, which leaves "alice". That is found inside "Alice Wang"
  // but not inside "alicia", so being chosen does not decide who matches. "EMI" then finds Émile
  // once the diacritic is folded away.
  present({person("Alice Wang"), person("Émile"), person("Bob", false, true), person("alicia", true), person("张三丰")});
  search("ALI CE");
  EXPECT_EQ(names(picker->searchResult()), (std::vector<std::string>{"Alice Wang"}));
  ASSERT_TRUE(picker->searchController()->isShowingResults());

  // Each search starts from an empty bar, so one query's text never runs into the next.
  picker->searchBar()->clearText();
  search("EMI");
  EXPECT_EQ(names(picker->searchResult()), std::vector<std::string>{"Émile"});

  picker->searchBar()->clearText();
  search("三 丰");
  EXPECT_EQ(names(picker->searchResult()), std::vector<std::string>{"张三丰"});

  // The full-width blank an input method leaves at an end counts no more than a space.
  picker->searchBar()->clearText();
  search("\u3000三丰 \u3000");
  EXPECT_EQ(names(picker->searchResult()), std::vector<std::string>{"张三丰"});
  picker->searchBar()->clearText();
  // A full-width blank and a space, with nothing else, give no results at all.
  search("\u3000 ");
  EXPECT_TRUE(picker->searchResult().empty()) << "blanks alone search for nobody";

  picker->searchBar()->clearText();
  // Only Bob contains "b". He is not choosable, yet he is still listed, with gray text and the
  // added tip showing.
  search("b");
  ASSERT_EQ(names(picker->searchResult()), std::vector<std::string>{"Bob"});
  const auto results = picker->searchController()->searchResultsTableView();
  const auto cell = std::dynamic_pointer_cast<MultiSelectSearchResultTableViewCell>(results->cellForRowAtIndexPath(row(0, 0)));
  ASSERT_TRUE(cell && cell->contentLabel() && cell->addedTipsLabel());
  EXPECT_EQ(cell->contentLabel()->text(), "Bob");
  EXPECT_EQ(cell->contentLabel()->textColor(), UIColor::grayColor());
  EXPECT_FALSE(cell->addedTipsLabel()->isHidden());
}

TEST_F(MultiSelectViewControllerTest, ChoosingASearchResultEndsTheSearchAndShowsTheRow) {
  // Eleven people A to K, one per letter, plus Zoe (chosen) and Yuri (not choosable). That makes
  // thirteen sections, one row each, enough for the list to scroll.
  std::vector<std::shared_ptr<MultiSelectItem>> people;
  for (const char* name : {"Anna", "Ben", "Carl", "Dora", "Emma", "Fred", "Gina", "Hugo", "Ivan", "Jane", "Karl"})
    people.push_back(person(name));
  people.push_back(person("Zoe", true));
  people.push_back(person("Yuri", false, true));
  present(people);
  const auto table = picker->tableView();

  const struct {
    const char* typed;
    const char* name;
    bool chosenAfter;
    std::size_t chosenCount;
  } cases[] = {{"jan", "Jane", true, 2}, {"zo", "Zoe", true, 2}, {"yu", "Yuri", false, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    search(c.typed);
    ASSERT_EQ(names(picker->searchResult()), std::vector<std::string>{c.name});
    ASSERT_TRUE(picker->searchController()->searchResultsTableView()->tapRowAtIndexPath(row(0, 0)));
    settle();
    EXPECT_FALSE(picker->searchController()->isActive());
    // Names are unique and each one is taken from people, so the iterator is always
    // dereferenceable here.
    const auto& item = *std::find_if(people.begin(), people.end(), [&](const auto& p) { return p->name == c.name; });
    EXPECT_EQ(item->selected, c.chosenAfter);
    EXPECT_EQ(picker->selectedItems()->size(), c.chosenCount);
    EXPECT_EQ(stripRows(), static_cast<NSInteger>(c.chosenCount));
    // The row sits in the middle of the list.
    const auto& keys = picker->keys();
    // Every name starts with an ASCII capital equal to its key, and each section holds one person,
    // so the row is always row 0 of that section.
    const auto section = std::find(keys.begin(), keys.end(), std::string(1, c.name[0])) - keys.begin();
    const CGRect rect = table->rectForRowAtIndexPath(row(section, 0));
    // The visible height is what is left below the top inset, and middle is its centre in content
    // coordinates.
    const CGFloat visible = table->bounds().size.height - table->contentInset().top;
    const CGFloat middle = table->contentOffset().y + table->contentInset().top + visible / 2;
    const CGFloat maxOffset = table->contentSize().height - table->bounds().size.height;
    // When the offset is at its lowest limit the table cannot scroll any further, so a row near
    // the end, such as Zoe's in the last section, need not be centred.
    if (table->contentOffset().y < maxOffset) {
      EXPECT_DOUBLE_EQ(CGRectGetMidY(rect), middle);
    }
    EXPECT_TRUE(cellAt(row(section, 0)));
    picker->searchBar()->clearText();
  }
}

TEST_F(MultiSelectViewControllerTest, ConfirmAndCancelBothCloseAndKeepTheChoice) {
  // The whole flow runs twice, once closing with the confirm button and once with "取消", and each
  // round presents a fresh picker.
  for (const bool confirm : {true, false}) {
    SCOPED_TRACE(confirm);
    const auto first = person("张三");
    present({first, person("李四")});
    // The sections are L (李四) and Z (张三), so (1, 0) chooses 张三, who is first.
    ASSERT_TRUE(picker->tableView()->tapRowAtIndexPath(row(1, 0)));
    settle();
    if (confirm) {
      ASSERT_TRUE(Finger::tap(picker->selectedPanel()->confirmBtn()));
    } else {
      ASSERT_TRUE(Finger::tap("取消")) << Finger::lastError();
    }
    settle();
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_TRUE(first->selected);
    // The fixture still holds the picker after it closes, so its list can be read. Cancelling does
    // not undo the choice.
    EXPECT_EQ(names(*picker->selectedItems()), std::vector<std::string>{"张三"});
  }
}

TEST_F(MultiSelectViewControllerTest, DraggingDownTheIndexBarGoesSectionBySection) {
  std::vector<std::shared_ptr<MultiSelectItem>> people;
  // Twenty-four names fill fourteen sections, A to N. A to D hold three people each, so the rows
  // of neighbouring sections sit at distinct offsets.
  for (const char* name : {"Anna", "Amy", "Ava", "Ben", "Bill", "Bo", "Carl", "Cleo", "Cy", "Dora", "Dan", "Di", "Emma",
                           "Eve", "Fred", "Finn", "Gus", "Hal", "Ida", "Jo", "Kim", "Lu", "Max", "Ned"})
    people.push_back(person(name));
  present(people);
  const auto bar = picker->letterIndexView();
  const auto table = picker->tableView();
  EXPECT_TRUE(bar->isNeedSearchIcon());

  // letterPoint counts letters only, leaving out the search icon. Index 1 is "B", the second
  // section.
  Finger::down(letterPoint(1), 1, window);
  for (std::size_t letter = 1; letter <= 3; ++letter) {
    SCOPED_TRACE(letter);
    if (letter > 1) Finger::move(letterPoint(letter), window);
    settle();
    // While the finger rests on a letter, that section's first row lines up with the top edge of
    // the visible area, just below the inset.
    EXPECT_DOUBLE_EQ(table->contentOffset().y + table->contentInset().top,
                     table->rectForRowAtIndexPath(row(static_cast<NSInteger>(letter), 0)).origin.y);
    for (std::size_t i = 0; i < bar->items().size(); ++i)
      EXPECT_EQ(bar->items()[i]->textColor(), i == letter ? UIColor::redColor() : UIColor::darkGrayColor()) << i;
  }
  Finger::up(letterPoint(3), window);
  settle();
  // Lifting the finger returns every letter to dark gray.
  for (const auto& item : bar->items()) EXPECT_EQ(item->textColor(), UIColor::darkGrayColor());

  // The search icon goes back to the very top, search bar and all.
  const CGRect icon = bar->searchIconView()->convertRect_toView(bar->searchIconView()->bounds(), nullptr);
  ASSERT_TRUE(Finger::tap(CGPointMake(CGRectGetMidX(icon), CGRectGetMidY(icon)), window));
  settle();
  // An offset of minus the top inset brings the search bar back into view.
  EXPECT_EQ(table->contentOffset().y, -table->contentInset().top);
}

TEST_F(MultiSelectViewControllerTest, IndexRowsShrinkToFitAndStayCentred) {
  const struct {
    std::size_t keys;
    bool icon;
    CGFloat rowHeight;
  } cases[] = {{27, true, 300.0 / 28}, {27, false, 300.0 / 27}, {5, true, 15}, {5, false, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.keys) + (c.icon ? " with icon" : ""));
    auto bar = std::make_shared<MLLetterIndexNavigationView>(CGRectMake(0, 0, 20, 300));
    std::vector<std::string> keys;
    // The keys are single characters counting up from 'A'.
    for (std::size_t i = 0; i < c.keys; ++i) keys.emplace_back(1, static_cast<char>('A' + i));
    bar->setIsNeedSearchIcon(c.icon);
    bar->setKeys(keys);
    bar->layoutIfNeeded();
    // The icon takes the first row, which pushes every letter down by one row.
    const auto rows = static_cast<CGFloat>(c.keys + (c.icon ? 1 : 0));
    EXPECT_NEAR(bar->contentView()->frame().size.height, rows * c.rowHeight, 1e-9);
    EXPECT_NEAR(bar->contentView()->frame().origin.y, (300 - rows * c.rowHeight) / 2, 1e-9);
    const CGFloat first = c.icon ? c.rowHeight : 0;
    EXPECT_NEAR(bar->items().front()->frame().origin.y, first, 1e-9);
    EXPECT_NEAR(bar->items().front()->frame().size.height, c.rowHeight, 1e-9);
    EXPECT_NEAR(bar->items().back()->frame().origin.y, first + c.rowHeight * static_cast<CGFloat>(c.keys - 1), 1e-9);
    EXPECT_EQ(bar->searchIconView()->superview() != nullptr, c.icon);

    const auto delegate = std::make_shared<Delegate>();
    bar->setDelegate(delegate);
    // A point two and a half rows below the first letter falls in the third letter, index 2. The
    // index reported counts the icon as 0, so it is 3 with the icon and 2 without. A point below
    // every row reports nothing, and a point in the icon row reports 0.
    bar->findAndSelectItemWithTouchPoint(CGPointMake(10, first + c.rowHeight * 2.5));
    bar->findAndSelectItemWithTouchPoint(CGPointMake(10, rows * c.rowHeight + 5));  // below every row
    if (c.icon) bar->findAndSelectItemWithTouchPoint(CGPointMake(10, 1));
    EXPECT_EQ(delegate->told, c.icon ? (std::vector<NSInteger>{3, 0}) : std::vector<NSInteger>{2});
    // The third letter stays highlighted after the miss below every row and after the icon touch.
    EXPECT_TRUE(bar->items()[2]->isHighlightedItem());

    // The same keys again change nothing.
    const auto before = bar->items();
    bar->setKeys(keys);
    // Equal shared pointers: the bar keeps its existing item views rather than rebuilding them.
    EXPECT_EQ(bar->items(), before);
  }
}

TEST_F(MultiSelectViewControllerTest, RowCellsResetAndKeepAnUnknownState) {
  const auto cell = MultiSelectTableViewCell::instanceFromNib();
  ASSERT_TRUE(cell->cellImageView() && cell->label() && cell->selectImageView()) << "outlets from the layout file";
  EXPECT_EQ(cell->reuseIdentifier(), MultiSelectTableViewCell::kReuseIdentifier);
  EXPECT_EQ(cell->label()->text(), " ");
  cell->setSelectState(MultiSelectTableViewCell::Selected);
  // 7 is no known state. It is stored as given, and the mark image keeps the one set for Selected.
  cell->setSelectState(7);
  EXPECT_EQ(cell->selectState(), 7u);
  EXPECT_EQ(cell->selectImageView()->image()->name(), "CellBlueSelected");
  cell->label()->setText("李四");
  // Reuse resets the state to 0 and the label back to a single space.
  cell->prepareForReuse();
  EXPECT_EQ(cell->selectState(), 0u);
  EXPECT_EQ(cell->label()->text(), " ");

  const auto result = MultiSelectSearchResultTableViewCell::instanceFromNib();
  ASSERT_TRUE(result->contentLabel() && result->addedTipsLabel() && result->cellImageView());
  // The tip starts hidden but already has its text, so showing it is enough.
  EXPECT_TRUE(result->addedTipsLabel()->isHidden());
  EXPECT_FALSE(result->addedTipsLabel()->text().empty());

  const auto panel = MultiSelectedPanel::instanceFromNib();
  ASSERT_TRUE(panel->tableView() && panel->confirmBtn() && panel->bkgImageView());
  // The panel serves as the data source of its own strip.
  EXPECT_EQ(panel->tableView()->dataSource().get(), static_cast<UITableViewDataSource*>(panel.get()));
  EXPECT_EQ(panel->confirmBtn()->currentTitle(), "确认(0)");
  EXPECT_FALSE(panel->confirmBtn()->isEnabled());
}

}  // namespace
