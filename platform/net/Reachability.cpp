/*
 * Derives a reachability status from the host's network interfaces (read with getifaddrs) and
 * keeps the last delivered status behind a mutex in a shared Impl. startMonitoring takes one
 * reading at once; where a route netlink socket opens, it also starts a watcher thread that polls
 * that socket together with an eventfd, drains each burst of kernel messages and takes a fresh
 * reading. update stores only a changed status and posts the change callback to the main queue.
 * stopMonitoring writes to the eventfd to wake the watcher, then joins it. A test status, while
 * set, replaces the interface reading.
 */
#include "platform/net/Reachability.h"

#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <thread>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"

namespace {

// "wwan0" and "rmnet_data0" count as cellular; "wlan0" and "eth0" do not.
bool isCellularName(const std::string& name) { return name.starts_with("wwan") || name.starts_with("rmnet"); }

// A netlink socket that becomes readable when a link or an address changes;
// -1 where the kernel does not offer one (then changes go unnoticed).
int openChangeSocket() {
  // Non-blocking, so the drain loop in watch ends when recv finds the queue empty instead of
  // waiting there.
  const int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
  if (fd < 0) return -1;
  sockaddr_nl address{};
  address.nl_family = AF_NETLINK;
  // Subscribes to link and IPv4/IPv6 address changes; the messages are never parsed and serve only
  // as a wake-up.
  address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

// Derives from enable_shared_from_this so update can hand the main queue a weak pointer rather
// than keep the Impl alive.
struct Reachability::Impl : std::enable_shared_from_this<Reachability::Impl> {
  mutable std::mutex mutex;
  // Starts at Unknown, which statusForInterfaces never returns, so the first reading from the
  // interfaces always counts as a change and is delivered.
  ReachabilityStatus status = ReachabilityStatus::Unknown;
  std::optional<ReachabilityStatus> testStatus;
  StatusBlock block;
  bool monitoring = false;
  std::thread watcher;
  // Written by stopMonitoring to end the watcher; -1 while no watcher exists.
  int wakeFd = -1;

  // The lock covers only the read of testStatus; getifaddrs runs unlocked.
  ReachabilityStatus evaluate() const {
    {
      const std::lock_guard lock(mutex);
      if (testStatus) return *testStatus;
    }
    return statusForInterfaces(currentInterfaces());
  }

  // An equal status returns before posting anything, so repeated events for the same state produce
  // no callback.
  void update(ReachabilityStatus newStatus) {
    {
      const std::lock_guard lock(mutex);
      if (newStatus == status) return;
      status = newStatus;
    }
    // If the Impl is gone when the main loop runs this, the delivery is dropped. The block is read
    // at delivery time, copied under the lock and called outside it, so the callback may call back
    // into this object without deadlocking.
    DispatchQueue::main()->async([weak = weak_from_this(), newStatus] {
      const auto self = weak.lock();
      if (!self) return;
      StatusBlock callback;
      {
        const std::lock_guard lock(self->mutex);
        callback = self->block;
      }
      if (callback) callback(newStatus);
    });
  }

  void watch(int changeFd) {
    pollfd fds[2] = {{wakeFd, POLLIN, 0}, {changeFd, POLLIN, 0}};
    for (;;) {
      // A failed poll, such as one interrupted by a signal, is simply retried.
      if (poll(fds, 2, -1) < 0) continue;
      // A wake takes priority: the loop returns even if change messages are still queued.
      if (fds[0].revents) return;
      if (fds[1].revents & POLLIN) {
        char buffer[8192];
        // Reads every queued message so that one burst of events leads to one evaluation.
        while (recv(changeFd, buffer, sizeof buffer, 0) > 0) {
        }
        update(evaluate());
      }
    }
  }
};

std::shared_ptr<Reachability> Reachability::sharedManager() {
  static const auto shared = std::make_shared<Reachability>();
  return shared;
}

Reachability::Reachability() : impl_(std::make_shared<Impl>()) {}

// Joins the watcher before impl_ is released.
Reachability::~Reachability() { stopMonitoring(); }

void Reachability::startMonitoring() {
  {
    const std::lock_guard lock(impl_->mutex);
    // A second start does nothing.
    if (impl_->monitoring) return;
    impl_->monitoring = true;
  }
  impl_->update(impl_->evaluate());
  const int changeFd = openChangeSocket();
  if (changeFd < 0) {
    // The monitoring flag stays set without a thread, so stopMonitoring then only clears the flag.
    LOG_INFO("reachability: no link events here; the status is read once");
    return;
  }
  impl_->wakeFd = eventfd(0, EFD_CLOEXEC);
  // The thread owns changeFd and closes it once watch returns.
  impl_->watcher = std::thread([impl = impl_.get(), changeFd] {
    impl->watch(changeFd);
    close(changeFd);
  });
}

void Reachability::stopMonitoring() {
  {
    const std::lock_guard lock(impl_->mutex);
    if (!impl_->monitoring) return;
    impl_->monitoring = false;
  }
  if (impl_->watcher.joinable()) {
    const std::uint64_t one = 1;
    // An 8-byte write to the eventfd makes fds[0] readable in watch.
    [[maybe_unused]] const auto written = write(impl_->wakeFd, &one, sizeof one);
    impl_->watcher.join();
  }
  if (impl_->wakeFd >= 0) close(impl_->wakeFd);
  impl_->wakeFd = -1;
}

bool Reachability::isMonitoring() const {
  const std::lock_guard lock(impl_->mutex);
  return impl_->monitoring;
}

ReachabilityStatus Reachability::networkReachabilityStatus() const {
  const std::lock_guard lock(impl_->mutex);
  return impl_->status;
}

bool Reachability::isReachable() const {
  const auto status = networkReachabilityStatus();
  return status == ReachabilityStatus::ReachableViaWiFi || status == ReachabilityStatus::ReachableViaWWAN;
}

void Reachability::setReachabilityStatusChangeBlock(StatusBlock block) {
  const std::lock_guard lock(impl_->mutex);
  impl_->block = std::move(block);
}

// A set value is delivered through update even when not monitoring. Clearing it takes a fresh
// reading only while monitoring; otherwise the stored status keeps the test value.
void Reachability::setStatusForTesting(std::optional<ReachabilityStatus> status) {
  {
    const std::lock_guard lock(impl_->mutex);
    impl_->testStatus = status;
  }
  if (status) {
    impl_->update(*status);
  } else if (isMonitoring()) {
    impl_->update(impl_->evaluate());
  }
}

// The first usable non-cellular interface decides Wi-Fi. Example: [lo up, rmnet0 up with an
// address, eth0 down] skips lo, marks cellular at rmnet0, skips eth0, and gives WWAN. An empty
// list gives NotReachable.
ReachabilityStatus Reachability::statusForInterfaces(const std::vector<Interface>& interfaces) {
  bool cellular = false;
  for (const auto& interface : interfaces) {
    if (!interface.up || interface.loopback || !interface.hasAddress) continue;
    if (!isCellularName(interface.name)) return ReachabilityStatus::ReachableViaWiFi;
    cellular = true;
  }
  return cellular ? ReachabilityStatus::ReachableViaWWAN : ReachabilityStatus::NotReachable;
}

// getifaddrs returns one entry per address, so entries are merged by name; the result comes out in
// name order. A failed call yields an empty list.
std::vector<Reachability::Interface> Reachability::currentInterfaces() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {};
  std::map<std::string, Interface> byName;
  for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    if (!entry->ifa_name) continue;
    Interface& interface = byName[entry->ifa_name];
    interface.name = entry->ifa_name;
    // Flags are overwritten by each entry of the same name, while hasAddress is only ever set to
    // true.
    interface.up = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING);
    interface.loopback = entry->ifa_flags & IFF_LOOPBACK;
    // Link-layer entries (such as AF_PACKET) do not count as an address.
    if (entry->ifa_addr && (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6)) {
      interface.hasAddress = true;
    }
  }
  freeifaddrs(list);
  std::vector<Interface> interfaces;
  for (auto& [name, interface] : byName) interfaces.push_back(std::move(interface));
  return interfaces;
}
