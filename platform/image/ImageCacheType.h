#pragma once
// Where a loaded image came from.

enum ImageCacheType : int {
  // Downloaded (or not found).
  ImageCacheTypeNone = 0,
  ImageCacheTypeDisk = 1,
  ImageCacheTypeMemory = 2,
};
