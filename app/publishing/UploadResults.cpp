/*
 * Each member takes mutex_ before it touches values_; sum adds from 0LL, so an empty list sums to
 * 0, and values hands back a copy.
 */
#include "app/publishing/UploadResults.h"

#include <numeric>

void UploadResults::append(long long result) {
  const std::lock_guard lock(mutex_);
  values_.push_back(result);
}

long long UploadResults::sum() const {
  const std::lock_guard lock(mutex_);
  return std::accumulate(values_.begin(), values_.end(), 0LL);
}

std::vector<long long> UploadResults::values() const {
  const std::lock_guard lock(mutex_);
  return values_;
}
