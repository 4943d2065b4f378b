#pragma once
// The server's actions that change what it holds (a like, a follow, a join,
// a comment, a message, a deletion, a profile edit, a submit, the account
// steps), each with the text a refusal shows when the server gives no reason
// of its own: the screen's failure text where it has one ("评论失败",
// "操作失败!"), else a short one of ours. None of them speaks of the network,
// since the server did answer.
//
// The server-call layer hands this text out as a refused write's
// `ReplyEnvelope::errorInfo()`, so a refusal never passes without a word and
// no screen has to remember a text of its own.

#include <optional>
#include <string_view>

namespace WriteActions {

// The text a refusal of (mod, act) shows when the server gives none;
// nothing for an action that only reads.
std::optional<std::string_view> refusalText(std::string_view mod, std::string_view act);

// Whether (mod, act) changes what the server holds.
inline bool isWrite(std::string_view mod, std::string_view act) { return refusalText(mod, act).has_value(); }

}  // namespace WriteActions
