#pragma once
// Writing the signed-in state from a sign-in or sign-up reply's data.

#include <initializer_list>

#include "platform/foundation/Value.h"

namespace SignedInState {

// The data holds an access_token the server really handed out: a text or a
// number, not empty, not null.
bool hasUsableToken(const Value& data);

// Stores each key's value of `data` through the account owner
// (SignedInAccount::store): a key the data lacks is removed, and a different
// account's data is cleared first, so nothing of an earlier user stays.
void store(const Value& data, std::initializer_list<const char*> keys);

}  // namespace SignedInState
