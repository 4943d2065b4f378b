/*
 * Keeps one process-wide list of service calls behind a mutex. record appends to it, all copies it
 * out oldest first, and clear empties it; of and names filter or format such a copy.
 */
#include "platform/services/ServiceCalls.h"

#include <mutex>

namespace {

struct Record {
  std::mutex mutex;
  std::vector<ServiceCall> calls;
};

Record& record() {
  static Record r;
  return r;
}

}  // namespace

namespace ServiceCalls {

void record(const std::string& service, const std::string& operation, Value arguments) {
  // The leading :: picks the file's helper, because an unqualified record here would name
  // ServiceCalls::record itself.
  auto& r = ::record();
  std::lock_guard lock(r.mutex);
  r.calls.push_back({service, operation, std::move(arguments)});
}

std::vector<ServiceCall> all() {
  auto& r = ::record();
  std::lock_guard lock(r.mutex);
  return r.calls;
}

std::vector<ServiceCall> of(const std::string& service) {
  std::vector<ServiceCall> out;
  // Filters a snapshot outside the lock, so calls recorded in the meantime are not included.
  for (auto& call : all())
    if (call.service == service) out.push_back(std::move(call));
  return out;
}

std::vector<std::string> names() {
  std::vector<std::string> out;
  for (const auto& call : all()) out.push_back(call.service + "." + call.operation);
  return out;
}

void clear() {
  auto& r = ::record();
  std::lock_guard lock(r.mutex);
  r.calls.clear();
}

}  // namespace ServiceCalls
