// Every control that sends a write (like, follow, join, pass and reject,
// delete, comment and reply, message, conversation deletion, profile edits,
// the account steps), driven as a finger drives it against a scripted
// server that refuses or fails the call:
//
// - refused with a text: the server's text, also when the refusal comes
//   with HTTP 413 (a body too large);
// - refused without a text (error_info null, empty, or not there at all):
//   the write's own failure text, never a lost connection and never nothing;
// - failed (HTTP 500, with or without a refusal's envelope, or the
//   connection closed unanswered): the failure toast of the screen;
// - tapped twice while the first call is out, both refused: one call only;
//
// and in every case the control and the screen's records end as they were,
// which is what the server holds, with the control taking taps again.
//
// The controls whose item a read can ask again (likes, follows, and the
// words sent into a list: comments, replies, messages) also end:
//
// - taken;
// - with the reply lost after the server carried it out: the control waits
//   while the item's state is read, then shows it as taken;
// - with the reply lost and nothing done, or the read failing too: as they
//   were;
//
// with the failure toast of a lost reply once the read finds nothing done
// (or fails), and what a taken one shows when it finds the change made.
// Words are looked for among the list's entries beside an earlier entry of
// the same person with the same words, which is never taken for them. The
// controls that send words also end:
//
// - with the reply lost and the read-back failing too, then 发送 again: the
//   list is read first, and the server ends holding the words once (the
//   lost send's, or the second's when the first was not stored), the screen
//   showing them once;
// - with the read before the send failing: nothing sent, the failure said
//   once, the words kept; sent once the list reads again.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <functional>
#include <optional>
#include <sstream>

#include "app/account/BindingPhoneTextField.h"
#include "app/account/BindingPhoneViewController.h"
#include "app/account/ConfirmVerifyCodeViewController.h"
#include "app/account/FindPasswordSetp3ViewController.h"
#include "app/account/FindPasswordViewController.h"
#include "app/account/SignUpViewController.h"
#include "app/account/TypeTextField.h"
#include "app/account/VerifyCodeViewController.h"
#include "app/activities/ActivityJoin.h"
#include "app/activities/ActivityTimelineViewController.h"
#include "app/activities/BaseActivityViewController.h"
#include "app/activities/CommentInputBar.h"
#include "app/activities/DetailViewController.h"
#include "app/activities/LatestActivityViewController.h"
#include "app/activities/PerCtrTableViewCell.h"
#include "app/activities/ZZGallerySliderCell.h"
#include "app/activities/ZavoFanTableViewCell.h"
#include "app/base/model/ContentObject.h"
#include "app/base/model/HuoDongObject.h"
#include "app/base/server/SentWords.h"
#include "app/base/server/WritesInFlight.h"
#include "app/frame/views/AvatarImageView.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/GreenColorButton.h"
#include "app/frame/views/UITableViewCellWithDigButton.h"
#include "app/frame/views/ZavoAtTextView.h"
#include "app/messages/ChatTableViewController.h"
#include "app/messages/MessageViewController.h"
#include "app/people/EditInfoViewController.h"
#include "app/people/EditPersonalInfoViewController.h"
#include "app/people/PersonalCenterViewController.h"
#include "app/people/PersonalProfileTableViewController.h"
#include "app/people/TableViewCellWithAvatar.h"
#include "app/publishing/PublishViewController.h"
#include "app/works/CommentViewController.h"
#include "app/works/ContentViewController.h"
#include "app/works/SquareListItem.h"
#include "platform/foundation/RunLoop.h"
#include "platform/image/UIImage.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/services/MessageTableViewCell.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIBarButtonItem.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIImagePickerController.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UITextView.h"
#include "tests/app/activities/ActivitiesTestSupport.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/people/AvatarCamera.h"
#include "tests/app/frame/views/FollowScreens.h"
#include "tests/app/works/LikeScreens.h"
#include "tests/support/Patience.h"

