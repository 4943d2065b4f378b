// A deletion or a profile edit whose reply is lost and whose read-back fails
// too, against the built sample server, by finger: 小明 deletes his work
// 第一张作品 from its page (opened from 我的), deletes his conversation with
// 林间拍客 from the message centre with a left swipe, or changes his
// nickname, intro or avatar in 编辑资料. The write waits on the server's manual
// clock while the read after it is made to fail, then its reply is lost
// (after the server carried it out, or on its way in). The screen says
// "网络连接失败!" and shows what it showed (the page, the row, the words in
// the editor), and the app keeps the write for 小明 until a read tells how
// it ended:
//
// - back on the screen beneath (我的, the message centre, 基本信息), which
//   reads it again;
// - that read fails too, and a minute later (a kept write is read again
//   once a minute at most) the read made as another screen shows settles
//   it: the screen beneath, not shown then, agrees once seen again;
// - the app started again on the same data folder;
// - 退出当前账号, another account signed in and out (it never meets the
//   write), and 小明 signed in again;
// - the write lost on its way in: the read says it did not happen.
//
// Every screen that shows the item then shows what the server holds,
// without a pull-down: the work gone from 我的 and its count the server's,
// the conversation's row gone, the new name or intro on 我的 and on
// 编辑资料 opened again, the new avatar on 我的; or, when it did not happen,
// all as before.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/base/server/WritesInFlight.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/frame/ZavoTabBarController.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/SelfTableViewCell.h"
#include "app/messages/MessageViewController.h"
#include "app/people/EditInfoViewController.h"
#include "app/people/EditPersonalInfoViewController.h"
#include "app/people/PersonalCenterViewController.h"
#include "app/people/PersonalProfileHeaderView.h"
#include "app/people/TableViewCellWithAvatar.h"
#include "app/people/TableViewCellWithTextField.h"
#include "app/people/TableViewCellWithTextView.h"
#include "app/works/ContentViewController.h"
#include "platform/image/UIImage.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationBar.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITabBar.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextView.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/people/AvatarCamera.h"
#include "tests/app/publishing/PublishJourneyTestSupport.h"
#include "tests/support/Patience.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace UnknownRemovalSampleTests {

