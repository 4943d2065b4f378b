/*
 * Builds the list of screens that show a follow control for the other user (kOther), so that
 * follow tests can run the same steps on each. Each Screen couples an open step with two readers:
 * the open step scripts the server replies for a followed or not-followed state and shows the
 * page, the first reader finds the control in the first row or header, and the second reads
 * isFollowed back from the page's model. Some entries carry a "关注成功！" string, and only the profile
 * entry sets serverHolds. looks opens one screen in each state and turns the control into a short
 * text with look.
 */
#include "tests/app/frame/views/FollowScreens.h"

#include <fstream>

#include "app/activities/DetailViewController.h"
#include "app/activities/PerCtrTableViewCell.h"
#include "app/activities/ZavoFanTableViewCell.h"
#include "app/base/model/HuoDongObject.h"
#include "app/frame/views/DigButton.h"
#include "app/frame/views/FansTableViewCell.h"
#include "app/frame/views/UITableViewCellWithAvatarFollowButton.h"
#include "app/people/FindFriendsViewController.h"
#include "app/people/FollowOrFansViewController.h"
#include "app/people/PersonalProfileHeaderView.h"
#include "app/people/PersonalProfileTableViewController.h"
#include "app/people/SearchHeader.h"
#include "app/people/SearchZavofanViewController.h"
#include "app/people/ZavoFanViewController.h"
#include "app/works/LikeViewController.h"
#include "app/works/SquareListItem.h"
#include "app/works/TagHeaderView.h"
#include "app/works/TagViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/image/UIImage.h"
#include "platform/services/ABAddressBook.h"
#include "platform/ui/Finger.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "tests/app/activities/ActivitiesTestSupport.h"

