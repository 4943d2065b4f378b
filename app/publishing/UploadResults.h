#pragma once
// The answers of one upload's photo requests: 1 for each accepted photo, 0
// for each refused one. Replies append on the main thread while the upload's
// tick sums on the upload thread, so both go through one lock.

#include <mutex>
#include <vector>

class UploadResults {
 public:
  void append(long long result);
  long long sum() const;
  std::vector<long long> values() const;

 private:
  mutable std::mutex mutex_;
  std::vector<long long> values_;
};
