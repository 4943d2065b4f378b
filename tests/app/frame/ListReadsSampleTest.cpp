// Every list, and another person's page, opened as the app opens them
// against the sample world: when the first page is refused, refused without a
// word, answered with a server error, left unanswered (twice: a read is asked
// once more) or answered with any reply the sample server garbles (every
// kind of its --fail garble:KIND, the status-1 ones with no data, wrong data
// or no list too, each body as the server sends it), the list never reads as
// an empty one and never stays loading; where it is empty it says the read
// failed and how to ask again. Asked again by a finger (a pull-down, the
// refresh button, the tab, the search key, a tap on the failure line), a
// successful empty answer shows the empty text. The app talks to a loopback
// server that passes what nothing is scripted for on to the sample server;
// the list's failing reads are scripted here, and its empty answer is the
// sample server's with the lists emptied.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "app/activities/BaseActivityViewController.h"
#include "app/activities/DetailViewController.h"
#include "app/activities/PerCtrTableViewCell.h"
#include "app/messages/AtMeTableViewController.h"
#include "app/messages/ChatTableViewController.h"
#include "app/people/DiscoverInterstTableViewController.h"
#include "app/people/FindFriendsViewController.h"
#include "app/people/FollowOrFansViewController.h"
#include "app/people/ZavoFanViewController.h"
#include "app/publishing/SearchTableViewController.h"
#include "app/works/LikeViewController.h"
#include "platform/services/ABAddressBook.h"
#include "tests/support/PatientClient.h"
#include "app/base/server/PublicMethod.h"
#include "app/frame/ZavoTabBarController.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/ListReadState.h"
#include "app/people/SearchHeader.h"
#include "app/people/SearchZavofanViewController.h"
#include "app/people/WorkCards.h"
#include "app/works/CommentViewController.h"
#include "app/works/ContentViewController.h"
#include "app/works/TagHeaderView.h"
#include "app/works/TagViewController.h"
#include "app/works/WorkOpener.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ListShellCommands.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/frame/ForwardedSampleTest.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace ListReadsTests {

namespace {

// How the list's first page goes wrong.
enum class Outcome {
  Refused,
  RefusedSilently,
  ServerError,
  Unanswered,
  // A reply the sample server garbles (Failure::garbleKind): it fails as a
  // server error does.
  Garbled,
};

struct Failure {
  const char* name;
  Outcome outcome;
  // The sample server's garble:KIND, for Outcome::Garbled.
  const char* garbleKind = nullptr;
};

constexpr const char* kRefusal = "示例服务器拒绝了这次读取";

class ListReadsSampleTest;

struct ListScreen {
  const char* name;
  // The sample account signed in (13800000001 ... 13800000027, "sample<N>").
  int account;
  // Opens the list as a person does.
  std::function<void(ListReadsSampleTest&)> open;
  // The list's first page.
  const char* mod;
  const char* act;
  LoopbackServer::Matcher firstPage;
  // What an empty answer shows; none: nothing at all.
  std::optional<std::string> emptyText;
  // What the list shows after each failure (none: what it showed before).
  std::function<std::optional<std::string>(Outcome)> failedText;
  // The person asks again.
  std::function<void(ListReadsSampleTest&)> askAgain;
  // What shows once the sample world's list (or record) has come; none: more
  // than showed while the read had failed.
  std::optional<std::string> contentText = std::nullopt;
};

std::function<std::optional<std::string>(Outcome)> always(const char* text) {
  return [text](Outcome) { return std::optional<std::string>(text); };
}

LoopbackServer::Matcher pageOne(std::string key = "", std::string value = "") {
  return [key, value](const LoopbackServer::Request& request) {
    if (request.hasField("page") && request.field("page") != "1") return false;
    return key.empty() || request.field(key) == value;
  };
}

class ListReadsSampleTest : public ForwardedSampleTest {
 protected:
  static std::vector<ListScreen> screens();