namespace FollowScreens {

namespace {

using T = ScreenDriversTest;

template <class Page>
std::shared_ptr<Page> pageOf(T& t) {
  return t.shownAs<Page>();
}

// User kOther, named 小明, followed or not as given.
Value personEntry(bool followed) { return T::person(kOther, "小明", followed); }
// A users-list entry (users page, search, find friends) of user 2.
Value userEntry(bool followed) { return {{"userInfo", personEntry(followed)}, {"cover_list", Value::array()}}; }
// The feed's one work, by user 2.
Value squareFeed() { return T::feedPage(Value::array({T::work({"1", kOther})}), 1); }

// actInfo is the default reply, so repeated requests for the activity get it, while actWorks
// answers once with one work by kOther. The page is given the activity parsed from the same JSON
// before it is shown. It then waits for the answers and one more second.
std::shared_ptr<DetailViewController> openActivity(T& t) {
  auto& server = t.scripted();
  const ActivityRecord record{"7"};
  server.replyByDefault("SjActivity", "actInfo", T::ok(activityJSON(record)));
  server.reply("SjActivity", "actWorks",
               T::ok(
                   {{"feedList", Value::array({workJSON({"1", kOther})})}, {"total_page", 1}, {"total_count", 1}}));
  auto page = DetailViewController::initWithActivityId(record.id);
  page->setTitle("活动详情");
  page->setHuodong(HuoDongObject::parseHuoDongWithDictionary(activityJSON(record)));
  t.show(page);
  T::answered();
  RunLoopTesting::advance(1);
  return page;
}

}  // namespace

std::vector<Screen> all() {
  std::vector<Screen> all;
  all.push_back({"liker list", false,
                 [](T& t, bool followed) {
                   // The liker list asks digg_squ_list and gets one user. If no row is found, the
                   // control is null, which look shows as "(no control)".
                   t.scripted().reply(
                       "SjSqu", "digg_squ_list",
                       T::ok({{"user_list", Value::array({personEntry(followed)})},
                                             {"total_page", 1},
                                             {"total_count", 1}}));
                   auto likers = LikeViewController::init();
                   likers->setGroupId("11");
                   likers->setTitle("喜欢");
                   t.show(likers);
                 },
                 [](T& t) -> std::shared_ptr<UIButton> {
                   const auto likers = pageOf<LikeViewController>(t);
                   const auto row = rowIn<FansTableViewCell>(likers->tableView(), 0, 0);
                   return row ? row->fansButton() : nullptr;
                 },
                 [](T& t) { return pageOf<LikeViewController>(t)->likeArray()[0]->user->isFollowed; }});
  all.push_back(
      {"fans list", false,
       [](T& t, bool followed) {
         // The fans list asks followed_list and gets one user in that reply.
         t.scripted().reply(
             "SjUserCenter", "followed_list",
             T::ok({{"followed_list", Value::array({personEntry(followed)})},
                                   {"total_page", 1},
                                   {"total_count", 1}}));
         t.show(FollowOrFansViewController::initWithCustom_isFans_userID(true, true, "9"));
       },
       [](T& t) -> std::shared_ptr<UIButton> {
         const auto list = pageOf<FollowOrFansViewController>(t);
         const auto row = rowIn<FansTableViewCell>(list->fanstableView(), 0, 0);
         return row ? row->fansButton() : nullptr;
       },
       [](T& t) { return pageOf<FollowOrFansViewController>(t)->fansFollowList()[0]->isFollowed; }});
  all.push_back({"search", false,
                 [](T& t, bool followed) {
                   auto& server = t.scripted();
                   server.reply(
                       "SjOther", "searchUserName",
                       T::ok({{"group_list", Value::array({userEntry(followed)})},
                                             {"total", 1},
                                             {"total_page", 1}}));
                   server.reply("SjOther", "keyWordsNum", T::ok({{"total_count", 0}}));
                   auto search = SearchZavofanViewController::init();
                   search->setTitle("搜索");
                   t.show(search);
                   // Keys typed into the field, then the keyboard's search key.
                   const auto field = search->header()->txtField();
                   // The field is tapped, the text inserted and return pressed, as a person would.
                   // An ASSERT inside this lambda ends only the lambda.
                   ASSERT_TRUE(Finger::tap(field)) << Finger::lastError();
                   ASSERT_TRUE(field->insertText("小明"));
                   ASSERT_TRUE(field->pressReturn());
                   T::answered();
                 },
                 [](T& t) -> std::shared_ptr<UIButton> {
                   const auto search = pageOf<SearchZavofanViewController>(t);
                   const auto row = rowIn<FansTableViewCell>(search->tableView(), 0, 0);
                   return row ? row->fansButton() : nullptr;
                 },
                 [](T& t) {
                   return pageOf<SearchZavofanViewController>(t)->groupListArray()[0]->user->isFollowed;
                 }});
  all.push_back({"tag page", false,
                 [](T& t, bool followed) {
                   auto& server = t.scripted();
                   // Both tabs ask searchKeyWorks and are told apart by the isUser field: "0"
                   // (works) gets an empty list and "1" (people) gets the user. Counts are strings
                   // in these replies.
                   const auto people = [](const LoopbackServer::Request& r) { return r.field("isUser") == "1"; };
                   const auto works = [](const LoopbackServer::Request& r) { return r.field("isUser") == "0"; };
                   server.replyWhen(
                       "SjOther", "searchKeyWorks", works,
                       T::ok({{"dataList", Value::array()}, {"total_page", "1"}, {"total_count", "0"}}));
                   server.replyWhen(
                       "SjOther", "searchKeyWorks", people,
                       T::ok({{"dataList", Value::array({personEntry(followed)})},
                                             {"total_page", "1"},
                                             {"total_count", "1"}}));
                   auto tag = TagViewController::init();
                   tag->setKeyWord("街拍");
                   t.show(tag);
                   // The people tab, by its button.
                   ASSERT_TRUE(Finger::tap(tag->header()->fansButton())) << Finger::lastError();
                   RunLoopTesting::advance(0.5);
                 },
                 [](T& t) -> std::shared_ptr<UIButton> {
                   const auto tag = pageOf<TagViewController>(t);
                   const auto row = rowIn<FansTableViewCell>(tag->tableView(), 0, 0);
                   return row ? row->fansButton() : nullptr;
                 },
                 [](T& t) { return pageOf<TagViewController>(t)->fansArray()[0]->isFollowed; }});
  all.push_back({"activity participants", false,
                 [](T& t, bool followed) {
                   const auto page = openActivity(t);
                   // The participants reply is scripted before the tab is tapped, so the tab's
                   // request finds it. Scrolling to the top makes the tab button reachable. The
                   // row is in section 1, below the activity's own section.
                   t.scripted().reply(
                       "SjActivity", "addActZavofan",
                       T::ok({{"user_list", Value::array({participantJSON(kOther, 1, followed)})},
                                             {"total_page", 1},
                                             {"total_count", 1}}));
                   page->tableView()->setContentOffset(CGPointMake(0, 0));
                   page->tableView()->layoutIfNeeded();
                   ASSERT_TRUE(Finger::tap(page->header()->zavofanButton())) << Finger::lastError();
                   T::answered();
                   RunLoopTesting::advance(DetailViewController::kTabReloadDelay);
                 },
                 [](T& t) -> std::shared_ptr<UIButton> {
                   const auto page = pageOf<DetailViewController>(t);
                   const auto row = rowIn<ZavoFanTableViewCell>(page->tableView(), 1, 0);
                   return row ? row->fansButton() : nullptr;
                 },
                 [](T& t) {
                   return pageOf<DetailViewController>(t)->huodong()->joinedArray[0]->user->isFollowed;
                 }});
  all.push_back({"activity works", true,
                 [](T& t, bool) {
                   const auto page = openActivity(t);
                   // The large view, by its button in the bar over the works.
                   const auto table = page->tableView();
                   table->layoutIfNeeded();
                   const CGFloat bar = table->rectForHeaderInSection(1).origin.y;
                   // When the section 1 header lies lower than 100 points above the bottom of the
                   // visible area, the table scrolls so the header sits 100 points below the top.
                   // For example, with a height of 568, offset 0 and the header at 700, 700 > 468,
                   // so it scrolls to 600.
                   if (bar - table->contentOffset().y > table->bounds().size.height - 100) {
                     ASSERT_TRUE(table->scrollTo(CGPointMake(0, bar - 100)));
                   }
                   table->layoutIfNeeded();
                   ASSERT_TRUE(page->largeBtn());
                   ASSERT_TRUE(Finger::tap(page->largeBtn())) << Finger::lastError();
                   T::answered();
                   RunLoopTesting::advance(1);
                 },
                 [](T& t) -> std::shared_ptr<UIButton> {
                   const auto page = pageOf<DetailViewController>(t);
                   const auto row = rowIn<UITableViewCellWithAvatarFollowButton>(page->tableView(), 1, 0);
                   return row ? row->followButton() : nullptr;
                 },
                 [](T& t) {
                   return pageOf<DetailViewController>(t)->huodong()->groupListArray[0]->user->isFollowed;
                 },
                 "关注成功！"});
  all.push_back({"square rows", true,
                 [](T& t, bool) {
                   // The square feed holds one work by kOther. The model check reads that work's
                   // user through SquareListItems.
                   t.scripted().reply("SjIndex", "index", T::ok(squareFeed()));
                   t.showSquare();
                 },
                 [](T& t) -> std::shared_ptr<UIButton> {
                   const auto feed = pageOf<SquareFeedUnderTest>(t);
                   const auto row = rowIn<UITableViewCellWithAvatarFollowButton>(feed->tableView(), 0, 0);
                   return row ? row->followButton() : nullptr;
                 },
                 [](T& t) {
                   const auto feed = pageOf<SquareFeedUnderTest>(t);
                   return SquareListItems::work(feed->groupListArray()[0])->user->isFollowed;
                 },
                 "关注成功！"});
  all.push_back(
      {"users page", true,
       [](T& t, bool followed) {
         // The users page asks findZavoFans and gets one users-list entry.
         t.scripted().reply("SjOther", "findZavoFans",
                            T::ok({{"group_list", Value::array({userEntry(followed)})},
                                                  {"total_page", 1},
                                                  {"cur_page", 1}}));
         t.show(ZavoFanViewController::init());
       },
       [](T& t) -> std::shared_ptr<UIButton> {
         const auto page = pageOf<ZavoFanViewController>(t);
         const auto row = rowIn<UITableViewCellWithAvatarFollowButton>(page->tableView(), 0, 0);
         return row ? row->followButton() : nullptr;
       },
       [](T& t) { return pageOf<ZavoFanViewController>(t)->groupListArray()[0]->user->isFollowed; }});
  all.push_back({"find friends", true,
                 [](T& t, bool followed) {
                   // The address book reads a contacts file with one person, 小明, and one phone
                   // number.
                   const std::string contacts = t.dataFolder() + "/contacts.json";
                   std::ofstream(contacts) << Value::array({{{"name", "小明"}, {"phones", {"13800000002"}}}}).dump();
                   ABAddressBook::setContactsFile(contacts);
                   // A first visit: the friends found are kept for the app run.
                   FindFriendsViewController::dropFriendsList();
                   ABAddressBook::setAuthorizationStatus(kABAuthorizationStatusAuthorized);
                   auto& server = t.scripted();
                   // An empty tel is the default reply for the binding check. phoneUserList
                   // answers once with the user, whose row is in section 1. The model check reads
                   // the class-wide friends list, not the page.
                   server.replyByDefault("SjOther", "isBindingMoblie", T::ok({{"tel", ""}}));
                   server.reply(
                       "SjOther", "phoneUserList",
                       T::ok({{"group_list", Value::array({userEntry(followed)})}}));
                   t.show(FindFriendsViewController::init());
                 },
                 [](T& t) -> std::shared_ptr<UIButton> {
                   const auto page = pageOf<FindFriendsViewController>(t);
                   const auto row = rowIn<UITableViewCellWithAvatarFollowButton>(page->tableView(), 1, 0);
                   return row ? row->followButton() : nullptr;
                 },
                 [](T&) { return FindFriendsViewController::friendsList()->at(0)->user->isFollowed; }});
  // Kept as a named value so that serverHolds can be set before it is added. The profile and an
  // empty feed are default replies, so any number of requests get them.
  Screen profile{"profile page", false,
                 [](T& t, bool followed) {
                   auto& server = t.scripted();
                   server.replyByDefault("SjUserCenter", "user_profile", T::ok(profileOf(followed)));
                   server.replyByDefault(
                       "SjIndex", "index",
                       T::ok({{"feedList", Value::array()}, {"total_page", 1}, {"total_count", 0}}));
                   t.show(PersonalProfileTableViewController::initWithCustom_withUserID(true, kOther));
                   RunLoopTesting::runUntilIdle();
                   T::answered();
                 },
                 [](T& t) -> std::shared_ptr<UIButton> {
                   const auto page = pageOf<PersonalProfileTableViewController>(t);
                   page->tableView()->layoutIfNeeded();
                   const auto header =
                       std::dynamic_pointer_cast<PersonalProfileHeaderView>(page->tableView()->headerViewForSection(0));
                   return header ? header->followButton() : nullptr;
                 },
                 [](T& t) { return pageOf<PersonalProfileTableViewController>(t)->user()->isFollowed; }};
  profile.serverHolds = [](T& t, bool followed) {
    // Replaces the default profile reply so that later requests return the given state.
    t.scripted().replyByDefault("SjUserCenter", "user_profile", T::ok(profileOf(followed)));
  };
  all.push_back(profile);
  return all;
}

// A profile reply for kOther. is_followed is 1 or 0, and the follower count is "6" when followed
// and "5" when not, as strings.
Value profileOf(bool followed) {
  return {{"user_id", kOther},
          {"user_name", "小明"},
          {"descr", ""},
          {"user_avatar", "/a/2.jpg"},
          {"is_followed", followed ? 1 : 0},
          {"is_follow", 0},
          {"user_data", {{"following_count", "3"}, {"followed_count", followed ? "6" : "5"}, {"photo_count", "0"}}}};
}

// Sums up a button as text: "(no control)" for null and "(hidden)" when hidden. Otherwise it gives
// the title, or the image name when the title is empty, then adds " selected" and " waiting" (for
// disabled). A selected, disabled button titled X reads "X selected waiting".
std::string look(const std::shared_ptr<UIButton>& control) {
  if (!control) return "(no control)";
  if (control->isHidden()) return "(hidden)";
  std::string shown = control->currentTitle().value_or("");
  if (shown.empty() && control->currentImage()) shown = control->currentImage()->name();
  return shown + (control->isSelected() ? " selected" : "") + (control->isEnabled() ? "" : " waiting");
}

// drawn[0] holds the not-followed look and drawn[1] the followed look. A followOnly screen skips
// the followed state, so its drawn[1] stays "(hidden)". reset runs before each opening and the
// page is left after each reading, so the two states never share a page.
std::array<std::string, 2> looks(ScreenDriversTest& t, const Screen& s, const std::function<void()>& reset) {
  std::array<std::string, 2> drawn = {"", "(hidden)"};
  for (const bool followed : {false, true}) {
    if (s.followOnly && followed) continue;
    reset();
    s.open(t, followed);
    drawn[followed] = look(s.control(t));
    t.leave();
  }
  return drawn;
}

}  // namespace FollowScreens