// Named, so that these helpers never meet a batch neighbour's of the same name.
namespace WriteControlsTests {

namespace {

using Reply = LoopbackServer::Reply;
using T = ScreenDriversTest;

constexpr const char* kServerText = "服务器说不行";
constexpr const char* kNetwork = "网络连接失败!";

// One control that sends a write, on one screen.
struct Control {
  // Letters and digits only: the test's name.
  std::string id;
  std::string mod;
  std::string act;
  // Scripts what the screen reads and opens it.
  std::function<void(T&)> open;
  // What a person does before the finger on the control (types the words,
  // opens the menu); may be empty.
  std::function<void(T&)> prepare;
  // The finger on the control that sends the write.
  std::function<bool(T&)> tap;
  // What the control and the screen's records show of the item, as a person
  // reads it (the control's state, whether it takes taps, the records).
  std::function<std::string(T&)> shown;
  // The text a refusal without a reason shows.
  std::string refusedToast;
  // What a failed call shows.
  std::vector<std::string> failedToasts = {kNetwork};
  // For a control whose item's state a read asks again after a lost reply:
  // scripts the server's answers to the read and to what the screen reads
  // later, as the item stands when the write was carried out (`done`) or
  // not. Empty for the others.
  std::function<void(T&, bool done)> serverState;
  std::string readMod;
  std::string readAct;
  // Reads of (readMod, readAct) the control makes before it writes (words
  // sent into a list read its latest page first).
  std::size_t readsBeforeWrite = 0;
  // For a control that sends words into a list: the list's latest page at
  // (readMod, readAct) as the server holds it, with the words the test sends
  // stored or not (beside an earlier entry of the person's with the same
  // words). Empty for the others.
  std::function<Value(bool withNew)> wordsPage;
  // The words it sends.
  std::string words;
  // What a person does to send once more what the field still holds (a
  // comment bar that went down is raised first); empty: `tap`.
  std::function<bool(T&)> again;
  // The screen reads (readMod, readAct) again after every answer, a refusal
  // too (a join asks how the activity stands; the detail page reloads its
  // comments). For the others a refusal needs no read.
  bool readsAfterEveryAnswer = false;
  // What a lost reply shows once the read finds nothing done (or fails);
  // without them, the failure toast of a lost connection.
  std::optional<std::vector<std::string>> lostToasts;
  // What a taken call shows.
  std::vector<std::string> takenToasts;
  // A refusal whose text says the item already stands as asked (a deleted
  // work "作品不存在", a passed person "已通过"): it ends as taken, with the
  // server's text. Empty for the controls that know no such answer.
  std::string alreadySo;
};

// ---- Small readers

std::string flag(bool on, const char* word) { return on ? std::string(" ") + word : std::string(); }

std::string buttonLook(const std::shared_ptr<UIButton>& button) {
  if (!button) return "(none)";
  if (button->isHidden()) return "(hidden)";
  return "\"" + button->currentTitle().value_or("") + "\"" + flag(button->isSelected(), "selected") +
         flag(!button->isEnabled(), "waiting") + flag(!button->isUserInteractionEnabled(), "inert");
}

std::string barItemLook(const std::shared_ptr<UIBarButtonItem>& item) {
  return item ? "\"" + item->title() + "\"" + flag(!item->isEnabled(), "waiting") : "(none)";
}

bool tapView(const std::shared_ptr<UIView>& view) { return view && Finger::tap(view); }

// The input that has the keyboard.
std::shared_ptr<UIView> focusedInput() { return std::dynamic_pointer_cast<UIView>(UIKeyboard::shared().owner()); }

// The first comment field among the view's own.
std::shared_ptr<ZavoAtTextView> commentFieldIn(const std::shared_ptr<UIView>& view) {
  if (!view) return nullptr;
  if (auto field = std::dynamic_pointer_cast<ZavoAtTextView>(view)) return field;
  for (const auto& child : view->subviews()) {
    if (auto field = commentFieldIn(child)) return field;
  }
  return nullptr;
}

// The comments of a listed work as a person reads them.
std::string commentsOf(const SquareObject& work) {
  std::string shown = "comments " + work.feed_data_count.value("comment_count", "") + ":";
  for (const auto& comment : work.commentArray) shown += " " + (comment ? comment->content.value_or("") : "");
  return shown;
}

// The large view of a page's works, by the button in the bar over them.
void tapLarge(const std::shared_ptr<UITableView>& table, const std::shared_ptr<UIButton>& large) {
  table->layoutIfNeeded();
  const CGFloat bar = table->rectForHeaderInSection(1).origin.y;
  if (bar - table->contentOffset().y > table->bounds().size.height - 100) {
    ASSERT_TRUE(table->scrollTo(CGPointMake(0, bar - 100)));
  }
  table->layoutIfNeeded();
  ASSERT_TRUE(Finger::tap(large)) << Finger::lastError();
  T::answered();
  RunLoopTesting::advance(1);
}

// A finger on a card's "评论" (its action row), the words typed into the
// bar that rises, the bar given time to ride up.
void commentOnCard(const std::shared_ptr<UITableView>& table, NSInteger section, NSInteger actions) {
  const auto bar = rowIn<UITableViewCellWithDigButton>(table, section, actions);
  ASSERT_TRUE(bar);
  ASSERT_TRUE(Finger::tap(bar->commentButton())) << Finger::lastError();
  RunLoopTesting::advance(1);
  const auto field = std::dynamic_pointer_cast<UITextInput>(focusedInput());
  ASSERT_TRUE(field) << "评论 gives the bar's field the keyboard";
  ASSERT_TRUE(field->type("拍得真好"));
  RunLoopTesting::advance(1);
}

// A finger on a card's "评论" again, for what the bar still holds.
bool raiseBar(const std::shared_ptr<UITableView>& table, NSInteger section, NSInteger actions) {
  const auto bar = rowIn<UITableViewCellWithDigButton>(table, section, actions);
  if (!bar || !Finger::tap(bar->commentButton())) return false;
  RunLoopTesting::advance(1);
  return true;
}

// A card's share button, then "删除" on the menu, then the confirmation.
bool deleteFromCard(const std::shared_ptr<UITableView>& table, NSInteger section, NSInteger actions) {
  const auto bar = rowIn<UITableViewCellWithDigButton>(table, section, actions);
  if (!bar || !Finger::tap(bar->downButton())) return false;
  RunLoopTesting::advance(1);
  if (!Finger::tap("删除")) return false;
  RunLoopTesting::advance(1);
  return Finger::tapAlertButton("确认");
}

// ---- Works for the screens

// A work of the signed-in user's, group "1", feed "f1", with two comments.
Value ownWork(const std::string& table = "squgrouppic") {
  WorkFixture fixture{"1", T::kUserId, 0, 2, table};
  return T::work(fixture);
}

// A work of user 2 with two comments.
Value othersWork(const std::string& table = "squgrouppic") {
  WorkFixture fixture{"1", "2", 0, 2, table};
  return T::work(fixture);
}

Value feedOf(const Value& entry) { return T::feedPage(Value::array({entry}), 1); }

std::shared_ptr<PersonalCenterViewController> centreOf(T& t) {
  const auto tabs = t.shownAs<UITabBarController>();
  return tabs ? std::dynamic_pointer_cast<PersonalCenterViewController>(tabs->selectedViewController()) : nullptr;
}

void openSquare(T& t, const Value& entry) {
  t.scripted().reply("SjIndex", "index", T::ok(feedOf(entry)));
  t.showSquare();
}

std::shared_ptr<SquareObject> squareWork(T& t) {
  const auto feed = t.shownAs<SquareFeedUnderTest>();
  if (!feed || feed->groupListArray().empty()) return nullptr;
  return SquareListItems::work(feed->groupListArray()[0]);
}

std::string squareListed(T& t) {
  const auto feed = t.shownAs<SquareFeedUnderTest>();
  return feed ? "listed " + std::to_string(feed->groupListArray().size()) : "(no feed)";
}

std::shared_ptr<DetailViewController> openActivity(T& t, ActivityRecord record, const Value& works) {
  t.scripted().replyByDefault("SjActivity", "actInfo", T::ok(activityJSON(record)));
  t.scripted().reply("SjActivity", "actWorks", T::ok({{"feedList", works}, {"total_page", 1}, {"total_count", 1}}));
  const auto page = DetailViewController::initWithActivityId(record.id);
  page->setTitle("活动详情");
  page->setHuodong(HuoDongObject::parseHuoDongWithDictionary(activityJSON(record)));
  t.show(page);
  T::answered();
  RunLoopTesting::advance(1);
  return page;
}

std::shared_ptr<PerCtrTableViewCell> activityHeader(T& t) {
  const auto page = t.shownAs<DetailViewController>();
  if (!page) return nullptr;
  page->tableView()->setContentOffset(CGPointMake(0, 0));
  page->tableView()->layoutIfNeeded();
  return page->header();
}

void openProfile(T& t, const Value& entry) {
  Value me = LikeScreens::viewer();
  t.scripted().replyByDefault("SjUserCenter", "user_profile", T::ok(me));
  t.scripted().reply("SjIndex", "index", T::ok(feedOf(entry)));
  const auto page = PersonalProfileTableViewController::initWithCustom_withUserID(false, T::kUserId);
  t.show(page);
  RunLoopTesting::waitUntil([page] { return page->request(); }, kPatienceSeconds);
  T::answered();
  tapLarge(page->tableView(), page->largeBtn());
}

void openCentre(T& t, const Value& entry) {
  t.scripted().replyWhen("SjIndex", "index", "page", "1", T::ok(feedOf(entry)));
  const auto centre = PersonalCenterViewController::init();
  t.showSecondTab(centre);
  RunLoopTesting::waitUntil([centre] { return centre->request(); }, kPatienceSeconds);
  T::answered();
  tapLarge(centre->tableView(), centre->largeBtn());
}

// ---- Lists that words are sent into

constexpr const char* kComment = "拍得真好";
constexpr const char* kReply = "谢谢";
constexpr const char* kMessage = "晚上见";

// A work's latest comments as the server holds them, newest first: another
// person's, and an earlier comment of the signed-in user's with the very
// words the test sends (a person may write "拍得真好" twice on purpose);
// with the new one on top once the server has stored it.
Value commentPage(const std::string& words, bool withNew) {
  const auto entry = [](const std::string& id, const std::string& uid, const std::string& text) {
    return Value{{"uid", uid},
                 {"content", text},
                 {"create_format_time", "刚刚"},
                 {"userInfo", {{"user_id", uid}, {"user_name", uid == T::kUserId ? T::kUserName : "阿青"}}},
                 {"comment_info", {{"comment_id", id}, {"content", text}}}};
  };
  Value list = Value::array();
  if (withNew) list.push_back(entry("c9", T::kUserId, words));
  list.push_back(entry("c2", "2", "好看"));
  list.push_back(entry("c1", T::kUserId, words));
  return {{"user_list", list}, {"total_page", 1}, {"total_count", std::to_string(list.size())}};
}

// The server's answers to a list's reads around a send of `words`: before
// the write, after a lost reply (held until "read"), and later.
void listHeld(T& t, const std::string& mod, const std::string& act, const Value& before, const Value& after) {
  t.scripted().reply(mod, act, T::ok(before));
  t.scripted().reply(mod, act, T::ok(after).heldUntil("read"));
  t.scripted().replyByDefault(mod, act, T::ok(after));
}

// A conversation's latest messages as the server holds them, newest first:
// the partner's, and an earlier message of the signed-in user's with the
// same words; with the new one on top once stored.
Value messagePage(bool withNew) {
  const auto entry = [](const std::string& id, bool mine, const std::string& text) {
    return Value{{"message_id", id},     {"is_new", 0},     {"content", text}, {"send_format_time", "刚刚"},
                 {"send_time", "1700000000"}, {"is_me_send", mine ? 1 : 0}};
  };
  Value list = Value::array();
  if (withNew) list.push_back(entry("m9", true, kMessage));
  list.push_back(entry("m2", false, "好"));
  list.push_back(entry("m1", true, kMessage));
  return {{"message_info", {{"to_user_id", "2"}, {"to_user_name", "阿青"}, {"to_user_avatar", "/a/2.jpg"}}},
          {"message_detail_list", list},
          {"total_page", 1},
          {"total_count", list.size()}};
}

// The user's conversations, with partner 2's ("8", begun by the first
// message) or without it.
Value conversationsWith(bool started) {
  const auto entry = [](const std::string& listId, const std::string& partner) {
    return Value{{"list_id", listId},
                 {"to_user", {{"to_user_id", partner}, {"to_user_name", "某人"}, {"to_user_avatar", ""}}},
                 {"last_message", {{"content", "在吗"}}},
                 {"date", {{"create_format_time", "刚刚"}}},
                 {"new_message_count", "0"}};
  };
  Value list = Value::array({entry("5", "3")});
  if (started) list.push_back(entry("8", "2"));
  return {{"message_list", list}, {"total_page", 1}, {"total_count", list.size()}};
}

// The conversation a first message began: that message alone.
Value firstMessagePage() {
  Value page = messagePage(true);
  page["message_detail_list"] = Value::array({page["message_detail_list"][0]});
  page["total_count"] = 1;
  return page;
}

// The send button of a comment bar as a person sees it.
std::string sendLook(const std::shared_ptr<UIButton>& button) { return ", send " + buttonLook(button); }

std::shared_ptr<ContentViewController> openDetailPage(T& t, bool own, const Value& comments = {
                                                                           {"user_list", Value::array()},
                                                                           {"total_page", 0},
                                                                           {"total_count", 0}}) {
  auto work = ContentObject::init();
  auto author = UserObject::init();
  author->user_id = own ? T::kUserId : "2";
  author->userName = "作者";
  work->user = author;
  work->content = "老街的夜";
  work->groupID = "g1";
  work->appRowID = "f1";
  work->commentCount = "0";
  work->likeCount = "0";
  t.scripted().replyByDefault("SjSqu", "comment_squ_list", T::ok(comments));
  const auto page = ContentViewController::initWithCustom(true);
  page->setContentObject(work);
  page->setTitle("正文");
  t.show(page);
  return page;
}

std::string detailPageShown(T& t) {
  const auto page = t.shownAs<ContentViewController>();
  if (!page) return "(left the page)";
  return "comments " + std::to_string(page->contentObject()->commentArray.size()) + ", field \"" +
         page->textView()->text() + "\"" + sendLook(page->sendBtn());
}

// ---- The controls

void addLikes(std::vector<Control>& all) {
  const char* ids[] = {"SquareFeed", "WorkDetailPage", "ActivityPageWorks", "ProfileWorks", "PersonalCentreWorks"};
  std::size_t i = 0;
  for (const auto& screen : LikeScreens::all()) {
    Control like;
    like.id = std::string("Like") + ids[i++];
    like.mod = "SjSqu";
    like.act = "add_digg";
    like.open = [screen](T& t) { screen.open(t, false); };
    like.tap = [screen](T& t) { return tapView(screen.button(t)); };
    like.shown = [screen](T& t) {
      std::ostringstream out;
      out << screen.shown(t);
      return out.str();
    };
    like.refusedToast = "点赞失败";
    like.readMod = screen.readMod;
    like.readAct = screen.readAct;
    like.serverState = [screen](T& t, bool done) {
      t.scripted().reply(screen.readMod, screen.readAct, T::ok(LikeScreens::detailOf(done)).heldUntil("read"));
    };
    all.push_back(like);
  }
}

void addFollows(std::vector<Control>& all) {
  for (const auto& screen : FollowScreens::all()) {
    Control follow;
    follow.id = "Follow";
    for (const char c : std::string(screen.name)) {
      if (std::isalnum(static_cast<unsigned char>(c))) {
        follow.id += c;
      } else if (c == ' ' && !follow.id.empty()) {
        follow.id += '_';
      }
    }
    follow.mod = "SjUser";
    follow.act = "add_interest";
    follow.open = [screen](T& t) { screen.open(t, false); };
    follow.tap = [screen](T& t) { return tapView(screen.control(t)); };
    follow.shown = [screen](T& t) {
      return FollowScreens::look(screen.control(t)) + ", recorded " + (screen.recorded(t) ? "followed" : "not followed");
    };
    follow.refusedToast = "关注失败";
    follow.readMod = "SjUserCenter";
    follow.readAct = "user_profile";
    follow.serverState = [screen](T& t, bool done) {
      t.scripted().replyWhen("SjUserCenter", "user_profile", "user_id", FollowScreens::kOther,
                             T::ok(FollowScreens::profileOf(done)).heldUntil("read"));
      screen.serverHolds(t, done);
    };
    if (screen.takenToast) follow.takenToasts = {screen.takenToast};
    all.push_back(follow);
  }
}

// The read and the endings both joins share: the activity checks its
// participants, and a join the server holds waits for review; the screen
// reads the activity after every answer.
void readsTheActivityBack(Control& c, const char* activityId) {
  c.readMod = "SjActivity";
  c.readAct = "actInfo";
  c.readsAfterEveryAnswer = true;
  c.serverState = [activityId](T& t, bool done) {
    ActivityRecord record{activityId};
    if (done) record.relation = ActivityRelationshipPending;
    t.scripted().reply("SjActivity", "actInfo", T::ok(activityJSON(record)).heldUntil("read"));
  };
  c.takenToasts = {ActivityJoin::kJoinSucceeded};
}

void addJoins(std::vector<Control>& all) {
  Control page;
  page.id = "JoinActivityPage";
  page.mod = "SjActivity";
  page.act = "userAddAct";
  page.open = [](T& t) {
    t.scripted().replyByDefault("SjUserCenter", "user_profile", T::ok(LikeScreens::viewer()));
    openActivity(t, {"7"}, Value::array({workJSON({"1"})}));
  };
  page.tap = [](T& t) {
    const auto header = activityHeader(t);
    return header && tapView(header->joinGameButton());
  };
  page.shown = [](T& t) {
    const auto header = activityHeader(t);
    const auto page = t.shownAs<DetailViewController>();
    return (header ? buttonLook(header->joinGameButton()) : "(no header)") + ", relation " +
           std::to_string(page ? page->huodong()->self_activityRelationship : 99);
  };
  page.refusedToast = "申请参加失败";
  readsTheActivityBack(page, "7");
  all.push_back(page);

  Control tile;
  tile.id = "JoinActivitiesTabTile";
  tile.mod = "SjActivity";
  tile.act = "userAddAct";
  tile.open = [](T& t) {
    t.scripted().reply("SjActivity", "index",
                       T::ok({{"act_list", activityList(1, 1)}, {"total_page", 1}, {"total_count", 1}}));
    // What a refused join then reads of the activity: as it was.
    t.scripted().replyByDefault("SjActivity", "actInfo", T::ok(activityList(1, 1)[0]));
    t.showSecondTab(ActivityTimelineViewController::init());
    T::answered();
  };
  const auto latest = [](T& t) -> std::shared_ptr<BaseActivityViewController> {
    const auto tabs = t.shownAs<UITabBarController>();
    const auto timeline =
        tabs ? std::dynamic_pointer_cast<ActivityTimelineViewController>(tabs->selectedViewController()) : nullptr;
    return timeline ? timeline->latestVC() : nullptr;
  };
  const auto tileOf = [latest](T& t) { return firstActivityTile(latest(t)); };
  tile.tap = [tileOf](T& t) {
    const auto shown = tileOf(t);
    return shown && tapView(shown->joinGameButton());
  };
  tile.shown = [latest, tileOf](T& t) {
    const auto list = latest(t);
    const auto shown = tileOf(t);
    return (shown ? buttonLook(shown->joinGameButton()) : "(no tile)") + ", relation " +
           std::to_string(list && !list->dataArray().empty() ? list->dataArray()[0]->self_activityRelationship : 99);
  };
  tile.refusedToast = "申请参加失败";
  readsTheActivityBack(tile, "1");
  all.push_back(tile);
}

void addReviews(std::vector<Control>& all) {
  for (const bool pass : {true, false}) {
    Control review;
    review.id = pass ? "PassParticipant" : "RejectParticipant";
    review.mod = "SjActivity";
    review.act = pass ? "userPassAct" : "userRefuseAct";
    review.open = [](T& t) {
      t.scripted().replyByDefault("SjUserCenter", "user_profile", T::ok(LikeScreens::viewer()));
      ActivityRecord mine{"7"};
      mine.organiser = T::kUserId;
      openActivity(t, mine, Value::array({workJSON({"1"})}));
      t.scripted().reply("SjActivity", "addActZavofan",
                         T::ok({{"user_list", Value::array({participantJSON("3", 0)})},
                                {"total_page", 1},
                                {"total_count", 1}}));
      ASSERT_TRUE(Finger::tap(activityHeader(t)->zavofanButton())) << Finger::lastError();
      T::answered();
      RunLoopTesting::advance(DetailViewController::kTabReloadDelay);
    };
    const auto row = [](T& t) {
      const auto page = t.shownAs<DetailViewController>();
      return page ? rowIn<ZavoFanTableViewCell>(page->tableView(), 1, 0) : nullptr;
    };
    review.tap = [row, pass](T& t) {
      const auto cell = row(t);
      return cell && tapView(pass ? cell->passButton() : cell->rejectButton());
    };
    review.shown = [row](T& t) {
      const auto cell = row(t);
      const auto page = t.shownAs<DetailViewController>();
      if (!cell || !page) return std::string("(no row)");
      return "pass " + buttonLook(cell->passButton()) + ", reject " + buttonLook(cell->rejectButton()) + ", status " +
             std::to_string(page->huodong()->joinedArray[0]->userStatus);
    };
    review.refusedToast = "操作失败!";
    review.readMod = "SjActivity";
    review.readAct = "addActZavofan";
    review.serverState = [pass](T& t, bool done) {
      const long long status = done ? (pass ? 1 : -1) : 0;
      t.scripted().reply("SjActivity", "addActZavofan",
                         T::ok({{"user_list", Value::array({participantJSON("3", status)})},
                                {"total_page", 1},
                                {"total_count", 1}})
                             .heldUntil("read"));
    };
    // A pass of one already passed (or a reject of one rejected).
    review.alreadySo = pass ? "该用户已通过" : "已拒绝";
    all.push_back(review);
  }
}

// Whether a deletion is out for the work (a square work, or one inside an
// activity): a second one asks nothing.
std::string deletionOut(const std::string& groupId, bool activityWork = false) {
  return flag(WritesInFlight::isOut(WritesInFlight::deletion(groupId, activityWork)), "waiting");
}

// How the server holds a work that a deletion's lost reply leaves in
// doubt: its detail (held until "read") is there, or refused as gone.
void workHeld(T& t, const char* mod, const char* act, bool deleted) {
  t.scripted().reply(mod, act,
                     (deleted ? T::refusal("作品不存在") : T::ok(LikeScreens::detailOf(false))).heldUntil("read"));
}

// The read and the endings every work deletion shares.
void readsTheWorkBack(Control& c, const char* mod = "SjSqu", const char* act = "detail") {
  c.readMod = mod;
  c.readAct = act;
  c.serverState = [mod, act](T& t, bool done) { workHeld(t, mod, act, done); };
  c.takenToasts = {"删除成功！"};
  c.alreadySo = "作品不存在";
}

void addDeletions(std::vector<Control>& all) {
  Control square;
  square.id = "DeleteSquareFeed";
  square.mod = "SjOther";
  square.act = "delWorks";
  square.open = [](T& t) { openSquare(t, ownWork()); };
  square.tap = [](T& t) { return deleteFromCard(t.shownAs<SquareFeedUnderTest>()->tableView(), 0, 2); };
  square.shown = [](T& t) { return squareListed(t) + deletionOut("1"); };
  square.refusedToast = "删除失败";
  readsTheWorkBack(square);
  all.push_back(square);

  Control detail;
  detail.id = "DeleteWorkDetailPage";
  detail.mod = "SjOther";
  detail.act = "delWorks";
  detail.open = [](T& t) { openDetailPage(t, true); };
  detail.tap = [](T&) {
    if (!UserInput::tapPicture("3dot") || !Finger::tap("删除")) return false;
    RunLoopTesting::advance(1);
    return Finger::tapAlertButton("确认");
  };
  detail.shown = [](T& t) {
    const bool shows = t.shownAs<ContentViewController>() == t.rootStack()->topViewController();
    return std::string(shows ? "the page shows" : "the page has gone") + deletionOut("g1");
  };
  detail.refusedToast = "删除失败";
  readsTheWorkBack(detail);
  all.push_back(detail);

  Control activity;
  activity.id = "DeleteActivityPageWorks";
  activity.mod = "SjOther";
  activity.act = "delWorks";
  activity.open = [](T& t) {
    t.scripted().replyByDefault("SjUserCenter", "user_profile", T::ok(LikeScreens::viewer()));
    const auto page = openActivity(t, {"7"}, Value::array({ownWork("activitygrouppic")}));
    tapLarge(page->tableView(), page->largeBtn());
  };
  activity.tap = [](T& t) { return deleteFromCard(t.shownAs<DetailViewController>()->tableView(), 1, 2); };
  activity.shown = [](T& t) {
    return "listed " + std::to_string(t.shownAs<DetailViewController>()->huodong()->groupListArray.size()) +
           deletionOut("1", true);
  };
  activity.refusedToast = "删除失败";
  // A work inside an activity is read by its own detail.
  readsTheWorkBack(activity, "SjActivity", "actGroupDetails");
  all.push_back(activity);

  Control profile;
  profile.id = "DeleteProfileWorks";
  profile.mod = "SjOther";
  profile.act = "delWorks";
  profile.open = [](T& t) { openProfile(t, ownWork()); };
  profile.tap = [](T& t) {
    return deleteFromCard(t.shownAs<PersonalProfileTableViewController>()->tableView(), 1, 1);
  };
  profile.shown = [](T& t) {
    return "listed " + std::to_string(t.shownAs<PersonalProfileTableViewController>()->groupListArray().size()) +
           deletionOut("1");
  };
  profile.refusedToast = "删除失败";
  readsTheWorkBack(profile);
  all.push_back(profile);

  Control centre;
  centre.id = "DeletePersonalCentreWorks";
  centre.mod = "SjOther";
  centre.act = "delWorks";
  centre.open = [](T& t) { openCentre(t, ownWork()); };
  centre.tap = [](T& t) { return deleteFromCard(centreOf(t)->tableView(), 1, 1); };
  centre.shown = [](T& t) {
    return "listed " + std::to_string(centreOf(t)->groupListArray().size()) + deletionOut("1");
  };
  centre.refusedToast = "删除失败";
  readsTheWorkBack(centre);
  all.push_back(centre);
}

// A row that sends words into the list at (mod, act), whose latest page
// `page` gives: it reads the page before it writes, and after a lost reply.
void sendsWordsInto(Control& c, const std::string& mod, const std::string& act, const std::string& words,
                    std::function<Value(bool)> page, const std::string& failure) {
  c.words = words;
  c.readMod = mod;
  c.readAct = act;
  c.readsBeforeWrite = 1;
  c.wordsPage = page;
  c.serverState = [mod, act, page](T& t, bool done) { listHeld(t, mod, act, page(false), page(done)); };
  c.lostToasts = std::vector<std::string>{failure};
}

// A comment row's lost-reply ending: the work's latest comments at (mod, act).
void lostComment(Control& c, const std::string& mod, const std::string& act, const std::string& words,
                 const std::string& failure) {
  sendsWordsInto(c, mod, act, words, [words](bool withNew) { return commentPage(words, withNew); }, failure);
}

void addComments(std::vector<Control>& all) {
  Control square;
  square.id = "CommentSquareInputBar";
  square.mod = "SjSqu";
  square.act = "add_comment";
  square.open = [](T& t) { openSquare(t, othersWork()); };
  square.prepare = [](T& t) { commentOnCard(t.shownAs<SquareFeedUnderTest>()->tableView(), 0, 2); };
  square.tap = [](T& t) { return tapView(t.shownAs<SquareFeedUnderTest>()->sendBtn()); };
  square.again = [](T& t) {
    return raiseBar(t.shownAs<SquareFeedUnderTest>()->tableView(), 0, 2) &&
           tapView(t.shownAs<SquareFeedUnderTest>()->sendBtn());
  };
  square.shown = [](T& t) {
    const auto work = squareWork(t);
    const auto feed = t.shownAs<SquareFeedUnderTest>();
    return (work ? commentsOf(*work) : "(no work)") + ", field \"" + feed->textView()->text() + "\"" +
           sendLook(feed->sendBtn());
  };
  square.refusedToast = "评论失败";
  square.failedToasts = {"评论失败"};
  lostComment(square, "SjSqu", "comment_squ_list", kComment, "评论失败");
  all.push_back(square);

  Control detail;
  detail.id = "CommentWorkDetailPage";
  detail.mod = "SjSqu";
  detail.act = "add_comment";
  detail.open = [](T& t) { openDetailPage(t, false, commentPage(kComment, false)); };
  detail.prepare = [](T& t) {
    ASSERT_TRUE(UserInput::typeInto(t.shownAs<ContentViewController>()->textView(), kComment));
  };
  detail.tap = [](T& t) { return tapView(t.shownAs<ContentViewController>()->sendBtn()); };
  // Words that come back after a send bring the page's bar back into view
  // with them: 发送 is in reach without a stroke of the page.
  detail.again = [](T& t) { return tapView(t.shownAs<ContentViewController>()->sendBtn()); };
  detail.shown = detailPageShown;
  detail.refusedToast = "评论失败";
  detail.failedToasts = {"评论失败"};
  lostComment(detail, "SjSqu", "comment_squ_list", kComment, "评论失败");
  detail.readsAfterEveryAnswer = true;
  all.push_back(detail);

  Control activity;
  activity.id = "CommentActivityPage";
  activity.mod = "SjSqu";
  activity.act = "add_comment";
  activity.open = [](T& t) {
    t.scripted().replyByDefault("SjUserCenter", "user_profile", T::ok(LikeScreens::viewer()));
    const auto page = openActivity(t, {"7"}, Value::array({othersWork("activitygrouppic")}));
    tapLarge(page->tableView(), page->largeBtn());
  };
  activity.prepare = [](T& t) { commentOnCard(t.shownAs<DetailViewController>()->tableView(), 1, 2); };
  activity.tap = [](T& t) { return tapView(t.shownAs<DetailViewController>()->inputBar()->sendBtn()); };
  activity.again = [](T& t) {
    return raiseBar(t.shownAs<DetailViewController>()->tableView(), 1, 2) &&
           tapView(t.shownAs<DetailViewController>()->inputBar()->sendBtn());
  };
  activity.shown = [](T& t) {
    const auto page = t.shownAs<DetailViewController>();
    return commentsOf(*page->huodong()->groupListArray[0]) + ", field \"" + page->inputBar()->textView()->text() +
           "\"" + sendLook(page->inputBar()->sendBtn());
  };
  activity.refusedToast = "评论失败";
  activity.failedToasts = {"评论失败"};
  // An activity work's comments are filed under the activity's table.
  lostComment(activity, "SjActivity", "comment_act_list", kComment, "评论失败");
  all.push_back(activity);

  Control centre;
  centre.id = "CommentPersonalCentreWorks";
  centre.mod = "SjSqu";
  centre.act = "add_comment";
  centre.open = [](T& t) { openCentre(t, othersWork()); };
  centre.prepare = [](T& t) { commentOnCard(centreOf(t)->tableView(), 1, 1); };
  centre.tap = [](T& t) { return tapView(centreOf(t)->commentBar()->sendBtn()); };
  centre.again = [](T& t) {
    return raiseBar(centreOf(t)->tableView(), 1, 1) && tapView(centreOf(t)->commentBar()->sendBtn());
  };
  centre.shown = [](T& t) {
    const auto shown = centreOf(t);
    return commentsOf(*shown->groupListArray()[0]) + ", field \"" + shown->commentBar()->textView()->text() + "\"" +
           sendLook(shown->commentBar()->sendBtn());
  };
  centre.refusedToast = "评论失败";
  centre.failedToasts = {"评论失败"};
  lostComment(centre, "SjSqu", "comment_squ_list", kComment, "评论失败");
  all.push_back(centre);

  Control profile;
  profile.id = "CommentProfileWorks";
  profile.mod = "SjSqu";
  profile.act = "add_comment";
  profile.open = [](T& t) { openProfile(t, othersWork()); };
  profile.prepare = [](T& t) { commentOnCard(t.shownAs<PersonalProfileTableViewController>()->tableView(), 1, 1); };
  profile.tap = [](T&) { return Finger::tap("发送"); };
  profile.again = [](T& t) {
    return raiseBar(t.shownAs<PersonalProfileTableViewController>()->tableView(), 1, 1) && Finger::tap("发送");
  };
  profile.shown = [](T& t) {
    const auto page = t.shownAs<PersonalProfileTableViewController>();
    const auto field = commentFieldIn(page->view());
    const auto bar = field ? field->superview() : nullptr;
    std::shared_ptr<UIButton> send;
    for (const auto& child : bar ? bar->subviews() : std::vector<std::shared_ptr<UIView>>{}) {
      if (const auto button = std::dynamic_pointer_cast<UIButton>(child); button && button->currentTitle() == "发送") {
        send = button;
      }
    }
    return commentsOf(*page->groupListArray()[0]) + ", field \"" + (field ? field->text() : "(none)") + "\"" +
           sendLook(send);
  };
  profile.refusedToast = "评论失败";
  profile.failedToasts = {"评论失败"};
  lostComment(profile, "SjSqu", "comment_squ_list", kComment, "评论失败");
  all.push_back(profile);

  Control list;
  list.id = "CommentCommentsPage";
  list.mod = "SjSqu";
  list.act = "add_comment";
  list.open = [](T& t) {
    t.scripted().replyByDefault("SjSqu", "comment_squ_list", T::ok(commentPage(kComment, false)));
    auto content = ContentObject::init();
    content->groupID = "g7";
    content->appRowID = "r7";
    content->user = UserObject::init();
    content->user->user_id = "5";
    const auto screen = CommentViewController::init();
    screen->setContentObject(content);
    screen->setTitle("评论");
    t.show(screen);
  };
  list.prepare = [](T& t) {
    ASSERT_TRUE(UserInput::typeInto(t.shownAs<CommentViewController>()->textView(), kComment));
    RunLoopTesting::advance(0.5);
  };
  list.tap = [](T& t) { return tapView(t.shownAs<CommentViewController>()->sendBtn()); };
  list.shown = [](T& t) {
    const auto screen = t.shownAs<CommentViewController>();
    const auto& comments = screen->commentArray();
    return "comments " + std::to_string(comments ? comments->size() : 0) + ", field \"" +
           screen->textView()->text() + "\"" + sendLook(screen->sendBtn());
  };
  list.refusedToast = "评论失败";
  list.failedToasts = {"评论失败"};
  lostComment(list, "SjSqu", "comment_squ_list", kComment, "评论失败");
  all.push_back(list);

  Control compose;
  compose.id = "ReplyComposeScreen";
  compose.mod = "SjSqu";
  compose.act = "add_comment";
  compose.open = [](T& t) {
    const auto screen = PublishViewController::initForCommentWithSourceID_toCommentID_toUID("11", "22", "33");
    t.show(screen);
  };
  compose.prepare = [](T& t) {
    ASSERT_TRUE(t.shownAs<PublishViewController>()->textView()->type(kReply));
    RunLoopTesting::runUntilIdle();
  };
  compose.tap = [](T&) { return Finger::tap("发送"); };
  compose.shown = [](T& t) {
    const auto screen = t.shownAs<PublishViewController>();
    const bool showing = screen && t.rootStack()->topViewController() == screen;
    return std::string(showing ? "showing" : "closed") + ", text \"" + (screen ? screen->textView()->text() : "") +
           "\", " + (screen ? barItemLook(screen->sendItem()) : "");
  };
  compose.refusedToast = "评论失败";
  lostComment(compose, "SjSqu", "comment_squ_list", kReply, kNetwork);
  all.push_back(compose);
}

void addMessages(std::vector<Control>& all) {
  Control chat;
  chat.id = "MessageChat";
  chat.mod = "SjUserCenter";
  chat.act = "message_send";
  chat.open = [](T& t) {
    t.scripted().replyByDefault("SjUserCenter", "user_profile", T::ok(LikeScreens::viewer()));
    t.scripted().replyByDefault("SjUserCenter", "message_detail", T::ok(messagePage(false)));
    t.show(ChatTableViewController::initWithListID("7"));
  };
  chat.prepare = [](T& t) {
    ASSERT_TRUE(
        UserInput::typeInto(t.shownAs<ChatTableViewController>()->messageInputView()->inputTextView(), kMessage));
  };
  chat.tap = [](T& t) { return tapView(t.shownAs<ChatTableViewController>()->messageInputView()->sendButton()); };
  // The words still the person's, wherever they wait: in the bar, or in an
  // unsent message (a red "!" beside it) once a send did not go.
  chat.shown = [](T& t) {
    const auto screen = t.shownAs<ChatTableViewController>();
    std::size_t sent = 0;
    std::string kept = screen->messageInputView()->inputTextView()->text();
    for (const auto& message : screen->messages()) {
      if (message->showsFailureMark()) {
        kept += (kept.empty() ? "" : " / ") + message->text();
      } else {
        ++sent;
      }
    }
    return "messages " + std::to_string(sent) + ", words \"" + kept + "\", send " +
           buttonLook(screen->messageInputView()->sendButton());
  };
  // Again: the unsent message's "!", then "重发".
  chat.again = [](T& t) {
    const auto screen = t.shownAs<ChatTableViewController>();
    const auto table = screen->messageTableView();
    for (long row = table->numberOfRowsInSection(0) - 1; row >= 0; --row) {
      const auto path = NSIndexPath::indexPathForRow_inSection(row, 0);
      table->scrollToRowAtIndexPath_atScrollPosition_animated(path, UITableViewScrollPosition::Middle, false);
      table->layoutIfNeeded();
      const auto cell = std::dynamic_pointer_cast<MessageTableViewCell>(table->cellForRowAtIndexPath(path));
      if (!cell || !cell->message() || !cell->message()->showsFailureMark()) continue;
      return Finger::tap(cell->failureMarkButton()) && Finger::tap(ChatTableViewController::kSendAgain);
    }
    return false;
  };
  chat.refusedToast = "发送失败";
  chat.failedToasts = {"网络连接失败！"};
  sendsWordsInto(chat, "SjUserCenter", "message_detail", kMessage, messagePage, "网络连接失败！");
  all.push_back(chat);

  // A first message to a person, from a chat begun for them: the server
  // starts their conversation with it (list "8"), which the chat then finds
  // among the user's conversations.
  Control first = chat;
  first.id = "MessageNewChat";
  first.act = "message_create";
  first.open = [](T& t) {
    t.scripted().replyByDefault("SjUserCenter", "user_profile", T::ok(LikeScreens::viewer()));
    // No conversation with them yet: a new chat, empty.
    t.scripted().reply("SjUserCenter", "message_list", T::ok(conversationsWith(false)));
    // Its read as a chat with no conversation ("-1") only: a chat opened
    // again once the words may have gone reads conversation "8".
    t.scripted().replyWhen("SjUserCenter", "message_detail", "list_id", "-1",
                           T::ok({{"message_detail_list", Value::array()}, {"total_page", 0}, {"total_count", 0}}));
    // Conversation "8" once it is there: the message alone.
    t.scripted().replyByDefault("SjUserCenter", "message_detail", T::ok(firstMessagePage()));
    t.show(ChatTableViewController::initWithToUserID("2"));
  };
  sendsWordsInto(first, "SjUserCenter", "message_list", kMessage, conversationsWith, "网络连接失败！");
  all.push_back(first);

  // A finger swipes left across the row and taps the 删除 that shows.
  Control conversation;
  conversation.id = "DeleteConversation";
  conversation.mod = "SjOther";
  conversation.act = "delMsgList";
  const auto conversationEntry = [] {
    return Value{{"list_id", "5"},
                 {"to_user", {{"to_user_id", "2"}, {"to_user_name", "阿青"}, {"to_user_avatar", ""}}},
                 {"last_message", {{"content", "在吗"}}},
                 {"date", {{"create_format_time", "刚刚"}}},
                 {"new_message_count", "0"}};
  };
  conversation.open = [conversationEntry](T& t) {
    t.scripted().replyByDefault(
        "SjUserCenter", "message_list",
        T::ok({{"message_list", Value::array({conversationEntry()})}, {"total_page", 1}, {"total_count", 1}}));
    t.showSecondTab(MessageViewController::init());
  };
  const auto centre = [](T& t) {
    const auto tabs = t.shownAs<UITabBarController>();
    return tabs ? std::dynamic_pointer_cast<MessageViewController>(tabs->selectedViewController()) : nullptr;
  };
  conversation.tap = [centre](T& t) {
    const auto shown = centre(t);
    return shown && shown->tableView()->swipeLeftOnRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 1)) &&
           Finger::tap("删除");
  };
  conversation.shown = [centre](T& t) {
    const auto shown = centre(t);
    return "conversations " + std::to_string(shown->messageListArray().size()) + ", rows " +
           std::to_string(shown->tableView()->numberOfRowsInSection(1)) +
           flag(WritesInFlight::isOut(WritesInFlight::conversationDeletion("5")), "waiting");
  };
  conversation.refusedToast = "删除失败！";
  conversation.readMod = "SjUserCenter";
  conversation.readAct = "message_list";
  conversation.serverState = [conversationEntry](T& t, bool done) {
    t.scripted().reply("SjUserCenter", "message_list",
                       T::ok({{"message_list", done ? Value::array() : Value::array({conversationEntry()})},
                              {"total_page", 1},
                              {"total_count", done ? 0 : 1}})
                           .heldUntil("read"));
  };
  conversation.alreadySo = "会话不存在";
  all.push_back(conversation);
}

