#include "app/frame/views/ListPaging.h"

#include <algorithm>

ListPaging::Read ListPaging::first() {
  out_ = Read{++walk_, 1};
  removedWhenAsked_ = removed_;
  return *out_;
}

std::optional<ListPaging::Read> ListPaging::next() {
  if (out_ || !hasMore()) return std::nullopt;
  out_ = Read{walk_, nextPage()};
  removedWhenAsked_ = removed_;
  return *out_;
}

bool ListPaging::hasMore() const { return taken_ > 0 && lastRows_ > 0 && taken_ < totalPages_; }

int ListPaging::nextPage() const {
  if (removed_ == 0 || firstRows_ == 0) return taken_ + 1;
  // Each row gone moved the server's later rows up by one: step back as many
  // pages as they fill, at the size the first page showed (no bigger than the
  // server's own, so this may read rows again, which appendNew leaves out, but
  // never skips one).
  const auto back = static_cast<int>((removed_ + firstRows_ - 1) / firstRows_);
  return std::max(1, taken_ - back + 1);
}

bool ListPaging::took(const Read& read, std::size_t rows, int totalPages) {
  if (!counts(read)) return false;
  out_.reset();
  if (read.isFirstPage()) firstRows_ = rows;
  taken_ = read.page;
  lastRows_ = rows;
  totalPages_ = std::max(0, totalPages);
  // The page was read after those rows went; rows going since move the
  // pages after it.
  removed_ -= removedWhenAsked_;
  return true;
}

void ListPaging::shownFirstPage(std::size_t rows, int totalPages) {
  took(first(), rows, totalPages);
}

bool ListPaging::failed(const Read& read) {
  if (!counts(read)) return false;
  out_.reset();
  return true;
}

void ListPaging::addTo(Value& form, const Read& read) const {
  form["page"] = std::to_string(read.page);
  form["limit"] = std::to_string(limit_);
}

int ListPaging::pagesIn(const std::string& totalPage) { return static_cast<int>(integerValue(Value(totalPage))); }
