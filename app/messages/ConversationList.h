#pragma once
// The signed-in user's private conversations as SjUserCenter/message_list
// pages them, and the one place that knows which of them is the one with a
// given partner: the message centre asks its pages here and looks a picked
// person up in what it has loaded; a chat opened for a user (from a profile,
// or for someone the centre has not loaded) asks the server's pages until it
// finds the conversation, so it opens with its history.
//
// A conversation record, as the server sends it: list_id, to_user
// (to_user_id, to_user_name, to_user_avatar), last_message, date,
// new_message_count.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/base/server/ServerOperation.h"
#include "platform/foundation/Value.h"

namespace ConversationList {

// The page size the lookup asks for (the centre's own).
inline constexpr int kPageLimit = 40;
// The lookup gives up after this many pages: a server that keeps promising
// more never keeps a chat waiting for ever.
inline constexpr int kMostPagesLookedAt = 25;

// A page of the list as the server sent it: the conversation records
// (every entry that is one: a dictionary with a list id) and the page count.
using Page = ServerOperation::RecordPage;

// Asks message_list for `page` with the stored access_token and `limit`
// (every read of one walk asks the same, so that its pages continue one
// another). `answered` runs once, on the main loop: with the page when the
// reply reads as a list (the server-call layer's rule for every list), else
// with nothing and the refusal's text, "" when the request failed on its way
// or its reply could not be read (then `failureToast` shows first, unless it
// is empty). The network indicator goes off on the answer.
void requestPage(int page, int limit, const std::string& failureToast,
                 std::function<void(std::optional<Page> page, const std::string& refusal)> answered);

// The list_id of the conversation with `partnerId` (to_user.to_user_id) among
// `conversations`; nothing for an empty or unknown id.
std::optional<std::string> listIdWithPartner(const std::vector<Value>& conversations, const std::string& partnerId);

// What a walk through the pages found: the conversation's list_id, or none;
// `failed` when a page was refused or not delivered before it was found.
struct Lookup {
  std::optional<std::string> listId;
  bool failed = false;
};
void lookUpListIdWithPartner(const std::string& partnerId, std::function<void(Lookup)> found);

// Walks the server's pages from the first until the conversation with
// `partnerId` turns up, the pages end, or a page is refused or not delivered;
// `found` runs once, on the main loop, with its list_id or nothing.
void findListIdWithPartner(const std::string& partnerId, std::function<void(std::optional<std::string>)> found);

}  // namespace ConversationList