namespace {

constexpr const char* kAccount = "13800000001";
constexpr const char* kPassword = "sample1";
constexpr const char* kFailure = "网络连接失败!";
// 小明's work 第一张作品, the second of his two.
constexpr const char* kWork = "1";
// His conversation with 林间拍客.
constexpr const char* kConversation = "3";
constexpr const char* kPartner = "林间拍客";

enum class Then { ComeBack, OtherScreen, Relaunch, SignInAgain, NotDone };

struct Ending {
  const char* name;
  Then then;
};

const Ending kEndings[] = {
    {"ComeBack", Then::ComeBack},       {"AnotherScreensRead", Then::OtherScreen},
    {"Relaunch", Then::Relaunch},       {"SignInAgain", Then::SignInAgain},
    {"ReadShowsItNotDone", Then::NotDone},
};

void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

class UnknownRemovalSampleTest;
using T = UnknownRemovalSampleTest;

// One write and the screens that show its item.
struct Journey {
  const char* name;
  // The write's and its read-back's actions, for the server's switches.
  const char* writeAct;
  const char* readAct;
  // WritesInFlight's item.
  std::string item;
  // From the tab bar, signed in: to the screen that writes, ready to tap.
  std::function<void(T&)> open;
  // The finger that sends the write.
  std::function<void(T&)> tap;
  // After the failure: whether the screen still shows what it showed (the
  // work's page, the conversation's row, the words in the editor).
  std::function<bool(T&)> stillShown;
  // Back to the screen beneath, as a finger goes.
  std::function<void(T&)> comeBack;
  // Another screen shown instead (the square's or 我的's tab): its
  // appearance reads the item again.
  std::function<void(T&)> elsewhere;
  // What every screen that shows the item shows now, visited by finger from
  // where the person is: one line a screen.
  std::function<std::vector<std::string>(T&)> seen;
  // The same as the server holds it (done or not), after that ending.
  std::function<std::vector<std::string>(bool done, Then then)> expected;
  // Whether the server holds the write.
  std::function<bool(T&)> held;
};

class UnknownRemovalSampleTest : public PublishJourney,
                                 public ::testing::WithParamInterface<std::tuple<std::size_t, Ending>> {
 public:
  using AccountTest::navigation;
  using AccountTest::top;
  using PublishJourney::sampleServer;
  using PublishJourney::settle;
  using PublishJourney::shown;
  using PublishJourney::tabs;
  std::vector<std::string> serverArguments() const override { return {"--manual-clock"}; }

  static const std::vector<Journey>& journeys();

  // ---- Moving about

  void tapTab(std::size_t tab) {
    letToastsGo();
    ASSERT_TRUE(tabs) << shown();
    ASSERT_TRUE(Finger::tap(tabs->tabBar()->buttonAtIndex(tab))) << Finger::lastError() << "\n" << shown();
    RunLoopTesting::advance(1);
    settle();
  }
  // The tab bar in front (the screens above it gone back through), then the tab.
  void showTab(std::size_t tab) {
    while (navigation->topViewController() != tabs && navigation->viewControllers().size() > 1) {
      ASSERT_NO_FATAL_FAILURE(back());
    }
    ASSERT_EQ(top(), tabs) << shown();
    ASSERT_NO_FATAL_FAILURE(tapTab(tab));
  }
  // A finger on the way back of the screen on top: the bar's back button, or
  // the screen's own item in the bar's left side ("放弃编辑?" answered 确定).
  void back() {
    letToastsGo();
    const auto leaving = top();
    const auto bar = navigation->navigationBar();
    bar->layoutIfNeeded();
    std::shared_ptr<UIView> way = navigation->isNavigationBarHidden() ? nullptr : bar->backButton();
    if (!way || !way->superview()) {
      const auto& items = leaving->navigationItem()->leftBarButtonItems();
      ASSERT_FALSE(items.empty()) << "no way back on the screen on top\n" << shown();
      way = items.front()->view();
    }
    ASSERT_TRUE(Finger::tap(way)) << Finger::lastError();
    RunLoopTesting::advance(1);
    if (Finger::findViewShowingText("放弃编辑?")) {
      ASSERT_TRUE(Finger::tap("确定")) << Finger::lastError();
      RunLoopTesting::advance(1);
    }
    settle();
    ASSERT_NE(top(), leaving) << "the way back took the screen away\n" << shown();
  }
  std::shared_ptr<PersonalCenterViewController> centre() const {
    return tabs ? std::dynamic_pointer_cast<PersonalCenterViewController>(tabs->selectedViewController()) : nullptr;
  }
  std::shared_ptr<MessageViewController> messageCentre() const {
    return tabs ? std::dynamic_pointer_cast<MessageViewController>(tabs->selectedViewController()) : nullptr;
  }
  bool shows(const std::string& text) const { return shown().find("\"" + text + "\"") != std::string::npos; }

  // ---- The server

  std::string ownToken() const {
    const auto session = sampleServer.signIn(kAccount, kPassword);
    return session ? session->token : "";
  }
  Value ownProfile() const {
    return SampleServerProcess::dataOf(sampleServer.postAs(ownToken(), "SjUserCenter", "user_profile", {}));
  }

  // Lets the write wait on the server (its outcome put off on the manual
  // clock), and once it is there switches `readAct` to lose its next two
  // replies (a lost read is asked once more), then lets the write end.
  void loseTheReadAfter(const Journey& journey, const std::string& outcome) {
    std::string error;
    ASSERT_TRUE(sampleServer.loseTheReadAfter(
        journey.writeAct, outcome, journey.readAct, [&] { ASSERT_NO_FATAL_FAILURE(journey.tap(*this)); }, &error))
        << error;
    settle();
    RunLoopTesting::advance(0.5);
    settle();
  }
  // The read of the item that the next screen to show asks fails too.
  void failTheNextRead(const Journey& journey, int replies = 2) {
    ASSERT_TRUE(sampleServer.fail(journey.readAct, "times:" + std::to_string(replies) + "+drop"));
  }
  void noMoreFailures() { ASSERT_TRUE(sampleServer.control("/sample/fail", "reset=1")); }

  // 小明's avatar as the server held it before the journey.
  std::string avatarBefore;

  void relaunchTheApp() {
    // What the process kept is its data folder.
    WritesInFlight::forgetLoadedForTesting();
    relaunch();
  }
};

// ---- The journeys

// 我的's grid and the header's works count: the work's tiles, and the count.
std::vector<std::string> centreWorks(T& t) {
  t.showTab(ZavoTabBarController::MeTab);
  const auto centre = t.centre();
  if (!centre) return {"no 我的"};
  const auto& works = centre->groupListArray();
  const bool listed = std::any_of(works.begin(), works.end(), [](const std::shared_ptr<SquareObject>& work) {
    return work && work->source && work->source->gruopID == kWork;
  });
  std::string count = "累计作品: ?";
  for (const char* shown : {"  累计作品: 1张", "  累计作品: 2张"}) {
    if (t.shows(shown)) count = std::string(shown).substr(2);
  }
  return {std::string("我的 grid ") + (listed ? "lists" : "does not list") + " the work, " +
          std::to_string(works.size()) + " tiles", "我的 header " + count};
}

Journey workDeletion() {
  Journey j;
  j.name = "WorkFromItsPage";
  j.writeAct = "delWorks";
  j.readAct = "detail";
  j.item = WritesInFlight::deletion(kWork, false);
  j.open = [](T& t) {
    ASSERT_NO_FATAL_FAILURE(t.tapTab(ZavoTabBarController::MeTab));
    const auto centre = t.centre();
    ASSERT_TRUE(centre);
    const auto& works = centre->groupListArray();
    const auto work = std::find_if(works.begin(), works.end(), [](const std::shared_ptr<SquareObject>& w) {
      return w && w->source && w->source->gruopID == kWork;
    });
    ASSERT_NE(work, works.end()) << "我的 lists 第一张作品";
    centre->tableView()->layoutIfNeeded();
    const auto grid = std::dynamic_pointer_cast<SelfTableViewCell>(
        centre->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 1)));
    ASSERT_TRUE(grid) << t.shown();
    ASSERT_TRUE(grid->collectionView()->tapItemAtIndexPath(
        NSIndexPath::indexPathForItem_inSection(static_cast<NSInteger>(work - works.begin()), 0)))
        << Finger::lastError();
    RunLoopTesting::advance(1);
    t.settle();
    ASSERT_TRUE(std::dynamic_pointer_cast<ContentViewController>(t.navigation->topViewController())) << t.shown();
  };
  j.tap = [](T&) {
    ASSERT_TRUE(UserInput::tapPicture("3dot"));
    ASSERT_TRUE(Finger::tap("删除")) << Finger::lastError();
    RunLoopTesting::advance(1);
    ASSERT_TRUE(Finger::tapAlertButton("确认")) << Finger::lastError();
  };
  j.stillShown = [](T& t) {
    const auto page = std::dynamic_pointer_cast<ContentViewController>(t.navigation->topViewController());
    return page && page->contentObject() && page->contentObject()->groupID == kWork;
  };
  j.comeBack = [](T& t) { ASSERT_NO_FATAL_FAILURE(t.back()); };
  j.elsewhere = [](T& t) { ASSERT_NO_FATAL_FAILURE(t.tapTab(ZavoTabBarController::SquareTab)); };
  j.seen = centreWorks;
  j.expected = [](bool done, Then) {
    return done ? std::vector<std::string>{"我的 grid does not list the work, 1 tiles", "我的 header 累计作品: 1张"}
                : std::vector<std::string>{"我的 grid lists the work, 2 tiles", "我的 header 累计作品: 2张"};
  };
  j.held = [](T& t) {
    return SampleServerProcess::statusOf(
               t.sampleServer.postAs(t.ownToken(), "SjSqu", "detail", {{"group_id", kWork}})) != 1;
  };
  return j;
}