  void pullDownList() {
    window->layoutIfNeeded();
    const auto list = ListShellCommands::scrollViewUnderFinger(window);
    ASSERT_TRUE(list) << "nothing scrolls\n" << ScreenDump::describe(window);
    ASSERT_TRUE(Refresh::pullDown(*list)) << "the finger cannot pull the list down\n" << ScreenDump::describe(window);
    settle();
  }
  // A finger takes the list on screen to its end (where a work page's list lies, below its photos).
  void toListEnd() {
    window->layoutIfNeeded();
    const auto list = ListShellCommands::scrollViewUnderFinger(window);
    ASSERT_TRUE(list) << "nothing scrolls\n" << ScreenDump::describe(window);
    ListShellCommands::strokeBy(*list, 1e9);
    settle();
  }
  // An address book the app may read, with the numbers of sample users 2 and 3,
  // and no friends found before.
  void writeContacts() {
    ABAddressBook::setAuthorizationStatus(kABAuthorizationStatusAuthorized);
    const std::string path = dataRoot_->path() + "/contacts.json";
    std::ofstream(path) << Value::array({{{"name", "阿青"}, {"phones", {"13800000002"}}},
                                         {{"name", "林间拍客"}, {"phones", {"138 0000 0003"}}}})
                               .dump();
    ABAddressBook::setContactsFile(path);
    FindFriendsViewController::dropFriendsList();
  }
  void searchFor(const std::string& words) {
    const auto search = std::dynamic_pointer_cast<SearchZavofanViewController>(navigation->topViewController());
    ASSERT_TRUE(search);
    const auto field = search->header()->txtField();
    ASSERT_TRUE(UserInput::typeInto(field, words));
    ASSERT_TRUE(field->pressReturn());
    settle();
  }

  // Some view on screen shows exactly `text`.
  bool shows(const std::string& text) const {
    window->layoutIfNeeded();
    for (const auto& entry : ScreenDump::entries(window)) {
      if (entry.line.text == text && entry.visibleRect.size.width > 0 && entry.visibleRect.size.height > 0)
        return true;
    }
    return false;
  }

  // The body the sample server answers a call with when its --fail switch
  // garbles it as `kind`, as it goes over the wire.
  std::string garbledBody(const std::string& kind) {
    const std::string act = "About/get_lastest_version";
    EXPECT_TRUE(sampleServer.fail(act, "garble:" + kind)) << kind;
    httplib::Client client = patientClient(origin);
    const auto reply = client.Post("/index.php?app=api&mod=About&act=get_lastest_version", "",
                                   "application/x-www-form-urlencoded");
    EXPECT_TRUE(sampleServer.fail(act, "none"));
    EXPECT_TRUE(reply && reply->status == 200) << kind;
    return reply ? reply->body : std::string();
  }

  // The list's first page goes wrong every time it is asked (a read left
  // unanswered is asked once more: each attempt meets the failure).
  void failFirstPages(const ListScreen& list, const Failure& failure) {
    LoopbackServer::Reply reply = LoopbackServer::Reply::status(500);
    switch (failure.outcome) {
      case Outcome::Garbled:
        reply = LoopbackServer::Reply::text(garbledBody(failure.garbleKind), "text/html; charset=utf-8");
        break;
      case Outcome::Refused:
        reply = LoopbackServer::Reply::json({{"status", 0}, {"error_info", kRefusal}});
        break;
      case Outcome::RefusedSilently:
        reply = LoopbackServer::Reply::json({{"status", 0}});
        break;
      case Outcome::ServerError:
        break;
      case Outcome::Unanswered:
        reply = LoopbackServer::Reply::unanswered();
        break;
    }
    for (int attempt = 0; attempt < 8; ++attempt) server.replyWhen(list.mod, list.act, list.firstPage, reply);
  }

  // The views on screen (texts, pictures, rows).
  std::size_t viewsShown() const {
    window->layoutIfNeeded();
    std::size_t count = 0;
    for (const auto& entry : ScreenDump::entries(window)) {
      if (entry.visibleRect.size.width > 0 && entry.visibleRect.size.height > 0) ++count;
    }
    return count;
  }

