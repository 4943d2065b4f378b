// Every screen the app can push or present, opened as the app opens it
// against the sample server, and the menus and panels it opens over them:
// every control a person needs (buttons, rows, close buttons, text inputs,
// menu items) lies where a finger reaches it, and every row keeps its
// content (ReachCheck says what that takes). A list of the app's screen
// classes, read from its sources, keeps the table whole.

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>

#include "app/account/BindingPhoneViewController.h"
#include "app/account/ConfirmVerifyCodeViewController.h"
#include "app/account/FindPasswordSetp2ViewController.h"
#include "app/account/FindPasswordSetp3ViewController.h"
#include "app/account/FindPasswordViewController.h"
#include "app/account/LoginViewController.h"
#include "app/account/PickCountryTableViewController.h"
#include "app/account/ProfileViewController.h"
#include "app/account/SignUpViewController.h"
#include "app/account/VerifyCodeViewController.h"
#include "app/base/model/ContentObject.h"
#include "app/base/server/PublicMethod.h"
#include "app/base/server/ReplyEnvelope.h"
#include "app/base/server/ServerCall.h"
#include "app/frame/AccusationViewController.h"
#include "app/frame/ProloguePageViewController.h"
#include "app/frame/SettingTableViewController.h"
#include "app/frame/ZavoAboutViewController.h"
#include "app/frame/ZavoPrivacyViewController.h"
#include "app/frame/ZavoTabBarController.h"
#include "app/frame/views/AllLikeCollectionViewCell.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/FansTableViewCell.h"
#include "app/frame/views/MultiSelectViewController.h"
#include "app/messages/AtMeCommentDigTableViewController.h"
#include "app/messages/AtMeTableViewController.h"
#include "app/messages/ChatTableViewController.h"
#include "app/people/DiscoverInterstTableViewController.h"
#include "app/people/EditInfoViewController.h"
#include "app/people/EditPersonalInfoViewController.h"
#include "app/people/FindFriendsViewController.h"
#include "app/people/FollowOrFansViewController.h"
#include "app/people/PersonalCenterViewController.h"
#include "app/people/SearchZavofanViewController.h"
#include "app/people/ZavoFanViewController.h"
#include "app/publishing/PublishViewController.h"
#include "app/publishing/SearchTableViewController.h"
#include "app/publishing/picker/ELCImagePickerController.h"
#include "app/publishing/picker/PickedPhotoInfo.h"
#include "app/publishing/picker/ShowBigViewController.h"
#include "app/works/CommentViewController.h"
#include "app/works/LikeViewController.h"
#include "app/works/TagHeaderView.h"
#include "app/works/TagViewController.h"
#include "app/works/WorkOpener.h"
#include "platform/image/UIImage.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/services/ALAssetsLibrary.h"
#include "platform/services/SampleFixtures.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ModalAlert.h"
#include "platform/ui/PhotoLibraryFolder.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/ShellTargets.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITextInput.h"
#include "platform/ui/UIWindow.h"
#include "tests/app/base/ReachCheck.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/base/server/SampleServerProcess.h"
#include "tests/app/people/PeopleTestSupport.h"
#include "tests/platform/foundation/TempFolder.h"
#include "tests/support/BuildPaths.h"

namespace {

std::string className(const UIViewController& screen) {
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(screen).name(), nullptr, nullptr, &status);
  std::string plain = status == 0 && name ? name : typeid(screen).name();
  std::free(name);
  return plain;
}

// A text input is a field or text view that takes text, or a search bar.
bool takesText(const UIView& view) {
  if (dynamic_cast<const UISearchBar*>(&view)) return true;
  return dynamic_cast<const UITextInput*>(&view) && view.canBecomeFirstResponder() && view.isUserInteractionEnabled();
}

class ControlReachTest;

// A screen opened alone, the way the app opens it.
struct Screen {
  const char* name;
  // How many text inputs it shows once open, so a screen that failed to
  // open cannot pass for one without inputs.
  int inputs;
  std::function<void(ControlReachTest&)> open;
};

// A menu, panel or board opened by a finger over a screen opened as above;
// it must be showing once open (the menu's items, the panel, the board).
struct Overlay {
  const char* name;
  std::function<void(ControlReachTest&)> open;
  // A text or picture only the overlay shows.
  const char* shows;
};

// What the reach tests share: a screen let settle, and its list.
class ScreenReachTest : public PeopleTest {
 protected:
  void settle() {
    waitForRequestChain();
    RunLoopTesting::advance(1);
    waitForRequestChain();
    settleLayout();
  }
  // The first list of the screen on top.
  std::shared_ptr<UIScrollView> firstList() const {
    for (const auto& entry : ScreenDump::entries(window))
      if (const auto list = std::dynamic_pointer_cast<UITableView>(entry.view)) return list;
    return nullptr;
  }
};

