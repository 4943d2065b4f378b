#pragma once
// The records the sample server's replies are made of, as the signed-in
// user (`me`, may be null) sees them, and the paging every list shares.
// The handlers of every module build their replies from these, so a user, a
// work or an activity reads the same in every call.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/foundation/Value.h"
#include "tools/sample-server/Call.h"
#include "tools/sample-server/SampleData.h"

namespace SampleRecords {

// How long before `now` the moment `seconds` was: "刚刚", "5分钟前",
// "3小时前", else the day ("04-28"), with the year for a day of another year
// ("2025-12-30"); Beijing time. A moment after `now` reads "刚刚".
std::string timeText(std::int64_t seconds, std::int64_t now);
// The same against the server's clock (SampleClock) as it reads now.
std::string timeText(std::int64_t seconds);
// "2026-05-01", Beijing time.
std::string dayText(std::int64_t seconds);

// The signed-in user of access_token (of `token` for the follow calls).
SampleUser* signedIn(const Call& call, SampleData& data, const char* tokenField = "access_token");

Value userData(const SampleUser& user, const SampleData& data);
// A person with the follow flags as `me` sees them and the counters.
Value userInfo(const SampleUser& user, const SampleUser* me, const SampleData& data);
// A person of a user list: userInfo and the covers of their latest works.
Value fanEntry(const SampleUser& user, const SampleUser* me, const SampleData& data);

// "squgrouppic" for a square work, "activitygrouppic" for one inside an activity.
std::string workTable(const SampleWork& work);
Value photoList(const SampleWork& work);
Value groupData(const SampleWork& work, const SampleUser* me);
// A work of a feed (the square's and an activity's).
Value feedEntry(const SampleWork& work, const SampleUser* me, const SampleData& data);
// A comment of a work; a liker of a work.
Value commentEntry(const SampleComment& comment, const SampleData& data);
Value likerEntry(const SampleUser& liker, const SampleUser* me, const SampleData& data);
// An activity with its organiser, participants and the signed-in user's relation.
Value activity(const SampleActivity& activity, const SampleUser* me, const SampleData& data);

// The page of a work's comments (newest first) under user_list; the page of
// its likers under `listKey`; both with total_page and total_count.
Value commentPage(const SampleWork& work, const Call& call, const SampleData& data);
Value likerPage(const SampleWork& work, const SampleUser* me, const Call& call, const SampleData& data,
                const char* listKey);

// One page of a list: page (from 1) and limit of the call, the slice of the
// items it covers and the counters.
struct Paging {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t total = 0;
  std::size_t totalPages = 0;
  std::size_t page = 1;
};
Paging paging(const Call& call, std::size_t total, std::size_t defaultLimit = 10);
// The most rows a page of any list holds from now on, whatever limit a call
// asks (the server's own page size); 0, the default, caps nothing.
void setMostPerPage(std::size_t most);

// The slice of `items` the call asks for, each made into a record.
template <class Items, class Make>
Value pageOf(const Items& items, const Paging& paging, Make make) {
  Value list = Value::array();
  for (std::size_t i = paging.begin; i < paging.end; ++i) list.push_back(make(items[i]));
  return list;
}

}  // namespace SampleRecords
