/*
 * Simulates a page load as a chain of main run loop blocks: startLoad asks the delegate and
 * schedules didStart, which schedules didEnd. Each step carries the load_ value it was queued
 * under and does nothing once a later load or stop has bumped it. Each step holds the view only
 * weakly, so a destroyed view drops its pending steps.
 */
#include "platform/ui/UIWebView.h"

#include <cctype>

#include "platform/foundation/Log.h"

namespace {

bool loadable(const std::string& url) {
  const auto colon = url.find(':');
  if (url.empty() || colon == std::string::npos) return false;
  std::string scheme = url.substr(0, colon);
  for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme == "http" || scheme == "https" || scheme == "file" || scheme == "about";
}

}  // namespace

UIWebView::UIWebView(const CGRect& frame) : UIView(frame) { setBackgroundColor(UIColor::whiteColor()); }

std::shared_ptr<UIScrollView> UIWebView::scrollView() {
  if (!scrollView_) {
    scrollView_ = UIScrollView::initWithFrame(bounds());
    addSubview(scrollView_);
  }
  return scrollView_;
}

void UIWebView::layoutSubviews() {
  if (scrollView_) scrollView_->setFrame(bounds());
}

void UIWebView::loadRequest(const NSURLRequest& request) { startLoad(request, UIWebViewNavigationType::Other); }

void UIWebView::reload() {
  // An empty URL means nothing was ever requested, so there is nothing to reload.
  if (!request_.URL().empty()) startLoad(request_, UIWebViewNavigationType::Reload);
}

void UIWebView::startLoad(const NSURLRequest& request, UIWebViewNavigationType type) {
  // A delegate veto returns before anything changes, so the current request, the history and any
  // load under way stay as they were.
  if (auto d = delegate(); d && !d->webView_shouldStartLoadWithRequest_navigationType(*this, request, type)) return;
  if (loading_) stopLoading();
  request_ = request;
  loadedURLs_.push_back(request.URL());
  const unsigned load = ++load_;
  std::weak_ptr<UIView> weak = weak_from_this();
  NSRunLoop::mainRunLoop().performBlock([weak, load] {
    if (auto view = std::static_pointer_cast<UIWebView>(weak.lock())) view->didStart(load);
  });
}

void UIWebView::didStart(unsigned load) {
  if (load != load_) return;
  loading_ = true;
  if (auto d = delegate()) d->webViewDidStartLoad(*this);
  std::weak_ptr<UIView> weak = weak_from_this();
  NSRunLoop::mainRunLoop().performBlock([weak, load] {
    if (auto view = std::static_pointer_cast<UIWebView>(weak.lock())) view->didEnd(load);
  });
}

void UIWebView::didEnd(unsigned load) {
  if (load != load_ || !loading_) return;
  loading_ = false;
  auto d = delegate();
  if (loadable(request_.URL())) {
    if (d) d->webViewDidFinishLoad(*this);
    return;
  }
  LOG_WARN("web view cannot load \"{}\"", request_.URL());
  if (d) d->webView_didFailLoadWithError(*this, NSError{NSURLErrorDomain, NSURLErrorUnsupportedURL, "unsupported URL"});
}

void UIWebView::stopLoading() {
  // Bumped even when idle, so a load whose didStart is still queued never starts.
  ++load_;
  if (!loading_) return;
  loading_ = false;
  if (auto d = delegate()) d->webView_didFailLoadWithError(*this, NSError{NSURLErrorDomain, NSURLErrorCancelled, "cancelled"});
}

void UIWebView::describeForDump(DumpLine& line) const {
  UIView::describeForDump(line);
  line.text = request_.URL();
  if (loading_) line.flags.push_back("loading");
}
