#pragma once
// What the tests of the users page, search, find friends and the interest
// page share: the chat tests' set-up (loopback server, signed-in user 1, a
// root navigation stack in the key window, UI faults that fail the test
// unless taken), a fresh address book and find-friends list, scripted
// replies and user entries, and pushes and pulls that wait for answers.

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"
#include "tests/app/messages/ChatTestSupport.h"

class DigButton;
class DiscoverInterstTableViewController;
class UIScrollView;
class UIView;

class PeopleTest : public ChatTest {
 protected:
  using Reply = LoopbackServer::Reply;

  void SetUp() override;
  void TearDown() override;

  static Reply success(const Value& data);
  static Reply refusal(const std::string& errorInfo);

  // A user entry of the users lists: the person under "userInfo" and `covers`
  // cover dictionaries (cover_url "/c/<id>-<n>.jpg", group_id "<id><n>").
  static Value userEntry(const std::string& id, int covers = 0, bool followed = false);
  // A users-list reply of these entries with the paging counters.
  static Reply userPage(const std::vector<Value>& entries, int totalPage, int currentPage);
  static Value listOf(const std::vector<Value>& entries);

  void push(const std::shared_ptr<UIViewController>& screen);
  static void pullDown(UIScrollView& list);
  static void pullUp(UIScrollView& list);
  // The values of `field` in the requests of (mod, act), in order ("(none)" when absent).
  std::vector<std::string> sent(const std::string& mod, const std::string& act, const std::string& field) const;
  std::vector<std::string> toasts() const { return toastTexts(window); }
  // Lays the window out and runs what that queued.
  void settleLayout() const;
};

// The follow-all toggle of the interest page's header of `section`,
// scrolled into view; null when the header shows none.
std::shared_ptr<DigButton> interestToggle(DiscoverInterstTableViewController& page, NSInteger section);
