#pragma once
// What the app asks of the outside services, in the order it asked, across
// every service of the process: each stand-in writes one entry per call
// (the service, the operation, its arguments as a value) and tests read them.
// Safe from any thread.

#include <string>
#include <vector>

#include "platform/foundation/Value.h"

struct ServiceCall {
  std::string service;
  std::string operation;
  Value arguments;
  bool operator==(const ServiceCall&) const = default;
};

namespace ServiceCalls {

void record(const std::string& service, const std::string& operation, Value arguments = nullptr);
// Every call since the last clear, oldest first.
std::vector<ServiceCall> all();
// The calls to one service.
std::vector<ServiceCall> of(const std::string& service);
// "service.operation" of every call, oldest first.
std::vector<std::string> names();
void clear();

}  // namespace ServiceCalls