// The conversation rows of the message centre, as drawn.
std::vector<std::string> conversationRows(T& t) {
  const auto centre = t.messageCentre();
  if (!centre) return {"no message centre"};
  const auto table = centre->tableView();
  table->layoutIfNeeded();
  std::vector<std::string> names;
  for (NSInteger row = 0; row < table->numberOfRowsInSection(MessageViewController::ConversationSection); ++row) {
    const auto path = NSIndexPath::indexPathForRow_inSection(row, MessageViewController::ConversationSection);
    table->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::Middle, false);
    table->layoutIfNeeded();
    const auto cell = table->cellForRowAtIndexPath(path);
    if (!cell) continue;
    for (const auto& view : cell->contentView()->subviews()) {
      if (const auto label = std::dynamic_pointer_cast<UILabel>(view); label && label->text() == kPartner) {
        names.push_back(label->text());
      }
    }
  }
  return names;
}

Journey conversationDeletion() {
  Journey j;
  j.name = "ConversationFromTheMessageCentre";
  j.writeAct = "delMsgList";
  j.readAct = "message_list";
  j.item = WritesInFlight::conversationDeletion(kConversation);
  j.open = [](T& t) { ASSERT_NO_FATAL_FAILURE(t.tapTab(ZavoTabBarController::MessagesTab)); };
  j.tap = [](T& t) {
    const auto centre = t.messageCentre();
    ASSERT_TRUE(centre);
    const auto& list = centre->messageListArray();
    const auto found = std::find_if(list.begin(), list.end(), [](const Value& entry) {
      return entry.value("list_id", "") == kConversation;
    });
    ASSERT_NE(found, list.end()) << t.shown();
    ASSERT_TRUE(centre->tableView()->swipeLeftOnRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(
        static_cast<NSInteger>(found - list.begin()), MessageViewController::ConversationSection)));
    ASSERT_TRUE(Finger::tap("删除")) << Finger::lastError();
  };
  j.stillShown = [](T& t) { return conversationRows(t) == std::vector<std::string>{kPartner}; };
  // The message centre reads its list as it shows: out and in again.
  j.comeBack = [](T& t) {
    ASSERT_NO_FATAL_FAILURE(t.tapTab(ZavoTabBarController::SquareTab));
    ASSERT_NO_FATAL_FAILURE(t.tapTab(ZavoTabBarController::MessagesTab));
  };
  j.elsewhere = [](T& t) { ASSERT_NO_FATAL_FAILURE(t.tapTab(ZavoTabBarController::MeTab)); };
  j.seen = [](T& t) {
    // Not shown meanwhile (its own read on showing again would redraw it):
    // the list it holds has heard how the deletion ended.
    std::vector<std::string> lines;
    if (const auto centre = t.tabs ? std::dynamic_pointer_cast<MessageViewController>(
                                         t.tabs->viewControllers().at(ZavoTabBarController::MessagesTab))
                                   : nullptr;
        centre && centre->isViewLoaded() && t.tabs->selectedIndex() != ZavoTabBarController::MessagesTab) {
      const auto& list = centre->messageListArray();
      const bool listed = std::any_of(list.begin(), list.end(), [](const Value& entry) {
        return entry.value("list_id", "") == kConversation;
      });
      lines.push_back(std::string("the centre behind ") + (listed ? "holds" : "has dropped") + " the row");
    }
    if (t.tabs && t.tabs->selectedIndex() != ZavoTabBarController::MessagesTab) {
      t.showTab(ZavoTabBarController::MessagesTab);
    }
    const auto rows = conversationRows(t);
    lines.push_back(std::string("the centre ") + (rows.empty() ? "shows no row" : "shows the row") + " of " +
                    kPartner);
    return lines;
  };
  j.expected = [](bool done, Then then) {
    std::vector<std::string> lines;
    // Behind 我的's tab while another screen's read settled it.
    if (then == Then::OtherScreen) lines.push_back(done ? "the centre behind has dropped the row" : "the centre behind holds the row");
    lines.push_back(done ? "the centre shows no row of 林间拍客" : "the centre shows the row of 林间拍客");
    return lines;
  };
  j.held = [](T& t) {
    const Value list = SampleServerProcess::dataOf(
        t.sampleServer.postAs(t.ownToken(), "SjUserCenter", "message_list", {{"page", "1"}, {"limit", "100"}}));
    for (const auto& entry : list.value("message_list", Value::array())) {
      if (entry.value("list_id", "") == kConversation) return false;
    }
    return true;
  };
  return j;
}