class ControlReachTest : public ScreenReachTest {
 protected:
  static std::vector<Screen> screens();
  static std::vector<Overlay> overlays();

  void SetUp() override {
    PeopleTest::SetUp();
    // The showcase photos, so the photo picker has albums to open.
    photos = std::make_unique<TempFolder>();
    ASSERT_TRUE(SampleFixtures::writePhotoLibrary(*photos / "Photos"));
    PhotoLibraryFolder::setPath(*photos / "Photos");
    ASSERT_NO_FATAL_FAILURE(serveSignedIn(sampleServer));
    // Past the intro pages, whose leaving shows the bar.
    navigation->setNavigationBarHidden(false);
  }
  void TearDown() override {
    HTTPRequestManager::shutdownNetworking();
    PeopleTest::TearDown();
    PhotoLibraryFolder::setPath("");
    PhotoLibraryFolder::forgetScans();
    ALAssetsLibrary::resetForTesting();
    photos.reset();
  }

  // The text inputs on screen.
  int inputsShown() const {
    int inputs = 0;
    for (const auto& entry : ScreenDump::entries(window))
      if (takesText(*entry.view) && !entry.line.disabled && !ShellTargets::isBlankRect(entry.visibleRect)) ++inputs;
    return inputs;
  }

  // Opens as the app does and lets the replies and the layout settle.
  void show(const std::shared_ptr<UIViewController>& screen) {
    opened.insert(className(*screen));
    navigation->pushViewController_animated(screen, true);
    settle();
  }
  void present(const std::shared_ptr<UIViewController>& root) {
    opened.insert(className(*root));
    const auto wrapper = UINavigationController::initWithRootViewController(root);
    navigation->presentViewController_animated_completion(wrapper, true);
    settle();
  }
  // Notes the class of the screen on top (or shown over it) as opened.
  void noteShown() {
    if (auto shown = navigation->visibleViewController()) {
      opened.insert(className(*shown));
      if (auto stack = std::dynamic_pointer_cast<UINavigationController>(shown))
        if (auto top = stack->topViewController()) opened.insert(className(*top));
      if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(shown))
        if (auto tab = tabs->selectedViewController()) opened.insert(className(*tab));
    }
  }
  // Every control on screen is reached; answers the number of text inputs.
  int expectReachable(const std::string& what) {
    noteShown();
    EXPECT_EQ(ReachCheck::faults(window), std::vector<std::string>{}) << what << "\n" << ScreenDump::describe(window);
    // A board shown in place of the keys (emoji, tags) is in a window of its own.
    const auto& keyboard = UIKeyboard::shared();
    if (keyboard.isVisible() && keyboard.inputView() && keyboard.window()) {
      EXPECT_EQ(ReachCheck::faults(keyboard.window()), std::vector<std::string>{})
          << what << " (its board)\n" << ScreenDump::describe(keyboard.window());
    }
    return inputsShown();
  }
  void closeAll() {
    ModalAlert::dismissAllForTesting();
    if (navigation->presentedViewController()) navigation->dismissViewControllerAnimated_completion(false);
    navigation->popToRootViewControllerAnimated(false);
    // What the window shows over the screens by itself (a photo browser).
    for (const auto& over : ShellTargets::overlays(window)) over->removeFromSuperview();
    settle();
  }

  // A finger on the first control showing `text` (blanks around it not
  // counted) where a finger reaches it, the screen's list scrolled down a
  // stroke at a time until one shows.
  ::testing::AssertionResult tapShown(const std::string& text) {
    const auto list = firstList();
    for (int stroke = 0; stroke < 60; ++stroke) {
      for (const auto& entry : ScreenDump::entries(window)) {
        if (ShellTargets::trim(entry.line.text) != text || entry.line.disabled) continue;
        if (ShellTargets::isBlankRect(entry.visibleRect)) continue;
        if (Finger::tap(entry.view)) {
          settle();
          return ::testing::AssertionSuccess();
        }
      }
      if (!list) break;
      const CGFloat before = list->contentOffset().y;
      list->scrollTo(CGPointMake(0, before + list->bounds().size.height / 3));
      settle();
      if (list->contentOffset().y <= before) break;
    }
    return ::testing::AssertionFailure() << "no " << text << " a finger reaches\n" << ScreenDump::describe(window);
  }
  ::testing::AssertionResult tapPicture(const std::string& image) {
    const auto tapped = UserInput::tapPicture(image);
    settle();
    return tapped;
  }
  void showTab(const char* tab) {
    show(ZavoTabBarController::init());
    ASSERT_TRUE(Finger::tap(tab)) << Finger::lastError();
    settle();
  }

  SampleServerProcess sampleServer;
  std::unique_ptr<TempFolder> photos;
  std::set<std::string> opened;
};

