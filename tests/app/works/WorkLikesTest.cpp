// The like button of every screen that shows likes, tapped as a finger taps
// it, against a scripted server: the like shows at once; one the server
// takes, or refuses as already so, stays; one it refuses otherwise, or that
// never reaches it, goes back to what the work showed before, with the
// server's text or the failure toast.

#include <gtest/gtest.h>

#include <functional>

#include "app/activities/DetailViewController.h"
#include "app/base/model/ContentObject.h"
#include "app/base/model/HuoDongObject.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/UITableViewCellWithDigButton.h"
#include "app/people/PersonalCenterViewController.h"
#include "app/people/PersonalProfileTableViewController.h"
#include "app/works/ContentViewController.h"
#include "app/works/SquareListItem.h"
#include "app/works/WorkLikes.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITableView.h"
#include "tests/app/activities/ActivitiesTestSupport.h"
#include "tests/app/works/SquareFeedTestSupport.h"
#include "tests/support/Patience.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace WorkLikesTests {

namespace {

using Reply = LoopbackServer::Reply;

constexpr const char* kOther = "2";

// What a person sees of a liked work: the like button, the like count and
// how many likers the screen holds.
struct Shown {
  bool button = false;
  bool liked = false;
  std::string count;
  std::size_t likers = 0;

  bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& s) {
  return out << "button " << s.button << ", liked " << s.liked << ", count " << s.count << ", likers " << s.likers;
}

Shown shownOf(const std::shared_ptr<DigButton>& button, const SquareObject& work) {
  return {button && button->digStatus() == 1, work.feed_data_count.value("is_digged", "") == "1",
          work.feed_data_count.value("digg_count", ""), work.likeArray.size()};
}

class WorkLikesTest : public ScreenDriversTest {
 public:
  // A work by user 2 with two likers, and the signed-in user first among
  // them when `liked`, as the square, the activity and the profile send it.
  static Value likedWork(bool liked) {
    Value entry = work({"1", kOther, 2});
    if (liked) {
      Value likers = Value::array({person(kUserId, kUserName)});
      for (const auto& liker : entry["feed_digg_user_list"]) likers.push_back(liker);
      entry["feed_digg_user_list"] = likers;
      entry["feed_data_count"]["is_digged"] = "1";
      entry["feed_data_count"]["digg_count"] = "3";
    }
    return entry;
  }
  static Value feedOf(const Value& entry) { return feedPage(Value::array({entry}), 1); }
  static Value viewer() { return person(kUserId, kUserName); }
  static Value likersOf(bool liked) {
    Value list = Value::array({person("201", "喜欢者1"), person("202", "喜欢者2")});
    if (liked) list.push_back(viewer());
    return list;
  }
  std::shared_ptr<UITabBarController> tabsWith(const std::shared_ptr<UIViewController>& second) {
    tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({std::make_shared<UIViewController>(), second});
    tabs->setSelectedIndex(1);
    return tabs;
  }

 protected:
  void SetUp() override {
    ScreenDriversTest::SetUp();
    resetServer();
  }
  // Forgets what was asked and scripted; the pages read the viewer's profile.
  void resetServer() {
    server.reset();
    server.replyByDefault("SjUserCenter", "user_profile", success(viewer()));
  }
  void leave() {
    navigation->popToRootViewControllerAnimated(false);
    screen.reset();
    RunLoopTesting::advance(10);
    waitForReplies();
  }

};

template <class Page>
std::shared_ptr<Page> pageOf(WorkLikesTest& t) {
  return std::dynamic_pointer_cast<Page>(t.shown());
}

std::shared_ptr<DigButton> likeInRow(const std::shared_ptr<UITableView>& table, NSInteger section, NSInteger row) {
  if (!table) return nullptr;
  const auto path = NSIndexPath::indexPathForRow_inSection(row, section);
  table->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::Middle, false);
  table->layoutIfNeeded();
  const auto bar = std::dynamic_pointer_cast<UITableViewCellWithDigButton>(table->cellForRowAtIndexPath(path));
  return bar ? bar->iLikeButton() : nullptr;
}

// The large view, by its button in the bar over the works (section 1's
// header, made anew whenever the table draws it).
void tapLarge(const std::shared_ptr<UITableView>& table, const std::function<std::shared_ptr<UIButton>()>& large) {
  table->layoutIfNeeded();
  const CGFloat bar = table->rectForHeaderInSection(1).origin.y;
  if (bar - table->contentOffset().y > table->bounds().size.height - 100) {
    ASSERT_TRUE(table->scrollTo(CGPointMake(0, bar - 100)));
  }
  table->layoutIfNeeded();
  ASSERT_TRUE(large());
  ASSERT_TRUE(Finger::tap(large())) << Finger::lastError();
  WorkLikesTest::answered();
  RunLoopTesting::advance(1);
}

