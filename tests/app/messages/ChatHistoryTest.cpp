// What a chat knows of a conversation from its reads (ChatHistory), against
// a conversation in memory that grows at its newest end and answers pages as
// a server does: a seeded sequence of growth, first pages, pages above what
// is shown, reads that reach back ten pages and replies that come late,
// checked after every step (the stretch shown is the server's, in its order,
// each message once, up to the newest read; reading above it always reaches
// the first message); and the cases that need a fixture of their own.
// ZAVO_CHAT_HISTORY_SEEDS=N runs N seeds (default 300), a failing seed
// prints its steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/messages/ChatHistory.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace ChatHistoryTests {

namespace {

// A conversation as a server holds it, oldest first, with the page size it
// answers with (0: the size asked for) and whether its replies give totals.
struct Conversation {
  std::vector<std::string> ids;
  int ownPageSize = 0;
  bool totals = true;
  int next = 1;

  void grow(int count) {
    for (int i = 0; i < count; ++i) ids.push_back("m" + std::to_string(next++));
  }
  ChatHistory::Read page(int page, int limit) const {
    const long long size = ownPageSize > 0 ? ownPageSize : limit;
    const long long total = static_cast<long long>(ids.size());
    const long long pages = (total + size - 1) / size;
    ChatHistory::Read read;
    read.page = page;
    read.limit = limit;
    if (totals) {
      read.totalCount = total;
      read.totalPages = pages;
    }
    // Newest first on the server: page p holds newest-indices (p-1)*size on.
    const long long from = (page - 1) * size;
    const long long to = std::min(total, from + size);
    for (long long k = to - 1; k >= from; --k) {
      const auto& id = ids[static_cast<std::size_t>(total - 1 - k)];
      auto message = ChatMessage::initWithText_sender_timestamp(id, "", std::nullopt);
      message->setIdentifier(id);
      read.messages.push_back(std::move(message));
    }
    return read;
  }
  long long indexOf(const std::string& id) const {
    const auto found = std::find(ids.begin(), ids.end(), id);
    return found == ids.end() ? -1 : found - ids.begin();
  }
};

std::vector<std::string> idsOf(const std::vector<std::shared_ptr<ChatMessage>>& messages) {
  std::vector<std::string> ids;
  for (const auto& message : messages) ids.push_back(message->identifier());
  return ids;
}

// The stretch shown is consecutive on the server, in its order, each
// message once, and ends with the newest message any read taken brought.
testing::AssertionResult showsAStretchOf(const ChatHistory& history, const Conversation& server,
                                         long long newestRead) {
  const auto shown = idsOf(history.shown());
  if (shown.empty()) {
    return newestRead < 0 ? testing::AssertionSuccess() : testing::AssertionFailure() << "nothing shown";
  }
  const long long start = server.indexOf(shown.front());
  if (start < 0) return testing::AssertionFailure() << shown.front() << " is not the server's";
  for (std::size_t k = 0; k < shown.size(); ++k) {
    const auto at = static_cast<std::size_t>(start) + k;
    if (at >= server.ids.size() || server.ids[at] != shown[k]) {
      return testing::AssertionFailure() << "row " << k << " is " << shown[k] << ", the server has "
                                         << (at < server.ids.size() ? server.ids[at] : "nothing") << " there";
    }
  }
  const long long end = start + static_cast<long long>(shown.size()) - 1;
  if (end != newestRead) {
    return testing::AssertionFailure() << "ends at " << shown.back() << ", the newest read is "
                                       << server.ids[static_cast<std::size_t>(newestRead)];
  }
  return testing::AssertionSuccess();
}

// The newest of a read, as a server index (-1 for an empty read).
long long newestOf(const ChatHistory::Read& read, const Conversation& server) {
  return read.messages.empty() ? -1 : server.indexOf(read.messages.back()->identifier());
}

int seedCount() {
  const char* asked = std::getenv("ZAVO_CHAT_HISTORY_SEEDS");
  const int count = asked ? std::atoi(asked) : 0;
  return count > 0 ? count : 300;
}

// Reads above what is shown until the first message, as drags do (`take`
// takes each read); whether it got there within a bound.
template <class Take>
bool readToTheFirst(const ChatHistory& history, const Conversation& server, std::ostringstream& steps, Take take) {
  for (int drags = 0; drags < 2000; ++drags) {
    const auto page = history.pageAbove(20);
    if (!page) return history.reachesStart();
    steps << " above:" << *page;
    take(server.page(*page, 20));
  }
  return false;
}

TEST(ChatHistoryTest, AnySequenceOfReadsShowsTheServersStretchEachMessageOnce) {
  for (int seed = 1; seed <= seedCount(); ++seed) {
    std::mt19937 random(static_cast<std::uint32_t>(seed));
    const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    Conversation server;
    // Some servers answer pages of their own size; some give no totals (then
    // older pages are read only after a first page, as a chat does).
    server.totals = seed % 7 != 0;
    server.ownPageSize = seed % 5 == 0 && server.totals ? 15 : 0;
    server.grow(pick(0, 60));
    ChatHistory history;
    long long newestRead = -1;
    std::ostringstream steps;
    steps << "seed " << seed << " (page size " << server.ownPageSize << ", totals " << server.totals
          << "): grow:" << server.ids.size();
    const auto take = [&](const ChatHistory::Read& read) {
      history.take(read);
      newestRead = std::max(newestRead, newestOf(read, server));
    };
    std::optional<ChatHistory::Read> late;
    bool grownSinceFirstPage = true;
    for (int step = 0; step < 40 && !HasFailure(); ++step) {
      const int kind = pick(0, 9);
      if (kind <= 2) {
        const int count = pick(0, 3) == 0 ? pick(100, 350) : pick(1, 40);
        server.grow(count);
        grownSinceFirstPage = true;
        steps << " grow:" << count;
      } else if (kind <= 4) {
        const int limit = pick(0, 1) ? 20 : 30;
        steps << " first:" << limit;
        take(server.page(1, limit));
        grownSinceFirstPage = false;
      } else if (kind <= 6) {
        if (!server.totals && grownSinceFirstPage) continue;
        const auto page = history.pageAbove(20);
        steps << " above:" << (page ? std::to_string(*page) : "-");
        if (page) take(server.page(*page, 20));
      } else if (kind == 7) {
        if (!server.totals) continue;
        // A read back of up to ten pages of 30, as a send's read does.
        const int pages = pick(1, 10);
        steps << " back:" << pages;
        for (int page = 1; page <= pages; ++page) take(server.page(page, 30));
      } else if (kind == 8) {
        if (!server.totals) continue;
        // A reply held on its way, answered after whatever comes next.
        if (late) {
          steps << " late-answered";
          take(*late);
          late.reset();
        } else {
          const int page = pick(1, 3);
          steps << " late:" << page;
          late = server.page(page, 20);
        }
      } else {
        if (!server.totals && grownSinceFirstPage) continue;
        if (history.shown().empty()) continue;
        steps << " to-the-first";
        if (!readToTheFirst(history, server, steps, take)) {
          ADD_FAILURE() << "never reached the first message\n" << steps.str();
        }
        EXPECT_EQ(idsOf(history.shown()).front(), server.ids.front()) << steps.str();
      }
      EXPECT_TRUE(showsAStretchOf(history, server, newestRead)) << steps.str();
    }
    if (HasFailure()) return;
  }
}

// ---- Cases with a fixture of their own

struct Fixture {
  Conversation server;
  ChatHistory history;
  Fixture() { server.grow(100); }
};

TEST(ChatHistoryTest, AFirstPageThatJumpsAheadJoinsTheEarlierStretchOnceReadsReachIt) {
  Fixture f;
  f.history.take(f.server.page(1, 20));
  f.server.grow(50);
  const auto jumped = f.history.take(f.server.page(1, 20));
  EXPECT_TRUE(jumped.replaced) << "a stretch of its own";
  EXPECT_EQ(idsOf(f.history.shown()).front(), "m131");
  // Two pages above fill the 30 between (the second overlaps what was read
  // before); the earlier 20 join at once.
  f.history.take(f.server.page(*f.history.pageAbove(20), 20));
  const auto joined = f.history.take(f.server.page(*f.history.pageAbove(20), 20));
  EXPECT_FALSE(joined.replaced);
  EXPECT_EQ(joined.addedOnTop, 30u) << "m101 to m110 read, m81 to m100 known";
  EXPECT_EQ(idsOf(f.history.shown()).front(), "m81");
  EXPECT_EQ(idsOf(f.history.shown()).back(), "m150");
}

TEST(ChatHistoryTest, ThePageAboveFollowsTheServersOwnPageSize) {
  Fixture f;
  f.server.ownPageSize = 25;
  f.history.take(f.server.page(1, 20));
  ASSERT_EQ(f.history.shown().size(), 25u);
  EXPECT_EQ(f.history.pageAbove(20), 2) << "page 2 of its 25 a page";
  f.history.take(f.server.page(2, 20));
  EXPECT_EQ(f.history.shown().size(), 50u);
  EXPECT_EQ(idsOf(f.history.shown()).front(), "m51");
}

TEST(ChatHistoryTest, TheFirstMessageIsKnownFromTheLastPageOrAnEmptyOne) {
  const struct {
    const char* name;
    bool totals;
    int messages;
    // Pages read above page 1 before the first message is known.
    int pagesAbove;
  } cases[] = {
      {"the last page, by the page count", true, 100, 4},
      {"without totals, a short last page", false, 90, 4},
      {"without totals, an empty page after the last whole one", false, 100, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Conversation server;
    server.totals = c.totals;
    server.grow(c.messages);
    ChatHistory history;
    history.take(server.page(1, 20));
    int read = 0;
    while (const auto page = history.pageAbove(20)) {
      ASSERT_LT(++read, 10);
      history.take(server.page(*page, 20));
    }
    EXPECT_EQ(read, c.pagesAbove);
    EXPECT_TRUE(history.reachesStart());
    EXPECT_EQ(idsOf(history.shown()), server.ids);
  }
}

TEST(ChatHistoryTest, AMessageIsKeptOnceWhateverTheRepliesSay) {
  {
    SCOPED_TRACE("a reply that lists a message twice");
    Fixture f;
    f.history.take(f.server.page(1, 20));
    auto twice = f.server.page(2, 20);
    twice.messages.push_back(twice.messages.front());
    f.history.take(twice);
    const auto shown = idsOf(f.history.shown());
    for (const auto& id : shown) EXPECT_EQ(std::count(shown.begin(), shown.end(), id), 1) << id;
  }
  {
    // (The server dropped its oldest.) What is known moves with it, once.
    SCOPED_TRACE("a first page whose messages stand elsewhere than the chat knows them");
    Fixture f;
    f.history.take(f.server.page(1, 20));
    f.history.take(f.server.page(2, 20));
    f.server.ids.erase(f.server.ids.begin(), f.server.ids.begin() + 10);
    f.server.grow(5);
    const auto moved = f.history.take(f.server.page(1, 20));
    EXPECT_FALSE(moved.replaced);
    EXPECT_EQ(moved.addedAtEnd, 5u);
    EXPECT_EQ(f.history.placeOf("m105"), 94);
    EXPECT_EQ(idsOf(f.history.shown()).front(), "m61");
    EXPECT_EQ(f.history.pageAbove(20), 3);
  }
}

TEST(ChatHistoryTest, CountsAreDigitsOnly) {
  const struct {
    const char* text;
    std::optional<long long> count;
  } cases[] = {{"45", 45}, {" 7 ", 7}, {"0", 0}, {"", std::nullopt}, {"-3", std::nullopt},
               {"12abc", std::nullopt}, {"abc", std::nullopt}, {"1.5", std::nullopt},
               {"99999999999999999999", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(ChatHistory::countIn(c.text), c.count) << c.text;
}

}  // namespace

}  // namespace ChatHistoryTests