std::vector<Screen> ControlReachTest::screens() {
  using T = ControlReachTest;
  return {
      {"intro pages", 0, [](T& t) { t.show(ProloguePageViewController::init()); }},
      {"login", 2, [](T& t) { t.show(LoginViewController::init()); }},
      {"sign-up", 3, [](T& t) { t.show(SignUpViewController::init()); }},
      {"sign-up code", 1,
       [](T& t) {
         const auto screen = VerifyCodeViewController::init();
         screen->setPhoneNumber("13900000009");
         screen->setCountry_code("0086");
         t.show(screen);
       }},
      {"sign-up profile", 1, [](T& t) { t.show(ProfileViewController::init()); }},
      {"interests", 0, [](T& t) {
         t.show(DiscoverInterstTableViewController::initWithStyle_interestList_isPushBySignUp(UITableViewStyle::Grouped,
                                                                                             std::nullopt, true));
       }},
      {"password reset", 2, [](T& t) { t.show(FindPasswordViewController::init()); }},
      {"password reset code", 1,
       [](T& t) {
         const auto screen = FindPasswordSetp2ViewController::init();
         screen->setPhone("13800000001");
         t.show(screen);
       }},
      {"new password", 2,
       [](T& t) {
         const auto screen = FindPasswordSetp3ViewController::init();
         screen->setPhone("13800000001");
         screen->setCode("123456");
         t.show(screen);
       }},
      {"country picker", 1, [](T& t) { t.show(PickCountryTableViewController::init()); }},
      {"phone binding", 1, [](T& t) { t.show(BindingPhoneViewController::init()); }},
      {"phone binding code", 1,
       [](T& t) {
         const auto screen = ConfirmVerifyCodeViewController::init();
         screen->setNumber("13900000009");
         t.show(screen);
       }},
      {"settings", 0, [](T& t) { t.show(SettingTableViewController::initWithStyle(UITableViewStyle::Grouped)); }},
      {"about", 0, [](T& t) { t.show(ZavoAboutViewController::init()); }},
      {"privacy", 0, [](T& t) { t.show(ZavoPrivacyViewController::init()); }},
      {"report page", 0, [](T& t) { t.show(AccusationViewController::init()); }},
      {"contact picker", 1, [](T& t) { t.show(MultiSelectViewController::init()); }},
      {"work detail", 1,
       [](T& t) {
         WorkOpener::open("2", false, t.navigation);
         t.settle();
       }},
      {"comments", 1,
       [](T& t) {
         auto content = ContentObject::init();
         content->groupID = "2";
         content->appRowID = "2";
         content->user->user_id = "2";
         const auto comments = CommentViewController::init();
         comments->setContentObject(content);
         comments->setActivitySeed(false);
         t.show(comments);
       }},
      {"likers", 0,
       [](T& t) {
         const auto likers = LikeViewController::init();
         likers->setGroupId("2");
         likers->setTitle("喜欢");
         t.show(likers);
       }},
      {"tag page", 0,
       [](T& t) {
         const auto tag = TagViewController::init();
         tag->setKeyWord("街拍");
         t.show(tag);
       }},
      {"compose", 1, [](T& t) { t.present(PublishViewController::initForPublishSquOrNot_actID(true, std::nullopt)); }},
      {"person picker", 1,
       [](T& t) {
         const auto picker = SearchTableViewController::initWithStyle(UITableViewStyle::Plain);
         picker->setTitle("@联系人");
         t.present(picker);
       }},
      {"photo picker", 0,
       [](T& t) {
         const auto picker = ELCImagePickerController::initImagePicker();
         t.opened.insert(className(*picker));
         t.navigation->presentViewController_animated_completion(picker, true);
         t.settle();
       }},
      {"album's photo grid", 0,
       [](T& t) {
         const auto picker = ELCImagePickerController::initImagePicker();
         t.opened.insert(className(*picker));
         t.navigation->presentViewController_animated_completion(picker, true);
         t.settle();
         std::shared_ptr<UIView> album;
         for (const auto& entry : ScreenDump::entries(t.window))
           if (!album && entry.line.text.rfind("Camera Roll", 0) == 0) album = entry.view;
         ASSERT_TRUE(album) << ScreenDump::describe(t.window);
         ASSERT_TRUE(Finger::tap(album)) << Finger::lastError();
         t.settle();
       }},
      {"full-size preview", 0,
       [](T& t) {
         // As the compose screen opens it over two photos it holds.
         std::vector<std::shared_ptr<UIImage>> photos;
         std::vector<PickedPhotoInfo> infos;
         for (const std::size_t width : {40, 30}) {
           photos.push_back(UIImage::imageWithPixels(width, 60, CGPixelFormat::RGB8, Bytes(width * 60 * 3, 0x40)));
           PickedPhotoInfo info;
           info.originalImage = photos.back();
           infos.push_back(info);
         }
         const auto preview = ShowBigViewController::init();
         preview->setReturArray(infos);
         preview->setFromEL(false);
         preview->setArrayOK(photos);
         preview->setSelectBlock([](NSInteger) {});
         t.show(preview);
       }},
      {"activity detail", 0,
       [](T& t) {
         PublicMethod::pushToActivityDetailWithActID("1");
         t.settle();
       }},
      {"profile page", 0,
       [](T& t) {
         PublicMethod::pushToPersonalProfileTableViewControllerWithCustom_userName(true, "阿青");
         t.settle();
       }},
      {"own profile editor", 2, [](T& t) { t.show(EditPersonalInfoViewController::init()); }},
      {"nickname editor", 1,
       [](T& t) {
         const auto editor = EditInfoViewController::initWithChangeType(EditInfoTypeName);
         editor->setName("小明");
         t.show(editor);
       }},
      {"intro editor", 1,
       [](T& t) {
         const auto editor = EditInfoViewController::initWithChangeType(EditInfoTypeDescr);
         editor->setDescr("喜欢街拍和胶片");
         t.show(editor);
       }},
      {"fans", 0, [](T& t) { t.show(FollowOrFansViewController::initWithCustom_isFans_userID(false, true, "1")); }},
      {"users page", 0, [](T& t) { t.show(ZavoFanViewController::init()); }},
      {"user search", 1, [](T& t) { t.show(SearchZavofanViewController::init()); }},
      {"find friends", 0, [](T& t) { t.show(FindFriendsViewController::init()); }},
      {"older @-me list", 0, [](T& t) { t.show(AtMeTableViewController::init()); }},
      {"@-me notices", 0,
       [](T& t) { t.show(AtMeCommentDigTableViewController::initWithStyleForAtMe(UITableViewStyle::Grouped)); }},
      {"comment notices", 0,
       [](T& t) { t.show(AtMeCommentDigTableViewController::initWithStyleForComment(UITableViewStyle::Grouped)); }},
      {"like notices", 0,
       [](T& t) { t.show(AtMeCommentDigTableViewController::initWithStyleForDig(UITableViewStyle::Grouped)); }},
      {"chat", 1,
       [](T& t) {
         const auto chat = ChatTableViewController::initWithToUserID("3");
         chat->setUserName("林间拍客");
         t.show(chat);
       }},
  };
}

