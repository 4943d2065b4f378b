/*
 * Declares an activity participant, whose status is the server's integer. Three of the status
 * values have names; any other value is kept unchanged.
 */
#pragma once
// One participant of an activity.

#include <memory>

#include "app/base/model/UserObject.h"
#include "platform/foundation/Value.h"

// The server's value, kept as it comes.
using ParticipantStatus = long long;
inline constexpr ParticipantStatus ParticipantStatusPending = 0;
inline constexpr ParticipantStatus ParticipantStatusPassed = 1;
inline constexpr ParticipantStatus ParticipantStatusRejected = -1;

class HuodongMFObject {
 public:
  ParticipantStatus userStatus = ParticipantStatusPending;
  std::shared_ptr<UserObject> user;

  static std::shared_ptr<HuodongMFObject> init();
  static std::shared_ptr<HuodongMFObject> parsehuodongMFObjectWithDictionary(const Value& dictionary);
};
