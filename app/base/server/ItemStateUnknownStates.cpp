// A like's, a follow's, a join's and a review's unknown ending, settled by
// the reads of the item's state.

#include "app/base/model/ReadingRules.h"
#include "app/base/server/ItemStateUnknownKinds.h"
#include "app/base/server/PublicMethod.h"

namespace ItemState::UnknownKinds {

namespace {

// A person's profile (SjUserCenter/user_profile) says whether the signed-in
// user follows them: every screen that shows the person hears it, and the
// count of those followed is read again when the follow asked for is held.
void heardFollow(const UnknownWrite& write, const HeardRead& read) {
  if (read.mod != "SjUserCenter" || read.act != "user_profile" || !read.envelope.succeeded()) return;
  const Value* data = read.envelope.dataDictionary();
  const std::string userId = Reading::plain(write.facts, "user_id").value_or("");
  if (data == nullptr || userId.empty() || Reading::plain(*data, "user_id") != userId ||
      findKey(*data, "is_followed") == nullptr) {
    return;
  }
  const bool followed = Reading::boolean(*data, "is_followed");
  WritesInFlight::settleUnknown(write.item);
  PublicMethod::postFollowingChange(userId, followed, followed == Reading::boolean(write.facts, "follow"));
}

void readFollowAgain(const UnknownWrite& write, std::function<void()> done) {
  askFollowing(Reading::plain(write.facts, "user_id").value_or(""),
               [done = std::move(done)](std::optional<bool>) { done(); });
}

}  // namespace

const Kind kLike{"like", nullptr, nullptr};
const Kind kFollow{"follow", heardFollow, readFollowAgain};
const Kind kJoin{"join", nullptr, nullptr};
const Kind kReview{"review", nullptr, nullptr};

}  // namespace ItemState::UnknownKinds
