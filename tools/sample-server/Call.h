#pragma once
// One request to index.php as a handler sees it: the module, the action and
// the fields (the query's, then the form's), decoded, in order.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"

struct Call {
  using Fields = std::vector<std::pair<std::string, std::string>>;

  std::string method;
  std::string mod;
  std::string act;
  Fields fields;

  bool has(const std::string& key) const;
  // The last value given for `key`, or "" when absent.
  std::string field(const std::string& key) const;
  // The fields as a dictionary (for logging; secret values are masked there).
  Value form() const;

  // "a=1&b=%E4%B8%AD+x" -> {a: 1, b: "中 x"}; "+" is a blank, as web servers read forms.
  static Fields parseForm(std::string_view text);
};