  // Opens every list with its first page failing as `failure` says, checks
  // what shows, then lets a finger ask again: `content` true, the sample
  // world's list comes back; false, an empty one.
  void failEveryList(const Failure& failure, bool content) {
    for (const auto& list : screens()) {
      SCOPED_TRACE(std::string(list.name) + ", " + failure.name);
      failOnce(list, failure, content);
    }
  }
  void failOnce(const ListScreen& list, const Failure& failure, bool content) {
    const Outcome outcome = failure.outcome;
    const bool unreadable = outcome == Outcome::Garbled;
    ASSERT_NO_FATAL_FAILURE(signInAs(list.account));
    server.forwardUnscriptedTo(origin);
    failFirstPages(list, failure);
    window->takeShownTexts();
    ASSERT_NO_FATAL_FAILURE(list.open(*this));

    if (list.emptyText) {
      EXPECT_FALSE(shows(*list.emptyText)) << ScreenDump::describe(window);
    }
    const auto failed = list.failedText(unreadable ? Outcome::ServerError : outcome);
    if (failed) {
      EXPECT_TRUE(shows(*failed)) << ScreenDump::describe(window);
    }
    // Nothing keeps loading: no spinner, no control left off.
    if (const auto scrollView = ListShellCommands::scrollViewUnderFinger(window)) {
      EXPECT_FALSE(Refresh::isHeaderRefreshing(*scrollView)) << "still loading\n" << ScreenDump::describe(window);
    }
    for (const auto& entry : ScreenDump::entries(window)) {
      if (entry.line.kind == "UIBarButtonItem") {
        EXPECT_FALSE(entry.line.disabled) << "a bar button left off\n" << ScreenDump::describe(window);
      }
    }
    // One failure says so once, however many reads it took down; an
    // unreadable reply says so as a lost connection does.
    std::vector<std::string> shown;
    for (const auto& text : window->takeShownTexts())
      if (text.kind == "toast") shown.push_back(text.text);
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), shown.size())
        << "a toast shown twice: " << ::testing::PrintToString(shown);
    if (unreadable) {
      EXPECT_FALSE(shown.empty()) << "an unreadable reply passed without a word";
    }
    const std::size_t viewsWhileFailed = viewsShown();

    if (content) {
      server.reset();
      server.forwardUnscriptedTo(origin);
    } else {
      answerEmpty(list);
    }
    // The finger asks again while the failure's toast still shows: a toast
    // takes no control from it.
    ASSERT_NO_FATAL_FAILURE(list.askAgain(*this));
    EXPECT_FALSE(server.requests(list.mod, list.act).empty()) << "the finger asked nothing";
    if (failed) {
      EXPECT_FALSE(shows(*failed)) << ScreenDump::describe(window);
    }
    if (list.emptyText && !content) {
      EXPECT_TRUE(shows(*list.emptyText)) << ScreenDump::describe(window);
    }
    if (content && list.contentText) {
      EXPECT_TRUE(shows(*list.contentText)) << "the list did not come back\n" << ScreenDump::describe(window);
    } else if (content) {
      EXPECT_TRUE((list.emptyText && shows(*list.emptyText)) || viewsShown() > viewsWhileFailed)
          << "the list did not come back\n" << ScreenDump::describe(window);
    }

    RunLoopTesting::advance(2);
    closeAll();
    server.reset();
  }

  // From now on the list's first page is the sample server's answer with
  // its lists emptied.
  void answerEmpty(const ListScreen& list) {
    server.reset();
    const std::string mod = list.mod, act = list.act;
    const auto firstPage = list.firstPage;
    server.forwardUnscriptedTo(origin, [mod, act, firstPage](const LoopbackServer::Request& request, Value& reply) {
      if (request.mod != mod || request.act != act || !firstPage(request)) return;
      Value* data = reply.contains("data") ? &reply["data"] : nullptr;
      if (!data || !data->is_object()) return;
      for (auto& [key, value] : data->items())
        if (value.is_array()) value = Value::array();
    });
  }

};

