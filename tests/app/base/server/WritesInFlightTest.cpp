// One call at a time for an item: a second ticket is refused while the first
// is held, and the item is free again once the answer ends it, once its
// handler goes without running, or once another account is signed in. The
// item's waiting has that one owner: every control bound to the item
// (WaitingControl::follow) waits while its call is out and takes taps again
// when it ends, wherever it is drawn.

#include <gtest/gtest.h>

#include "app/base/server/WritesInFlight.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/frame/views/WaitingControl.h"
#include "platform/ui/UIButton.h"
#include "tests/app/frame/FrameTestSupport.h"

namespace {

class WritesInFlightTest : public FrameTest {};

TEST_F(WritesInFlightTest, AnItemTakesOneCallAtATime) {
  const std::string like = WritesInFlight::like("f1");
  auto first = WritesInFlight::begin(like);
  ASSERT_TRUE(first);
  EXPECT_TRUE(WritesInFlight::isOut(like));
  EXPECT_FALSE(WritesInFlight::begin(like)) << "a second tap asks nothing";
  EXPECT_TRUE(WritesInFlight::begin(WritesInFlight::like("f2"))) << "another work is another item";
  EXPECT_TRUE(WritesInFlight::begin(WritesInFlight::follow("f1"))) << "a follow is another item";

  first->end();
  first->end();
  EXPECT_FALSE(WritesInFlight::isOut(like));
  auto second = WritesInFlight::begin(like);
  ASSERT_TRUE(second) << "answered: the item may be asked about again";
  second.reset();
  EXPECT_FALSE(WritesInFlight::isOut(like)) << "a handler that goes without running ends its ticket";
}

TEST_F(WritesInFlightTest, ACallOutForOneAccountHoldsNothingBackForTheNext) {
  const std::string join = WritesInFlight::join("7");
  const auto ticket = WritesInFlight::begin(join);
  ASSERT_TRUE(ticket);
  SignedInAccount::signOut();
  EXPECT_FALSE(WritesInFlight::isOut(join)) << "signed out";
  EXPECT_TRUE(WritesInFlight::begin(join));
}

TEST_F(WritesInFlightTest, AControlBoundToAnItemWaitsOnlyWhileACallIsOutForIt) {
  const std::string like = WritesInFlight::like("f1");
  const auto control = [] { return UIButton::buttonWithType(UIButtonType::Custom); };
  // The page that sent the call, the square's row drawn while it was out, a
  // row of another work, a row drawn for the work and then reused for
  // another one, a button that takes no taps for a reason of its own, a
  // screen's button drawn before the call began (underneath the sender).
  const auto page = control();
  const auto square = control();
  const auto other = control();
  const auto reused = control();
  const auto closed = control();
  const auto underneath = control();
  other->setEnabled(false);
  WaitingControl::follow(*underneath, like);
  ASSERT_TRUE(underneath->isEnabled()) << "no call is out yet";

  auto ticket = WritesInFlight::begin(like);
  ASSERT_TRUE(ticket);
  EXPECT_FALSE(underneath->isEnabled()) << "drawn before the call began, it waits once it begins";
  WaitingControl::follow(*page, like);
  WaitingControl::follow(*square, like);
  WaitingControl::follow(*other, WritesInFlight::like("f2"));
  WaitingControl::follow(*reused, like);
  closed->setEnabled(false);
  WaitingControl::follow(*closed, like);
  EXPECT_FALSE(page->isEnabled());
  EXPECT_FALSE(square->isEnabled()) << "drawn while the work's call is out";
  EXPECT_FALSE(reused->isEnabled());
  WaitingControl::follow(*reused, WritesInFlight::like("f3"));
  EXPECT_TRUE(reused->isEnabled()) << "drawn for a work with no call out";

  ticket->end();
  EXPECT_TRUE(page->isEnabled());
  EXPECT_TRUE(square->isEnabled()) << "the call's end gives every control of the item back";
  EXPECT_TRUE(underneath->isEnabled());
  EXPECT_FALSE(other->isEnabled()) << "another item's control is left as it is";
  EXPECT_FALSE(closed->isEnabled()) << "a control that took no taps for its own reason still takes none";

  // A call of an account since signed out ends unheard: the next account's
  // call for the item goes on waiting.
  auto earlier = WritesInFlight::begin(like);
  ASSERT_TRUE(earlier);
  SignedInAccount::signOut();
  auto now = WritesInFlight::begin(like);
  ASSERT_TRUE(now);
  WaitingControl::follow(*square, like);
  earlier->end();
  EXPECT_FALSE(square->isEnabled()) << "the signed-in account's call is still out";
  now->end();
  EXPECT_TRUE(square->isEnabled());
}

}  // namespace
