// The country picker: the list from the bundle with its index, the search
// that filters it, what a picked row hands back, and leaving.

#include <gtest/gtest.h>

#include "app/account/CountryAndAreaCode.h"
#include "app/account/PickCountryTableViewController.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/account/AccountTestSupport.h"

namespace {

// Drives the country picker inside a navigation stack. SetUp opens an Opener and then a picker
// whose delegate is that Opener, so each test starts with the picker on top and the Opener just
// beneath it. The Opener records every country passed to setSecondData, so tests can check what a
// tap handed back, and that nothing came back after leaving another way. shownRows asks the
// picker's own data source for each cell in every section and joins its two labels, so a filtered
// list and the full list compare as plain strings. A last test checks
// CountryAndAreaCode::fromEntry on raw entries.
class Opener : public UIViewController, public SecondViewControllerDelegate {
 public:
  void setSecondData(const CountryAndAreaCode& country) override { picked.push_back(country); }
  std::vector<CountryAndAreaCode> picked;
};

class PickCountryTest : public AccountTest {
 protected:
  void SetUp() override {
    AccountTest::SetUp();
    opener = std::make_shared<Opener>();
    // The Opener is opened first so that leaving the picker uncovers it, which the tests check
    // through top().
    open(opener);
    picker = PickCountryTableViewController::init();
    picker->setDelegate(opener);
    open(picker);
  }
  // The entries the table shows, "title detail" per row, by section header.
  std::vector<std::string> shownRows() {
    std::vector<std::string> rows;
    auto table = picker->table();
    for (NSInteger s = 0; s < table->numberOfSections(); ++s) {
      for (NSInteger r = 0; r < table->numberOfRowsInSection(s); ++r) {
        // Cells come from the picker's data source call rather than from the table's visible
        // cells, so rows outside the 460-point frame are read as well.
        auto cell = picker->tableView_cellForRowAtIndexPath(*table, NSIndexPath::indexPathForRow_inSection(r, s));
        rows.push_back(cell->textLabel()->text() + " " + cell->detailTextLabel()->text());
      }
    }
    return rows;
  }
  void search(const std::string& text) {
    // An ASSERT in a helper only returns from the helper; the calling test goes on, and a failed
    // typing then shows up again as mismatched rows.
    ASSERT_TRUE(UserInput::typeInto(picker->search(), text));
  }