void addProfileEdits(std::vector<Control>& all) {
  for (const bool name : {true, false}) {
    Control edit;
    edit.id = name ? "EditNickname" : "EditIntro";
    edit.mod = "SjUserCenter";
    edit.act = "edit_profile";
    edit.open = [name](T& t) {
      // The profile editor below it.
      t.rootStack()->pushViewController_animated(std::make_shared<UIViewController>(), false);
      auto editor = EditInfoViewController::initWithChangeType(name ? EditInfoTypeName : EditInfoTypeDescr);
      if (name) {
        editor->setName("小明");
      } else {
        editor->setDescr("爱拍照");
      }
      t.show(editor);
    };
    edit.prepare = [name](T& t) {
      const auto editor = t.shownAs<EditInfoViewController>();
      ASSERT_TRUE(UserInput::typeInto(name ? std::static_pointer_cast<UIView>(editor->NameTf())
                                           : std::static_pointer_cast<UIView>(editor->descrTv()),
                                      name ? "大明" : "爱拍夜景"));
    };
    edit.tap = [](T&) { return Finger::tap("保存"); };
    edit.shown = [name](T& t) {
      const auto editor = t.shownAs<EditInfoViewController>();
      const bool showing = editor && t.rootStack()->topViewController() == editor;
      return std::string(showing ? "editing" : "closed") + ", text \"" +
             (name ? editor->NameTf()->text() : editor->descrTv()->text()) + "\", " + barItemLook(editor->saveItem());
    };
    edit.refusedToast = "修改失败";
    edit.readMod = "SjUserCenter";
    edit.readAct = "user_profile";
    edit.serverState = [name](T& t, bool done) {
      Value profile = LikeScreens::viewer();
      profile["user_name"] = name && done ? "大明" : "小明";
      profile["descr"] = !name && done ? "爱拍夜景" : "爱拍照";
      t.scripted().reply("SjUserCenter", "user_profile", T::ok(profile).heldUntil("read"));
    };
    all.push_back(edit);
  }

  Control avatar;
  avatar.id = "EditAvatar";
  avatar.mod = "SjUserCenter";
  avatar.act = "edit_profile";
  avatar.open = [](T& t) { t.show(EditPersonalInfoViewController::init()); };
  // A picture taken with the camera from the avatar's sheet.
  avatar.prepare = [](T& t) {
    ASSERT_NO_FATAL_FAILURE(takeAvatarWithCamera(*t.shownAs<EditPersonalInfoViewController>()));
    RunLoopTesting::runUntilIdle();
  };
  avatar.tap = [](T&) { return Finger::tap("完成"); };
  avatar.shown = [](T& t) {
    const auto editor = t.shownAs<EditPersonalInfoViewController>();
    const bool showing = editor && t.rootStack()->topViewController() == editor;
    return std::string(showing ? "editing" : "closed") + ", " + barItemLook(editor->doneItem());
  };
  avatar.refusedToast = "修改失败";
  avatar.readMod = "SjUserCenter";
  avatar.readAct = "user_profile";
  // The server keeps each new avatar under a path of its own.
  avatar.serverState = [](T& t, bool done) {
    Value profile = LikeScreens::viewer();
    if (done) profile["user_avatar"] = "/uploads/77.jpg";
    t.scripted().reply("SjUserCenter", "user_profile", T::ok(profile).heldUntil("read"));
  };
  all.push_back(avatar);
}

