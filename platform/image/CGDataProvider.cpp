/*
 * Builds a provider either around a caller's buffer, keeping its pointer, size, info and release
 * block, or around bytes it owns, pointing data_ into that storage.
 */
#include "platform/image/CGDataProvider.h"

#include <utility>

std::shared_ptr<CGDataProvider> CGDataProvider::createWithData(void* info, const void* data, std::size_t size,
                                                               ReleaseBlock release) {
  auto provider = std::make_shared<CGDataProvider>(Private{});
  provider->info_ = info;
  provider->data_ = static_cast<const std::uint8_t*>(data);
  // A null data pointer gets size 0, so readers see no bytes.
  provider->size_ = data ? size : 0;
  provider->release_ = std::move(release);
  return provider;
}

std::shared_ptr<CGDataProvider> CGDataProvider::createWithBytes(Bytes bytes) {
  auto provider = std::make_shared<CGDataProvider>(Private{});
  provider->owned_ = std::move(bytes);
  provider->data_ = provider->owned_.data();
  provider->size_ = provider->owned_.size();
  return provider;
}

CGDataProvider::~CGDataProvider() {
  // The release block receives the info, pointer and size given at creation. Owned-bytes providers
  // have none.
  if (release_) release_(info_, data_, size_);
}