// One screen that shows a work of user 2 with its like button.
struct Screen {
  const char* name;
  std::function<void(WorkLikesTest&, bool liked)> open;
  std::function<Shown(WorkLikesTest&)> shown;
  std::function<std::shared_ptr<DigButton>(WorkLikesTest&)> button;
};

std::vector<Screen> screens() {
  std::vector<Screen> all;
  all.push_back({"square feed",
                 [](WorkLikesTest& t, bool liked) {
                   t.scripted().reply("SjIndex", "index",
                                      WorkLikesTest::ok(WorkLikesTest::feedOf(WorkLikesTest::likedWork(liked))));
                   t.showSquare();
                 },
                 [](WorkLikesTest& t) {
                   const auto feed = pageOf<SquareFeedUnderTest>(t);
                   return shownOf(likeInRow(feed->tableView(), 0, 2),
                                  *SquareListItems::work(feed->groupListArray()[0]));
                 },
                 [](WorkLikesTest& t) { return likeInRow(pageOf<SquareFeedUnderTest>(t)->tableView(), 0, 2); }});
  all.push_back(
      {"work detail page",
       [](WorkLikesTest& t, bool liked) {
         auto work = ContentObject::init();
         auto author = UserObject::init();
         author->user_id = kOther;
         author->userName = "作者";
         work->user = author;
         work->content = "老街的夜";
         work->groupID = "g1";
         work->appRowID = "f1";
         work->commentCount = "0";
         work->likeCount = liked ? "3" : "2";
         work->isDiged = liked;
         t.scripted().reply("SjSqu", "comment_squ_list",
                            WorkLikesTest::ok({{"user_list", Value::array()}, {"total_page", 0}, {"total_count", 0}}));
         t.scripted().reply(
             "SjSqu", "digg_squ_list",
             WorkLikesTest::ok(
                 {{"user_list", WorkLikesTest::likersOf(liked)}, {"total_page", 1}, {"total_count", liked ? 3 : 2}}));
         const auto page = ContentViewController::initWithCustom(true);
         page->setContentObject(work);
         page->setTitle("正文");
         t.show(page);
         // The likers' tab, which shows the like button.
         const auto table = page->tableView();
         const CGFloat tabs = table->rectForHeaderInSection(1).origin.y;
         if (tabs - table->contentOffset().y > page->view()->bounds().size.height - 120) {
           ASSERT_TRUE(table->scrollTo(CGPointMake(0, tabs - 100)));
         }
         table->layoutIfNeeded();
         ASSERT_TRUE(Finger::tap(page->iLikeButton())) << Finger::lastError();
         WorkLikesTest::answered();
       },
       [](WorkLikesTest& t) {
         const auto page = pageOf<ContentViewController>(t);
         const auto& work = *page->contentObject();
         return Shown{page->likeButton()->digStatus() == 1, work.isDiged, work.likeCount.value_or(""),
                      work.likeArray.size()};
       },
       [](WorkLikesTest& t) { return pageOf<ContentViewController>(t)->likeButton(); }});
  all.push_back({"activity page works",
                 [](WorkLikesTest& t, bool liked) {
                   const ActivityRecord record{"7"};
                   t.scripted().replyByDefault("SjActivity", "actInfo", WorkLikesTest::ok(activityJSON(record)));
                   t.scripted().reply("SjActivity", "actWorks",
                                      WorkLikesTest::ok({{"feedList", Value::array({WorkLikesTest::likedWork(liked)})},
                                                         {"total_page", 1},
                                                         {"total_count", 1}}));
                   const auto page = DetailViewController::initWithActivityId(record.id);
                   page->setTitle("活动详情");
                   page->setHuodong(HuoDongObject::parseHuoDongWithDictionary(activityJSON(record)));
                   t.show(page);
                   tapLarge(page->tableView(), [page] { return page->largeBtn(); });
                 },
                 [](WorkLikesTest& t) {
                   const auto page = pageOf<DetailViewController>(t);
                   return shownOf(likeInRow(page->tableView(), 1, 2), *page->huodong()->groupListArray[0]);
                 },
                 [](WorkLikesTest& t) { return likeInRow(pageOf<DetailViewController>(t)->tableView(), 1, 2); }});
  all.push_back(
      {"profile page works",
       [](WorkLikesTest& t, bool liked) {
         Value other = WorkLikesTest::viewer();
         other["user_id"] = kOther;
         other["user_name"] = "作者";
         t.scripted().replyWhen("SjUserCenter", "user_profile", "user_id", kOther, WorkLikesTest::ok(other));
         t.scripted().reply("SjIndex", "index",
                            WorkLikesTest::ok(WorkLikesTest::feedOf(WorkLikesTest::likedWork(liked))));
         const auto page = PersonalProfileTableViewController::initWithCustom_withUserID(true, kOther);
         t.show(page);
         RunLoopTesting::waitUntil([page] { return page->request(); }, kPatienceSeconds);
         WorkLikesTest::answered();
         tapLarge(page->tableView(), [page] { return page->largeBtn(); });
       },
       [](WorkLikesTest& t) {
         const auto page = pageOf<PersonalProfileTableViewController>(t);
         return shownOf(likeInRow(page->tableView(), 1, 1), *page->groupListArray()[0]);
       },
       [](WorkLikesTest& t) { return likeInRow(pageOf<PersonalProfileTableViewController>(t)->tableView(), 1, 1); }});
  all.push_back({"personal centre works",
                 [](WorkLikesTest& t, bool liked) {
                   t.scripted().replyWhen("SjIndex", "index", "page", "1",
                                          WorkLikesTest::ok(WorkLikesTest::feedOf(WorkLikesTest::likedWork(liked))));
                   const auto centre = PersonalCenterViewController::init();
                   t.show(t.tabsWith(centre));
                   RunLoopTesting::waitUntil([centre] { return centre->request(); }, kPatienceSeconds);
                   WorkLikesTest::answered();
                   tapLarge(centre->tableView(), [centre] { return centre->largeBtn(); });
                 },
                 [](WorkLikesTest& t) {
                   const auto tabs = pageOf<UITabBarController>(t);
                   const auto centre =
                       std::dynamic_pointer_cast<PersonalCenterViewController>(tabs->selectedViewController());
                   return shownOf(likeInRow(centre->tableView(), 1, 1), *centre->groupListArray()[0]);
                 },
                 [](WorkLikesTest& t) {
                   const auto tabs = pageOf<UITabBarController>(t);
                   const auto centre =
                       std::dynamic_pointer_cast<PersonalCenterViewController>(tabs->selectedViewController());
                   return likeInRow(centre->tableView(), 1, 1);
                 }});
  return all;
}