std::vector<ListScreen> ListReadsSampleTest::screens() {
  using T = ListReadsSampleTest;
  const auto pull = [](T& t) { t.pullDownList(); };
  const auto tapLine = [](T& t) { t.tapText(ListReadState::kFailedTapLine); };
  const auto refresh = [](T& t) {
    ASSERT_TRUE(UserInput::tapPicture("refresh"));
    t.settle();
  };
  const auto openTag = [](T& t) {
    const auto tag = TagViewController::init();
    tag->setKeyWord("风光");
    t.show(tag);
    return tag;
  };
  const auto work = [](T& t) { return std::dynamic_pointer_cast<ContentViewController>(t.navigation->topViewController()); };
  const auto openWork = [](T& t) {
    WorkOpener::open("100", false, t.navigation);
    t.settle();
    t.toListEnd();
  };
  // The tab, below the work's photos, then the list under it.
  const auto tapTab = [=](T& t, bool comments) {
    const auto page = work(t);
    ASSERT_TRUE(page);
    t.tapButton(comments ? page->commentButton() : page->iLikeButton());
    t.toListEnd();
  };
  return {
      // The square is the tab bar's first page: 热门 loads as it shows.
      {"square 热门", 8, [](T& t) { t.show(ZavoTabBarController::init()); }, "SjIndex", "index", pageOne("flagStyle", "14"),
       std::nullopt, always(ListReadState::kFailedPullDown), pull},
      {"square 最新", 8,
       [](T& t) {
         t.show(ZavoTabBarController::init());
         t.tapText("最新");
       }, "SjIndex", "index", pageOne("flagStyle", "1"),
       std::nullopt, always(ListReadState::kFailedPullDown), pull},
      {"square 关注", 8,
       [](T& t) {
         t.show(ZavoTabBarController::init());
         t.tapText("关注");
       }, "SjIndex", "index", pageOne("flagStyle", "9"),
       std::nullopt, always(ListReadState::kFailedPullDown), pull},
      {"activity page works", 8,
       [](T& t) {
         PublicMethod::pushToActivityDetailWithActID("4");
         t.settle();
         ASSERT_TRUE(std::dynamic_pointer_cast<DetailViewController>(t.navigation->topViewController()));
       },
       "SjActivity", "actWorks", pageOne(), DetailViewController::kEmptyWorksText,
       always(ListReadState::kFailedPullDown), pull},
      {"activities 最新", 8, [](T& t) { t.tabs("活动", "最新"); }, "SjActivity", "index", pageOne("flag", "1"),
       BaseActivityViewController::kEmptyText, always(ListReadState::kFailedRefreshButton),
       refresh},
      {"activities 往期", 8, [](T& t) { t.tabs("活动", "往期"); }, "SjActivity", "oldIndex", pageOne(),
       BaseActivityViewController::kEmptyText, always(ListReadState::kFailedRefreshButton),
       refresh},
      {"activities 关注", 8, [](T& t) { t.tabs("活动", "关注"); }, "SjActivity", "index", pageOne("flag", "4"),
       BaseActivityViewController::kEmptyText, always(ListReadState::kFailedRefreshButton),
       refresh},
      {"tag page works", 8, [=](T& t) { openTag(t); }, "SjOther", "searchKeyWorks", pageOne(),
       TagViewController::kNoWorksText, always(ListReadState::kFailedPullDown), pull},
      {"tag page people", 8,
       [=](T& t) {
         const auto tag = openTag(t);
         // The works' failure toasts; the people's tab takes the tap meanwhile.
         t.tapButton(tag->header()->fansButton());
       },
       "SjOther", "searchKeyWorks", pageOne(), TagViewController::kNoPeopleText,
       always(ListReadState::kFailedPullDown), pull},
      {"comments", 8,
       [](T& t) {
         auto content = ContentObject::init();
         content->groupID = "100";
         content->appRowID = "100";
         content->user->user_id = "7";
         const auto comments = CommentViewController::init();
         comments->setContentObject(content);
         comments->setActivitySeed(false);
         t.show(comments);
       },
       "SjSqu", "comment_squ_list", pageOne(), CommentViewController::kEmptyText,
       always(ListReadState::kFailedPullDown), pull},
      {"work page comments", 8, openWork, "SjSqu", "comment_squ_list", pageOne(), "谈谈感觉^_^",
       always(ListReadState::kFailedTapTab), [=](T& t) { tapTab(t, true); }},
      {"work page likers", 8,
       [=](T& t) {
         openWork(t);
         tapTab(t, false);
       },
       "SjSqu", "digg_squ_list", pageOne(), "欣赏就点喜欢^_^", always(ListReadState::kFailedTapTab),
       [=](T& t) { tapTab(t, false); }},
      {"personal centre works", 7, [](T& t) { t.tabs("我的"); }, "SjIndex", "index", pageOne("flagStyle", "5"),
       WorkCards::kEmptyText, always(ListReadState::kFailedPullDown), pull},
      // A person without works shows only the header.
      {"profile works", 8,
       [](T& t) {
         PublicMethod::pushToPersonalProfileTableViewControllerWithCustom_userName(true, "光与影");
         t.settle();
       },
       "SjIndex", "index", pageOne("flagStyle", "5"), std::nullopt, always(ListReadState::kFailedPullDown), pull},
      {"user search", 8,
       [](T& t) {
         t.show(SearchZavofanViewController::init());
         t.searchFor("光");
       },
       "SjOther", "searchUserName", pageOne(), SearchZavofanViewController::kNotFoundText,
       [](Outcome outcome) -> std::optional<std::string> {
         if (outcome == Outcome::Refused) return kRefusal;
         return SearchZavofanViewController::kSearchFailedText;
       },
       [](T& t) { t.searchFor("光"); }},
      // Another person's page: the person's own record failing says so
      // where the intro would be.
      {"profile person", 8,
       [](T& t) {
         PublicMethod::pushToPersonalProfileTableViewControllerWithCustom_userName(true, "光与影");
         t.settle();
       },
       "SjUserCenter", "user_profile", pageOne("user_id", "7"), std::nullopt, always(ListReadState::kFailedPullDown),
       pull, "光与影"},
      // The conversations lie under the three notice rows of the message centre.
      {"conversations", 1, [](T& t) { t.tabs("消息"); }, "SjUserCenter", "message_list", pageOne(), std::nullopt,
       always(ListReadState::kFailedPullDown), pull},
      {"@-me notices", 1,
       [](T& t) {
         t.tabs("消息");
         t.tapText("@我的");
       },
       "SjUserCenter", "at_me_list", pageOne(), std::nullopt, always(ListReadState::kFailedPullDown), pull},
      {"comment notices", 7,
       [](T& t) {
         t.tabs("消息");
         t.tapText("评论");
       },
       "SjUserCenter", "comment_me_list", pageOne(), std::nullopt, always(ListReadState::kFailedPullDown), pull},
      {"like notices", 7,
       [](T& t) {
         t.tabs("消息");
         t.tapText("喜欢");
       },
       "SjUserCenter", "digg_me_list", pageOne(), std::nullopt, always(ListReadState::kFailedPullDown), pull},
      {"older @-me list", 1, [](T& t) { t.show(AtMeTableViewController::init()); }, "SjUserCenter", "at_me_list",
       pageOne(), std::nullopt, always(ListReadState::kFailedPullDown), pull},
      {"chat", 1,
       [](T& t) {
         const auto chat = ChatTableViewController::initWithListID("1");
         chat->setUserName("阿青");
         t.show(chat);
       },
       "SjUserCenter", "message_detail", pageOne(), std::nullopt, always(ListReadState::kFailedTapLine), tapLine},
      // Someone else's lists: one's own keep a copy between visits.
      {"fans", 8, [](T& t) { t.show(FollowOrFansViewController::initWithCustom_isFans_userID(true, true, "1")); },
       "SjUserCenter", "followed_list", pageOne(), std::nullopt, always(ListReadState::kFailedPullDown), pull},
      {"follows", 8, [](T& t) { t.show(FollowOrFansViewController::initWithCustom_isFans_userID(true, false, "8")); },
       "SjUserCenter", "follow_list", pageOne(), std::nullopt, always(ListReadState::kFailedPullDown), pull},
      {"likers", 8,
       [](T& t) {
         const auto likers = LikeViewController::init();
         likers->setGroupId("104");
         likers->setTitle("喜欢");
         t.show(likers);
       },
       "SjSqu", "digg_squ_list", pageOne(), std::nullopt, always(ListReadState::kFailedPullDown), pull},
      {"users page", 8, [](T& t) { t.show(ZavoFanViewController::init()); }, "SjOther", "findZavoFans", pageOne(),
       std::nullopt, always(ListReadState::kFailedPullDown), pull},
      {"activity page participants", 8,
       [](T& t) {
         PublicMethod::pushToActivityDetailWithActID("4");
         t.settle();
         const auto page = std::dynamic_pointer_cast<DetailViewController>(t.navigation->topViewController());
         ASSERT_TRUE(page && page->header());
         t.tapButton(page->header()->zavofanButton());
       },
       "SjActivity", "addActZavofan", pageOne(), std::nullopt, always(ListReadState::kFailedPullDown), pull},
      // The address book holds the numbers of users 2 and 3.
      {"find friends", 1,
       [](T& t) {
         t.writeContacts();
         t.show(FindFriendsViewController::init());
       },
       "SjOther", "phoneUserList", pageOne(), std::nullopt, always(ListReadState::kFailedTapLine), tapLine},
      {"interests", 1,
       [](T& t) {
         t.show(DiscoverInterstTableViewController::initWithStyle_interestList_isPushBySignUp(UITableViewStyle::Grouped,
                                                                                             std::nullopt, true));
       },
       "SjUser", "interest_list", pageOne(), std::nullopt, always(ListReadState::kFailedTapLine), tapLine},
      // The person picker of the compose screen and the message centre.
      {"person picker", 1, [](T& t) { t.show(SearchTableViewController::initWithStyle(UITableViewStyle::Plain)); },
       "SjUserCenter", "new_follow_list", pageOne(), std::nullopt, always(ListReadState::kFailedTapLine), tapLine},
  };
}