// Their lost-reply endings (after the server did the step, and before) are
// AccountStepsLostReplyTest's, on the built sample server: a code request has
// nothing to read back, its read is the person's repeat, which the server
// answers as done.
void addAccountSteps(std::vector<Control>& all) {
  Control signUp;
  signUp.id = "SignUpStepOne";
  signUp.mod = "SjUser";
  signUp.act = "register_step1";
  signUp.open = [](T& t) { t.show(SignUpViewController::init()); };
  signUp.prepare = [](T& t) {
    const auto screen = t.shownAs<SignUpViewController>();
    ASSERT_TRUE(UserInput::typeInto(screen->phoneNumber(), "13800000009"));
    ASSERT_TRUE(UserInput::typeInto(screen->password(), "secret9"));
  };
  signUp.tap = [](T& t) { return tapView(t.shownAs<SignUpViewController>()->signUpButton()); };
  signUp.shown = [](T& t) {
    const auto screen = t.shownAs<SignUpViewController>();
    return std::string(t.rootStack()->topViewController() == screen ? "on the step" : "moved on") + ", " +
           buttonLook(screen->signUpButton());
  };
  signUp.refusedToast = "注册失败";
  all.push_back(signUp);

  Control reset;
  reset.id = "ResetPasswordStepOne";
  reset.mod = "SjNoLogin";
  reset.act = "reTelYzm";
  reset.open = [](T& t) { t.show(FindPasswordViewController::init()); };
  reset.prepare = [](T& t) {
    ASSERT_TRUE(UserInput::typeInto(t.shownAs<FindPasswordViewController>()->account(), "13800000004"));
  };
  reset.tap = [](T& t) { return tapView(t.shownAs<FindPasswordViewController>()->confirmButton()); };
  reset.shown = [](T& t) {
    const auto screen = t.shownAs<FindPasswordViewController>();
    return std::string(t.rootStack()->topViewController() == screen ? "on the step" : "moved on") + ", " +
           buttonLook(screen->confirmButton());
  };
  reset.refusedToast = "验证码发送失败";
  all.push_back(reset);

  Control password;
  password.id = "ResetPasswordNewPassword";
  password.mod = "SjNoLogin";
  password.act = "updatePwd";
  password.open = [](T& t) {
    auto step3 = FindPasswordSetp3ViewController::init();
    step3->setPhone("13800000004");
    step3->setCode("004321");
    t.show(step3);
  };
  password.prepare = [](T& t) {
    const auto screen = t.shownAs<FindPasswordSetp3ViewController>();
    ASSERT_TRUE(UserInput::typeInto(screen->account(), "newpass1"));
    ASSERT_TRUE(UserInput::typeInto(screen->accountAgain(), "newpass1"));
  };
  password.tap = [](T& t) { return tapView(t.shownAs<FindPasswordSetp3ViewController>()->confirmButton()); };
  password.shown = [](T& t) {
    const auto screen = t.shownAs<FindPasswordSetp3ViewController>();
    return std::string(t.rootStack()->topViewController() == screen ? "on the step" : "moved on") + ", " +
           buttonLook(screen->confirmButton());
  };
  password.refusedToast = "密码修改失败";
  all.push_back(password);

  Control binding;
  binding.id = "BindingPhoneStepOne";
  binding.mod = "SjOther";
  binding.act = "bindingPhoneFirst";
  binding.open = [](T& t) {
    auto step1 = BindingPhoneViewController::init();
    step1->setBindedPhone(std::string(""));
    t.show(step1);
  };
  binding.prepare = [](T& t) {
    ASSERT_TRUE(UserInput::typeInto(t.shownAs<BindingPhoneViewController>()->phoneNumberTextFiled(), "13800000009"));
  };
  binding.tap = [](T& t) { return tapView(t.shownAs<BindingPhoneViewController>()->confirmButton()); };
  binding.shown = [](T& t) {
    const auto screen = t.shownAs<BindingPhoneViewController>();
    return std::string(t.rootStack()->topViewController() == screen ? "on the step" : "moved on") + ", " +
           buttonLook(screen->confirmButton());
  };
  binding.refusedToast = "验证码发送失败";
  all.push_back(binding);

  Control bind;
  bind.id = "BindingPhoneStepTwo";
  bind.mod = "SjOther";
  bind.act = "bindingPhoneTwo";
  bind.open = [](T& t) {
    auto step2 = ConfirmVerifyCodeViewController::init();
    step2->setNumber("13800000009");
    t.show(step2);
  };
  bind.prepare = [](T& t) {
    ASSERT_TRUE(UserInput::typeInto(t.shownAs<ConfirmVerifyCodeViewController>()->verifyCodeTextField(), "123456"));
  };
  bind.tap = [](T& t) { return tapView(t.shownAs<ConfirmVerifyCodeViewController>()->confirmButton()); };
  bind.shown = [](T& t) {
    const auto screen = t.shownAs<ConfirmVerifyCodeViewController>();
    return std::string(t.rootStack()->topViewController() == screen ? "on the step" : "moved on") + ", " +
           buttonLook(screen->confirmButton());
  };
  bind.refusedToast = "绑定失败";
  all.push_back(bind);

  Control code;
  code.id = "SignUpCodeStep";
  code.mod = "SjUser";
  code.act = "register_step2";
  code.open = [](T& t) {
    // Opened by the sign-up step, whose token it carries.
    t.rootStack()->pushViewController_animated(SignUpViewController::init(), false);
    auto step2 = VerifyCodeViewController::init();
    step2->setPhoneNumber("13800000009");
    step2->setToken(std::string("reg-1"));
    t.show(step2);
  };
  code.prepare = [](T& t) {
    ASSERT_TRUE(UserInput::typeInto(t.shownAs<VerifyCodeViewController>()->verifyCodeTextField(), "123456"));
  };
  code.tap = [](T& t) { return tapView(t.shownAs<VerifyCodeViewController>()->confirmButton()); };
  code.shown = [](T& t) {
    const auto screen = t.shownAs<VerifyCodeViewController>();
    return std::string(t.rootStack()->topViewController() == screen ? "on the step" : "moved on") + ", " +
           buttonLook(screen->confirmButton());
  };
  code.refusedToast = "注册失败";
  all.push_back(code);
}