std::vector<Overlay> ControlReachTest::overlays() {
  using T = ControlReachTest;
  const auto activity = [](T& t) {
    PublicMethod::pushToActivityDetailWithActID("1");
    t.settle();
  };
  const auto work = [](T& t) {
    WorkOpener::open("2", false, t.navigation);
    t.settle();
  };
  const auto compose = [](T& t) { t.present(PublishViewController::initForPublishSquOrNot_actID(true, std::nullopt)); };
  return {
      {"share menu of a square work",
       [](T& t) {
         t.showTab("广场");
         EXPECT_TRUE(t.tapShown("分享"));
       },
       "朋友圈"},
      {"share menu of a work's page",
       [work](T& t) {
         work(t);
         EXPECT_TRUE(t.tapPicture("3dot"));
       },
       "朋友圈"},
      {"photo browser of a work's page",
       [work](T& t) {
         work(t);
         const auto list = t.firstList();
         ASSERT_TRUE(list);
         const auto photo = std::dynamic_pointer_cast<UITableView>(list)->cellForRowAtIndexPath(
             NSIndexPath::indexPathForRow_inSection(2, 0));
         ASSERT_TRUE(photo);
         EXPECT_TRUE(Finger::tap(photo)) << Finger::lastError();
         t.settle();
       },
       nullptr},
      {"comment board of a work's page",
       [work](T& t) {
         work(t);
         EXPECT_TRUE(t.tapPicture("smile2"));
       },
       nullptr},
      {"share menu of an activity",
       [activity](T& t) {
         activity(t);
         EXPECT_TRUE(t.tapPicture("3dot"));
       },
       "举报"},
      {"details panel of an activity",
       [activity](T& t) {
         activity(t);
         EXPECT_TRUE(Finger::tap("详情")) << Finger::lastError();
         t.settle();
       },
       "×"},
      {"share menu of an activity's work",
       [activity](T& t) {
         activity(t);
         EXPECT_TRUE(t.tapPicture("bcolor"));
         EXPECT_TRUE(t.tapShown("分享"));
       },
       "朋友圈"},
      {"share menu of a profile page's work",
       [](T& t) {
         PublicMethod::pushToPersonalProfileTableViewControllerWithCustom_userName(true, "光与影");
         t.settle();
         EXPECT_TRUE(t.tapPicture("bcolor"));
         EXPECT_TRUE(t.tapShown("分享"));
       },
       "朋友圈"},
      {"share menu of the personal centre's own work",
       [](T& t) {
         t.showTab("我的");
         EXPECT_TRUE(t.tapPicture("bcolor"));
         EXPECT_TRUE(t.tapShown("分享"));
       },
       "删除"},
      {"cancel question of the compose screen",
       [compose](T& t) {
         compose(t);
         EXPECT_TRUE(Finger::tap("取消")) << Finger::lastError();
         t.settle();
       },
       "放弃编辑?"},
      {"emoji board of the compose screen",
       [compose](T& t) {
         compose(t);
         EXPECT_TRUE(t.tapPicture("smile2"));
       },
       nullptr},
      {"tag board of the compose screen",
       [compose](T& t) {
         compose(t);
         EXPECT_TRUE(t.tapPicture("#"));
       },
       nullptr},
  };
}

