#pragma once
// Phone numbers as the sample server compares them: every number a call
// names is normalised before it is looked up or stored, so " 13800000001",
// "138 0000 0001", "+8613800000001", "008613800000001" and "013800000001"
// are all the account 13800000001.

#include <string>

namespace SamplePhone {

// Blanks and dashes dropped, then a leading "+86", "0086" or "86" before an
// eleven-digit number, then leading zeros. Other text is left as it is.
std::string normalised(const std::string& number);
// Eleven digits starting with 1, the form of a mainland mobile number.
bool isMobile(const std::string& normalisedNumber);

}  // namespace SamplePhone
