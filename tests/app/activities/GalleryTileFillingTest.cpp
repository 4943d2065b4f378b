// Filling a tile from an activity: the action button by relation and state,
// participants' avatars, counts, hot badge, poster fade and the placeholder,
// on a tile reused from one activity to the next as the gallery reuses them.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <vector>

#include "app/activities/GalleryTileFilling.h"
#include "app/base/model/ReadingRules.h"
#include "app/base/server/PublicMethod.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/DigButton.h"
#include "platform/image/ImageDecoders.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/ui/CABasicAnimation.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "tests/app/activities/GalleryTestSupport.h"
#include "tests/app/base/TimeCases.h"

namespace {

namespace fs = std::filesystem;

// Answers every picture request with a failure, or holds it until told.
class PictureHost {
 public:
  // The lambda captures this, so the host must outlive the downloader. Each request is recorded,
  // and its completion is kept until answerAll or failAll runs it.
  ImageDownloader::Transport function() {
    return [this](const std::string& url, const HTTPHeaderFields&, ImageDownloader::Completion done) {
      asked.push_back(url);
      held.push_back(std::move(done));
    };
  }
  // Every held request gets a small picture.
  void answerAll() {
    // A 4×4 picture at 4 bytes per pixel needs 64 bytes, all 0x80, encoded once as PNG for every
    // answer.
    const Bytes png = UIImagePNGRepresentation(
        UIImage::imageWithPixels(4, 4, CGPixelFormat::RGBA8Premultiplied, Bytes(4 * 4 * 4, 0x80)));
    // std::exchange empties held before the calls, so any request made from inside a completion is
    // held for the next round instead of joining this loop.
    for (auto& done : std::exchange(held, {}))
      if (done) done(png, std::nullopt);
  }
  void failAll() {
    // Every held request ends in the same bad-server-response error, with no data.
    for (auto& done : std::exchange(held, {}))
      if (done) done(std::nullopt, NSError{NSURLErrorDomain, NSURLErrorBadServerResponse, "404"});
  }
  std::vector<std::string> asked;
  std::vector<ImageDownloader::Completion> held;
};

class GalleryTileFillingTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    window = showKeyWindow();
    // The cache folder is named by process id, so concurrent runs never share a disk cache. It is
    // cleared before use and again in TearDown.
    folder_ = fs::temp_directory_path() / ("zavo-gallery-tiles-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    ImageCachePolicy policy;
    policy.diskPath = folder_.string();
    // Installed for every UIImageView, so each picture a filled tile asks for goes through the
    // host's transport.
    UIImageView::setImageManager(ImageManager::create(ImageCache::create(policy, ImageDecoders::withBuiltIns()),
                                                      ImageDownloader::create(host.function())));
    owner = std::make_shared<TestGalleryList>();
    // A 320×240 tile on the key window, reused by every fill in a test.
    tile = ZZGallerySliderCell::initWithFrame(CGRectMake(0, 0, 320, 240));
    window->addSubview(tile);
  }
  void TearDown() override {
    tile.reset();
    window.reset();
    // The tile and window are released and queued work drained while the image manager and cache
    // folder still exist. Only then are both removed.
    RunLoopTesting::runUntilIdle();
    UIImageView::setImageManager(nullptr);
    fs::remove_all(folder_);
    AppTest::TearDown();
  }
  void fill(NSUInteger item, const std::shared_ptr<HuoDongObject>& activity) {
    GalleryTileFilling::fillTile(*tile, item, activity, owner);
    // Picture requests reach the host from the loader's queue.
    settle();
  }
  // Shown, and a finger on it reaches it.
  static bool takesTaps(const std::shared_ptr<UIView>& view) {
    // Both must hold: a hidden button or one with interaction disabled counts as not taking taps.
    return !view->isHidden() && view->isUserInteractionEnabled();
  }
  static std::string titleOf(const std::shared_ptr<UIButton>& button) { return button->currentTitle().value_or(""); }

  PictureHost host;
  std::shared_ptr<UIWindow> window;
  std::shared_ptr<TestGalleryList> owner;
  std::shared_ptr<ZZGallerySliderCell> tile;

 private:
  fs::path folder_;
};