// The app's screen classes, by their declarations in its sources.
std::set<std::string> screenClassesOfTheApp() {
  std::set<std::string> classes;
  const std::regex declaration(
      R"(class\s+(\w+)\s*(?:final\s*)?:\s*public\s+(UIViewController|UITableViewController|UICollectionViewController|)"
      R"(UINavigationController|UITabBarController|SegmentedViewController|MessageTableViewController|)"
      R"(SquareSegmentFeed|BaseSquareViewController|BaseActivityViewController)\b)");
  for (const auto& file : std::filesystem::recursive_directory_iterator(BuildPaths::sourceRoot() + "/app")) {
    const auto extension = file.path().extension();
    if (extension != ".h" && extension != ".cpp") continue;
    std::ifstream in(file.path());
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::sregex_iterator it(source.begin(), source.end(), declaration), end; it != end; ++it)
      classes.insert((*it)[1]);
  }
  return classes;
}

TEST_F(ControlReachTest, EveryControlOfEveryScreenLiesWhereAFingerReachesIt) {
  for (const auto& screen : screens()) {
    SCOPED_TRACE(screen.name);
    screen.open(*this);
    EXPECT_EQ(expectReachable(screen.name), screen.inputs) << "text inputs on screen";
    closeAll();
  }

  // The tabs, and the pages of the tabs that have them, chosen by finger.
  show(ZavoTabBarController::init());
  const struct {
    const char* tab;
    std::vector<const char*> pages;
  } tabs[] = {{"广场", {"热门", "最新", "关注"}}, {"活动", {"最新", "往期", "关注"}}, {"消息", {}}, {"我的", {}}};
  for (const auto& tab : tabs) {
    SCOPED_TRACE(tab.tab);
    ASSERT_TRUE(Finger::tap(tab.tab)) << Finger::lastError();
    settle();
    expectReachable(tab.tab);
    for (const char* page : tab.pages) {
      SCOPED_TRACE(page);
      ASSERT_TRUE(Finger::tap(page)) << Finger::lastError();
      settle();
      expectReachable(page);
    }
  }

  // A screen class the table does not open fails here, so a new screen is
  // checked from its first day. Left out: bases, the pages shown inside the
  // tabs above, the search results inside a search, and the profile works'
  // photo-browser helper, which is never shown.
  const std::set<std::string> shownInside = {
      "BaseSquareViewController",     "SquareSegmentFeed",         "HotSquareViewController",
      "AllSquareViewController",      "MeSquareViewController",    "BaseActivityViewController",
      "LatestActivityViewController", "OldActivityViewController", "MeActivityViewController",
      "ResultTableController",        "ProfileWorksBrowser"};
  const auto classes = screenClassesOfTheApp();
  ASSERT_GT(classes.size(), 30u);
  for (const auto& name : classes) {
    if (shownInside.count(name)) continue;
    EXPECT_TRUE(opened.count(name)) << name << " is never opened by the table of screens";
  }
}

