#pragma once
// What the screen that owns a work's thumbnails answers the photo browser.
// The browser's tag tells which work is meant (an index into the screen's
// own list of works).

#include <memory>
#include <string>
#include <vector>

class BrowserView;
class UIImage;

class BrowserDelegate {
 public:
  virtual ~BrowserDelegate() = default;

  // The full-size addresses of the work's photos in display order; at least one.
  virtual std::vector<std::string> photoURLArrayForBrowser(BrowserView& browser) = 0;
  // What each page shows while its address loads (the photos already in
  // memory), in the same order; may be shorter than the addresses.
  virtual std::vector<std::shared_ptr<UIImage>> placeholderImageForBrowser(BrowserView& browser) = 0;
};
