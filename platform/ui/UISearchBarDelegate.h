#pragma once
// What a search bar tells and asks its delegate. Answers left at nullopt mean
// "not answered" (YES).

#include <optional>
#include <string>

#include "platform/foundation/Geometry.h"

class UISearchBar;

class UISearchBarDelegate {
 public:
  virtual ~UISearchBarDelegate() = default;
  virtual std::optional<bool> searchBarShouldBeginEditing(UISearchBar&) { return std::nullopt; }
  virtual void searchBarTextDidBeginEditing(UISearchBar&) {}
  virtual std::optional<bool> searchBarShouldEndEditing(UISearchBar&) { return std::nullopt; }
  virtual void searchBarTextDidEndEditing(UISearchBar&) {}
  // Only for the user's edits (typing, deleting, the clear button).
  virtual void searchBar_textDidChange(UISearchBar&, const std::string& /*searchText*/) {}
  virtual std::optional<bool> searchBar_shouldChangeTextInRange_replacementText(UISearchBar&, NSRange,
                                                                               const std::string&) {
    return std::nullopt;
  }
  virtual void searchBarSearchButtonClicked(UISearchBar&) {}
  virtual void searchBarCancelButtonClicked(UISearchBar&) {}
};