TEST_F(GalleryTileFillingTest, TheActionButtonFollowsTheRelationThenTheActivitysState) {
  struct Case {
    ActivityRelationship relation;
    long long timeStatus, status;
    bool joinShown;
    std::string joinTitle;
    bool joinTakesTaps, publishShown;
  };
  // The cases run in order on one tile, so each case must undo the one before it. For example, the
  // join button hidden for a joined relation must be shown again for the rejected one that
  // follows.
  const Case cases[] = {
      {ActivityRelationshipNotJoined, 1, 0, true, "参加活动", true, false},
      {ActivityRelationshipJoined, 1, 0, false, "", false, true},
      {ActivityRelationshipRejected, 1, 0, true, "已被拒绝", false, false},
      {ActivityRelationshipJoined, 0, 0, false, "", false, true},  // sign-up closing binds only outsiders
      {ActivityRelationshipPending, 1, 0, true, "等待审核", false, false},
      {ActivityRelationshipNotJoined, 0, 0, true, "报名结束", false, false},
      {ActivityRelationshipNotJoined, 1, 0, true, "参加活动", true, false},
      {ActivityRelationshipJoined, 1, 1, true, "活动结束", false, false},
      {ActivityRelationshipNotJoined, 0, 1, true, "活动结束", false, false},
      {ActivityRelationshipJoined, 1, 0, false, "", false, true},
      {5, 1, 0, false, "", false, false},  // an unknown relation offers nothing
  };
  // One tile through all of them, as the gallery reuses it.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.relation << " " << c.timeStatus << " " << c.status);
    auto activity = makeActivity("9");
    activity->self_activityRelationship = c.relation;
    activity->time_status = c.timeStatus;
    activity->status = c.status;
    // Item 3 throughout, so both buttons must carry tag 3 whatever the relation.
    fill(3, activity);
    const auto join = tile->joinGameButton();
    const auto publish = tile->pubLishButton();
    EXPECT_EQ(!join->isHidden(), c.joinShown);
    if (c.joinShown) {
      EXPECT_EQ(titleOf(join), c.joinTitle);
    }
    EXPECT_EQ(takesTaps(join), c.joinTakesTaps);
    EXPECT_EQ(!publish->isHidden(), c.publishShown);
    if (c.publishShown) {
      EXPECT_EQ(titleOf(publish), "上传作品");
      EXPECT_TRUE(takesTaps(publish));
    }
    EXPECT_EQ(join->tag(), 3);
    EXPECT_EQ(publish->tag(), 3);
  }
}

TEST_F(GalleryTileFillingTest, ButtonsReachTheListWithTheirTagsOnlyWhileTheyTakeTaps) {
  auto open = makeActivity("1");
  fill(1, open);  // item 1: the front look, buttons at full size
  ASSERT_TRUE(Finger::tap("参加活动"));
  EXPECT_EQ(owner->calls, std::vector<std::string>{"joinedGame:1"});
  EXPECT_EQ(titleOf(tile->joinGameButton()), "等待审核") << "selected after the join";

  // Filled again for another outsider: unselected, the join title back.
  fill(1, makeActivity("2"));
  EXPECT_EQ(titleOf(tile->joinGameButton()), "参加活动");

  owner->calls.clear();
  auto closed = makeActivity("3");
  closed->time_status = 0;
  fill(1, closed);
  // No assertion on the tap itself: the closed join button does not take taps, so only the empty
  // calls matter.
  Finger::tap(tile->joinGameButton());
  EXPECT_TRUE(owner->calls.empty()) << "报名结束 does nothing";

  auto joined = makeActivity("4");
  joined->self_activityRelationship = ActivityRelationshipJoined;
  fill(1, joined);
  ASSERT_TRUE(Finger::tap("上传作品"));
  EXPECT_EQ(owner->calls, std::vector<std::string>{"publishingImage:1"});

  // Both counts open the activity: their tag is the list index.
  owner->calls.clear();
  // Filled as item 2, so the count buttons' tag becomes 1, the activity's index in the list. The
  // frame is set back to the fixture size before the taps.
  fill(2, open);
  tile->setFrame(CGRectMake(0, 0, 320, 240));
  Finger::tap(tile->photoCountButton());
  Finger::tap(tile->zavofanCountButton());
  EXPECT_EQ(owner->calls, (std::vector<std::string>{"push:1", "push:1"}));

  // Refilled again and again, each button still calls once.
  for (int i = 0; i < 3; ++i) fill(1, open);
  owner->calls.clear();
  Finger::tap("参加活动");
  EXPECT_EQ(owner->calls, std::vector<std::string>{"joinedGame:1"});
}

