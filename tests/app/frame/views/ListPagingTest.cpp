// ListPaging: a list read page by page as a screen reads it, against a
// server that pages its rows its own way (honouring the size asked, or its
// own), answers reads in any order, fails some, and has rows come at the top
// and go (deleted from the screen) in between.

#include "app/frame/views/ListPaging.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace ListPagingTests {

namespace {

// A server's list, newest first, paged at the size asked or at its own.
struct FakeList {
  std::vector<std::string> rows;
  // 0: pages at the size asked.
  std::size_t ownPageSize = 0;
  int made = 0;

  struct Answer {
    std::vector<std::string> rows;
    int totalPages = 0;
  };
  Answer page(int page, int limit) const {
    const std::size_t size = ownPageSize ? ownPageSize : static_cast<std::size_t>(limit);
    Answer answer;
    answer.totalPages = static_cast<int>((rows.size() + size - 1) / size);
    const std::size_t begin = std::min(rows.size(), (static_cast<std::size_t>(page) - 1) * size);
    const std::size_t end = std::min(rows.size(), begin + size);
    answer.rows.assign(rows.begin() + static_cast<std::ptrdiff_t>(begin), rows.begin() + static_cast<std::ptrdiff_t>(end));
    return answer;
  }
  void addOnTop() { rows.insert(rows.begin(), "new" + std::to_string(++made)); }
};

FakeList listOf(int count, std::size_t ownPageSize = 0) {
  FakeList list;
  list.ownPageSize = ownPageSize;
  for (int n = 1; n <= count; ++n) list.rows.push_back("row" + std::to_string(n));
  return list;
}

// A screen's use of the paging: a first page replaces what shows, a next
// page adds the rows not shown yet.
struct Screen {
  explicit Screen(int limit) : paging(limit) {}

  ListPaging paging;
  std::vector<std::string> shown;
  // The server's rows when the first page shown was read.
  std::vector<std::string> rowsAtFirstPage;
  // Rows deleted here: a page read before their deletion still lists them.
  std::set<std::string> deleted;

