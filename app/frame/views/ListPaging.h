#pragma once
// How a list screen reads its list page by page: by what the server answered
// (the rows a page gave and the pages it says the list has), never by a
// count of its own, and with only its newest read counting.
//
// Every read of the list asks the same page size (`limit`), so the server
// pages the list one way whatever it does with the size (honours it, or
// answers its own): page N continues page N-1. A read of page 1 (an
// appearance, a pull-down, a tab, a search) starts a new walk: from then on
// an answer to any earlier read counts no more, so a late answer never
// replaces a newer one and a next page asked before a pull-down is never put
// after the pull-down's first page. A next page is asked only after the
// walk's first page was taken, while none is out, and while the server says
// there are more pages and the last page gave rows. A failed read changes
// nothing: the same page is asked next time.
//
//   const auto read = paging_.first();               // or: if (auto read = paging_.next()) ...
//   paging_.addTo(form, read);                       // "page" and "limit"
//   ... in the answer:
//   if (!paging_.counts(read)) return;              // an older read: nothing of it is taken
//   paging_.tookInto(read, rows, totalPages, list, key);  // or paging_.failed(read)
//   (tookInto: a first page replaces the list, a next one adds the rows not
//   shown yet; took(read, rows.size(), totalPages) when the screen places
//   the rows itself; take(read, answer, list, key) for a whole Answer)
//
// Pages overlap when rows come at the list's top between two reads (the
// server's pages move down): a next page's rows already shown are left out
// (`appendNew`). Rows the screen took away that the server no longer lists
// (a deletion) move the server's pages up: `removed` steps the next page
// back so that the row that moved onto an earlier page is read, not skipped.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/foundation/Value.h"

class ListPaging {
 public:
  // One read of the list: the walk it belongs to and the page it asks.
  struct Read {
    unsigned walk = 0;
    int page = 1;
    bool isFirstPage() const { return page == 1; }
    bool operator==(const Read&) const = default;
  };

  // `limit`: the rows every read of the list asks for.
  explicit ListPaging(int limit) : limit_(limit) {}

  int limit() const { return limit_; }

  // A read of page 1: a new walk. Whatever read was out counts no more.
  Read first();
  // The walk's next page, when the first page was taken, no read is out and
  // the server says there are more; else nothing.
  std::optional<Read> next();
  // Whether `read` is the newest read of the list, still waiting for its
  // answer: only its answer is taken.
  bool counts(const Read& read) const { return out_ && *out_ == read; }
  // The read's answer: `rows` rows (as the server gave them) and the pages
  // the server says the list has (`totalPages`, 0 when it said none). False,
  // taking nothing, when the read no longer counts.
  bool took(const Read& read, std::size_t rows, int totalPages);
  // The read failed (refused, lost, unreadable): nothing changes but that it
  // is no longer out. False when it no longer counted.
  bool failed(const Read& read);
  // A first page the screen was handed (read by another screen) shows:
  // `rows` rows of `totalPages`. A read out counts no more.
  void shownFirstPage(std::size_t rows, int totalPages);
  // `count` rows the screen shows from the server's pages went (the server
  // holds them no more).
  void removed(std::size_t count) { removed_ += count; }

  // A read is out (the newest one).
  bool reading() const { return out_.has_value(); }
  // The read out is a first page.
  bool readingFirstPage() const { return out_ && out_->isFirstPage(); }
  // A first page was taken since the list was made.
  bool hasFirstPage() const { return taken_ > 0; }
  // The server says there are pages after the ones taken.
  bool hasMore() const;
  int pagesTaken() const { return taken_; }
  int totalPages() const { return totalPages_; }

  // The read's "page" and "limit" in a request's form.
  void addTo(Value& form, const Read& read) const;

  // The parts of one read's answer as the server-call layer hands them, in
  // whichever order an operation has them: the rows (its completion), the
  // counters (its info: the page count and the total) and the outcome (its
  // response, with the refusal's text). A success is whole once the
  // counters came too.
  template <class Row>
  struct Answer {
    std::vector<Row> rows;
    int totalPages = 0;
    std::string totalCount;
    bool counted = false;
    std::optional<bool> success;
    std::string text;
    bool whole() const { return success && (!*success || counted); }
  };