enum class Answer { Taken, Refused, Failed, AlreadySo };

TEST_F(WorkLikesTest, ALikeStaysOnlyWhileTheServerHoldsIt) {
  const struct {
    const char* name;
    bool like;
    Answer answer;
    const char* toast;
  } answers[] = {
      {"like taken", true, Answer::Taken, nullptr},
      {"like refused", true, Answer::Refused, "点赞失败"},
      {"like failed", true, Answer::Failed, "网络连接失败!"},
      {"already liked", true, Answer::AlreadySo, "已赞过"},
      {"unlike taken", false, Answer::Taken, nullptr},
      {"unlike refused", false, Answer::Refused, "点赞失败"},
      {"unlike failed", false, Answer::Failed, "网络连接失败!"},
      {"already not liked", false, Answer::AlreadySo, "未赞过"},
  };
  for (const auto& s : screens()) {
    for (const auto& a : answers) {
      SCOPED_TRACE(std::string(s.name) + ": " + a.name);
      resetServer();
      s.open(*this, !a.like);
      const Shown before = s.shown(*this);
      ASSERT_EQ(before.button, !a.like);
      ASSERT_EQ(before.liked, !a.like);

      const char* act = a.like ? "add_digg" : "del_digg";
      const Reply reply = a.answer == Answer::Taken    ? ok(Value::object())
                          : a.answer == Answer::Failed ? Reply::status(500)
                                                       : refusal(a.toast);
      server.reply("SjSqu", act, reply.heldUntil("answer"));
      const auto button = s.button(*this);
      ASSERT_TRUE(button);
      ASSERT_TRUE(Finger::tap(button)) << Finger::lastError();
      RunLoopTesting::advance(1);
      const Shown tapped = s.shown(*this);
      EXPECT_EQ(tapped.button, a.like) << "shown at once";
      EXPECT_EQ(tapped.liked, a.like);
      EXPECT_NE(tapped.count, before.count);
      EXPECT_NE(tapped.likers, before.likers);

      server.release("answer");
      waitForReplies();
      RunLoopTesting::advance(1);
      ASSERT_EQ(server.requests("SjSqu", act).size(), 1u);
      EXPECT_EQ(server.requests("SjSqu", act)[0].field("feed_id"), "f1");
      const bool stays = a.answer == Answer::Taken || a.answer == Answer::AlreadySo;
      EXPECT_EQ(s.shown(*this), stays ? tapped : before);
      EXPECT_EQ(toastTexts(window), a.toast ? std::vector<std::string>{a.toast} : std::vector<std::string>{});
      leave();
    }
  }
}

}  // namespace

}  // namespace WorkLikesTests
