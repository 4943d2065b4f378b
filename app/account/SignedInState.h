#pragma once
// Writing the signed-in state from a sign-in or sign-up reply's data.

#include <initializer_list>

#include "platform/foundation/Value.h"

namespace SignedInState {

// The data holds an access_token the server really handed out: a text or a
// number, not empty, not null.
bool hasUsableToken(const Value& data);

// Stores each key's value of `data` (read as safe text) in the encrypted
// preferences, in the order given, then synchronises the preferences. A key
// the data lacks is removed, so no earlier user's value stays behind.
void store(const Value& data, std::initializer_list<const char*> keys);

}  // namespace SignedInState
