// The private chat against a scripted server: how it is opened and what it
// asks for, page 1 turned round into bubbles with their sides and avatars,
// time lines, drawn rows, older pages on a drag to the top, sending, avatar
// taps and answers that come after the screen is gone.

#include <gtest/gtest.h>

#include "app/base/storage/CoreDataManager.h"
#include "app/base/storage/Path.h"
#include "app/frame/views/ListReadState.h"
#include "app/messages/ConversationList.h"
#include "app/people/PersonalProfileTableViewController.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/image/ImageRepresentation.h"
#include "platform/image/UIImage.h"
#include "platform/net/HTTPRequestManager.h"
#include "platform/services/MessageTableViewCell.h"
#include "platform/services/MobClick.h"
#include "platform/ui/Finger.h"
#include "platform/ui/ScreenDump.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIKeyboard.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextView.h"
#include "tests/app/base/TimeCases.h"
#include "tests/app/base/UserInput.h"
#include "tests/app/messages/ChatTestSupport.h"
#include "tests/support/Patience.h"

namespace {

using Reply = LoopbackServer::Reply;

// Base send time for the scripted messages; tests place messages at offsets from it in seconds
// (kStart + 100, kStart - 600), so only the gaps between them matter to the assertions.
constexpr long kStart = 1700000000;

// Wraps a payload in the envelope the chat reads as success: status 1 with the payload under
// "data"; the "info" text is not checked by any test here.
Reply success(const Value& data) { return Reply::json({{"status", 1}, {"info", "好"}, {"data", data}}); }
// A status-0 reply; the failure tests expect its error_info, unchanged, as the only toast text the
// chat shows.
Reply refusal(const std::string& errorInfo) { return Reply::json({{"status", 0}, {"error_info", errorInfo}}); }

// One message_detail entry. message_id and send_time both come from sendTime, so messages at
// distinct times also have distinct ids; is_me_send 1 makes it an own (sending) bubble, 0 the
// partner's (receiving) one.
Value detail(const std::string& content, bool mine, long sendTime) {
  return {{"message_id", std::to_string(sendTime)},
          {"is_new", 0},
          {"content", content},
          {"send_format_time", "刚刚"},
          {"send_time", std::to_string(sendTime)},
          {"is_me_send", mine ? 1 : 0}};
}

// Default message_info of a reply: partner user "2". Tests expect its avatar path to come back as
// imageHost() + "/a/2.jpg!168x168.webp".
const Value kPartner = {{"to_user_id", "2"}, {"to_user_name", "阿青"}, {"to_user_avatar", "/a/2.jpg"}};

// A message_detail reply: the details as given (newest first, as the server
// sends them), of a conversation of `totalCount` messages (by default as
// many as its pages hold when each is whole).
Reply page(const Value& details, int totalPage, const Value& info = kPartner, int totalCount = -1) {
  // total_count defaults to twenty per page, the limit the chat asks with; e.g. totalPage 3 gives
  // 60. Tests that need a short last page pass the count, as 43 for pages of 20, 20 and 3.
  return success({{"message_info", info},
                  {"message_detail_list", details},
                  {"total_page", totalPage},
                  {"total_count", totalCount >= 0 ? totalCount : totalPage * 20}});
}

// `count` details, newest first, every other one mine, a minute apart,
// the newest at `newest`.
Value details(int count, long newest, const std::string& prefix) {
  // Entry i has content prefix + i, is own when i is odd, and is 60 s older than entry i - 1. E.g.
  // details(3, kStart, "m") gives m0 at kStart (partner's), m1 at kStart - 60 (own), m2 at kStart
  // - 120; shown oldest first, m0 ends up last.
  Value list = Value::array();
  for (int i = 0; i < count; ++i) list.push_back(detail(prefix + std::to_string(i), i % 2 == 1, newest - 60L * i));
  return list;
}

// A message_list page: one conversation with each partner id given (list id
// "c" and the partner's id).
Reply conversations(const std::vector<std::string>& partners, int totalPage) {
  // Each conversation gets list id "c" + partner, so a chat that finds partner "5" reads its
  // history with list id "c5".
  Value list = Value::array();
  for (const auto& partner : partners) {
    list.push_back({{"list_id", "c" + partner},
                    {"to_user", {{"to_user_id", partner}, {"to_user_name", "用户" + partner}, {"to_user_avatar", ""}}},
                    {"last_message", {{"content", "在吗"}}},
                    {"date", {{"create_format_time", "刚刚"}}},
                    {"new_message_count", "0"}});
  }
  // total_count here is the number of partners on this one page, not of the whole list; the walk
  // is steered by total_page.
  return success({{"message_list", list}, {"total_page", totalPage}, {"total_count", partners.size()}});
}

// Fixture over ChatTest that gives every SjUserCenter act a default answer, so a chat opened
// without scripting sees the own profile, an empty history and no conversations; one-off replies
// set with server.reply are answered ahead of these defaults.
class ChatTableViewControllerTest : public ChatTest {
 protected:
  void SetUp() override {
    ChatTest::SetUp();
    // The defaults go in after the base setup so each test starts with them.
    replyByDefault();
  }
  // Forgets the requests and scripted replies, then answers as at the start.
  void resetServer() {
    // reset drops the defaults as well, which is why they are put back at once.
    server.reset();
    replyByDefault();
  }
  void replyByDefault() {
    // The signed-in user "1" with avatar /a/1.jpg; own bubbles are expected to carry imageHost() +
    // "/a/1.jpg!168x168.webp" from this.
    server.replyByDefault("SjUserCenter", "user_profile",
                          success({{"user_id", "1"}, {"user_name", "小明"}, {"user_avatar", "/a/1.jpg"}}));
    // An empty history of zero pages: a chat opens with no messages and nothing older to ask for.
    server.replyByDefault("SjUserCenter", "message_detail", page(Value::array(), 0));
    server.replyByDefault("SjUserCenter", "message_send", success(Value::object()));
    server.replyByDefault("SjUserCenter", "message_create", success(Value::object()));
    // No conversations, on one page: a chat opened for a user finds none and keeps list id "-1".
    server.replyByDefault("SjUserCenter", "message_list", conversations({}, 1));
  }