// 编辑资料's row of the field, as drawn (基本信息 on top).
std::string editorRow(T& t, bool name) {
  const auto editor = std::dynamic_pointer_cast<EditPersonalInfoViewController>(t.navigation->topViewController());
  if (!editor) return "(no 基本信息)";
  const auto table = editor->tableView();
  table->layoutIfNeeded();
  const auto cell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(name ? 1 : 2, 0));
  if (const auto field = std::dynamic_pointer_cast<TableViewCellWithTextField>(cell)) return field->textField()->text();
  if (const auto view = std::dynamic_pointer_cast<TableViewCellWithTextView>(cell)) return view->textView()->text();
  return "(no row)";
}

void openProfileEditor(T& t) {
  ASSERT_TRUE(Finger::tap("编辑资料")) << Finger::lastError() << "\n" << t.shown();
  RunLoopTesting::advance(1);
  t.settle();
  ASSERT_TRUE(std::dynamic_pointer_cast<EditPersonalInfoViewController>(t.navigation->topViewController()))
      << t.shown();
}

Journey profileField(bool name) {
  Journey j;
  j.name = name ? "Nickname" : "Intro";
  j.writeAct = "edit_profile";
  j.readAct = "user_profile";
  j.item = WritesInFlight::profileField(name ? "user_name" : "descr");
  const std::string typed = name ? "小明的新名字" : "在街头用胶片记录光影";
  const std::string was = name ? "小明" : "喜欢街拍和胶片";
  j.open = [name, typed](T& t) {
    ASSERT_NO_FATAL_FAILURE(t.tapTab(ZavoTabBarController::MeTab));
    ASSERT_NO_FATAL_FAILURE(openProfileEditor(t));
    const auto profile = std::dynamic_pointer_cast<EditPersonalInfoViewController>(t.navigation->topViewController());
    const auto cell = profile->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(name ? 1 : 2, 0));
    const auto field = std::dynamic_pointer_cast<TableViewCellWithTextField>(cell);
    const auto view = std::dynamic_pointer_cast<TableViewCellWithTextView>(cell);
    ASSERT_TRUE(field || view);
    // The row's button over its text opens the editor.
    ASSERT_TRUE(Finger::tap(field ? std::static_pointer_cast<UIView>(field->textField())
                                  : std::static_pointer_cast<UIView>(view->textView())))
        << Finger::lastError();
    RunLoopTesting::advance(1);
    const auto editor = std::dynamic_pointer_cast<EditInfoViewController>(t.navigation->topViewController());
    ASSERT_TRUE(editor) << t.shown();
    ASSERT_TRUE(UserInput::typeInto(name ? std::static_pointer_cast<UIView>(editor->NameTf())
                                         : std::static_pointer_cast<UIView>(editor->descrTv()),
                                    typed));
  };
  j.tap = [](T&) { ASSERT_TRUE(Finger::tap("保存")) << Finger::lastError(); };
  j.stillShown = [name, typed](T& t) {
    const auto editor = std::dynamic_pointer_cast<EditInfoViewController>(t.navigation->topViewController());
    return editor && (name ? editor->NameTf()->text() : editor->descrTv()->text()) == typed;
  };
  // 返回, "放弃编辑?" 确定: 基本信息 beneath.
  j.comeBack = [](T& t) { ASSERT_NO_FATAL_FAILURE(t.back()); };
  // 基本信息 left too: 我的 beneath it.
  j.elsewhere = [](T& t) {
    while (std::dynamic_pointer_cast<EditInfoViewController>(t.navigation->topViewController()) ||
           std::dynamic_pointer_cast<EditPersonalInfoViewController>(t.navigation->topViewController())) {
      ASSERT_NO_FATAL_FAILURE(t.back());
    }
  };
  j.seen = [name](T& t) {
    std::vector<std::string> lines;
    // 基本信息, when the person is on it.
    if (std::dynamic_pointer_cast<EditPersonalInfoViewController>(t.navigation->topViewController())) {
      lines.push_back("基本信息 " + editorRow(t, name));
    }
    t.showTab(ZavoTabBarController::MeTab);
    const auto header = t.centre() ? t.centre()->header() : nullptr;
    const auto label = header ? (name ? header->userNameLabel() : header->profileLabel()) : nullptr;
    std::string text = label ? label->text() : "(no header)";
    if (!name && text.starts_with("简介:")) text = text.substr(std::string("简介:").size());
    lines.push_back("我的 " + text);
    // 编辑资料 opened again reads the profile.
    openProfileEditor(t);
    lines.push_back("编辑资料 " + editorRow(t, name));
    t.back();
    return lines;
  };
  j.expected = [typed, was](bool done, Then then) {
    const std::string shown = done ? typed : was;
    std::vector<std::string> lines;
    // Back on 基本信息 from the editor.
    if (then == Then::ComeBack || then == Then::NotDone) lines.push_back("基本信息 " + shown);
    lines.push_back("我的 " + shown);
    lines.push_back("编辑资料 " + shown);
    return lines;
  };
  j.held = [name, typed](T& t) { return t.ownProfile().value(name ? "user_name" : "descr", "") == typed; };
  return j;
}

