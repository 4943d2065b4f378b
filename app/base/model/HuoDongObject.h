#pragma once
// One photo activity (a contest people join and publish works into).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base/model/HuodongMFObject.h"
#include "app/base/model/UserObject.h"
#include "platform/foundation/Value.h"

class SquareObject;

// The signed-in user's relation to an activity, as the server gives it.
using ActivityRelationship = long long;
inline constexpr ActivityRelationship ActivityRelationshipNotJoined = -2;
inline constexpr ActivityRelationship ActivityRelationshipRejected = -1;
inline constexpr ActivityRelationship ActivityRelationshipPending = 0;
inline constexpr ActivityRelationship ActivityRelationshipJoined = 1;

class HuoDongObject {
 public:
  std::optional<std::string> user_id;
  std::optional<std::string> activity_id;
  std::optional<std::string> title;
  std::optional<std::string> start_time;
  std::optional<std::string> end_time;
  std::optional<std::string> join_start_time;
  std::optional<std::string> join_end_time;
  std::optional<std::string> joinedNumber;
  std::optional<std::string> joinedPhotoNumber;
  std::optional<std::string> detailContent;
  std::optional<std::string> postImageURL;
  std::optional<std::string> webUrl;
  std::optional<std::string> address;
  std::optional<std::string> detailUrl;
  // The organiser.
  std::shared_ptr<UserObject> user;
  ActivityRelationship self_activityRelationship = ActivityRelationshipPending;
  long long time_status = 0;
  long long status = 0;
  long long is_check = 0;
  std::vector<std::shared_ptr<HuodongMFObject>> joinedArray;
  // The activity's works, filled by the activity page.
  std::vector<std::shared_ptr<SquareObject>> groupListArray;

  static std::shared_ptr<HuoDongObject> init();
  static std::shared_ptr<HuoDongObject> parseHuoDongWithDictionary(const Value& dictionary);

  // The viewer's relation once the server has taken a join: waiting for the
  // organiser when the activity checks its participants, else joined.
  ActivityRelationship relationAfterJoining() const {
    return is_check != 0 ? ActivityRelationshipPending : ActivityRelationshipJoined;
  }
  // Takes the activity as the server now describes it (relation, counts,
  // times, organiser), keeping the works and participants a page has loaded.
  void takeStateOf(const HuoDongObject& fresh);
};