  // Form fields of the most recent request for `act`. An act never asked gives an empty map, so a
  // map comparison fails with a readable diff, while `.at()` on it throws inside the test.
  std::map<std::string, std::string> lastFields(const std::string& act) const {
    const auto requests = server.requests("SjUserCenter", act);
    if (requests.empty()) return {};
    std::map<std::string, std::string> fields;
    const Value form = requests.back().form();
    // Every form value is read as a string; the expectations compare against string maps.
    for (const auto& [key, value] : form.items()) fields[key] = value.get<std::string>();
    return fields;
  }
  // Count of history reads so far; tests use it to prove that a drag sent no further request.
  std::size_t detailRequests() const { return server.requests("SjUserCenter", "message_detail").size(); }

  // Types the text, taps send and waits for the answers. An ASSERT failing here only leaves this
  // helper, so the calling test goes on and reports what follows.
  void send(const std::shared_ptr<ChatTableViewController>& chat, const std::string& text) {
    ASSERT_TRUE(UserInput::typeInto(chat->messageInputView()->inputTextView(), text));
    ASSERT_TRUE(Finger::tap(chat->messageInputView()->sendButton())) << Finger::lastError();
    waitForReplies();
  }

  // The base that every avatar path is put behind before "!168x168.webp" is added.
  std::string imageHost() const { return server.imageHost(); }
};

// A chat opened by conversation sends with message_send and its list id; one opened from a profile
// sends with message_create and the user id, whether or not a conversation with that user was
// found.
TEST_F(ChatTableViewControllerTest, OpenedByConversationOrByUserItAsksAndSendsAccordingly) {
  const struct {
    const char* name;
    bool byUser;
    const char* id;
    // The partners of the user's conversations, as the server lists them.
    std::vector<std::string> partners;
    // The list id the history is read with: the given id, the found conversation's "c" + id, or
    // "-1" when there is none.
    const char* historyListID;
    const char* act;
    std::map<std::string, std::string> sent;
  } cases[] = {
      {"by conversation",
       false,
       "7",
       {"5"},
       "7",
       "message_send",
       {{"access_token", kToken}, {"content", "你好"}, {"list_id", "7"}}},
      {"from a profile, a new partner",
       true,
       "5",
       {"3", "4"},
       "-1",
       "message_create",
       {{"access_token", kToken}, {"content", "你好"}, {"to_user_id", "5"}}},
      {"from a profile, a known partner",
       true,
       "5",
       {"3", "5"},
       "c5",
       "message_create",
       {{"access_token", kToken}, {"content", "你好"}, {"to_user_id", "5"}}},
  };
  // Each case opens, sends twice and closes its chat, then resets the server so requests from one
  // case are not counted in the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the fixture's default list with this case's partners.
    server.replyByDefault("SjUserCenter", "message_list", conversations(c.partners, 1));
    const auto chat =
        c.byUser ? ChatTableViewController::initWithToUserID(c.id) : ChatTableViewController::initWithListID(c.id);
    chat->setUserName("阿青");
    open(chat);
    // The first history read asks page 1 of 20 messages.
    EXPECT_EQ(lastFields("message_detail"),
              (std::map<std::string, std::string>{
                  {"access_token", kToken}, {"limit", "20"}, {"page", "1"}, {"list_id", c.historyListID}}));
    EXPECT_EQ(chat->listID(), c.historyListID);
    // The profile asked for is the signed-in user's (kUserId), not the partner's.
    EXPECT_EQ(lastFields("user_profile").at("user_id"), kUserId) << "the signed-in user's own profile";
    ASSERT_TRUE(chat->user());
    EXPECT_EQ(chat->user()->avatarURL, "/a/1.jpg");

    // Every message goes out the same way, the first and the ones after it.
    for (int i = 0; i < 2; ++i) {
      send(chat, "你好");
      EXPECT_EQ(lastFields(c.act), c.sent);
    }
    // The act of the other kind of chat is never used.
    EXPECT_EQ(server.requests("SjUserCenter", c.byUser ? "message_send" : "message_create").size(), 0u);
    // Only a chat opened for a user looks for its conversation: on opening,
    // and while it has none, before each message (to read what a message
    // whose answer is lost went into).
    const bool newChat = std::string(c.historyListID) == "-1";
    // By list: 0 asks. Found partner: 1, on opening only. New partner: 3, that is opening plus one
    // before each of the two sends, since the list id stays "-1".
    EXPECT_EQ(server.requests("SjUserCenter", "message_list").size(), !c.byUser ? 0u : newChat ? 3u : 1u);
    // Closing and waiting lets late answers land before the reset, so none of them meets the next
    // case's replies.
    navigation->popViewControllerAnimated(false);
    waitForReplies();
    resetServer();
  }
}