  std::shared_ptr<Opener> opener;
  std::shared_ptr<PickCountryTableViewController> picker;
};

TEST_F(PickCountryTest, OpensOnTheWholeListUnderItsOwnBarScrolledPastTheSearchBar) {
  const auto bar = picker->bar();
  ASSERT_TRUE(bar && bar->topItem());
  // The picker's own bar starts below the 20-point status bar. The search bar follows at 20 + 44 =
  // 64, and the table at 64 + 44 = 108, reaching down to 108 + 460 = 568.
  EXPECT_EQ(bar->frame(), CGRectMake(0, 20, 320, 44));
  EXPECT_EQ(bar->topItem()->title(), "选择国家和地区");
  ASSERT_TRUE(bar->topItem()->leftBarButtonItem());
  EXPECT_EQ(bar->topItem()->leftBarButtonItem()->title(), "返回");
  EXPECT_EQ(picker->search()->frame(), CGRectMake(0, 64, 320, 44));
  EXPECT_EQ(picker->table()->frame(), CGRectMake(0, 108, 320, 460));
  EXPECT_TRUE(navigation->isNavigationBarHidden()) << "the stack's bar would cover the picker's own";

  // An offset of 44 equals the search bar's height.
  EXPECT_EQ(picker->table()->contentOffset(), CGPointMake(0, 44));
  const auto& keys = picker->keys();
  ASSERT_GE(keys.size(), 3u);
  // The first key is the magnifier, which is not a letter, so only the keys after it are required
  // to be sorted.
  EXPECT_EQ(keys[0], UITableViewIndexSearch);
  EXPECT_TRUE(std::is_sorted(keys.begin() + 1, keys.end()));
  EXPECT_EQ(picker->table()->sectionIndexTitles(), keys);
  EXPECT_FALSE(picker->tableView_titleForHeaderInSection(*picker->table(), 0)) << "the magnifier has no header";
  // Section 0 belongs to the magnifier, so letter headers start at section 1 and match keys[1].
  EXPECT_EQ(picker->tableView_titleForHeaderInSection(*picker->table(), 1), keys[1]);

  const auto rows = shownRows();
  // Only a lower bound is checked, so the exact number of entries in the bundle does not matter.
  EXPECT_GE(rows.size(), 40u);
  EXPECT_NE(std::find(rows.begin(), rows.end(), "中国 +86"), rows.end());
  EXPECT_NE(std::find(rows.begin(), rows.end(), "中国香港 +852"), rows.end());
  auto cell = picker->tableView_cellForRowAtIndexPath(*picker->table(), NSIndexPath::indexPathForRow_inSection(0, 1));
  EXPECT_EQ(cell->reuseIdentifier(), PickCountryTableViewController::kCellIdentifier);
}

TEST_F(PickCountryTest, TheSearchKeepsEntriesHoldingTheTextAndHidesTheIndex) {
  // Both 中国 (+86) and 中国台湾 (+886) hold "86" in their code, so both match.
  search("86");
  EXPECT_TRUE(picker->isSearching());
  EXPECT_TRUE(picker->table()->sectionIndexTitles().empty());
  EXPECT_EQ(shownRows(), (std::vector<std::string>{"中国 +86", "中国台湾 +886"})) << "codes are searched too";
  EXPECT_EQ(picker->keys(), std::vector<std::string>{"Z"}) << "empty sections and the magnifier go";

  // Two deletions remove both digits of "86", so the next filter runs on 香港 alone.
  picker->search()->deleteBackward();
  picker->search()->deleteBackward();
  picker->search()->insertText("香港");
  EXPECT_EQ(shownRows(), std::vector<std::string>{"中国香港 +852"});

  // Appending gives 香港xyz, which no entry holds. With every section empty, the table reports zero
  // sections rather than sections without rows.
  picker->search()->insertText("xyz");
  EXPECT_TRUE(shownRows().empty());
  EXPECT_EQ(picker->table()->numberOfSections(), 0);

  // Clearing the text is not cancelling. The full list comes back, but the picker stays in search
  // mode, so the index stays hidden until cancel is pressed.
  picker->search()->clearText();
  EXPECT_EQ(picker->keys().front(), UITableViewIndexSearch) << "an emptied search shows every section again";
  EXPECT_GE(shownRows().size(), 40u);
  EXPECT_TRUE(picker->table()->sectionIndexTitles().empty()) << "still searching";

  search("加");
  picker->search()->pressCancelButton();
  EXPECT_FALSE(picker->isSearching());
  // Cancelling also empties the field, and the index returns equal to the full key list.
  EXPECT_EQ(picker->search()->text(), "");
  EXPECT_EQ(picker->table()->sectionIndexTitles(), picker->keys());
  EXPECT_GE(shownRows().size(), 40u);
}

// Blanks at the ends of what is typed (an input method leaves them) are no
// part of it; blanks alone search for nothing and show every entry.
TEST_F(PickCountryTest, BlanksAtTheEndsOfTheSearchDoNotCount) {
  search("中国");
  const auto china = shownRows();
  ASSERT_FALSE(china.empty());
  // Each form wraps 中国 in ASCII spaces, the ideographic space U+3000 or a tab, and each must give
  // exactly the rows of the bare search.
  for (const char* typed : {" 中国 ", "中国\u3000", "\u3000中国\t"}) {
    SCOPED_TRACE(typed);
    search(typed);
    EXPECT_EQ(shownRows(), china);
    // The keyboard's search key is a second way into the filter, and it must trim the same way.
    picker->search()->pressSearchButton();
    EXPECT_EQ(shownRows(), china) << "the search key finds the same";
  }
  // Text that is blank throughout trims to nothing, which brings back the full list with the
  // magnifier first again.
  for (const char* typed : {" ", "\u3000", " \u3000 "}) {
    // The quotes make the blank text visible in a failure's trace.
    SCOPED_TRACE(testing::Message() << "\"" << typed << "\"");
    search(typed);
    EXPECT_GE(shownRows().size(), 40u);
    EXPECT_EQ(picker->keys().front(), UITableViewIndexSearch);
  }
}

TEST_F(PickCountryTest, ThePickedRowGoesBackToTheOpenerAndThePickerLeaves) {
  const struct {
    const char* search;
    const char* name;
    const char* code;
  } cases[] = {
      {"852", "中国香港", "852"},
      // The first of several matches.
      {"美", "美国", "1"},
      // An entry with more than one "+": every "+" leaves the code.
      {"684", "美属萨摩亚", "1684"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.search);
    // A successful pick pops the picker, so every case after the first opens a fresh one with the
    // same delegate; the first case uses the picker from SetUp.
    if (top() != picker) {
      picker = PickCountryTableViewController::init();
      picker->setDelegate(opener);
      open(picker);
    }
    // Cleared so that each case checks exactly one answer.
    opener->picked.clear();
    search(c.search);
    // A row shows the name, then "+" and the code; for example, the entry with two "+" shows 美属萨摩亚
    // +1684.
    ASSERT_EQ(shownRows().front(), std::string(c.name) + " +" + c.code);
    // While filtering, the table starts at offset 0 rather than at the 44 it opens with.
    EXPECT_EQ(picker->table()->contentOffset(), CGPointZero) << "the matches are shown from the top";
    ASSERT_TRUE(Finger::tap(c.name)) << Finger::lastError();
    // Running until idle lets the tap's pop and the delegate call finish before the stack is
    // checked.
    RunLoopTesting::runUntilIdle();
    ASSERT_EQ(opener->picked.size(), 1u);
    EXPECT_EQ(opener->picked[0].countryName, c.name);
    EXPECT_EQ(opener->picked[0].areaCode, c.code);
    EXPECT_EQ(top(), opener);
    EXPECT_FALSE(navigation->isNavigationBarHidden()) << "the stack's bar comes back";
    EXPECT_FALSE(picker->isSearching());
  }
}

TEST_F(PickCountryTest, TheBackButtonLeavesWithoutAnswerAndAPickerWithoutOpenerStillLeaves) {
  // "返回" is the title of the left button on the picker's own bar, as the first test shows.
  ASSERT_TRUE(Finger::tap("返回")) << Finger::lastError();
  RunLoopTesting::runUntilIdle();
  EXPECT_EQ(top(), opener);
  EXPECT_TRUE(opener->picked.empty());

  // This picker gets no delegate. A pick still pops it, and the Opener, which is still below,
  // receives nothing.
  picker = PickCountryTableViewController::init();
  open(picker);
  search("81");
  ASSERT_TRUE(Finger::tap("日本")) << Finger::lastError();
  RunLoopTesting::runUntilIdle();
  EXPECT_EQ(top(), opener);
  EXPECT_TRUE(opener->picked.empty());
}

TEST_F(PickCountryTest, TheIndexMagnifierScrollsToTheTopAndALetterToItsSection) {
  const auto table = picker->table();
  // Index entry 3 leads to section 3, so the offset equals the top of that section's first row.
  ASSERT_TRUE(table->tapSectionIndexTitleAtIndex(3));
  EXPECT_EQ(table->contentOffset().y,
            table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 3)).origin.y);
  // Entry 0 is the magnifier. It scrolls to offset 0, above the 44 the list opened at, so the
  // search bar shows.
  ASSERT_TRUE(table->tapSectionIndexTitleAtIndex(0));
  EXPECT_EQ(table->contentOffset(), CGPointZero);
}

TEST(CountryAndAreaCodeTest, EntriesSplitAtTheFirstPlus) {
  const struct {
    const char* entry;
    const char* name;
    const char* code;
    const char* field;
    const char* zone;
  } cases[] = {
      {"中国+86", "中国", "86", "0086  |  中国", "0086"},
      {"美属萨摩亚+1+684", "美属萨摩亚", "1684", "001684  |  美属萨摩亚", "001684"},
      {"无号码", "无号码", "", "00  |  无号码", "00"},
  };
  // A name ends at its first "+", and every later "+" is dropped from the code: 美属萨摩亚+1+684 gives
  // 1684. An entry without "+" is all name with an empty code. Both formatted strings put "00"
  // before the code, so an empty code still gives "00".
  for (const auto& c : cases) {
    const auto country = CountryAndAreaCode::fromEntry(c.entry);
    EXPECT_EQ(country.countryName, c.name) << c.entry;
    EXPECT_EQ(country.areaCode, c.code) << c.entry;
    EXPECT_EQ(country.fieldText(), c.field) << c.entry;
    EXPECT_EQ(country.zoneCode(), c.zone) << c.entry;
  }
}

}  // namespace