const std::vector<Control>& controls() {
  static const std::vector<Control> all = [] {
    std::vector<Control> list;
    addLikes(list);
    addFollows(list);
    addJoins(list);
    addReviews(list);
    addDeletions(list);
    addComments(list);
    addMessages(list);
    addProfileEdits(list);
    addAccountSteps(list);
    return list;
  }();
  return all;
}

// What every table below shares: the drivers, and each control's screen made
// ready afresh. Each case is a test of its own: a control and one ending.
class ControlsTest : public LikeScreensTest {
 protected:
  void TearDown() override {
    UIImagePickerController::resetForTesting();
    LikeScreensTest::TearDown();
  }
  // Pumps the main loop until the control's write has reached the server: a
  // control may read before it writes.
  bool writeWent(const Control& c) {
    return RunLoopTesting::waitUntil([&] { return !server.requests(c.mod, c.act).empty(); }, kPatienceSeconds);
  }
  // The control's screen, afresh, made ready for the write.
  void openControl(const Control& c) {
    resetServer();
    SentWords::resetForTesting();
    // The list words go into, as it stands: nothing is written without it.
    if (c.wordsPage) server.replyByDefault(c.readMod, c.readAct, success(c.wordsPage(false)));
    c.open(*this);
    if (c.prepare) c.prepare(*this);
  }
  void settleAll() {
    waitForReplies();
    RunLoopTesting::advance(1);
    waitForReplies();
  }
  // What the control shows once its write is taken (the server then holding
  // the item so), read on a fresh screen that is left again. Wrap in
  // ASSERT_NO_FATAL_FAILURE.
  void takenShows(const Control& c, std::string* taken) {
    ASSERT_NO_FATAL_FAILURE(openControl(c));
    server.reply(c.mod, c.act, success(Value::object()));
    if (c.serverState) {
      c.serverState(*this, true);
      server.release("read");
    }
    ASSERT_TRUE(c.tap(*this)) << "the finger reaches the control: " << Finger::lastError();
    ASSERT_TRUE(writeWent(c));
    settleAll();
    *taken = c.shown(*this);
    leave();
  }
};

