// A work's and a conversation's deletion whose ending is unknown, settled by
// the reads that list the item (or say it has gone).

#include "app/base/server/ItemStateUnknownKinds.h"

namespace ItemState::UnknownKinds {

const Kind kDeletion{"delete", nullptr, nullptr};
const Kind kConversationDeletion{"delete-conversation", nullptr, nullptr};

}  // namespace ItemState::UnknownKinds
