#pragma once
// Read-only pixel or file bytes handed to an image. Either owns its bytes, or
// wraps a buffer that someone else allocated and gives it back through the
// release block when the last image made from it goes away (zero-copy decoder
// output).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/foundation/Value.h"

class CGDataProvider {
 public:
  using ReleaseBlock = std::function<void(void* info, const void* data, std::size_t size)>;

  // Wraps `data` without copying; `release` (may be empty) runs once, when the
  // provider is destroyed.
  static std::shared_ptr<CGDataProvider> createWithData(void* info, const void* data, std::size_t size,
                                                        ReleaseBlock release);
  static std::shared_ptr<CGDataProvider> createWithBytes(Bytes bytes);

  CGDataProvider(const CGDataProvider&) = delete;
  CGDataProvider& operator=(const CGDataProvider&) = delete;
  ~CGDataProvider();

 private:
  struct Private {};

 public:
  explicit CGDataProvider(Private) {}

  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  Bytes owned_;
  void* info_ = nullptr;
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  ReleaseBlock release_;
};

using CGDataProviderRef = std::shared_ptr<CGDataProvider>;

inline CGDataProviderRef CGDataProviderCreateWithData(void* info, const void* data, std::size_t size,
                                                      CGDataProvider::ReleaseBlock release) {
  return CGDataProvider::createWithData(info, data, size, std::move(release));
}