// A control (its index among `controls()`) and a case of the test's own table.
using ControlAndCase = std::tuple<std::size_t, std::size_t>;

enum class Ending { RefusedWithText, RefusedWithoutText, Failed, TappedTwice };

struct Refusal {
  // Letters and digits only: part of the test's name.
  const char* id;
  Ending ending;
  Reply reply;
};

const std::vector<Refusal>& refusals() {
  static const std::vector<Refusal> all = {
      {"RefusedWithAText", Ending::RefusedWithText, T::refusal(kServerText)},
      // As a server refuses a body too large to take.
      {"RefusedWithATextAndHTTP413", Ending::RefusedWithText,
       Reply::json({{"status", 0}, {"error_info", kServerText}}).withStatus(413)},
      {"RefusedWithANullText", Ending::RefusedWithoutText, Reply::json({{"status", 0}, {"error_info", nullptr}})},
      {"RefusedWithAnEmptyText", Ending::RefusedWithoutText, Reply::json({{"status", 0}, {"error_info", ""}})},
      {"RefusedWithNoTextAtAll", Ending::RefusedWithoutText, Reply::json({{"status", 0}})},
      {"FailedHTTP500", Ending::Failed, Reply::status(500)},
      // A server that failed may have acted: only a read can tell.
      {"FailedHTTP500WithARefusalsEnvelope", Ending::Failed,
       Reply::json({{"status", 0}, {"error_info", kServerText}}).withStatus(500)},
      {"FailedTheConnectionClosedUnanswered", Ending::Failed, Reply::unanswered()},
      {"TappedTwiceBothRefused", Ending::TappedTwice, T::refusal(kServerText)},
  };
  return all;
}

class WriteControlsTest : public ControlsTest, public ::testing::WithParamInterface<ControlAndCase> {};

TEST_P(WriteControlsTest, RefusedOrFailedItEndsAsTheServerHoldsItWithAWord) {
  const Control& c = controls()[std::get<0>(GetParam())];
  const Refusal& e = refusals()[std::get<1>(GetParam())];
  ASSERT_NO_FATAL_FAILURE(openControl(c));
  const std::string before = c.shown(*this);
  const std::size_t readsBefore = c.readMod.empty() ? 0 : server.requests(c.readMod, c.readAct).size();

  server.reply(c.mod, c.act, e.reply.heldUntil("first"));
  server.reply(c.mod, c.act, refusal(kServerText).heldUntil("second"));
  ASSERT_TRUE(c.tap(*this)) << "the finger reaches the control: " << Finger::lastError();
  ASSERT_TRUE(writeWent(c)) << "the write reaches the server";
  if (e.ending == Ending::TappedTwice) {
    RunLoopTesting::advance(0.5);
    // A second finger at once: it lands, or finds the control taking none.
    (void)c.tap(*this);
    RunLoopTesting::advance(0.5);
    server.release("second");
  }
  server.release("first");
  settleAll();

  EXPECT_EQ(server.requests(c.mod, c.act).size(), 1u) << "one call at a time for the item";
  EXPECT_EQ(c.shown(*this), before) << "as the server holds it, the control taking taps again";
  const std::vector<std::string> toasts = e.ending == Ending::RefusedWithoutText ? std::vector{c.refusedToast}
                                          : e.ending == Ending::Failed           ? c.failedToasts
                                                                                 : std::vector<std::string>{kServerText};
  EXPECT_EQ(toastTexts(window), toasts);
  if (!c.readMod.empty() && !c.readsAfterEveryAnswer && e.ending != Ending::Failed) {
    EXPECT_EQ(server.requests(c.readMod, c.readAct).size(), readsBefore + c.readsBeforeWrite)
        << "a refusal needs no read";
  }
  leave();
}

std::string controlName(const ::testing::TestParamInfo<std::size_t>& info) { return controls()[info.param].id; }

INSTANTIATE_TEST_SUITE_P(EveryWriteControl, WriteControlsTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, controls().size()),
                                            ::testing::Range<std::size_t>(0, refusals().size())),
                         [](const ::testing::TestParamInfo<ControlAndCase>& info) {
                           return controls()[std::get<0>(info.param)].id + "_" +
                                  refusals()[std::get<1>(info.param)].id;
                         });

// The controls whose item's state can be read again: every like and follow,
// and every control that sends words into a list.
std::vector<std::size_t> controlsWithAState() {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < controls().size(); ++i) {
    if (controls()[i].serverState) found.push_back(i);
  }
  return found;
}

enum class Loss { None, Done, NotDone, ReadFailsToo };

struct LostReply {
  const char* id;
  Loss loss;
};

constexpr LostReply kLostReplies[] = {{"Taken", Loss::None},
                                      {"LostAfterTheServerDidIt", Loss::Done},
                                      {"LostAndNothingDone", Loss::NotDone},
                                      {"LostAndTheReadFailsToo", Loss::ReadFailsToo}};

class LostReplyTest : public ControlsTest, public ::testing::WithParamInterface<ControlAndCase> {};

TEST_P(LostReplyTest, ALostReplyEndsAsTheServerHoldsTheItem) {
  const Control& c = controls()[std::get<0>(GetParam())];
  const LostReply& e = kLostReplies[std::get<1>(GetParam())];
  // What a taken write shows, for the reply lost after the server did it.
  std::string taken;
  if (e.loss == Loss::Done) {
    ASSERT_NO_FATAL_FAILURE(takenShows(c, &taken));
  }
  ASSERT_NO_FATAL_FAILURE(openControl(c));
  const std::string before = c.shown(*this);
  const std::size_t readsBefore = server.requests(c.readMod, c.readAct).size();

  if (e.loss == Loss::None) {
    server.reply(c.mod, c.act, success(Value::object()));
    c.serverState(*this, true);
    server.release("read");
  } else {
    // The write is lost; reads after it are the ones that read back.
    auto written = std::make_shared<std::atomic<bool>>(false);
    server.replyWhen(
        c.mod, c.act,
        [written](const LoopbackServer::Request&) {
          *written = true;
          return true;
        },
        Reply::unanswered());
    if (e.loss == Loss::ReadFailsToo) {
      // Before any other reply to the read that follows the write; later
      // reads find the item as it was.
      server.replyWhen(
          c.readMod, c.readAct, [written](const LoopbackServer::Request&) { return written->load(); },
          Reply::status(500).heldUntil("read"));
      c.serverState(*this, false);
    } else {
      c.serverState(*this, e.loss == Loss::Done);
    }
  }
  ASSERT_TRUE(c.tap(*this)) << "the finger reaches the control: " << Finger::lastError();
  ASSERT_TRUE(writeWent(c)) << "the write reaches the server";
  if (e.loss != Loss::None) {
    // The lost reply reaches the app on its main loop, which then reads.
    ASSERT_TRUE(RunLoopTesting::waitUntil(
        [&] { return server.requests(c.readMod, c.readAct).size() > readsBefore + c.readsBeforeWrite; },
        kPatienceSeconds))
        << "the item's state is read";
    RunLoopTesting::advance(0.5);
    // While the read is out the control waits: a second finger asks nothing.
    (void)c.tap(*this);
    RunLoopTesting::advance(0.5);
    EXPECT_NE(c.shown(*this).find("waiting"), std::string::npos) << c.shown(*this);
    EXPECT_EQ(toastTexts(window), std::vector<std::string>{}) << "no failure is said before the server is asked";
    server.release("read");
  }
  settleAll();

  EXPECT_EQ(server.requests(c.mod, c.act).size(), 1u) << "one call at a time, never sent again";
  const std::string shown = c.shown(*this);
  if (e.loss == Loss::None) {
    EXPECT_NE(shown, before) << "a taken write shows";
    EXPECT_EQ(toastTexts(window), c.takenToasts);
  } else {
    EXPECT_EQ(shown, e.loss == Loss::Done ? taken : before) << "as the server holds it, the control taking taps";
    // A change the server took is said as if it had answered, and is no
    // failure.
    EXPECT_EQ(toastTexts(window),
              e.loss == Loss::Done ? c.takenToasts : c.lostToasts.value_or(std::vector<std::string>{kNetwork}));
  }
  leave();
}

INSTANTIATE_TEST_SUITE_P(EveryControlWithAState, LostReplyTest,
                         ::testing::Combine(::testing::ValuesIn(controlsWithAState()),
                                            ::testing::Range<std::size_t>(0, std::size(kLostReplies))),
                         [](const ::testing::TestParamInfo<ControlAndCase>& info) {
                           return controls()[std::get<0>(info.param)].id + "_" +
                                  kLostReplies[std::get<1>(info.param)].id;
                         });

// The controls that send words into a list.
std::vector<std::size_t> controlsThatSendWords() {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < controls().size(); ++i) {
    if (controls()[i].wordsPage) found.push_back(i);
  }
  return found;
}

class WordsControlsTest : public ControlsTest {
 protected:
  // The control's screen afresh, and its words sent with the reply lost and
  // the read after it failing too (every read after the write, or only the
  // first when `laterReadsAnswer`); the list then holds the words when
  // `stored`. The failure toast has shown. Wrap in ASSERT_NO_FATAL_FAILURE.
  void loseTheSendAndTheReadAfter(const Control& c, bool stored, bool laterReadsAnswer) {
    ASSERT_NO_FATAL_FAILURE(openControl(c));
    // The page before the first send; from then on what the server holds.
    server.replyByDefault(c.readMod, c.readAct, success(c.wordsPage(stored)));
    server.reply(c.readMod, c.readAct, success(c.wordsPage(false)));
    auto writes = std::make_shared<std::atomic<int>>(0);
    server.replyWhen(
        c.mod, c.act, [writes](const LoopbackServer::Request&) { return ++*writes == 1; }, Reply::unanswered());
    auto failed = std::make_shared<std::atomic<bool>>(false);
    server.replyWhen(
        c.readMod, c.readAct,
        [writes, failed, laterReadsAnswer](const LoopbackServer::Request&) {
          return writes->load() > 0 && (!laterReadsAnswer || !failed->exchange(true));
        },
        Reply::status(500));
    ASSERT_TRUE(c.tap(*this)) << "the finger reaches the control: " << Finger::lastError();
    ASSERT_TRUE(writeWent(c));
    settleAll();
    EXPECT_EQ(toastTexts(window), c.lostToasts.value_or(std::vector<std::string>{kNetwork}));
  }
};