// 我的's header avatar, as the profile it read names it.
std::vector<std::string> centreAvatar(T& t) {
  t.showTab(ZavoTabBarController::MeTab);
  const auto centre = t.centre();
  const std::string shown = centre && centre->user() ? centre->user()->avatarURL.value_or("") : "(no profile)";
  const std::string held = t.ownProfile().value("user_avatar", "");
  if (shown == t.avatarBefore) return {"我的 avatar as before"};
  return {shown == held ? "我的 avatar the new one" : "我的 avatar " + shown + ", the server's " + held};
}

Journey avatar() {
  Journey j;
  j.name = "Avatar";
  j.writeAct = "edit_profile";
  j.readAct = "user_profile";
  j.item = WritesInFlight::profileField("user_avatar");
  j.open = [](T& t) {
    t.avatarBefore = t.ownProfile().value("user_avatar", "");
    ASSERT_NO_FATAL_FAILURE(t.tapTab(ZavoTabBarController::MeTab));
    ASSERT_NO_FATAL_FAILURE(openProfileEditor(t));
    const auto editor = std::dynamic_pointer_cast<EditPersonalInfoViewController>(t.navigation->topViewController());
    // The avatar's sheet, 拍照, the picture taken.
    ASSERT_TRUE(editor) << t.shown();
    ASSERT_NO_FATAL_FAILURE(takeAvatarWithCamera(*editor)) << t.shown();
    t.settle();
  };
  j.tap = [](T&) { ASSERT_TRUE(Finger::tap("完成")) << Finger::lastError(); };
  j.stillShown = [](T& t) {
    const auto editor = std::dynamic_pointer_cast<EditPersonalInfoViewController>(t.navigation->topViewController());
    return editor && editor->avatarImage() && editor->doneItem()->isEnabled();
  };
  // 基本信息's 返回: 我的 beneath.
  j.comeBack = [](T& t) { ASSERT_NO_FATAL_FAILURE(t.back()); };
  j.elsewhere = [](T& t) { ASSERT_NO_FATAL_FAILURE(t.tapTab(ZavoTabBarController::SquareTab)); };
  j.seen = centreAvatar;
  j.expected = [](bool done, Then) {
    return std::vector<std::string>{done ? "我的 avatar the new one" : "我的 avatar as before"};
  };
  j.held = [](T& t) { return t.ownProfile().value("user_avatar", "") != t.avatarBefore; };
  return j;
}

