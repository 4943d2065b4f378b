#pragma once
// A country and its telephone area code as the country picker hands it back,
// and how the screens that open the picker show and send it.

#include <string>
#include <string_view>

struct CountryAndAreaCode {
  // The part of a list entry before its "+".
  std::string countryName;
  // The digits after the "+", without any "+".
  std::string areaCode;

  // A list entry "name+code": split at the first "+"; every "+" of the code
  // part is dropped ("美属萨摩亚+1+684" gives the code "1684").
  static CountryAndAreaCode fromEntry(std::string_view entry);

  // What a country field shows: "00<code>  |  <name>".
  std::string fieldText() const;
  // The country code sent to the server: "00<code>".
  std::string zoneCode() const;
};
