#pragma once
// Every screen that shows a work's like button, for the tables of cases over
// them: each opens with one work of user 2 (feed id "f1", two likers, the
// signed-in user among them when liked), finds the button as the screen
// draws it now, and reads what a person sees of the like.

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/app/works/SquareFeedTestSupport.h"

class DigButton;

// For the tests over the screens that show a work's likes: the drivers'
// set-up, with every page able to read the signed-in user's profile.
class LikeScreensTest : public ScreenDriversTest {
 protected:
  void SetUp() override;
  // Forgets what was asked and scripted; the pages read the viewer's profile
  // and the unread counters.
  void resetServer();
  // Every answer in, and the time the answers' redraws take.
  static void settle();
  // The detail page of the square's one work, as a person opens it: a finger
  // on `tag` in the work's words, then on the work in the tag page's grid
  // (which lists it alone), then on the page's likers' tab, which shows its
  // like button. The work's detail and lists are the test's to script.
  void openDetailThroughTag(const SquareFeedUnderTest& feed, const std::string& tag);
  // Back by finger until `screenOnStack` is on top. The square's feeds and
  // the personal centre are tabs of their own, shown here on the one stack:
  // where such a tab shows no way back (the centre hides the bar, and the
  // bar it hid stays hidden over it), a person goes to the other screen by
  // its tab, which on this stack is the pop it does.
  void backTo(const std::shared_ptr<UIViewController>& screenOnStack);
  // Makes `shownScreen` the screen the drivers read.
  void read(const std::shared_ptr<UIViewController>& shownScreen) { screen = shownScreen; }
};

namespace LikeScreens {

inline constexpr const char* kOther = "2";

// What a person sees of a liked work: the like button (liked, taking taps),
// the like count and how many likers the screen holds.
struct Shown {
  bool button = false;
  bool liked = false;
  std::string count;
  std::size_t likers = 0;
  bool enabled = true;

  bool operator==(const Shown&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Shown& s);

struct Screen {
  const char* name;
  // Scripts what the screen reads and opens it; the work is liked when `liked`.
  std::function<void(ScreenDriversTest&, bool liked)> open;
  std::function<Shown(ScreenDriversTest&)> shown;
  std::function<std::shared_ptr<DigButton>(ScreenDriversTest&)> button;
  // The detail read that says how the work stands on the server.
  const char* readMod = "SjSqu";
  const char* readAct = "detail";
  // Where the screen has a grid of its works: a finger switches to it and
  // opens the work's detail page from its tile (the page is then on top,
  // made from the screen's records), and back on the screen switches to
  // the list that shows the like button again.
  std::function<void(ScreenDriversTest&)> openDetailFromGrid = nullptr;
  std::function<void(ScreenDriversTest&)> showList = nullptr;
  // The work is one inside an activity (the activity's table), not the
  // square's: the same ids then name another work.
  bool activityWork = false;
};

std::vector<Screen> all();

// The signed-in user's profile, which the pages read.
Value viewer();

// The work's detail as the server answers it: liked by the signed-in user
// (three likers) or not (two).
Value detailOf(bool liked);

}  // namespace LikeScreens