// The menus, panels and boards a finger opens over the screens: each item,
// close button and key lies where a finger reaches it too.
TEST_F(ControlReachTest, EveryMenuPanelAndBoardAFingerOpensLiesWhereAFingerReachesIt) {
  for (const auto& overlay : overlays()) {
    SCOPED_TRACE(overlay.name);
    overlay.open(*this);
    if (overlay.shows) {
      const std::string screen = ScreenDump::describe(window);
      EXPECT_NE(screen.find(overlay.shows), std::string::npos) << "not open\n" << screen;
    }
    expectReachable(overlay.name);
    closeAll();
  }
}

// ---- Rows filled with edge data, from scripted replies

namespace edge {

// A long name: longer than any row is wide.
std::string longText(const std::string& word) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += word;
  return text;
}

struct EdgeWork {
  int id;
  int likers;
  bool longNames = false;
  // No publisher, no counters, no comments; likers without names or pictures,
  // one of them an empty entry.
  bool missing = false;
};

Value liker(const EdgeWork& work, int i) {
  const std::string id = std::to_string(100 * work.id + i);
  if (work.missing && i == 0) return Value::object();
  if (work.missing) return {{"user_id", id}};
  return {{"user_id", id},
          {"user_name", work.longNames ? longText("赞") : "赞" + id},
          {"user_avatar", "/a/" + id + ".jpg"}};
}

Value workEntry(const EdgeWork& work) {
  const std::string n = std::to_string(work.id);
  Value likers = Value::array();
  for (int i = 0; i < work.likers; ++i) likers.push_back(liker(work, i));
  Value entry = {{"feed_id", "f" + n},
                 {"app_row_table", "squgrouppic"},
                 {"share_url", "https://share/" + n},
                 {"source",
                  {{"id", "g" + n},
                   {"act_id", "7"},
                   {"activity_title", work.longNames ? longText("活动") : "春天"},
                   {"content", work.longNames ? longText("作品") : "作品" + n},
                   {"dataList", {{{"img_url", "/w/" + n + ".jpg"}}}}}},
                 {"feed_digg_user_list", likers}};
  if (work.missing) return entry;
  entry["userInfo"] = {{"user_id", "1"}, {"user_name", work.longNames ? longText("摄影") : "小周"}};
  entry["uid"] = "1";
  entry["comment_list"] = Value::array({{{"content", work.longNames ? longText("好看") : "好看"},
                                          {"userInfo", {{"user_name", work.longNames ? longText("客") : "客"}}}}});
  entry["feed_data_count"] = {{"comment_count", "1"},
                              {"digg_count", std::to_string(work.likers)},
                              {"ding_count", "0"},
                              {"is_digged", "0"}};
  return entry;
}

// 0, 1, 7, 8, 14 and 20 likers (the last past two rows of a strip), with
// long names and missing fields.
std::vector<EdgeWork> edgeWorks() {
  return {{1, 0}, {2, 1}, {3, 7}, {4, 8}, {5, 14}, {6, 7, true}, {7, 14, false, true}, {8, 8, true, true}, {9, 20}};
}

Value worksList() {
  Value list = Value::array();
  for (const auto& work : edgeWorks()) list.push_back(workEntry(work));
  return list;
}

// People as the people lists send them: plain, with long names and intros,
// and without picture, intro or name.
Value peopleList() {
  return Value::array({{{"user_id", "21"}, {"user_name", "小红"}, {"user_avatar", "/a/21.jpg"}, {"descr", "街拍"}},
                       {{"user_id", "22"},
                        {"user_name", longText("长名字")},
                        {"user_avatar", "/a/22.jpg"},
                        {"descr", longText("简介")},
                        {"is_followed", "1"},
                        {"is_follow", "1"}},
                       {{"user_id", "23"}},
                       {{"user_id", "24"}, {"user_name", "没有头像"}}});
}

}  // namespace edge

class EdgeRowsReachTest : public ScreenReachTest {
 protected:
  void SetUp() override {
    PeopleTest::SetUp();
    server.replyByDefault("SjUserCenter", "user_profile",
                          success({{"user_id", "1"},
                                   {"user_name", "小周"},
                                   {"user_avatar", "/a/1.jpg"},
                                   {"user_data", {{"following_count", "3"}, {"followed_count", "5"}, {"photo_count", "9"}}}}));
    server.replyByDefault("SjIndex", "index",
                          success({{"feedList", edge::worksList()}, {"total_page", "1"}, {"total_count", "9"}}));
  }
  void TearDown() override {
    ModalAlert::dismissAllForTesting();
    PeopleTest::TearDown();
  }

