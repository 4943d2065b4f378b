#pragma once
// Every follow control of the app, for the tables of cases over them: each
// screen opens showing user 2 ("小明", who does not follow the signed-in user
// back), finds user 2's control as it draws it now, and reads what its
// record of user 2 says.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/app/works/SquareFeedTestSupport.h"

class UIButton;

namespace FollowScreens {

inline constexpr const char* kOther = "2";

// One screen with a follow control for user 2.
struct Screen {
  const char* name;
  // The control offers following only and goes once the follow is held.
  bool followOnly;
  // Scripts what the screen asks for and opens it showing user 2.
  std::function<void(ScreenDriversTest&, bool followed)> open;
  // User 2's follow control as the screen draws it now.
  std::function<std::shared_ptr<UIButton>(ScreenDriversTest&)> control;
  // What the screen's record of user 2 says.
  std::function<bool(ScreenDriversTest&)> recorded;
  // The confirmation a follow the server took shows, if any.
  const char* takenToast = nullptr;
  // What the server answers about user 2 from now on (the profile reads them again).
  std::function<void(ScreenDriversTest&, bool followed)> serverHolds = [](ScreenDriversTest&, bool) {};
};

std::vector<Screen> all();

// User 2's profile as the server answers it to the signed-in user.
Value profileOf(bool followed);

// What a finger sees of a follow control: hidden, or its title (else its
// picture), whether it is selected, and whether it waits for an answer.
std::string look(const std::shared_ptr<UIButton>& control);

// The look of each state (by followed: false, true) as `s` draws it from its
// records, each from the screen opened afresh after `reset` and left; a
// follow-only control is "(hidden)" once followed.
std::array<std::string, 2> looks(ScreenDriversTest& t, const Screen& s, const std::function<void()>& reset);

}  // namespace FollowScreens