// A control that sends words, and whether the lost send was stored.
class ReadBackFailsTest : public WordsControlsTest, public ::testing::WithParamInterface<std::tuple<std::size_t, bool>> {
 protected:
  const Control& control() const { return controls()[std::get<0>(GetParam())]; }
  bool stored() const { return std::get<1>(GetParam()); }
};

// Words whose reply is lost and whose read-back fails too: nobody can tell
// whether the server holds them, so the field keeps them (the failure toast
// once), and 发送 again reads the list first. The server ends holding them
// once, whether the lost send stored them or not, and the screen shows them
// once, as a taken send does. A page that reads its list again after every
// answer (the work's page) finds stored words there at once: shown as sent,
// gone from the field, nothing more to send.
TEST_P(ReadBackFailsTest, SentAgainTheWordsAreHeldOnceWhateverTheLostSendDid) {
  const Control& c = control();
  const bool stored = this->stored();
  std::string taken;
  ASSERT_NO_FATAL_FAILURE(takenShows(c, &taken));

  // Every read after the lost reply fails.
  ASSERT_NO_FATAL_FAILURE(loseTheSendAndTheReadAfter(c, stored, false));
  EXPECT_EQ(c.shown(*this).find("waiting"), std::string::npos) << "发送 takes taps again: " << c.shown(*this);
  if (stored && c.readsAfterEveryAnswer) {
    // The page's own read after the answer lists the words: they are
    // shown as sent, and leave the field.
    EXPECT_EQ(c.shown(*this), taken) << "shown once, as a taken send shows them";
    EXPECT_EQ(server.requests(c.mod, c.act).size(), 1u);
    leave();
    return;
  }
  EXPECT_NE(c.shown(*this).find("\"" + c.words + "\""), std::string::npos)
      << "the field keeps the words: " << c.shown(*this);

  // 发送 again, with what the field holds.
  const std::size_t reads = server.requests(c.readMod, c.readAct).size();
  if (!stored) server.reply(c.mod, c.act, success(Value::object()).heldUntil("second"));
  const auto& again = c.again ? c.again : c.tap;
  ASSERT_TRUE(again(*this)) << "the finger reaches the control: " << Finger::lastError();
  ASSERT_TRUE(RunLoopTesting::waitUntil([&] { return server.requests(c.readMod, c.readAct).size() > reads; },
                                        kPatienceSeconds))
      << "the list is read before anything is sent";
  if (!stored) {
    ASSERT_TRUE(RunLoopTesting::waitUntil([&] { return server.requests(c.mod, c.act).size() == 2; },
                                          kPatienceSeconds))
        << "words the list does not hold are sent";
    server.replyByDefault(c.readMod, c.readAct, success(c.wordsPage(true)));
    server.release("second");
  }
  settleAll();
  EXPECT_EQ(server.requests(c.mod, c.act).size(), stored ? 1u : 2u) << "the server holds the words once";
  EXPECT_EQ(c.shown(*this), taken) << "shown once, as a taken send shows them";
  EXPECT_EQ(toastTexts(window), c.takenToasts);
  leave();
}

// Words whose reply is lost and whose read-back fails too, then a read of
// the list from another screen: the person opens one on top and comes back
// (every screen's appearance reads such words again). Found there, the
// screen that sent them shows them as a taken send does (the bubble or the
// comment once, the count as the server's, the field cleared), with no
// second send; not there, the words stay in the field and are no longer
// awaited. The compose screen's reply shows none of the work's comments
// (and is covered while they are read): found there, the words are kept as
// found and wait for its own next send, which sends nothing (the test
// above).
TEST_P(ReadBackFailsTest, WordsALaterReadFindsShowAsSentOnTheScreenThatSentThem) {
  const Control& c = control();
  const bool stored = this->stored();
  std::string taken;
  ASSERT_NO_FATAL_FAILURE(takenShows(c, &taken));

  const bool showsTheList = c.id != "ReplyComposeScreen";
  // The one read after the lost reply fails; later ones answer.
  ASSERT_NO_FATAL_FAILURE(loseTheSendAndTheReadAfter(c, stored, true));
  const std::string unknown = c.shown(*this);

  // Another screen on top, and back.
  rootStack()->pushViewController_animated(std::make_shared<UIViewController>(), false);
  settleAll();
  rootStack()->popViewControllerAnimated(false);
  settleAll();
  EXPECT_EQ(server.requests(c.mod, c.act).size(), 1u) << "nothing is sent again";
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{});
  if (!showsTheList) {
    EXPECT_EQ(c.shown(*this), unknown) << "the reply waits for its own next send";
  } else if (stored && !c.readsAfterEveryAnswer) {
    EXPECT_EQ(c.shown(*this), taken) << "shown once, as a taken send shows them";
  } else if (!stored) {
    EXPECT_EQ(c.shown(*this), unknown) << "not there: the words stay to be sent";
    EXPECT_NE(unknown.find("\"" + c.words + "\""), std::string::npos) << unknown;
  }
  leave();
}

INSTANTIATE_TEST_SUITE_P(EveryControlThatSendsWords, ReadBackFailsTest,
                         ::testing::Combine(::testing::ValuesIn(controlsThatSendWords()), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, bool>>& info) {
                           return controls()[std::get<0>(info.param)].id +
                                  (std::get<1>(info.param) ? "_TheLostSendWasStored" : "_TheLostSendWasNotStored");
                         });

class ListUnreadBeforeTheSendTest : public WordsControlsTest, public ::testing::WithParamInterface<std::size_t> {};

// The list cannot be read before the send: nothing is sent, since a lost
// reply could then never be told from an earlier entry with the same words.
// The failure is said once and the field keeps the words; once the list
// reads again, 发送 sends them.
TEST_P(ListUnreadBeforeTheSendTest, WhenTheListCannotBeReadFirstNothingIsSent) {
  const Control& c = controls()[GetParam()];
  ASSERT_NO_FATAL_FAILURE(openControl(c));
  const std::string before = c.shown(*this);
  // The read before the send fails; later reads (a page that reloads its
  // list after every answer) find the list as it was.
  server.reply(c.readMod, c.readAct, Reply::status(500));
  ASSERT_TRUE(c.tap(*this)) << "the finger reaches the control: " << Finger::lastError();
  settleAll();
  EXPECT_TRUE(server.requests(c.mod, c.act).empty()) << "nothing is sent";
  EXPECT_EQ(toastTexts(window), c.lostToasts.value_or(std::vector<std::string>{kNetwork}));
  EXPECT_EQ(c.shown(*this), before) << "the words kept, 发送 taking taps";

  RunLoopTesting::advance(2);
  server.reply(c.mod, c.act, success(Value::object()));
  const auto& again = c.again ? c.again : c.tap;
  ASSERT_TRUE(again(*this)) << "the finger reaches the control: " << Finger::lastError();
  settleAll();
  EXPECT_EQ(server.requests(c.mod, c.act).size(), 1u) << "sent once the list reads";
  EXPECT_EQ(toastTexts(window), c.takenToasts);
}

INSTANTIATE_TEST_SUITE_P(EveryControlThatSendsWords, ListUnreadBeforeTheSendTest,
                         ::testing::ValuesIn(controlsThatSendWords()), controlName);

// Words whose reply was lost and whose read-back failed may be on the
// server: what that send learned stays with it through the next step.
class WhatASendLearnedTest : public WordsControlsTest,
                             public ::testing::WithParamInterface<std::tuple<std::size_t, bool>> {
 protected:
  const Control& control() const { return controls()[std::get<0>(GetParam())]; }
  bool stored() const { return std::get<1>(GetParam()); }

  // How the list reads from the first write on (before it, as it was).
  enum class Reads { Fail, Held, Answer };
  // The control's screen afresh and its words sent, the reply lost (stored
  // or not) and every read after it failing while `reads` says so; later
  // writes are taken. Wrap in ASSERT_NO_FATAL_FAILURE.
  void loseTheSend(const Control& c) {
    ASSERT_NO_FATAL_FAILURE(openControl(c));
    server.replyByDefault(c.readMod, c.readAct, success(c.wordsPage(stored())));
    server.reply(c.readMod, c.readAct, success(c.wordsPage(false)));
    // Counts every write (never answers), then loses the first.
    server.replyWhen(
        c.mod, c.act,
        [writes = writes_](const LoopbackServer::Request&) {
          ++*writes;
          return false;
        },
        Reply::unanswered());
    server.replyWhen(
        c.mod, c.act, [writes = writes_](const LoopbackServer::Request&) { return writes->load() == 1; },
        Reply::unanswered());
    server.replyByDefault(c.mod, c.act, success(Value::object()));
    for (int i = 0; i < 40; ++i) {
      server.replyWhen(
          c.readMod, c.readAct,
          [writes = writes_, reads = reads_](const LoopbackServer::Request&) {
            return writes->load() > 0 && reads->load() == Reads::Fail;
          },
          Reply::status(500));
      server.replyWhen(
          c.readMod, c.readAct,
          [writes = writes_, reads = reads_](const LoopbackServer::Request&) {
            return writes->load() > 0 && reads->load() == Reads::Held;
          },
          success(c.wordsPage(stored())).heldUntil("cut"));
      // Before what a screen opened again scripts; the words there once a
      // second write has gone.
      server.replyWhen(
          c.readMod, c.readAct,
          [writes = writes_, reads = reads_](const LoopbackServer::Request&) {
            return writes->load() == 1 && reads->load() == Reads::Answer;
          },
          success(c.wordsPage(stored())));
      server.replyWhen(
          c.readMod, c.readAct,
          [writes = writes_, reads = reads_](const LoopbackServer::Request&) { return writes->load() > 1; },
          success(c.wordsPage(true)));
    }
    ASSERT_TRUE(c.tap(*this)) << "the finger reaches the control: " << Finger::lastError();
    ASSERT_TRUE(writeWent(c));
    settleAll();
    // A page that reads its list after every answer says that read failed too.
    const auto toasts = toastTexts(window);
    const auto lost = c.lostToasts.value_or(std::vector<std::string>{kNetwork});
    EXPECT_TRUE(!toasts.empty() && toasts.front() == lost.front()) << "the failure said";
    RunLoopTesting::advance(3);
  }
  // The records of words in the account's ledger.
  static std::size_t wordsRecords() {
    std::size_t count = 0;
    for (const auto& write : WritesInFlight::unknownWrites()) count += WritesInFlight::kindOf(write.item) == "words";
    return count;
  }
  // Whether the words wait to be sent (in the field, or an unsent message).
  bool waits(const Control& c) { return c.shown(*this).find("\"" + c.words + "\"") != std::string::npos; }
  // The ending once the list reads: the words still waiting are sent again;
  // the server holds them once, the screen shows them as a taken send does
  // (`taken`), and nothing of them is kept.
  // A screen opened again (`reopened`) shows what its own reads bring,
  // which the test's fixtures of a works list do not change: there only
  // nothing waiting is looked for, and words found held may stay kept, as
  // found, for a screen that lists them or the next send.
  void endsHeldOnce(const Control& c, const std::string& taken, bool reopened) {
    // On a screen opened again the person sends what waits in the ledger
    // (a comment bar shows it once raised); the reply's compose screen,
    // which closes when its words are found held, is pushed here rather
    // than shown over the others, and stays.
    if (reopened ? anyRecordWaits() : waits(c)) {
      const auto& again = c.again ? c.again : c.tap;
      ASSERT_TRUE(again(*this)) << "the finger reaches the control: " << Finger::lastError();
      settleAll();
    }
    EXPECT_EQ(server.requests(c.mod, c.act).size(), stored() ? 1u : 2u) << "the server holds the words once";
    if (!reopened) {
      EXPECT_EQ(c.shown(*this), taken) << "shown once, as a taken send shows them";
      EXPECT_EQ(wordsRecords(), 0u);
      return;
    }
    if (c.id != "ReplyComposeScreen") {
      EXPECT_FALSE(waits(c)) << c.shown(*this);
    }
    EXPECT_FALSE(anyRecordWaits()) << "nothing of the words waits to be sent";
  }
  static bool anyRecordWaits() {
    for (const auto& write : WritesInFlight::unknownWrites()) {
      const auto kept = SentWords::kept(write.item);
      if (kept && kept->waits()) return true;
    }
    return false;
  }

  std::shared_ptr<std::atomic<int>> writes_ = std::make_shared<std::atomic<int>>(0);
  std::shared_ptr<std::atomic<Reads>> reads_ = std::make_shared<std::atomic<Reads>>(Reads::Fail);
};