  // The three blocks of a list request that fill `answer` (its rows, its
  // outcome, its counters); the last two call `take` once their part is in,
  // so that `take` sees the answer whole whichever part comes last.
  template <class Row>
  static auto rowsInto(std::shared_ptr<Answer<Row>> answer) {
    return [answer](std::optional<std::vector<Row>> rows) {
      if (rows) answer->rows = std::move(*rows);
    };
  }
  template <class Row, class Take>
  static auto outcomeInto(std::shared_ptr<Answer<Row>> answer, Take take) {
    return [answer, take](bool success, const std::string& text) {
      answer->success = success;
      answer->text = text;
      take();
    };
  }
  template <class Row, class Take>
  static auto countersInto(std::shared_ptr<Answer<Row>> answer, Take take) {
    return [answer, take](const std::string& totalPage, const std::string& totalCount) {
      answer->totalPages = pagesIn(totalPage);
      answer->totalCount = totalCount;
      answer->counted = true;
      take();
    };
  }

  // Takes a whole answer of `read` into `list` when it is the newest read: a
  // first page replaces the list, a next one adds the rows not shown yet, and
  // a failed read leaves the list as it was (the same page is asked next
  // time). Answers whether the read counted.
  template <class Row, class Key>
  bool take(const Read& read, Answer<Row>& answer, std::vector<Row>& list, Key key) {
    if (!answer.whole() || !counts(read)) return false;
    if (!*answer.success) {
      failed(read);
      return true;
    }
    tookInto(read, std::move(answer.rows), answer.totalPages, list, key);
    return true;
  }

  // What an empty first page does to the rows shown: replaces them (the list
  // is empty), or keeps them (a list shown from elsewhere stays).
  enum class EmptyFirstPage { Replaces, Keeps };

  // Takes the rows of a successful read that counts into `list`: a first
  // page replaces the list (an empty one as `empty` says), a next one adds
  // the rows not shown yet.
  template <class Row, class Key>
  void tookInto(const Read& read, std::vector<Row> rows, int totalPages, std::vector<Row>& list, Key key,
                EmptyFirstPage empty = EmptyFirstPage::Replaces) {
    took(read, rows.size(), totalPages);
    if (!read.isFirstPage()) {
      appendNew(list, std::move(rows), key);
    } else if (!rows.empty() || empty == EmptyFirstPage::Replaces) {
      list = std::move(rows);
    }
  }

  // A page count as the server wrote it ("3"), 0 when it is none.
  static int pagesIn(const std::string& totalPage);

  // Appends the rows of `page` whose key is not shown in `shown` yet (a row
  // without a key is always new); answers how many were appended.
  template <class Row, class Key>
  static std::size_t appendNew(std::vector<Row>& shown, std::vector<Row> page, Key key) {
    std::unordered_set<std::string> keys;
    for (const auto& row : shown) {
      std::string k = key(row);
      if (!k.empty()) keys.insert(std::move(k));
    }
    std::size_t appended = 0;
    for (auto& row : page) {
      std::string k = key(row);
      if (!k.empty() && !keys.insert(k).second) continue;
      shown.push_back(std::move(row));
      ++appended;
    }
    return appended;
  }

 private:
  int nextPage() const;

  int limit_;
  unsigned walk_ = 0;
  std::optional<Read> out_;
  // Pages of the current walk taken, the rows of its first page (the size of
  // the server's pages as far as it showed it) and of the last one.
  int taken_ = 0;
  std::size_t firstRows_ = 0;
  std::size_t lastRows_ = 0;
  int totalPages_ = 0;
  // Rows gone since the last page taken, and of them those gone before the
  // read out was asked.
  std::size_t removed_ = 0;
  std::size_t removedWhenAsked_ = 0;
};
