#pragma once
// The network reachability monitor. On Linux the status follows the network
// interfaces that are up: any non-loopback interface with an address means
// Wi-Fi, unless the only ones are cellular modems ("wwan*", "rmnet*"); none
// means not reachable. Changes are picked up from the kernel's link and
// address events. Tests set the status instead.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

enum class ReachabilityStatus {
  Unknown = -1,
  NotReachable = 0,
  ReachableViaWWAN = 1,
  ReachableViaWiFi = 2,
};

class Reachability {
 public:
  using StatusBlock = std::function<void(ReachabilityStatus)>;

  struct Interface {
    std::string name;
    bool up = false;
    bool loopback = false;
    bool hasAddress = false;
  };

  static std::shared_ptr<Reachability> sharedManager();
  Reachability();
  ~Reachability();
  Reachability(const Reachability&) = delete;
  Reachability& operator=(const Reachability&) = delete;

  // Reads the status now and then on every change; the change callback runs on
  // the main run loop each time the status differs from the last one.
  void startMonitoring();
  void stopMonitoring();
  bool isMonitoring() const;

  ReachabilityStatus networkReachabilityStatus() const;
  bool isReachable() const;
  void setReachabilityStatusChangeBlock(StatusBlock block);

  // Tests: fixes the status (delivered as a change); nullopt goes back to the
  // interfaces.
  void setStatusForTesting(std::optional<ReachabilityStatus> status);

  static ReachabilityStatus statusForInterfaces(const std::vector<Interface>& interfaces);
  static std::vector<Interface> currentInterfaces();

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};
