/*
 * Builds the shared fixture for the people-screen tests on top of ChatTest. Set-up and tear-down
 * both clear the address book and the find-friends list, so neither store carries over between
 * tests. The static builders assemble the status/data envelopes and user entries that the loopback
 * server replays. push, pullDown and pullUp each end by waiting for the server's replies, so
 * assertions see the answered state. sent reads back what the screens asked, field by field, and
 * interestToggle digs a follow-all button out of a section header.
 */
#include "tests/app/people/PeopleTestSupport.h"

#include "app/frame/views/DigButton.h"
#include "app/people/DiscoverInterstTableViewController.h"
#include "app/people/FindFriendsViewController.h"
#include "platform/services/ABAddressBook.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIWindow.h"

// Base set-up runs first, then the people stores are reset; TearDown resets them again in reverse
// order, so a test that fails midway still leaves them empty.
void PeopleTest::SetUp() {
  ChatTest::SetUp();
  ABAddressBook::resetForTesting();
  FindFriendsViewController::dropFriendsList();
}

void PeopleTest::TearDown() {
  FindFriendsViewController::dropFriendsList();
  ABAddressBook::resetForTesting();
  ChatTest::TearDown();
}

PeopleTest::Reply PeopleTest::success(const Value& data) {
  return Reply::json({{"status", 1}, {"info", ""}, {"data", data}});
}

PeopleTest::Reply PeopleTest::refusal(const std::string& errorInfo) {
  return Reply::json({{"status", 0}, {"error_info", errorInfo}});
}

// Covers are numbered from 1. For id "7" and covers 2 they are /c/7-1.jpg and /c/7-2.jpg with
// group id "71" and "72", each written under both group_id and groupId.
Value PeopleTest::userEntry(const std::string& id, int covers, bool followed) {
  Value coverList = Value::array();
  for (int n = 1; n <= covers; ++n) {
    coverList.push_back({{"cover_url", "/c/" + id + "-" + std::to_string(n) + ".jpg"},
                         {"group_id", id + std::to_string(n)},
                         {"groupId", id + std::to_string(n)},
                         {"table", "squgrouppic"}});
  }
  return {{"userInfo",
           {{"user_id", id},
            {"user_name", "用户" + id},
            {"descr", "简介" + id},
            {"user_avatar", "/a/" + id + ".jpg"},
            {"is_followed", followed ? 1 : 0}}},
          {"cover_list", coverList}};
}

Value PeopleTest::listOf(const std::vector<Value>& entries) {
  Value list = Value::array();
  for (const auto& entry : entries) list.push_back(entry);
  return list;
}

PeopleTest::Reply PeopleTest::userPage(const std::vector<Value>& entries, int totalPage, int currentPage) {
  return success({{"group_list", listOf(entries)}, {"total_page", totalPage}, {"cur_page", currentPage}});
}

// Unanimated, so the push completes at once. The screen's first requests are answered before
// layout settles, and rows reflect the replies.
void PeopleTest::push(const std::shared_ptr<UIViewController>& screen) {
  navigation->pushViewController_animated(screen, false);
  waitForReplies();
  settleLayout();
}

void PeopleTest::pullDown(UIScrollView& list) {
  ASSERT_TRUE(Refresh::pullDown(list));
  waitForReplies();
}

void PeopleTest::pullUp(UIScrollView& list) {
  ASSERT_TRUE(Refresh::pullUp(list));
  waitForReplies();
}

// One value per recorded request, in server order. A missing field yields "(none)" rather than
// being skipped, so positions still match the requests.
std::vector<std::string> PeopleTest::sent(const std::string& mod, const std::string& act,
                                          const std::string& field) const {
  std::vector<std::string> values;
  for (const auto& request : server.requests(mod, act)) {
    values.push_back(request.hasField(field) ? request.field(field) : "(none)");
  }
  return values;
}

// Layout can start work that queues requests, so the replies are awaited between two layout
// passes, and the second pass draws what they brought.
void PeopleTest::settleLayout() const {
  window->layoutIfNeeded();
  waitForReplies();
  window->layoutIfNeeded();
}

// Scrolls row 0 of the section to the middle and lays out so its header exists. Returns the last
// DigButton among the header's direct subviews, or null when there is no header or no such button.
std::shared_ptr<DigButton> interestToggle(DiscoverInterstTableViewController& page, NSInteger section) {
  const auto table = page.tableView();
  table->scrollToRowAtIndexPath_atScrollPosition_animated(NSIndexPath::indexPathForRow_inSection(0, section),
                                                          UITableViewScrollPosition::Middle, false);
  table->layoutIfNeeded();
  const auto header = table->headerViewForSection(section);
  if (!header) return nullptr;
  std::shared_ptr<DigButton> toggle;
  for (const auto& view : header->subviews()) {
    if (auto button = std::dynamic_pointer_cast<DigButton>(view)) toggle = button;
  }
  return toggle;
}