  // The screen's main list (the first table), scrolled from its top to its
  // end a third of a screen at a time: every control of every row a finger
  // reaches, at every stop. Answers the like-total items seen, by their text.
  std::set<std::string> expectReachableThroughout(const std::string& what) {
    std::set<std::string> totals;
    const auto list = firstList();
    EXPECT_TRUE(list) << what << "\n" << ScreenDump::describe(window);
    if (!list) return totals;
    list->scrollTo(CGPointMake(0, 0));
    settleLayout();
    for (int stroke = 0; stroke < 200; ++stroke) {
      EXPECT_EQ(ReachCheck::faults(window), std::vector<std::string>{})
          << what << " at " << list->contentOffset().y << "\n" << ScreenDump::describe(window);
      for (const auto& entry : ScreenDump::entries(window))
        if (const auto total = std::dynamic_pointer_cast<AllLikeCollectionViewCell>(entry.view); total && total->lab())
          totals.insert(total->lab()->text());
      const CGFloat before = list->contentOffset().y;
      list->scrollTo(CGPointMake(0, before + list->bounds().size.height / 3));
      settleLayout();
      if (list->contentOffset().y <= before) break;
    }
    return totals;
  }

  // A finger on the like-total item showing `total`, the list scrolled to
  // it; then the likers page it opens, and back.
  void expectTotalOpensTheLikers(const std::string& total) {
    SCOPED_TRACE("like total " + total);
    const auto screen = navigation->topViewController();
    const auto table = firstList();
    ASSERT_TRUE(table);
    table->scrollTo(CGPointMake(0, 0));
    settleLayout();
    for (int stroke = 0; stroke < 200; ++stroke) {
      for (const auto& entry : ScreenDump::entries(window)) {
        const auto item = std::dynamic_pointer_cast<AllLikeCollectionViewCell>(entry.view);
        if (!item || !item->lab() || item->lab()->text() != total) continue;
        if (ShellTargets::isBlankRect(entry.visibleRect)) continue;
        ASSERT_TRUE(Finger::tap(item)) << Finger::lastError() << "\n" << ScreenDump::describe(window);
        settle();
        const auto likers = std::dynamic_pointer_cast<LikeViewController>(navigation->topViewController());
        ASSERT_TRUE(likers) << ScreenDump::describe(window);
        EXPECT_EQ(likers->title(), "喜欢");
        navigation->popViewControllerAnimated(false);
        settle();
        EXPECT_EQ(navigation->topViewController(), screen);
        return;
      }
      const CGFloat before = table->contentOffset().y;
      table->scrollTo(CGPointMake(0, before + table->bounds().size.height / 3));
      settleLayout();
      if (table->contentOffset().y <= before) break;
    }
    FAIL() << "no like total " << total << " a finger reaches";
  }

  // A finger on the avatar of the row showing `name`: that person's profile opens.
  void expectAvatarOpensProfile(const std::string& name, const std::string& userId) {
    SCOPED_TRACE("avatar of " + name);
    const auto screen = navigation->topViewController();
    std::shared_ptr<AvatarImageView> avatar;
    for (const auto& entry : ScreenDump::entries(window)) {
      const auto row = std::dynamic_pointer_cast<FansTableViewCell>(entry.view);
      if (row && row->nameLabel() && row->nameLabel()->text() == name) avatar = row->avatar();
    }
    ASSERT_TRUE(avatar) << ScreenDump::describe(window);
    ASSERT_TRUE(Finger::tap(avatar)) << Finger::lastError();
    settle();
    EXPECT_NE(navigation->topViewController(), screen) << "no profile opened\n" << ScreenDump::describe(window);
    const auto asked = sent("SjUserCenter", "user_profile", "user_id");
    EXPECT_NE(std::find(asked.begin(), asked.end(), userId), asked.end()) << "the profile of " << userId;
    navigation->popToViewController_animated(screen, false);
    settle();
  }
};