TEST_F(GalleryTileFillingTest, UpToFiveParticipantsShowAndNoOtherAvatarReacts) {
  struct Case {
    int participants;
    std::size_t shown;
  };
  // 0 first, then 3 on the same tile: the three must come back to life.
  for (const Case& c : {Case{7, 5}, Case{0, 0}, Case{3, 3}}) {
    SCOPED_TRACE(c.participants);
    auto activity = makeActivity("5");
    addParticipants(*activity, c.participants);
    fill(2, activity);
    const auto& avatars = tile->avatars();
    for (std::size_t i = 0; i < avatars.size(); ++i) {
      SCOPED_TRACE(i);
      const auto& avatar = avatars[i];
      // Every avatar points at the owner, shown or not. Whether it reacts depends only on
      // interaction being enabled.
      EXPECT_EQ(avatar->delegate(), owner);
      if (i < c.shown) {
        EXPECT_TRUE(avatar->isUserInteractionEnabled());
        // A shown avatar's tag is its participant's user id: the second avatar carries 102.
        EXPECT_EQ(avatar->tag(), static_cast<NSInteger>(101 + i));
        EXPECT_EQ(avatar->imageURL(),
                  PublicMethod::getImageP100AddressWithSuburl("/avatar/" + std::to_string(101 + i) + ".jpg"));
        ASSERT_TRUE(avatar->image());
        // The host holds every picture request, so a shown avatar keeps its placeholder image.
        EXPECT_EQ(avatar->image()->name(), "avatarPlaceholder.jpg");
      } else {
        EXPECT_FALSE(avatar->isUserInteractionEnabled());
        EXPECT_FALSE(avatar->image());
      }
    }
  }
  // A tap reaches the list, which tells the avatar whom it shows.
  owner->calls.clear();
  // The last case left three participants: avatar 2 reports user 102, and avatar 5 is disabled and
  // reports nothing.
  Finger::tap(tile->avatar2());
  EXPECT_EQ(owner->calls, std::vector<std::string>{"user:102"});
  owner->calls.clear();
  Finger::tap(tile->avatar5());
  EXPECT_TRUE(owner->calls.empty());

  // A late picture for a participant who is gone does not land.
  auto none = makeActivity("6");
  fill(2, none);
  host.answerAll();
  RunLoopTesting::runUntilIdle();
  EXPECT_FALSE(tile->avatar1()->image());
}

TEST_F(GalleryTileFillingTest, TextsCountsAndTheHotBadge) {
  auto activity = makeActivity("7");
  activity->title = "城市夜色";
  activity->joinedPhotoNumber = "12345";
  // An empty joined count is shown as " 0" below.
  activity->joinedNumber = "";
  fill(4, activity);
  EXPECT_EQ(tile->nameTitle()->text(), "城市夜色");
  EXPECT_EQ(tile->timeTitle()->text(), "2015-03-01-2015-03-31");
  EXPECT_EQ(tile->timeTitle()->frame().size, CGSizeMake(200, 30));
  // "12345" is shortened to " 1.2万", with the same leading space as every count title.
  EXPECT_EQ(tile->photoCountButton()->titleForState(UIControlStateNormal), " 1.2万");
  EXPECT_EQ(tile->zavofanCountButton()->titleForState(UIControlStateNormal), " 0");
  // Item 4 makes the count tag 3, one less than the item. The tile's own tag and cellIndex keep
  // the item itself.
  EXPECT_EQ(tile->photoCountButton()->tag(), 3);
  EXPECT_EQ(tile->photoCountButton()->imageForState(UIControlStateNormal)->name(), "zuopin");
  EXPECT_EQ(tile->zavofanCountButton()->imageForState(UIControlStateSelected)->name(), "peolpe");
  EXPECT_EQ(tile->tag(), 4);
  EXPECT_EQ(tile->cellIndex(), 4u);
  EXPECT_FALSE(tile->contentView()->isUserInteractionEnabled());
  EXPECT_EQ(tile->delegate(), owner);

  struct Case {
    std::string joined;
    long long status;
    bool hot;
  };
  // The badge shows from 50 joined up: 49 and an empty count are not hot, and status 1 clears it
  // even at 80. The cases reuse one tile, so a badge must also disappear.
  for (const Case& c : {Case{"50", 0, true}, Case{"49", 0, false}, Case{"80", 1, false}, Case{"120", 0, true},
                        Case{"", 0, false}}) {
    SCOPED_TRACE(c.joined + " " + std::to_string(c.status));
    activity->joinedNumber = c.joined;
    activity->status = c.status;
    fill(4, activity);
    const auto badge = tile->hotImageView()->image();
    EXPECT_EQ(badge != nullptr, c.hot);
    if (badge) {
      EXPECT_EQ(badge->name(), "activity_icon_hot");
    }
  }
}

