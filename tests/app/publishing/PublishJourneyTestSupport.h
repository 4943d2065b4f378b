#pragma once
// 小明 (and Luna) against the built sample server, by finger: signing in and
// out through the screens, publishing from the camera tab or from an
// activity's "上传作品" with photos picked from the camera roll, the upload's
// tick moved on while the app waits on real replies, a start of the app
// again on the same data folder, and what the server holds afterwards.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/app/account/AccountTestSupport.h"
#include "tests/app/base/server/SampleServerProcess.h"

class DetailViewController;
class LatestActivityViewController;
class PublishViewController;
class ZZGallerySliderCell;
class ZavoTabBarController;

class PublishJourney : public AccountTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // What the sample server is started with.
  virtual std::vector<std::string> serverArguments() const { return {}; }

  // Waits (real time) for every reply but those of the photos the server holds.
  void settle() const;
  void tap(const std::shared_ptr<UIView>& view);
  void logIn(const std::string& account, const std::string& password);
  void logOut();
  // The compose screen, up from the camera tab, or from the activities tab's
  // first tile that offers "上传作品" (小明's 山野晨光).
  std::shared_ptr<PublishViewController> openCompose(bool intoActivity = false);
  // "+", the camera roll's first `photos` photos, "下一步", the text typed, "发送".
  void fillAndSend(const std::shared_ptr<PublishViewController>& compose, std::size_t photos, const std::string& text);
  // Both, and the compose screen closed.
  void publish(std::size_t photos, const std::string& text, bool intoActivity = false);
  // The square tab in front, as a finger chooses it.
  void showSquare();
  // The activities tab in front, its latest activities shown.
  std::shared_ptr<LatestActivityViewController> showActivities();
  // A finger on a tile's name: the tile opens its activity's page (its
  // centre holds the "上传作品" button).
  void tapTile(const std::shared_ptr<ZZGallerySliderCell>& tile);
  // 小明's 山野晨光's page, opened from its tile on the activities tab (its
  // works tab shows first).
  std::shared_ptr<DetailViewController> openActivityPage();
  // Ticks the manual clock while the app waits on real replies, until `done`.
  bool tickUntil(const std::function<bool()>& done);
  // Real time, until the server's log says it holds `count` photos.
  bool serverHolds(std::size_t count) const;
  // The works of user 1 with the text, as the server holds them (square and
  // activity works alike).
  std::size_t worksOfXiaoMingWith(const std::string& text) const;
  // The app ended and started again on the same data folder, its account
  // still signed in: the tab bar comes up with the square in front.
  void relaunch();
  // What the window shows now, every screen on it.
  std::string shown() const;

  SampleServerProcess sampleServer;
  std::shared_ptr<ZavoTabBarController> tabs;
  // The photo requests the server holds now.
  std::size_t held_ = 0;
};