// The like total of a strip of 7 likers (and 8, 14, 20) stays inside the
// strip on 我的, another person's page and an activity's page, and opens the
// likers; long names and missing fields leave no control out of reach.
TEST_F(EdgeRowsReachTest, EveryLikersStripHoldsItsTotalWhereAFingerReachesIt) {
  const std::set<std::string> totals = {"0", "1", "7", "8", "14", "20"};
  // On the page shown: its large view, every strip's total in reach, and
  // two of them opening the likers.
  const auto checkTheStrips = [&](const char* page) {
    ASSERT_TRUE(UserInput::tapPicture("bcolor"));
    settle();
    EXPECT_EQ(expectReachableThroughout(page), totals);
    for (const char* total : {"7", "14"}) expectTotalOpensTheLikers(total);
  };
  {
    SCOPED_TRACE("我的");
    const auto centre = PersonalCenterViewController::init();
    const auto tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({std::make_shared<UIViewController>(), centre});
    tabs->setSelectedIndex(1);
    navigation->pushViewController_animated(tabs, false);
    settle();
    ASSERT_NO_FATAL_FAILURE(checkTheStrips("我的"));
    navigation->popToRootViewControllerAnimated(false);
    settle();
  }
  {
    SCOPED_TRACE("profile page");
    PublicMethod::pushToPersonalProfileTableViewControllerWithCustom_userName(true, "光与影");
    settle();
    ASSERT_NO_FATAL_FAILURE(checkTheStrips("profile page"));
    navigation->popToRootViewControllerAnimated(false);
    settle();
  }
  {
    SCOPED_TRACE("activity page");
    server.replyByDefault("SjActivity", "actInfo",
                          success({{"activity_id", "7"},
                                   {"title", "春天"},
                                   {"user_id", "9"},
                                   {"start_time", "2026-01-01"},
                                   {"end_time", "2026-12-31"},
                                   {"joinedNumber", "-4"},
                                   {"joinedPhotoNumber", "99999999999999999999"}}));
    server.replyByDefault("SjActivity", "actWorks",
                          success({{"feedList", edge::worksList()}, {"total_page", "1"}, {"total_count", "9"}}));
    PublicMethod::pushToActivityDetailWithActID("7");
    settle();
    ASSERT_NO_FATAL_FAILURE(checkTheStrips("activity page"));
  }
}

// The people of the tag page's 参与者 tab, of the fans list and of a work's
// likers, with long names and missing fields: every control in reach, and
// every avatar opens its person.
TEST_F(EdgeRowsReachTest, EveryPersonsAvatarOnEveryPeopleListOpensThem) {
  const auto isPeople = [](const LoopbackServer::Request& request) { return request.field("isUser") == "1"; };
  const auto isWorks = [](const LoopbackServer::Request& request) { return request.field("isUser") == "0"; };
  server.replyWhen("SjOther", "searchKeyWorks", isWorks,
                   success({{"dataList", Value::array()}, {"total_page", "1"}, {"total_count", "0"}}));
  // The total past 64 bits, sent as a number.
  server.replyWhen("SjOther", "searchKeyWorks", isPeople,
                   Reply::text(R"({"status":1,"info":"","data":{"dataList":)" + toJSON(edge::peopleList()) +
                                   R"(,"total_page":"1","total_count":12345678901234567890}})",
                               "application/json"));
  server.replyByDefault("SjUserCenter", "followed_list",
                        success({{"followed_list", edge::peopleList()}, {"total_page", "1"}, {"total_count", "4"}}));
  Value likers = Value::array();
  for (const auto& person : edge::peopleList()) likers.push_back({{"userInfo", person}});
  server.replyByDefault("SjSqu", "digg_squ_list",
                        success({{"user_list", likers}, {"total_page", "1"}, {"total_count", "4"}}));

  const struct {
    const char* name;
    std::function<void()> open;
  } lists[] = {
      {"tag page's people",
       [this] {
         const auto tag = TagViewController::init();
         tag->setKeyWord("街拍");
         push(tag);
         settle();
         ASSERT_TRUE(tag->header());
         EXPECT_EQ(tag->header()->fansCountLabel()->text(), "123456789012亿");
         ASSERT_TRUE(Finger::tap(tag->header()->fansButton())) << Finger::lastError();
         settle();
       }},
      {"fans list",
       [this] {
         push(FollowOrFansViewController::initWithCustom_isFans_userID(false, true, "1"));
         settle();
       }},
      {"likers list",
       [this] {
         const auto page = LikeViewController::init();
         page->setGroupId("g3");
         page->setTitle("喜欢");
         push(page);
         settle();
       }},
  };
  for (const auto& list : lists) {
    SCOPED_TRACE(list.name);
    list.open();
    expectReachableThroughout(list.name);
    for (const auto& [name, id] : std::vector<std::pair<std::string, std::string>>{
             {"小红", "21"}, {edge::longText("长名字"), "22"}, {"没有头像", "24"}}) {
      expectAvatarOpensProfile(name, id);
    }
    navigation->popToRootViewControllerAnimated(false);
    settle();
  }
}

}  // namespace
