#pragma once
// What the activity screen tests share: the message tests' set-up (loopback
// server, signed-in user 1 with token "token-abc", a window whose root
// navigation stack screens are pushed on, UI faults collected), and server
// records of activities, works and participants as the server sends them.

#include <memory>
#include <string>
#include <vector>

#include "app/activities/BaseActivityViewController.h"
#include "app/activities/ZZGallerySliderCell.h"
#include "platform/foundation/Value.h"
#include "tests/app/messages/MessagesTestSupport.h"

struct ActivityRecord {
  std::string id;
  long long relation = -2;
  long long timeStatus = 1;
  long long status = 0;
  long long isCheck = 1;
  std::string organiser = "9";
};
Value activityJSON(const ActivityRecord& record);
Value activityList(int first, int count);

struct WorkRecord {
  std::string id;
  std::string publisher = "2";
  int likers = 0;
  int comments = 0;
  long long commentCount = -1;
  std::string table = "activitygrouppic";
};
Value workJSON(const WorkRecord& record);

// A participant whose user id is `userId`.
Value participantJSON(const std::string& userId, long long userStatus, bool followed = false, bool follows = false);

// The first activity's tile in a list's gallery (item 0 is the gallery's
// empty lead), laid out as shown; null without the list or the tile.
std::shared_ptr<ZZGallerySliderCell> firstActivityTile(const std::shared_ptr<BaseActivityViewController>& list);

class ActivitiesTest : public MessagesTest {
 protected:
  static Value listPage(const char* key, const Value& list, int totalPage) {
    return {{key, list}, {"total_page", totalPage}, {"total_count", 99}};
  }
};