TEST_F(ListReadsSampleTest, AFailedReadNeverReadsAsAnEmptyListAndAFingerAsksAgain) {
  const Failure failures[] = {{"refused", Outcome::Refused},
                              {"refused without a text", Outcome::RefusedSilently},
                              {"server error", Outcome::ServerError},
                              {"unanswered", Outcome::Unanswered}};
  for (const auto& failure : failures) failEveryList(failure, false);
}

// A reply that cannot be read is a failed read like a lost connection: the
// loading ends, the failure line shows with one toast, and a finger asking
// again brings the list. Every kind the sample server garbles a reply into
// (see the README's garble:KIND), status 1 with no data, wrong data or no
// list among them.
TEST_F(ListReadsSampleTest, AnUnreadableReplyEndsTheLoadingAndAFingerBringsTheListBack) {
  const Failure failures[] = {
      {"{}", Outcome::Garbled, "empty-object"},
      {"nulls", Outcome::Garbled, "nulls"},
      {"status 1, no data", Outcome::Garbled, "no-data"},
      {"status 1, data a text", Outcome::Garbled, "wrong-data"},
      {"status 1, data without a list", Outcome::Garbled, "no-list"},
      {"a JSON list, not an object", Outcome::Garbled, "not-object"},
      {"cut off", Outcome::Garbled, "cut"},
      {"invalid UTF-8", Outcome::Garbled, "bad-utf8"},
      {"too deep", Outcome::Garbled, "deep"},
      {"1e400", Outcome::Garbled, "huge-number"},
      {"an HTML page", Outcome::Garbled, "html"},
      {"no body at all", Outcome::Garbled, "empty"},
  };
  for (const auto& failure : failures) failEveryList(failure, true);
}

}  // namespace

}  // namespace ListReadsTests
