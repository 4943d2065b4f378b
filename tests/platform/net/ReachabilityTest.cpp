/*
 * Tests Reachability in two layers. statusForInterfaces is a pure mapping from a list of
 * interfaces to a status, checked against a table. An instance holds a current status starting at
 * Unknown and calls its change block on the main thread once for each actual change. A status set
 * with setStatusForTesting overrides the monitored one until it is lifted with std::nullopt.
 * Callbacks are delivered only when the run loop is pumped, so each check follows
 * RunLoopTesting::runUntilIdle.
 */
#include "platform/net/Reachability.h"

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"

namespace {

using Interface = Reachability::Interface;

TEST(ReachabilityTest, StatusFollowsTheInterfacesThatAreUp) {
  // Fields are the name, then flags that the case names show to mean up, loopback and has an
  // address.
  const Interface loopback{"lo", true, true, true};
  const Interface wifi{"wlan0", true, false, true};
  const Interface wired{"eth0", true, false, true};
  const Interface wiredDown{"eth0", false, false, true};
  const Interface wiredNoAddress{"eth1", true, false, false};
  const Interface cellular{"wwan0", true, false, true};
  // The name alone decides the kind: rmnet_data0 counts as cellular, just as wwan0 does.
  const Interface modem{"rmnet_data0", true, false, true};
  const struct {
    const char* name;
    std::vector<Interface> interfaces;
    ReachabilityStatus status;
  } cases[] = {
      {"nothing", {}, ReachabilityStatus::NotReachable},
      {"loopback only", {loopback}, ReachabilityStatus::NotReachable},
      {"down or without address", {loopback, wiredDown, wiredNoAddress}, ReachabilityStatus::NotReachable},
      {"wifi", {loopback, wifi}, ReachabilityStatus::ReachableViaWiFi},
      {"wired counts as wifi", {wired}, ReachabilityStatus::ReachableViaWiFi},
      {"cellular", {loopback, cellular}, ReachabilityStatus::ReachableViaWWAN},
      {"modem", {modem}, ReachabilityStatus::ReachableViaWWAN},
      {"wifi wins over cellular", {cellular, wifi}, ReachabilityStatus::ReachableViaWiFi},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Reachability::statusForInterfaces(c.interfaces), c.status) << c.name;
  }
}

TEST(ReachabilityTest, ChangesReachTheCallbackOnMainOncePerChange) {
  setMainThreadToCurrent();
  Reachability reachability;
  std::vector<ReachabilityStatus> seen;
  bool allOnMain = true;
  reachability.setReachabilityStatusChangeBlock([&](ReachabilityStatus status) {
    seen.push_back(status);
    allOnMain = allOnMain && isMainThread();
  });
  EXPECT_EQ(reachability.networkReachabilityStatus(), ReachabilityStatus::Unknown);

  reachability.setStatusForTesting(ReachabilityStatus::ReachableViaWWAN);
  // Setting the same status twice yields one callback, since only changes are reported.
  reachability.setStatusForTesting(ReachabilityStatus::ReachableViaWWAN);
  reachability.setStatusForTesting(ReachabilityStatus::NotReachable);
  RunLoopTesting::runUntilIdle();

  EXPECT_EQ(seen, (std::vector{ReachabilityStatus::ReachableViaWWAN, ReachabilityStatus::NotReachable}));
  EXPECT_TRUE(allOnMain);
  EXPECT_EQ(reachability.networkReachabilityStatus(), ReachabilityStatus::NotReachable);
  // NotReachable counts as not reachable.
  EXPECT_FALSE(reachability.isReachable());
}

TEST(ReachabilityTest, MonitoringReportsTheCurrentInterfaces) {
  setMainThreadToCurrent();
  Reachability reachability;
  std::vector<ReachabilityStatus> seen;
  reachability.setReachabilityStatusChangeBlock([&](ReachabilityStatus status) { seen.push_back(status); });

  reachability.startMonitoring();
  RunLoopTesting::runUntilIdle();
  // The expected status comes from the live interfaces, so the test holds on any machine.
  const auto expected = Reachability::statusForInterfaces(Reachability::currentInterfaces());
  EXPECT_EQ(reachability.networkReachabilityStatus(), expected);
  EXPECT_EQ(seen, std::vector{expected});

  // A status set by a test holds until it is lifted.
  reachability.setStatusForTesting(ReachabilityStatus::Unknown);
  // Lifting the override reverts to the monitored status, and that return is reported as a change
  // too.
  reachability.setStatusForTesting(std::nullopt);
  RunLoopTesting::runUntilIdle();
  EXPECT_EQ(seen, (std::vector{expected, ReachabilityStatus::Unknown, expected}));
  reachability.stopMonitoring();
  EXPECT_FALSE(reachability.isMonitoring());
}

}  // namespace
