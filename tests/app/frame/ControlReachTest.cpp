// Every screen the app can push or present, opened as the app opens it
// against the sample server, and the menus and panels it opens over them:
// every control a person needs (buttons, rows, close buttons, text inputs,
// menu items) lies where a finger reaches it, and every row keeps its
// content (ReachCheck says what that takes). A list of the app's screen
// classes, read from its sources, keeps the table whole.

#include <gtest/gtest.h>

#include <cxxabi.h>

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
#include "app/frame/views/MultiSelectViewController.h"
#include "app/messages/AtMeCommentDigTableViewController.h"
#include "app/messages/AtMeTableViewController.h"
#include "app/messages/ChatTableViewController.h"
#include "app/people/DiscoverInterstTableViewController.h"
#include "app/people/EditInfoViewController.h"
#include "app/people/EditPersonalInfoViewController.h"
#include "app/people/FindFriendsViewController.h"
#include "app/people/FollowOrFansViewController.h"
#include "app/people/SearchZavofanViewController.h"
#include "app/people/ZavoFanViewController.h"
#include "app/publishing/PublishViewController.h"
#include "app/publishing/SearchTableViewController.h"
#include "app/publishing/picker/ELCImagePickerController.h"
#include "app/publishing/picker/PickedPhotoInfo.h"
#include "app/publishing/picker/ShowBigViewController.h"
#include "app/works/CommentViewController.h"
#include "app/works/LikeViewController.h"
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

class ControlReachTest : public PeopleTest {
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
  void settle() {
    waitForRequestChain();
    RunLoopTesting::advance(1);
    waitForRequestChain();
    settleLayout();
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

  // The first list of the screen on top.
  std::shared_ptr<UIScrollView> firstList() const {
    for (const auto& entry : ScreenDump::entries(window))
      if (const auto list = std::dynamic_pointer_cast<UITableView>(entry.view)) return list;
    return nullptr;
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

}  // namespace