  struct Out {
    ListPaging::Read read;
    FakeList::Answer answer;
    std::vector<std::string> rowsThen;
  };
  Out ask(const FakeList& server, const ListPaging::Read& read) const {
    return {read, server.page(read.page, paging.limit()), server.rows};
  }
  Out appear(const FakeList& server) { return ask(server, paging.first()); }
  std::optional<Out> pullUp(const FakeList& server) {
    const auto read = paging.next();
    if (!read) return std::nullopt;
    return ask(server, *read);
  }
  // Whether the answer was taken.
  bool answer(const Out& out, bool success) {
    if (!success) return paging.failed(out.read);
    if (!paging.took(out.read, out.answer.rows.size(), out.answer.totalPages)) return false;
    std::vector<std::string> rows = out.answer.rows;
    std::erase_if(rows, [this](const std::string& row) { return deleted.contains(row); });
    if (out.read.isFirstPage()) {
      shown = rows;
      rowsAtFirstPage = out.rowsThen;
    } else {
      ListPaging::appendNew(shown, rows, [](const std::string& row) { return row; });
    }
    return true;
  }
  // Pulls up until the server says there is no more, every page answered.
  void pullToEnd(const FakeList& server) {
    for (int guard = 0; guard < 1000; ++guard) {
      const auto out = pullUp(server);
      if (!out) return;
      answer(*out, true);
    }
    ADD_FAILURE() << "the pulls never came to an end";
  }
  void deleteRow(FakeList& server, std::size_t index) {
    const std::string row = shown.at(index);
    std::erase(server.rows, row);
    deleted.insert(row);
    shown.erase(shown.begin() + static_cast<std::ptrdiff_t>(index));
    paging.removed(1);
  }
};

TEST(ListPagingTest, EveryRowIsReachedWhateverPageSizeTheServerPagesAt) {
  struct Case {
    const char* name;
    int rows;
    int limit;
    std::size_t ownPageSize;
  };
  const Case cases[] = {
      {"the size asked", 26, 10, 0},
      {"the server's own, smaller", 26, 40, 20},
      {"the server's own, larger", 26, 10, 20},
      {"exactly full pages", 40, 20, 0},
      {"one page", 7, 20, 0},
      {"nothing", 0, 20, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const FakeList server = listOf(c.rows, c.ownPageSize);
    Screen screen(c.limit);
    ASSERT_TRUE(screen.answer(screen.appear(server), true));
    screen.pullToEnd(server);
    EXPECT_EQ(screen.shown, server.rows);
    EXPECT_FALSE(screen.paging.next()) << "a page past the last";
  }
}

TEST(ListPagingTest, OnlyTheNewestReadCounts) {
  FakeList server = listOf(30);
  Screen screen(10);
  ASSERT_TRUE(screen.answer(screen.appear(server), true));
  const auto second = screen.pullUp(server);
  ASSERT_TRUE(second);
  EXPECT_FALSE(screen.pullUp(server)) << "two next pages at once";

  // A pull-down while page 2 is out: page 2 comes after the new page 1 and is
  // not put after it.
  server.addOnTop();
  const auto again = screen.appear(server);
  EXPECT_TRUE(screen.answer(again, true));
  EXPECT_FALSE(screen.answer(*second, true));
  EXPECT_EQ(screen.shown.front(), "new1");
  EXPECT_EQ(screen.shown.size(), 10u);

  // Two appearances crossing: the older answered last changes nothing.
  server.addOnTop();
  const auto older = screen.appear(server);
  server.addOnTop();
  const auto newer = screen.appear(server);
  EXPECT_TRUE(screen.answer(newer, true));
  EXPECT_FALSE(screen.answer(older, true));
  EXPECT_EQ(screen.shown.front(), "new3");

  // A failed first page leaves the list and its paging as they were: the
  // next pull asks page 2 of what shows.
  EXPECT_TRUE(screen.answer(screen.appear(server), false));
  const auto next = screen.pullUp(server);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->read.page, 2);
  // A failed next page is asked again.
  EXPECT_TRUE(screen.answer(*next, false));
  const auto retry = screen.pullUp(server);
  ASSERT_TRUE(retry);
  EXPECT_EQ(retry->read.page, 2);
}

TEST(ListPagingTest, RowsComingOnTopOrDeletedBetweenPagesAreNeitherRepeatedNorSkipped) {
  FakeList server = listOf(35);
  Screen screen(10);
  ASSERT_TRUE(screen.answer(screen.appear(server), true));
  // Two rows on top move the server's pages down: page 2 repeats two rows.
  server.addOnTop();
  server.addOnTop();
  screen.answer(*screen.pullUp(server), true);
  EXPECT_EQ(screen.shown, std::vector<std::string>(server.rows.begin() + 2, server.rows.begin() + 20));
  // Three deleted move them up: the row that moved onto page 2 is read.
  screen.deleteRow(server, 0);
  screen.deleteRow(server, 5);
  screen.deleteRow(server, 12);
  screen.pullToEnd(server);
  const std::set<std::string> shown(screen.shown.begin(), screen.shown.end());
  EXPECT_EQ(shown.size(), screen.shown.size()) << "a row shown twice";
  for (std::size_t i = 2; i < server.rows.size(); ++i) EXPECT_TRUE(shown.contains(server.rows[i])) << server.rows[i];
}

TEST(ListPagingTest, AnEmptyPageOrNoPageCountEndsTheList) {
  ListPaging paging(10);
  EXPECT_FALSE(paging.next()) << "a next page before the first";
  auto read = paging.first();
  EXPECT_FALSE(paging.next()) << "a next page while the first is out";
  ASSERT_TRUE(paging.took(read, 10, 0));
  EXPECT_FALSE(paging.next()) << "the server said no page count";
  read = paging.first();
  ASSERT_TRUE(paging.took(read, 10, 5));
  const auto second = paging.next();
  ASSERT_TRUE(second);
  ASSERT_TRUE(paging.took(*second, 0, 5));
  EXPECT_FALSE(paging.next()) << "more pages asked after one that gave no rows";

  Value form = Value::object();
  paging.addTo(form, paging.first());
  EXPECT_EQ(form["page"], "1");
  EXPECT_EQ(form["limit"], "10");
}

// Random reads, answers in any order, failures, rows coming on top and rows
// deleted, seed after seed. After every step no row shows twice and every
// row shown is the server's; at every check (and at the end) every answer
// out is given and the list pulled to its end: then every row the server
// held when the first page shown was read, and still holds, shows.
// ZAVO_PAGING_SEEDS=N runs N seeds (default 40).
TEST(ListPagingTest, SeededSequencesOfReadsKeepEveryRowInReach) {
  const char* seedsText = std::getenv("ZAVO_PAGING_SEEDS");
  const int seeds = seedsText ? std::max(1, std::atoi(seedsText)) : 40;
  for (int seed = 1; seed <= seeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(static_cast<unsigned>(seed));
    const auto chance = [&random](int percent) { return static_cast<int>(random() % 100) < percent; };
    const int limits[] = {5, 10, 20, 40};
    const std::size_t ownSizes[] = {0, 0, 7, 20};
    FakeList server = listOf(static_cast<int>(random() % 60), ownSizes[random() % 4]);
    Screen screen(limits[random() % 4]);
    std::vector<Screen::Out> out;

    const auto check = [&](const std::string& step) {
      const std::set<std::string> shown(screen.shown.begin(), screen.shown.end());
      ASSERT_EQ(shown.size(), screen.shown.size()) << step << ": a row shown twice";
      for (const auto& row : screen.shown)
        ASSERT_NE(std::find(server.rows.begin(), server.rows.end(), row), server.rows.end())
            << step << ": " << row << " shows, the server holds it no more";
    };
    const auto settle = [&] {
      std::shuffle(out.begin(), out.end(), random);
      for (const auto& o : out) screen.answer(o, true);
      out.clear();
      if (!screen.paging.hasFirstPage()) screen.answer(screen.appear(server), true);
      screen.pullToEnd(server);
      const std::set<std::string> shown(screen.shown.begin(), screen.shown.end());
      for (const auto& row : screen.rowsAtFirstPage) {
        if (std::find(server.rows.begin(), server.rows.end(), row) == server.rows.end()) continue;
        ASSERT_TRUE(shown.contains(row)) << row << " out of reach";
      }
    };

    for (int step = 0; step < 300; ++step) {
      const int what = static_cast<int>(random() % 100);
      std::string name;
      if (what < 15) {
        name = "appear";
        out.push_back(screen.appear(server));
      } else if (what < 40) {
        name = "pull up";
        if (auto o = screen.pullUp(server)) out.push_back(std::move(*o));
      } else if (what < 75 && !out.empty()) {
        name = "answer";
        const std::size_t index = random() % out.size();
        const Screen::Out o = out[index];
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(index));
        const bool newest = screen.paging.counts(o.read);
        const bool taken = screen.answer(o, !chance(15));
        ASSERT_EQ(taken, newest) << "an answer to an older read was taken, or the newest's dropped";
      } else if (what < 85) {
        name = "row on top";
        server.addOnTop();
      } else if (what < 93 && !screen.shown.empty()) {
        name = "deleted";
        screen.deleteRow(server, random() % screen.shown.size());
      } else if (what < 96) {
        name = "check";
        ASSERT_NO_FATAL_FAILURE(settle());
      }
      ASSERT_NO_FATAL_FAILURE(check("step " + std::to_string(step) + " " + name));
    }
    ASSERT_NO_FATAL_FAILURE(settle());
  }
}

}  // namespace

}  // namespace ListPagingTests
