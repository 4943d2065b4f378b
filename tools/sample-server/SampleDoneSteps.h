#pragma once
// One-time steps the server has just carried out (a sign-up's second step, a
// password reset, a phone binding), so that the same step sent again, after
// its reply was lost on the way, is answered as done instead of refused: the
// first try used up the code and the pending step, and the person who taps
// again goes on. A step is kept by what names it (the sign-up token, the
// number, the user) with the code it took, for as long as a code stays good
// (SampleSms::lifetime) on the server's clock, and for the run only, as the
// codes are. The handlers keep theirs under the data set's lock.

#include <map>
#include <optional>
#include <string>

class SampleDoneSteps {
 public:
  // The step named `key` was carried out with `code`; `result` is what a
  // repeat needs to answer it (the new user's id, ...).
  void remember(const std::string& key, const std::string& code, std::string result = {});
  // The result kept for `key` when `code` is the one it took and the step is
  // recent; nothing otherwise.
  std::optional<std::string> repeatOf(const std::string& key, const std::string& code);

 private:
  struct Step {
    std::string code;
    std::string result;
    double doneAt = 0;
  };
  std::map<std::string, Step> steps_;
};