// The conversation with the partner may be on any page of the user's
// conversations; when it is on none, or the list cannot be had, the chat is
// a new one. The walk ends with the pages, and at the latest after
// ConversationList::kMostPagesLookedAt of them.
TEST_F(ChatTableViewControllerTest, AChatOpenedForAUserLooksForTheirConversationPageByPage) {
  // pagesAsked is how many message_list pages the walk requests before it settles the list id.
  const struct {
    const char* name;
    std::vector<Reply> pages;
    const char* historyListID;
    std::size_t pagesAsked;
  } cases[] = {
      {"on the second of three pages", {conversations({"3", "4"}, 3), conversations({"6", "5"}, 3)}, "c5", 2},
      {"on no page", {conversations({"3"}, 2), conversations({"4"}, 2)}, "-1", 2},
      {"an empty page ends the walk", {conversations({"3"}, 9), conversations({}, 9)}, "-1", 2},
      {"the list refused", {refusal("请先登录")}, "-1", 1},
      {"the list not delivered", {Reply::status(500)}, "-1", 1},
      {"no list in the reply", {success({{"message_list", "none"}, {"total_page", 3}})}, "-1", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The pages are queued in order; one page beyond them would get the default empty list.
    for (const auto& reply : c.pages) server.reply("SjUserCenter", "message_list", reply);
    // A two-message history, whatever list id the walk settled on.
    server.reply("SjUserCenter", "message_detail", page(details(2, kStart, "m"), 1));
    const auto chat = ChatTableViewController::initWithToUserID("5");
    open(chat);
    const auto asked = server.requests("SjUserCenter", "message_list");
    ASSERT_EQ(asked.size(), c.pagesAsked);
    // Pages are asked from 1 upward, 40 conversations at a time, each with the token.
    for (std::size_t i = 0; i < asked.size(); ++i) {
      EXPECT_EQ(asked[i].field("page"), std::to_string(i + 1));
      EXPECT_EQ(asked[i].field("limit"), "40");
      EXPECT_EQ(asked[i].field("access_token"), kToken);
    }
    EXPECT_EQ(chat->listID(), c.historyListID);
    // The history is read only once, after the walk, with the id it found or "-1".
    EXPECT_EQ(lastFields("message_detail").at("list_id"), c.historyListID) << "history asked once the walk is over";
    EXPECT_EQ(detailRequests(), 1u);
    // details(2, ...) gives m0 newest and m1 older, so the screen shows m1 then m0.
    EXPECT_EQ(messageTexts(chat), (std::vector<std::string>{"m1", "m0"}));
    navigation->popViewControllerAnimated(false);
    waitForReplies();
    resetServer();
  }
  // None of the failed walks above, refused, status 500 or malformed, left a toast.
  EXPECT_TRUE(toastTexts(window).empty()) << "looking for the conversation fails silently";

  // 99 pages that never hold partner "5": the walk stops at ConversationList::kMostPagesLookedAt
  // asks and the chat stays new.
  server.replyByDefault("SjUserCenter", "message_list", conversations({"3"}, 99));
  const auto chat = ChatTableViewController::initWithToUserID("5");
  open(chat);
  EXPECT_EQ(server.requests("SjUserCenter", "message_list").size(),
            static_cast<std::size_t>(ConversationList::kMostPagesLookedAt));
  EXPECT_EQ(chat->listID(), "-1");
}

// Without a user name, or with an empty one, the title falls back to the same default; the bar
// stays visible.
TEST_F(ChatTableViewControllerTest, TheScreenShowsTheBarItsTitleAndReportsItsPage) {
  const struct {
    const char* name;
    std::optional<std::string> userName;
    const char* title;
  } cases[] = {{"named", "阿青", "阿青"}, {"empty name", "", "私信"}, {"no name", std::nullopt, "私信"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared per case so only this case's page events are compared.
    MobClick::resetForTesting();
    const auto chat = ChatTableViewController::initWithListID("7");
    if (c.userName) chat->setUserName(*c.userName);
    open(chat);
    EXPECT_EQ(chat->title(), c.title);
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    EXPECT_EQ(chat->messageTableView()->backgroundColor(), UIColor::rgb255(238, 238, 238));
    navigation->popViewControllerAnimated(false);
    waitForReplies();
    // Exactly two events, one flagged true from showing the screen and one flagged false from
    // popping it, both under the same page name.
    EXPECT_EQ(MobClick::pageEvents(), (std::vector<PageEvent>{{true, "私信界面"}, {false, "私信界面"}}));
  }
}

// While the text view is first responder the input bar sits right on the keyboard and the table
// ends above it; resigning puts the bar back at the bottom.
TEST_F(ChatTableViewControllerTest, TheInputBarRidesOnTheKeyboardWhileTheFieldIsEdited) {
  const auto chat = ChatTableViewController::initWithListID("7");
  open(chat);
  const auto bar = chat->messageInputView();
  // Converts a view's bounds to window coordinates (nullptr as the target view), so bar, table,
  // view and keyboard frames are compared on one scale.
  const auto onScreen = [](const std::shared_ptr<UIView>& view) { return view->convertRect_toView(view->bounds(), nullptr); };
  const CGFloat resting = CGRectGetMaxY(onScreen(bar));
  // At rest the bar's bottom is the screen view's bottom.
  EXPECT_EQ(resting, CGRectGetMaxY(onScreen(chat->view())));

  ASSERT_TRUE(Finger::tap(bar->inputTextView())) << Finger::lastError();
  // Lets the run loop handle the keyboard's appearance before anything is measured.
  RunLoopTesting::advance(1);
  ASSERT_TRUE(bar->inputTextView()->isFirstResponder());
  EXPECT_EQ(CGRectGetMaxY(onScreen(bar)), CGRectGetMinY(UIKeyboard::shared().frame())) << "just above the keyboard";
  // The table is not covered by the bar.
  EXPECT_LE(CGRectGetMaxY(onScreen(chat->messageTableView())), CGRectGetMinY(onScreen(bar)));
  // The send button takes a finger there.
  ASSERT_TRUE(UserInput::typeInto(bar->inputTextView(), "在吗"));
  ASSERT_TRUE(Finger::tap(bar->sendButton())) << Finger::lastError();
  waitForReplies();
  EXPECT_EQ(lastFields("message_send")["content"], "在吗");

  bar->inputTextView()->resignFirstResponder();
  RunLoopTesting::advance(1);
  EXPECT_EQ(CGRectGetMaxY(onScreen(bar)), resting) << "back at the bottom once the keyboard has gone";
}

// The server sends page 1 newest first; the screen reverses it while messageDetailList keeps the
// server's order.
TEST_F(ChatTableViewControllerTest, PageOneIsShownOldestFirstWithSidesAndAvatars) {
  // Newest first, as the server sends them.
  server.reply(
      "SjUserCenter", "message_detail",
      page({detail("晚上见", false, kStart + 300), detail("好的", true, kStart + 100), detail("在吗", false, kStart)},
           3));
  const auto chat = ChatTableViewController::initWithListID("7");
  open(chat);

  EXPECT_EQ(messageTexts(chat), (std::vector<std::string>{"在吗", "好的", "晚上见"}));
  ASSERT_EQ(chat->messageDetailList().size(), 3u);
  // The raw list keeps the server's order, newest first.
  EXPECT_EQ(chat->messageDetailList().front()->content, "晚上见") << "kept as the server sent them";
  EXPECT_EQ(chat->currentPage(), 1);
  EXPECT_EQ(chat->totalPage(), 3);
  EXPECT_FALSE(chat->loadingMoreMessage());
  // The reply's message_info becomes the chat's messageInfo.
  EXPECT_EQ(chat->messageInfo().value("to_user_id", ""), "2");

  const auto& incoming = chat->messages()[0];
  const auto& mine = chat->messages()[1];
  EXPECT_EQ(incoming->bubbleMessageType(), BubbleMessageTypeReceiving);
  EXPECT_EQ(mine->bubbleMessageType(), BubbleMessageTypeSending);
  // Bubble timestamps come from send_time unchanged.
  EXPECT_EQ(incoming->timestamp(), kStart);
  EXPECT_EQ(mine->timestamp(), kStart + 100);
  EXPECT_EQ(incoming->avatarUrl(), imageHost() + "/a/2.jpg!168x168.webp");
  // The own avatar comes from the user_profile default, the partner's from message_info; both get
  // "!168x168.webp" after the image host.
  EXPECT_EQ(mine->avatarUrl(), imageHost() + "/a/1.jpg!168x168.webp") << "one's own, as on a sent message";
  // A bubble has an avatar image at once, before its picture has been fetched.
  EXPECT_TRUE(incoming->avatar()) << "the placeholder until the picture arrives";

  // The newest message is in view.
  const std::string dump = ScreenDump::describe(window);
  EXPECT_NE(dump.find("晚上见"), std::string::npos) << dump;
}

// More than a screenful: the chat opens at its end, the newest message
// whole above the bar (the loading line gone from above does not move it).
TEST_F(ChatTableViewControllerTest, AChatOpensAtItsEndWithTheNewestMessageWhole) {
  // 20 of 60 messages; 新0 at kStart + 10000 is the newest, so it is row 19, the last.
  server.reply("SjUserCenter", "message_detail", page(details(20, kStart + 10000, "新"), 3, kPartner, 60));
  const auto chat = ChatTableViewController::initWithListID("7");
  open(chat);
  const auto table = chat->messageTableView();
  // Opened scrolled to the bottom: the offset is the table's maximum.
  EXPECT_EQ(table->contentOffset().y, table->maximumContentOffset().y);
  const auto newest = row(chat, 19);
  ASSERT_TRUE(newest);
  EXPECT_EQ(newest->bubbleTextView()->text(), "新0");
}

// Own bubbles take the saved avatar file when it decodes as a picture, otherwise the 80 x 80
// placeholder; the partner's bubble always gets the placeholder.
TEST_F(ChatTableViewControllerTest, OwnLoadedMessagesShowTheSavedAvatarWhenThereIsOne) {
  const std::string saved = Path::imageDirectory() + "/" + ChatTableViewController::kSavedAvatarFile;
  // A 12 x 10 picture, so its size tells it apart from the 80 x 80 placeholder.
  const Bytes jpeg =
      UIImageJPEGRepresentation(UIImage::imageWithPixels(12, 10, CGPixelFormat::RGB8, Bytes(12 * 10 * 3, 0x40)), 0.9);
  const struct {
    const char* name;
    std::optional<Bytes> file;
    CGSize avatar;
  } cases[] = {
      {"no saved file", std::nullopt, CGSizeMake(80, 80)},
      {"a saved avatar", jpeg, CGSizeMake(12, 10)},
      {"a file that is no picture", Bytes{'n', 'o'}, CGSizeMake(80, 80)},
  };
  // The chat is never opened; the conversion method is called directly.
  const auto chat = ChatTableViewController::initWithListID("7");
  const Value info = {{"to_user_avatar", "/a/2.jpg"}};
  auto other = MessageDetail::init();
  other->content = "在吗";
  auto mine = MessageDetail::init();
  mine->content = "在";
  mine->is_me_send = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The result is ignored: on the first case there is nothing to remove.
    static_cast<void>(NSFileManager::defaultManager()->removeItemAtPath(saved));
    if (c.file) {
      ASSERT_TRUE(NSFileManager::defaultManager()->writeData_toFile_atomically(*c.file, saved, true, nullptr));
    }
    // Given newest first (mine, then other), the bubbles come back oldest first: messages[0] is
    // the other's, messages[1] the own one.
    const auto messages = chat->getTextMessagesFromMessageInfo_detailList(info, {mine, other});
    ASSERT_EQ(messages.size(), 2u);
    ASSERT_TRUE(messages[1]->avatar());
    EXPECT_EQ(messages[1]->avatar()->size(), c.avatar);
    EXPECT_EQ(messages[0]->avatar()->size(), CGSizeMake(80, 80)) << "the other user's: always the placeholder";
  }
}

// One's own avatar shows on one's earlier messages as on a new one, whether
// the own profile (which names the avatar) comes before the first page or
// after it.
TEST_F(ChatTableViewControllerTest, OwnMessagesShowTheOwnAvatarLoadedOrSent) {
  // The own avatar must reach old own bubbles whichever answer, profile or history, arrives first.
  const struct {
    const char* name;
    bool profileFirst;
  } cases[] = {{"profile first", true}, {"page first", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    resetServer();
    // A 6 x 6 picture served at the own avatar URL, so the rows can be checked for it by size.
    const auto own = UIImage::imageWithPixels(6, 6, CGPixelFormat::RGB8, Bytes(6 * 6 * 3, 0x80));
    server.serve("/a/1.jpg!168x168.webp", Reply::bytes(UIImagePNGRepresentation(own), "image/png"));
    // Gate names carry the case name, so the two cases' held replies never share a gate.
    const std::string profileGate = std::string(c.name) + ": profile", pageGate = std::string(c.name) + ": page";
    server.reply("SjUserCenter", "user_profile",
                 success({{"user_id", "1"}, {"user_avatar", "/a/1.jpg"}}).heldUntil(profileGate));
    server.reply("SjUserCenter", "message_detail",
                 page({detail("在", true, kStart + 60), detail("在吗", false, kStart)}, 1).heldUntil(pageGate));
    const auto chat = ChatTableViewController::initWithListID("7");
    navigation->pushViewController_animated(chat, false);
    // Both questions are out; the first answer is handled before the second goes.
    ASSERT_TRUE(server.waitForRequests("SjUserCenter", "user_profile", 1));
    ASSERT_TRUE(server.waitForRequests("SjUserCenter", "message_detail", 1));
    // Waiting until the count of posts in flight drops proves the first answer was handled before
    // the second is released, which fixes the order this case needs.
    const std::size_t out = HTTPRequestManager::postsInFlight();
    server.release(c.profileFirst ? profileGate : pageGate);
    ASSERT_TRUE(RunLoopTesting::waitUntil([&] { return HTTPRequestManager::postsInFlight() < out; }, kPatienceSeconds));
    server.release(c.profileFirst ? pageGate : profileGate);
    waitForRequestChain();
    // The send adds a third, new own bubble after the two loaded ones.
    send(chat, "晚上见");
    ASSERT_EQ(messageTexts(chat), (std::vector<std::string>{"在吗", "在", "晚上见"}));
    // Rows 1 and 2 are the own messages (the loaded one and the sent one); both must end up
    // showing the 6 x 6 picture.
    for (const long r : {1L, 2L}) {
      const auto cell = row(chat, r);
      ASSERT_TRUE(cell);
      EXPECT_TRUE(RunLoopTesting::waitUntil(
          [&] {
            const auto shown = cell->avatarButton()->currentImage();
            return shown && shown->size() == CGSizeMake(6, 6);
          },
          kPatienceSeconds))
          << "row " << r << " shows the placeholder instead of the user's avatar";
    }
    navigation->popViewControllerAnimated(false);
    waitForReplies();
  }
}

// Per the table: no line under 120 s, a line from 120 s up to 86399 s, none again from 86400 s to
// 86519 s, a line at 86520 s, and never for a negative gap.
TEST_F(ChatTableViewControllerTest, ATimeLineMarksAGapOfTwoMinutesOrMoreWithinADay) {
  const struct {
    NSTimeInterval gap;
    bool shows;
  } gaps[] = {
      {0, false},     {119, false},   {119.9, false}, {120, true},   {3600, true},  {86399, true},
      {86400, false}, {86460, false}, {86519, false}, {86520, true}, {-120, false}, {-86520, false},
  };
  for (const auto& g : gaps) {
    EXPECT_EQ(ChatTableViewController::showsTimeLineAfterGap(g.gap), g.shows) << "gap " << g.gap;
  }

  // In the drawn table: the first row always, then by the gap to the row above.
  Value list = Value::array();
  // Newest first; on screen oldest first the gaps are none (first row), 119 s, 120 s and 86460 s,
  // giving lines true, false, true, false.
  for (const long at : {kStart + 86460 + 239, kStart + 239, kStart + 119, kStart})
    list.push_back(detail("m", false, at));
  server.reply("SjUserCenter", "message_detail", page(list, 1));
  const auto chat = ChatTableViewController::initWithListID("7");
  open(chat);
  const bool expected[] = {true, false, true, false};
  for (long r = 0; r < 4; ++r) {
    SCOPED_TRACE(r);
    const auto cell = row(chat, r);
    ASSERT_TRUE(cell);
    EXPECT_EQ(!cell->timestampLabel()->isHidden(), expected[r]);
  }
}

TEST_F(ChatTableViewControllerTest, AMessageWithoutATimeShowsNoTimeLine) {
  // Thirty seconds after the moment the timed cases are expected to show, so the row below never
  // gets a line of its own.
  constexpr long kAfter = 1718000030;
  const auto formatter = NSDateFormatter::init();
  formatter->setDateFormat("yyyy-MM-dd HH:mm");
  for (const auto& c : TimeCases::moments()) {
    SCOPED_TRACE(c.name);
    // Oldest first on screen: the case's message, then two a minute apart.
    Value oldest = detail("那条", false, 0);
    TimeCases::put(oldest, "send_time", c);
    server.reply("SjUserCenter", "message_detail",
                 page(Value::array({detail("后来", true, kAfter + 60), detail("然后", false, kAfter), oldest}), 1));
    const auto chat = ChatTableViewController::initWithListID("7");
    open(chat);
    // A case with no shown text counts as a message without a usable time.
    const bool timed = !c.shown.empty();
    const auto first = row(chat, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->timestampLabel()->isHidden(), !timed);
    if (timed) {
      // Every timed case is expected to show the minute of 1718000000 in this format.
      EXPECT_EQ(first->timestampLabel()->text(), formatter->stringFromDate(1718000000));
    }
    const auto second = row(chat, 1);
    ASSERT_TRUE(second);
    // With a time, row 1 is 30 s later and shows none; without one, row 1 is the first timed row
    // and shows its time.
    EXPECT_EQ(second->timestampLabel()->isHidden(), timed) << "the first message with a time shows it";
    const auto third = row(chat, 2);
    ASSERT_TRUE(third);
    EXPECT_TRUE(third->timestampLabel()->isHidden()) << "a minute after the one above";
    navigation->popViewControllerAnimated(false);
    waitForReplies();
  }
}

// Text is black on the partner's bubbles and white on own ones; only own rows carry a name, taken
// from the stored account, and both name labels are light grey.
TEST_F(ChatTableViewControllerTest, DrawnRowsColourTheTextAndNameOwnMessagesWithTheAccount) {
  CoreDataManager::addAccountEntity({{"user_id", "1"}, {"user_name", "小明"}});
  server.reply("SjUserCenter", "message_detail",
               page({detail("好的", true, kStart + 100), detail("在吗", false, kStart)}, 1));
  const auto chat = ChatTableViewController::initWithListID("7");
  open(chat);
  const auto incoming = row(chat, 0);
  const auto mine = row(chat, 1);
  ASSERT_TRUE(incoming && mine);
  EXPECT_EQ(incoming->bubbleTextView()->textColor(), UIColor::blackColor());
  EXPECT_EQ(mine->bubbleTextView()->textColor(), UIColor::whiteColor());
  EXPECT_EQ(incoming->userNameLabel()->text(), "");
  EXPECT_EQ(mine->userNameLabel()->text(), "小明");
  for (const auto& cell : {incoming, mine}) EXPECT_EQ(cell->userNameLabel()->textColor(), UIColor::lightGrayColor());
}

// After page 1 each drag to the top asks the next page until total_page is reached; a drag while a
// page is loading asks nothing.
TEST_F(ChatTableViewControllerTest, DraggingToTheTopLoadsOlderPagesUntilTheLast) {
  // 43 messages: two pages of 20, then 3.
  server.reply("SjUserCenter", "message_detail", page(details(20, kStart + 10000, "新"), 3, kPartner, 43));
  const auto chat = ChatTableViewController::initWithListID("7");
  open(chat);
  ASSERT_EQ(chat->messages().size(), 20u);
  EXPECT_EQ(chat->messages().back()->text(), "新0");

  // Page 2, held so a second drag meanwhile sends nothing.
  server.reply("SjUserCenter", "message_detail", page(details(20, kStart, "旧"), 3, kPartner, 43).heldUntil("page2"));
  dragToTop(chat);
  ASSERT_TRUE(server.waitForRequests("SjUserCenter", "message_detail", 2));
  EXPECT_TRUE(chat->loadingMoreMessage());
  EXPECT_EQ(
      lastFields("message_detail"),
      (std::map<std::string, std::string>{{"access_token", kToken}, {"limit", "20"}, {"page", "2"}, {"list_id", "7"}}));
  // This drag happens mid-load and must not add a request (detailRequests stays 2).
  dragToTop(chat);
  server.release("page2");
  waitForReplies();
  EXPECT_EQ(detailRequests(), 2u);
  EXPECT_EQ(chat->currentPage(), 2);
  EXPECT_FALSE(chat->loadingMoreMessage());
  ASSERT_EQ(chat->messages().size(), 40u);
  // Page 2 runs 旧0 (newest) to 旧19; reversed and put above, 旧19 is row 0, 旧0 row 19 and page 1's
  // oldest, 新19, row 20.
  EXPECT_EQ(chat->messages().front()->text(), "旧19") << "older messages go above, oldest first";
  EXPECT_EQ(chat->messages()[19]->text(), "旧0");
  EXPECT_EQ(chat->messages()[20]->text(), "新19");
  // Older pages do not replace messageDetailList; it keeps page 1.
  EXPECT_EQ(chat->messageDetailList().size(), 20u);
  EXPECT_EQ(chat->messageDetailList().front()->content, "新0") << "page 1 only";

  // The last page; then the top sends nothing.
  server.reply("SjUserCenter", "message_detail", page(details(3, kStart - 5000, "最早"), 3, kPartner, 43));
  dragToTop(chat);
  waitForReplies();
  EXPECT_EQ(chat->currentPage(), 3);
  EXPECT_EQ(chat->messages().size(), 43u);
  // At the last page a drag sends nothing: the count stays at 3.
  dragToTop(chat);
  waitForReplies();
  EXPECT_EQ(detailRequests(), 3u);
  EXPECT_FALSE(chat->loadingMoreMessage());
}

// A failed older page leaves page, loading flag and messages as before, so the next drag asks the
// same page again.
TEST_F(ChatTableViewControllerTest, AFailedOlderPageIsToastedAndAskedForAgain) {
  const struct {
    const char* name;
    Reply reply;
    std::vector<std::string> toasts;
  } failures[] = {
      {"refusal", refusal("请稍后再试"), {"请稍后再试"}},
      // The screen's toast has no text then; the layer's own lies on top of it.
      {"transport failure", Reply::status(500), {"网络连接失败！"}},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.name);
    resetServer();
    // 25 in all: 20 now and 5 on page 2.
    server.reply("SjUserCenter", "message_detail", page(details(20, kStart + 10000, "新"), 2, kPartner, 25));
    const auto chat = ChatTableViewController::initWithListID("7");
    open(chat);
    server.reply("SjUserCenter", "message_detail", f.reply);
    dragToTop(chat);
    waitForReplies();
    EXPECT_EQ(toastTexts(window), f.toasts);
    EXPECT_EQ(chat->currentPage(), 1);
    EXPECT_FALSE(chat->loadingMoreMessage());
    EXPECT_EQ(chat->messages().size(), 20u);

    server.reply("SjUserCenter", "message_detail", page(details(5, kStart, "旧"), 2, kPartner, 25));
    dragToTop(chat);
    waitForReplies();
    EXPECT_EQ(lastFields("message_detail").at("page"), "2") << "the same page again";
    EXPECT_EQ(chat->currentPage(), 2);
    EXPECT_EQ(chat->messages().size(), 25u);
    navigation->popViewControllerAnimated(false);
    // Lets this case's toast go before the next case checks toasts.
    RunLoopTesting::advance(2);
    waitForReplies();
  }
}

// A first page that fails says why (the refusal's text, or the lost
// connection's toast), leaves "加载失败，点此重试" in the empty chat, and a
// drag to the top asks no older page; a tap on the line asks again.
TEST_F(ChatTableViewControllerTest, AFailedFirstPageSaysSoAndATapOnTheLineAsksAgain) {
  // After any of these failures the chat stays empty and a drag does not ask for page 2; tapping
  // the failure line reads page 1 again and removes the line.
  const struct {
    const char* name;
    Reply reply;
    std::vector<std::string> toasts;
  } failures[] = {
      {"refusal", refusal("会话不存在"), {"会话不存在"}},
      {"transport failure", Reply::status(500), {"网络连接失败！"}},
      // A reply without the conversation is a failed read, as a lost connection.
      {"status 1 with data that is no dictionary", Reply::json({{"status", 1}, {"data", "oops"}}), {"网络连接失败！"}},
      {"status 1 without the list", Reply::json({{"status", 1}, {"data", {{"total_page", 1}}}}), {"网络连接失败！"}},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.name);
    resetServer();
    server.reply("SjUserCenter", "message_detail", f.reply);
    const auto chat = ChatTableViewController::initWithListID("7");
    open(chat);
    EXPECT_TRUE(chat->messages().empty());
    EXPECT_FALSE(chat->loadingMoreMessage());
    EXPECT_EQ(toastTexts(window), f.toasts);
    // Lets the toast go before the drag.
    RunLoopTesting::advance(2);
    dragToTop(chat);
    waitForReplies();
    EXPECT_EQ(detailRequests(), 1u);

    server.reply("SjUserCenter", "message_detail", page(Value::array({detail("在吗", false, kStart)}), 1));
    // The failure line is found by its text and tapped like a button.
    ASSERT_TRUE(Finger::tap(ListReadState::kFailedTapLine)) << Finger::lastError();
    waitForReplies();
    EXPECT_EQ(detailRequests(), 2u);
    ASSERT_EQ(chat->messages().size(), 1u);
    EXPECT_FALSE(chat->messageTableView()->tableFooterView()) << "the line has gone";
    navigation->popViewControllerAnimated(false);
    RunLoopTesting::advance(2);
    waitForReplies();
  }
}