const std::vector<Journey>& T::journeys() {
  static const std::vector<Journey> all = {workDeletion(), conversationDeletion(), profileField(true),
                                           profileField(false), avatar()};
  return all;
}

TEST_P(UnknownRemovalSampleTest, TheWriteIsKeptUntilAReadSettlesItAndEveryScreenShowsWhatTheServerHolds) {
  const Journey& j = journeys()[std::get<0>(GetParam())];
  const Then then = std::get<1>(GetParam()).then;
  const bool done = then != Then::NotDone;
  ASSERT_NO_FATAL_FAILURE(logIn(kAccount, kPassword));
  ASSERT_NO_FATAL_FAILURE(j.open(*this));
  letToastsGo();
  settle();

  ASSERT_NO_FATAL_FAILURE(loseTheReadAfter(j, done ? "drop" : "lose"));
  EXPECT_EQ(toasts(), std::vector<std::string>{kFailure});
  EXPECT_TRUE(j.stillShown(*this)) << "the screen shows what it showed\n" << shown();
  EXPECT_EQ(j.held(*this), done) << "the server's own ending";
  ASSERT_TRUE(WritesInFlight::unknownWrite(j.item)) << "the ending is unknown: the write is kept";

  switch (then) {
    case Then::ComeBack:
    case Then::NotDone:
      ASSERT_NO_FATAL_FAILURE(j.comeBack(*this));
      break;
    case Then::OtherScreen: {
      // Back on the screen beneath, its read fails too (each read is asked
      // once more; the message centre reads its list three times as it
      // shows, after the square's tab read it once).
      ASSERT_NO_FATAL_FAILURE(failTheNextRead(j, j.readAct == std::string("message_list") ? 8 : 2));
      ASSERT_NO_FATAL_FAILURE(j.comeBack(*this));
      EXPECT_TRUE(WritesInFlight::unknownWrite(j.item)) << "a failed read tells nothing";
      noMoreFailures();
      // A minute on: a kept write is read again once a minute at most.
      RunLoopTesting::advance(WritesInFlight::kReadAgainPace.least);
      ASSERT_NO_FATAL_FAILURE(j.elsewhere(*this));
      break;
    }
    case Then::Relaunch:
      ASSERT_NO_FATAL_FAILURE(relaunchTheApp());
      break;
    case Then::SignInAgain: {
      // Every read of the item fails until 小明 signs in again: the way to
      // 退出当前账号 settles nothing.
      ASSERT_TRUE(sampleServer.fail(j.readAct, "drop"));
      while (top() != tabs) ASSERT_NO_FATAL_FAILURE(back());
      EXPECT_TRUE(WritesInFlight::unknownWrite(j.item)) << "a failed read tells nothing";
      ASSERT_NO_FATAL_FAILURE(logOut());
      EXPECT_TRUE(WritesInFlight::unknownWrites().empty()) << "signed out, no write is anyone's";
      ASSERT_NO_FATAL_FAILURE(logIn("13800000002", "sample2"));
      EXPECT_TRUE(WritesInFlight::unknownWrites().empty()) << "another account never meets 小明's write";
      ASSERT_NO_FATAL_FAILURE(logOut());
      noMoreFailures();
      ASSERT_NO_FATAL_FAILURE(logIn(kAccount, kPassword));
      break;
    }
  }
  settle();
  EXPECT_FALSE(WritesInFlight::unknownWrite(j.item)) << "a read has told how it ended";

  // Every screen that shows the item, as the server holds it.
  EXPECT_EQ(j.seen(*this), j.expected(done, then));
  EXPECT_EQ(j.held(*this), done);
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<std::size_t, Ending>>& info) {
  return std::string(T::journeys()[std::get<0>(info.param)].name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(EveryRemovalAndProfileField, UnknownRemovalSampleTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, 5), ::testing::ValuesIn(kEndings)),
                         caseName);

}  // namespace

}  // namespace UnknownRemovalSampleTests
