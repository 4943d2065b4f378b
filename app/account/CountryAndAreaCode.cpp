/*
 * Parses a picker entry "name+code" into its name and its code with every "+" removed. It formats
 * the code with a "00" prefix, both for the field text and for the value sent.
 */
#include "app/account/CountryAndAreaCode.h"

#include <algorithm>

CountryAndAreaCode CountryAndAreaCode::fromEntry(std::string_view entry) {
  CountryAndAreaCode country;
  const auto plus = entry.find('+');
  country.countryName = std::string(entry.substr(0, plus));
  // Without a "+", the whole entry is the name and the code stays empty.
  if (plus == std::string_view::npos) return country;
  std::string code(entry.substr(plus + 1));
  code.erase(std::remove(code.begin(), code.end(), '+'), code.end());
  country.areaCode = std::move(code);
  return country;
}

std::string CountryAndAreaCode::fieldText() const { return "00" + areaCode + "  |  " + countryName; }

std::string CountryAndAreaCode::zoneCode() const { return "00" + areaCode; }
