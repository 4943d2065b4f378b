/*
 * Keeps each done step by key with its code and time; remember drops every entry older than a
 * code's lifetime before storing, while repeatOf drops only the stale one it finds.
 */
#include "tools/sample-server/SampleDoneSteps.h"

#include "tools/sample-server/SampleClock.h"
#include "tools/sample-server/SampleSms.h"

void SampleDoneSteps::remember(const std::string& key, const std::string& code, std::string result) {
  const double now = SampleClock::now();
  std::erase_if(steps_, [&](const auto& entry) { return now - entry.second.doneAt >= SampleSms::lifetime(); });
  steps_[key] = Step{code, std::move(result), now};
}

std::optional<std::string> SampleDoneSteps::repeatOf(const std::string& key, const std::string& code) {
  const auto it = steps_.find(key);
  // An empty code never counts as a repeat.
  if (it == steps_.end() || code.empty() || it->second.code != code) return std::nullopt;
  if (SampleClock::now() - it->second.doneAt >= SampleSms::lifetime()) {
    steps_.erase(it);
    return std::nullopt;
  }
  return it->second.result;
}
