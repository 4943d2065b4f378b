// One call at a time for an item: a second ticket is refused while the first
// is held, and the item is free again once the answer ends it, once its
// handler goes without running, or once another account is signed in.

#include <gtest/gtest.h>

#include "app/base/server/WritesInFlight.h"
#include "app/base/storage/SignedInAccount.h"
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

}  // namespace