// A refused send keeps the words in the bar; an undelivered one becomes an unsent bubble with a
// failure mark and empties the bar; only an accepted one becomes an ordinary sending bubble.
TEST_F(ChatTableViewControllerTest, ASentMessageIsShownOnlyWhenTheServerTookIt) {
  server.reply("SjUserCenter", "message_detail", page(Value::array({detail("在吗", false, kStart)}), 1));
  const auto chat = ChatTableViewController::initWithListID("7");
  open(chat);

  // Refused, the words stay in the bar to be changed; not sent (the read
  // after the failure shows the whole conversation without them), they stay
  // the person's as an unsent message with its "!".
  server.reply("SjUserCenter", "message_send", refusal("发送太频繁"));
  send(chat, "晚上见");
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{"发送太频繁"});
  EXPECT_EQ(messageTexts(chat), std::vector<std::string>{"在吗"});
  EXPECT_EQ(chat->messageInputView()->inputTextView()->text(), "晚上见") << "kept for another try";
  // Lets the refusal's toast go, so the next check sees only the new one.
  RunLoopTesting::advance(2);

  server.reply("SjUserCenter", "message_send", Reply::status(500));
  ASSERT_TRUE(Finger::tap(chat->messageInputView()->sendButton())) << Finger::lastError();
  waitForReplies();
  EXPECT_EQ(toastTexts(window), std::vector<std::string>{"网络连接失败！"});
  EXPECT_EQ(messageTexts(chat), (std::vector<std::string>{"在吗", "晚上见"}));
  EXPECT_TRUE(chat->messages().back()->showsFailureMark());
  EXPECT_EQ(chat->messages().back()->note(), ChatTableViewController::kUnsentNote);
  EXPECT_EQ(chat->messageInputView()->inputTextView()->text(), "") << "the words are in the unsent message";
  RunLoopTesting::advance(2);
  // 删除 lets them go.
  const auto mark = [&chat] {
    const auto table = chat->messageTableView();
    table->layoutIfNeeded();
    const auto cell = std::dynamic_pointer_cast<MessageTableViewCell>(
        table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(1, 0)));
    return cell ? cell->failureMarkButton() : nullptr;
  };
  ASSERT_TRUE(Finger::tap(mark())) << Finger::lastError();
  // The discard choice removes the unsent bubble, leaving the partner's message alone.
  ASSERT_TRUE(Finger::tap(ChatTableViewController::kDiscard)) << Finger::lastError();
  EXPECT_EQ(messageTexts(chat), std::vector<std::string>{"在吗"});

  server.reply("SjUserCenter", "message_send", success(Value::object()));
  send(chat, "晚上见");
  EXPECT_EQ(messageTexts(chat), (std::vector<std::string>{"在吗", "晚上见"}));
  const auto& sent = chat->messages().back();
  EXPECT_EQ(sent->bubbleMessageType(), BubbleMessageTypeSending);
  // The own avatar URL is taken from the signed-in user's profile.
  EXPECT_EQ(sent->avatarUrl(), imageHost() + "/a/1.jpg!168x168.webp") << "from the signed-in user's profile";
  EXPECT_TRUE(sent->avatar());
  EXPECT_EQ(chat->messageInputView()->inputTextView()->text(), "");
  EXPECT_TRUE(toastTexts(window).empty());
  const std::string dump = ScreenDump::describe(window);
  EXPECT_NE(dump.find("晚上见"), std::string::npos) << dump;
}

