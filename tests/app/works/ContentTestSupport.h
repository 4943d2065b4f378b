#pragma once
// What the detail page's tests share: works to show (a square work by user 5
// and an activity work), scripted comment and liker pages, opening the page
// as its callers do, the tab taps, and the text of the list's first row.

#include <functional>
#include <memory>
#include <string>

#include "app/base/model/ContentObject.h"
#include "app/works/ContentViewController.h"
#include "tests/app/works/WorksTestSupport.h"

class ContentTest : public WorksTest {
 public:
  // Scrolls the list section (the tabs) into view.
  static void showTabs(const std::shared_ptr<ContentViewController>& page);

 protected:
  void SetUp() override;
  void TearDown() override;

  // Group g1, feed f1, by user 5 "作者", text "老街的夜", counts 3 comments
  // and 2 likes, with that many photo addresses.
  std::shared_ptr<ContentObject> squareWork(int photos) const;
  // The same work inside activity 9 "城市夜色".
  std::shared_ptr<ContentObject> activityWork() const;
  // A page made as the personal centre makes it, filled and pushed.
  std::shared_ptr<ContentViewController> open(const std::shared_ptr<ContentObject>& work, bool square);

  // Queues one page of `count` comments (by users 101.., ids c1..) or likers
  // (users 201..) with the paging counters.
  // The entries are numbered from `from` + 1 (a later page's continue the first's).
  void scriptComments(const std::string& mod, const std::string& act, int count, int totalPage, int totalCount,
                      int from = 0);
  void scriptLikers(const std::string& mod, const std::string& act, int count, int totalPage, int totalCount,
                    int from = 0);

  void tapLikeTab(const std::shared_ptr<ContentViewController>& page);
  void tapCommentTab(const std::shared_ptr<ContentViewController>& page);
  // The text label of section 1's first row.
  static std::string listRowText(const std::shared_ptr<ContentViewController>& page);
  // Pumps the main loop (real time, up to five seconds) until `done` holds;
  // image loads come back from the downloader's own thread.
  static bool waitUntil(const std::function<bool()>& done);
};
