// An edit of the signed-in user's profile whose ending is unknown, settled
// by a read of the own profile.

#include "app/base/server/ItemStateUnknownKinds.h"

namespace ItemState::UnknownKinds {

const Kind kProfileField{"profile", nullptr, nullptr};

}  // namespace ItemState::UnknownKinds