// With the own profile refused there is no user; a send still adds its bubble, with an empty
// avatar URL.
TEST_F(ChatTableViewControllerTest, SendingBeforeTheOwnProfileArrivedStillWorks) {
  server.reply("SjUserCenter", "user_profile", refusal("不行"));
  const auto chat = ChatTableViewController::initWithToUserID("5");
  open(chat);
  EXPECT_FALSE(chat->user());
  send(chat, "你好");
  ASSERT_EQ(chat->messages().size(), 1u);
  EXPECT_EQ(chat->messages()[0]->avatarUrl(), "");
}

// A tap on the partner's avatar opens a profile for their id with isCustom true; one on one's own
// opens the own id with isCustom false; a partner without an id, or with id 0, opens nothing.
TEST_F(ChatTableViewControllerTest, AnAvatarTapOpensTheProfileOfItsSender) {
  const struct {
    const char* name;
    Value info;
    bool tapMine;
    bool opens;
    bool custom;
    const char* userID;
  } cases[] = {
      {"the other user's", Value::object({{"to_user_id", "2"}}), false, true, true, "2"},
      {"one's own", Value::object({{"to_user_id", "2"}}), true, true, false, "1"},
      {"the other user's without an id", Value::object(), false, false, false, ""},
      {"the other user's with id 0", Value::object({{"to_user_id", 0}}), false, false, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.reply("SjUserCenter", "message_detail",
                 page({detail("好的", true, kStart + 100), detail("在吗", false, kStart)}, 1, c.info));
    const auto chat = ChatTableViewController::initWithListID("7");
    open(chat);
    const auto cell = row(chat, c.tapMine ? 1 : 0);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(Finger::tap(cell->avatarButton())) << Finger::lastError();
    waitForReplies();
    const auto profile = std::dynamic_pointer_cast<PersonalProfileTableViewController>(top());
    if (!c.opens) {
      EXPECT_EQ(top(), chat);
    } else {
      ASSERT_TRUE(profile);
      EXPECT_EQ(profile->isCustom(), c.custom);
      EXPECT_EQ(profile->userID(), c.userID);
    }
    // Back to the root so top() of the next case is its own chat or profile.
    navigation->popToRootViewControllerAnimated(false);
    waitForReplies();
  }
}

// A chat opened for a user takes partner data only from a reply naming that user; one opened by
// list takes it from its first reply and keeps it over older pages.
TEST_F(ChatTableViewControllerTest, IncomingAvatarsComeOnlyFromTheKnownPartner) {
  const Value partner = {{"to_user_id", "2"}, {"to_user_name", "阿青"}, {"to_user_avatar", "/a/2.jpg"}};
  const Value stranger = {{"to_user_id", "3"}, {"to_user_name", "林间拍客"}, {"to_user_avatar", "/a/3.jpg"}};
  const std::string partnerAvatar = imageHost() + "/a/2.jpg!168x168.webp";

  // Opened for user 2, a reply naming user 3 does not give the avatar or the
  // profile a tap opens.
  server.reply("SjUserCenter", "message_detail", page(Value::array({detail("在吗", false, kStart)}), 1, stranger));
  // Opened for user "2", the reply naming user "3" gives no avatar URL and leaves messageInfo on
  // "2".
  const auto chat = ChatTableViewController::initWithToUserID("2");
  open(chat);
  ASSERT_EQ(chat->messages().size(), 1u);
  EXPECT_EQ(chat->messages()[0]->avatarUrl(), "");
  EXPECT_EQ(chat->messageInfo().value("to_user_id", ""), "2");
  ASSERT_TRUE(Finger::tap(row(chat, 0)->avatarButton())) << Finger::lastError();
  waitForReplies();
  const auto profile = std::dynamic_pointer_cast<PersonalProfileTableViewController>(top());
  ASSERT_TRUE(profile);
  // The tap still opens user 2's profile, from the id the chat was opened with.
  EXPECT_EQ(profile->userID(), "2");
  navigation->popToRootViewControllerAnimated(false);
  waitForReplies();

  // A reply naming the partner is used as before.
  server.reply("SjUserCenter", "message_detail", page(Value::array({detail("在吗", false, kStart)}), 2, partner));
  const auto known = ChatTableViewController::initWithToUserID("2");
  open(known);
  EXPECT_EQ(known->messages()[0]->avatarUrl(), partnerAvatar);

  // Opened by conversation: the first reply names the partner; an older page
  // naming someone else keeps the partner's record.
  server.reply("SjUserCenter", "message_detail", page(Value::array({detail("在吗", false, kStart)}), 2, partner, 2));
  const auto byList = ChatTableViewController::initWithListID("7");
  open(byList);
  server.reply("SjUserCenter", "message_detail",
               page(Value::array({detail("早", false, kStart - 600)}), 2, stranger, 2));
  // Called directly instead of dragging, to load page 2.
  byList->loadMoreMessagesScrollTotop();
  waitForReplies();
  ASSERT_EQ(byList->messages().size(), 2u);
  // Row 0 is the older page's message, yet it carries the partner's avatar from the first reply.
  EXPECT_EQ(byList->messages()[0]->avatarUrl(), partnerAvatar);
  EXPECT_EQ(byList->messageInfo().value("to_user_id", ""), "2");
}

// A history answer released after the screen is popped and freed shows no toast.
TEST_F(ChatTableViewControllerTest, AnswersAfterTheScreenIsGoneChangeNothing) {
  server.reply("SjUserCenter", "message_detail", page(details(3, kStart, "m"), 1).heldUntil("reply"));
  auto chat = ChatTableViewController::initWithListID("7");
  navigation->pushViewController_animated(chat, false);
  ASSERT_TRUE(server.waitForRequests("SjUserCenter", "message_detail", 1));
  navigation->popViewControllerAnimated(false);
  // Lets the pop finish so the navigation controller no longer holds the chat.
  RunLoopTesting::runUntilIdle();
  const std::weak_ptr<ChatTableViewController> weak = chat;
  // Dropping the last strong reference must free the chat even though its request is still held
  // open.
  chat.reset();
  EXPECT_TRUE(weak.expired()) << "the requests must not keep the screen alive";
  // The held answer arrives only now, for a chat that no longer exists.
  server.release("reply");
  waitForReplies();
  EXPECT_TRUE(toastTexts(window).empty());
}

}  // namespace
