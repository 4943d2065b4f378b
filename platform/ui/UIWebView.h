#pragma once
// A web view that renders and fetches nothing: it records each address it is
// asked to load and reports the loading states to its delegate as a page load
// would, on later turns of the main run loop: should-start (at once), did-start
// (next turn), then did-finish (the turn after), or did-fail for an address it
// cannot load (empty, or a scheme other than http, https, file and about).

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/ui/NSURLRequest.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIView.h"

class UIWebView;

constexpr long NSURLErrorUnsupportedURL = -1002;
constexpr long NSURLErrorCancelled = -999;

enum class UIWebViewNavigationType { LinkClicked = 0, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

class UIWebViewDelegate {
 public:
  virtual ~UIWebViewDelegate() = default;
  virtual bool webView_shouldStartLoadWithRequest_navigationType(UIWebView&, const NSURLRequest&,
                                                                 UIWebViewNavigationType) {
    return true;
  }
  virtual void webViewDidStartLoad(UIWebView&) {}
  virtual void webViewDidFinishLoad(UIWebView&) {}
  virtual void webView_didFailLoadWithError(UIWebView&, const NSError&) {}
};

class UIWebView : public UIView {
 public:
  static std::shared_ptr<UIWebView> initWithFrame(const CGRect& frame) { return std::make_shared<UIWebView>(frame); }
  explicit UIWebView(const CGRect& frame = CGRectZero);

  void loadRequest(const NSURLRequest& request);
  // Stops the load under way: did-fail with a cancelled error, as the platform reports it.
  void stopLoading();
  void reload();

  // The request last asked for (empty before any).
  const NSURLRequest& request() const { return request_; }
  // Every address asked for, in order (reloads included).
  const std::vector<std::string>& loadedURLs() const { return loadedURLs_; }
  bool isLoading() const { return loading_; }

  bool scalesPageToFit() const { return scalesPageToFit_; }
  void setScalesPageToFit(bool on) { scalesPageToFit_ = on; }
  // The page's scroll view (its indicators are what the app sets here), the
  // size of the web view; made on first use.
  std::shared_ptr<UIScrollView> scrollView();

  std::shared_ptr<UIWebViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UIWebViewDelegate>& d) { delegate_ = d; }

  void describeForDump(DumpLine& line) const override;
  void layoutSubviews() override;

 private:
  void startLoad(const NSURLRequest& request, UIWebViewNavigationType type);
  void didStart(unsigned load);
  void didEnd(unsigned load);

  NSURLRequest request_;
  std::vector<std::string> loadedURLs_;
  bool loading_ = false;
  // Bumped by every load and stop, so the steps of an old load do nothing.
  unsigned load_ = 0;
  bool scalesPageToFit_ = false;
  std::shared_ptr<UIScrollView> scrollView_;
  std::weak_ptr<UIWebViewDelegate> delegate_;
};