// 发送 tapped again (or "重发") while the list still cannot be read: it is
// the same send, not a second record of the words. Once the list reads
// again (another screen on top and back), the words the server holds are
// shown as sent and nothing of them comes back to be sent again; words it
// does not hold wait, and go once.
TEST_P(WhatASendLearnedTest, TappedAgainWhileTheListCannotBeReadTheWordsAreThatSend) {
  const Control& c = control();
  std::string taken;
  ASSERT_NO_FATAL_FAILURE(takenShows(c, &taken));
  ASSERT_NO_FATAL_FAILURE(loseTheSend(c));
  ASSERT_TRUE(waits(c)) << c.shown(*this);
  const auto& again = c.again ? c.again : c.tap;
  ASSERT_TRUE(again(*this)) << "the finger reaches the control: " << Finger::lastError();
  settleAll();
  EXPECT_EQ(server.requests(c.mod, c.act).size(), 1u) << "nothing goes while the list cannot be read";
  EXPECT_EQ(wordsRecords(), 1u) << "one record of the words";
  RunLoopTesting::advance(3);

  *reads_ = Reads::Answer;
  rootStack()->pushViewController_animated(std::make_shared<UIViewController>(), false);
  settleAll();
  rootStack()->popViewControllerAnimated(false);
  settleAll();
  (void)toastTexts(window);
  if (stored() && c.id != "ReplyComposeScreen") {
    EXPECT_FALSE(waits(c)) << "held: nothing comes back to be sent: " << c.shown(*this);
  }
  ASSERT_NO_FATAL_FAILURE(endsHeldOnce(c, taken, false));
  leave();
}

// 发送 tapped again (or "重发"), and the app killed while its read of the
// list is out: started again, the words are still those that may be on the
// server, with the page read before their first write. The screen opened
// again shows what the server holds: words it holds are not shown unsent
// nor waiting in a bar (the reply's compose screen, which shows no list,
// finds them held at its next send), and nothing sends them twice.
TEST_P(WhatASendLearnedTest, AKillWhileTheWordsGoAgainForgetsNothingTheirFirstSendLearned) {
  const Control& c = control();
  std::string taken;
  ASSERT_NO_FATAL_FAILURE(takenShows(c, &taken));
  ASSERT_NO_FATAL_FAILURE(loseTheSend(c));
  ASSERT_TRUE(waits(c)) << c.shown(*this);
  *reads_ = Reads::Held;
  const std::size_t reads = server.requests(c.readMod, c.readAct).size();
  const auto& again = c.again ? c.again : c.tap;
  ASSERT_TRUE(again(*this)) << "the finger reaches the control: " << Finger::lastError();
  ASSERT_TRUE(RunLoopTesting::waitUntil([&] { return server.requests(c.readMod, c.readAct).size() > reads; },
                                        kPatienceSeconds))
      << "the list is read before anything is sent";
  RunLoopTesting::advance(0.5);

  // Killed: nothing of the run goes on; started again on the same data.
  // The list cannot be read yet, so that what the record kept through the
  // kill is looked at before any read (the one a relaunch makes again of
  // every unknown write among them) can tell its ending.
  HTTPRequestManager::shutdownNetworking();
  SentWords::forgetSendsForTesting();
  WritesInFlight::forgetLoadedForTesting();
  *reads_ = Reads::Fail;
  server.release("cut");
  navigation->popToRootViewControllerAnimated(false);
  screen.reset();
  RunLoopTesting::advance(3);
  EXPECT_EQ(wordsRecords(), 1u) << "the words are still the person's";

  *reads_ = Reads::Answer;
  c.open(*this);
  settleAll();
  (void)toastTexts(window);
  if (stored() && c.id != "ReplyComposeScreen") {
    EXPECT_FALSE(waits(c)) << "held: not shown unsent, nor back in a bar: " << c.shown(*this);
  }
  ASSERT_NO_FATAL_FAILURE(endsHeldOnce(c, taken, true));
  leave();
}

INSTANTIATE_TEST_SUITE_P(EveryControlThatSendsWords, WhatASendLearnedTest,
                         ::testing::Combine(::testing::ValuesIn(controlsThatSendWords()), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, bool>>& info) {
                           return controls()[std::get<0>(info.param)].id +
                                  (std::get<1>(info.param) ? "_TheLostSendWasStored" : "_TheLostSendWasNotStored");
                         });

// The controls that send words into a place that can be gone: a work's
// comments, a conversation that exists.
std::vector<std::size_t> controlsIntoAPlaceThatCanBeGone() {
  std::vector<std::size_t> found;
  for (const auto i : controlsThatSendWords()) {
    if (controls()[i].id != "MessageNewChat") found.push_back(i);
  }
  return found;
}

class APlaceThatIsGoneTest : public WordsControlsTest, public ::testing::WithParamInterface<std::size_t> {};

// The list's own read before the send answers that its place is gone: the
// person is told so with the server's text (not a failure of the network),
// nothing is sent, and nothing of the words is kept, however often 发送 is
// tapped; the words stay in the bar while the screen shows, and are gone
// from it once the person has left.
TEST_P(APlaceThatIsGoneTest, TheServersTextIsShownAndTheWordsAreKeptNowhere) {
  const Control& c = controls()[GetParam()];
  const std::string gone = c.mod == "SjUserCenter" ? "会话不存在" : "作品不存在";
  ASSERT_NO_FATAL_FAILURE(openControl(c));
  for (int tap = 0; tap < 2; ++tap) {
    SCOPED_TRACE(tap == 0 ? "发送" : "发送 again");
    server.reply(c.readMod, c.readAct, refusal(gone));
    // Again from the bar they stay in (a chat's too: they are no unsent message).
    const bool chat = c.id.starts_with("Message");
    const auto& send = tap == 0 || !c.again || chat ? c.tap : c.again;
    ASSERT_TRUE(send(*this)) << "the finger reaches the control: " << Finger::lastError();
    settleAll();
    EXPECT_EQ(toastTexts(window), std::vector<std::string>{gone}) << "the server's words";
    EXPECT_NE(c.shown(*this).find("\"" + c.words + "\""), std::string::npos)
        << "the words stay where they were typed: " << c.shown(*this);
    EXPECT_EQ(WritesInFlight::unknownWrites().size(), 0u) << "nothing kept for a place no screen can reach";
    RunLoopTesting::advance(3);
  }
  EXPECT_TRUE(server.requests(c.mod, c.act).empty()) << "nothing sent";
  leave();
  c.open(*this);
  settleAll();
  if (c.again && c.id != "MessageChat") {
    (void)c.again(*this);
    settleAll();
  }
  EXPECT_EQ(c.shown(*this).find("\"" + c.words + "\""), std::string::npos) << "left, the words are let go";
  EXPECT_TRUE(server.requests(c.mod, c.act).empty());
  leave();
}

INSTANTIATE_TEST_SUITE_P(EveryControlThatSendsWords, APlaceThatIsGoneTest,
                         ::testing::ValuesIn(controlsIntoAPlaceThatCanBeGone()), controlName);

// The controls that know an answer saying the item already stands as asked.
std::vector<std::size_t> controlsWithAnAlreadySo() {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < controls().size(); ++i) {
    if (!controls()[i].alreadySo.empty()) found.push_back(i);
  }
  return found;
}

// A control, and whether the server answers that the item already stands as asked.
class AlreadySoTest : public ControlsTest, public ::testing::WithParamInterface<std::tuple<std::size_t, bool>> {
 protected:
  // What a control shows before its tap and once the server has answered
  // it, and the reads it made for the answer.
  struct Answered {
    std::string before;
    std::string shown;
    std::size_t reads = 0;
    std::vector<std::string> toasts;
  };
  // The control tapped with the server answering `reply`. Wrap in
  // ASSERT_NO_FATAL_FAILURE.
  void answerWith(const Control& c, const Reply& reply, Answered* answered) {
    ASSERT_NO_FATAL_FAILURE(openControl(c));
    answered->before = c.shown(*this);
    const std::size_t readsBefore = server.requests(c.readMod, c.readAct).size();
    server.reply(c.mod, c.act, reply);
    ASSERT_TRUE(c.tap(*this)) << "the finger reaches the control: " << Finger::lastError();
    ASSERT_TRUE(server.waitForRequests(c.mod, c.act, 1));
    settleAll();
    EXPECT_EQ(server.requests(c.mod, c.act).size(), 1u);
    answered->reads = server.requests(c.readMod, c.readAct).size() - readsBefore;
    answered->shown = c.shown(*this);
    answered->toasts = toastTexts(window);
    leave();
  }
};

// A deletion refused because the item is not there (it went with an
// earlier call whose reply was lost), a pass of one already passed: the
// control ends as if taken, with the server's words, and asks nothing more.
TEST_P(AlreadySoTest, AnAnswerThatItIsAlreadySoEndsAsTaken) {
  const Control& c = controls()[std::get<0>(GetParam())];
  const bool already = std::get<1>(GetParam());
  Answered taken;
  ASSERT_NO_FATAL_FAILURE(answerWith(c, success(Value::object()), &taken));
  if (!already) {
    EXPECT_NE(taken.shown, taken.before) << "a taken write shows";
    EXPECT_EQ(taken.reads, 0u) << "an answer needs no read";
    return;
  }
  Answered refused;
  ASSERT_NO_FATAL_FAILURE(answerWith(c, refusal(c.alreadySo), &refused));
  EXPECT_EQ(refused.reads, 0u) << "an answer needs no read";
  EXPECT_EQ(refused.shown, taken.shown) << "as taken, the control taking taps";
  EXPECT_EQ(refused.toasts, std::vector<std::string>{c.alreadySo});
}

INSTANTIATE_TEST_SUITE_P(EveryDeletionAndReview, AlreadySoTest,
                         ::testing::Combine(::testing::ValuesIn(controlsWithAnAlreadySo()), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, bool>>& info) {
                           return controls()[std::get<0>(info.param)].id +
                                  (std::get<1>(info.param) ? "_RefusedAsAlreadySo" : "_Taken");
                         });

}  // namespace

}  // namespace WriteControlsTests