TEST_F(GalleryTileFillingTest, TheDaysShowOnlyWhenTheyAreTimes) {
  for (const auto& c : TimeCases::formatted()) {
    SCOPED_TRACE(c.name);
    // As the activity's record reads them.
    Value record = Value::object();
    TimeCases::put(record, "F_start_time", c);
    auto activity = makeActivity("7");
    // The start day is read through Reading::plain, the way the activity's record is read, so each
    // formatted case reaches the tile as the app would receive it.
    activity->start_time = Reading::plain(record, "F_start_time");
    activity->end_time = "2015-03-31";
    fill(4, activity);
    EXPECT_EQ(tile->timeTitle()->text(), c.shown + "-2015-03-31");
    // With equal start and end, both halves show the same text, or nothing when the text is empty.
    activity->end_time = activity->start_time;
    fill(4, activity);
    EXPECT_EQ(tile->timeTitle()->text(), c.shown.empty() ? "" : c.shown + "-" + c.shown)
        << "no days at all: no placeholder either";
  }
}

TEST_F(GalleryTileFillingTest, APosterFadesInWhenItsLoadEndsEvenWhenItFails) {
  auto activity = makeActivity("8");
  fill(2, activity);
  const auto poster = tile->imageView();
  // Exactly one request, for the poster's P350 address. The tile waits at alpha 0 with no
  // animation while the request is held.
  ASSERT_EQ(host.asked.size(), 1u);
  EXPECT_EQ(host.asked[0], PublicMethod::getImageP350AddressWithSuburl("/poster/8.jpg"));
  EXPECT_EQ(poster->alpha(), 0);
  EXPECT_TRUE(poster->layer()->animationKeys().empty());

  host.failAll();
  RunLoopTesting::runUntilIdle();
  EXPECT_FALSE(poster->image());
  // A failed load still ends the wait: alpha 1 with an opacity animation lasting
  // kPosterFadeDuration, and none left after 0.7 seconds.
  EXPECT_EQ(poster->alpha(), 1);
  const auto fade = std::dynamic_pointer_cast<CABasicAnimation>(poster->layer()->animationForKey("opacity"));
  ASSERT_TRUE(fade);
  EXPECT_EQ(fade->duration(), GalleryTileFilling::kPosterFadeDuration);
  RunLoopTesting::advance(0.7);
  EXPECT_TRUE(poster->layer()->animationKeys().empty());

  // Without a poster address the load ends at once, and the poster still fades in.
  activity->postImageURL.reset();
  // With no poster URL, no request is made, so the host still has one, and the fade starts during
  // the fill itself.
  fill(2, activity);
  EXPECT_EQ(poster->alpha(), 1);
  EXPECT_EQ(host.asked.size(), 1u);
}

TEST_F(GalleryTileFillingTest, ThePlaceholderShowsNoPosterAndNoTexts) {
  auto activity = makeActivity("1");
  addParticipants(*activity, 2);
  fill(1, activity);
  ASSERT_EQ(tile->nameTitle()->text(), "活动1");
  // Item 0 with no activity is the placeholder.
  fill(0, nullptr);
  host.answerAll();  // the former poster's answer comes too late
  RunLoopTesting::runUntilIdle();
  EXPECT_FALSE(tile->imageView()->image());
  EXPECT_EQ(tile->nameTitle()->text(), "");
  EXPECT_EQ(tile->timeTitle()->text(), "");
  // The placeholder hides the mask, turns the tile light gray and tags it 0.
  EXPECT_EQ(tile->maskView()->alpha(), 0);
  EXPECT_EQ(tile->backgroundColor(), UIColor::lightGrayColor());
  EXPECT_EQ(tile->tag(), 0);
}

}  // namespace
