#pragma once
// The signed-in state a sign-in, or sign-up's code step, brings.

class ReplyEnvelope;

namespace SignedInState {

// Signs in with the data of an accepted sign-in or sign-up reply: stores its
// access_token, user_id, user_name and user_avatar, in that order, through
// the account owner (SignedInAccount::store: a member the data lacks is
// removed, and a different account's data is cleared first), and starts the
// unread poll. False, with nothing stored or started, when the data signs no
// one in (no dictionary, or no token or user id the server really handed
// out): the step then takes the reply as a failed one.
bool signIn(const ReplyEnvelope& envelope);

}  // namespace SignedInState
