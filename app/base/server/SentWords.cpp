#include "app/base/server/SentWords.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "app/base/model/ReadingRules.h"
#include "app/base/server/ItemState.h"
#include "app/base/server/ServerCall.h"
#include "app/base/server/ServerOperation.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Alert.h"
#include "platform/foundation/Log.h"

namespace SentWords {

namespace {

Value latestPageForm() {
  Value form = Value::object();
  SignedInAccount::addToken(form);
  form["page"] = "1";
  form["limit"] = std::to_string(kLatestPageSize);
  return form;
}

// Reads (mod, act) and makes a page of data's `listKey` with `entryOf`;
// nullopt when the read is refused, fails, or carries no list.
PageReader pageReader(std::string mod, std::string act, Value form, std::string listKey,
                      std::function<Entry(const Value& entry, const std::string& me)> entryOf) {
  return [mod = std::move(mod), act = std::move(act), form = std::move(form), listKey = std::move(listKey),
          entryOf = std::move(entryOf)](std::function<void(std::optional<Page>)> answered) {
    const std::string me = SignedInAccount::userId().value_or("");
    ServerCall::post(
        mod, act, form, IndicatorUse::OffOnReply,
        [answered, mod, act, listKey, entryOf, me](const ReplyEnvelope& envelope) {
          // Read by the list rule, as every list is.
          const Value* list =
              envelope.succeeded() ? ServerOperation::detail::listOf(envelope, mod, act, listKey) : nullptr;
          if (list == nullptr) {
            answered(std::nullopt);
            return;
          }
          Page page;
          for (const Value& entry : *list) {
            if (entry.is_object()) page.entries.push_back(entryOf(entry, me));
          }
          page.totalCount = Reading::plain(*envelope.dataDictionary(), "total_count");
          answered(std::move(page));
        },
        [answered](const NSError&) { answered(std::nullopt); });
  };
}

Entry commentEntry(const Value& entry, const std::string& me) {
  // The author as the comment lists name them: userInfo, else the entry's uid.
  const Value* author = Reading::dictionaryMember(entry, "userInfo");
  std::optional<std::string> authorId = author != nullptr ? Reading::plain(*author, "user_id") : std::nullopt;
  if (!authorId) authorId = Reading::plain(entry, "uid");
  const Value* info = Reading::dictionaryMember(entry, "comment_info");
  std::optional<std::string> text = Reading::plain(entry, "content");
  if (!text && info != nullptr) text = Reading::plain(*info, "content");
  Entry read;
  read.id = info != nullptr ? Reading::plain(*info, "comment_id").value_or("") : "";
  read.own = !me.empty() && authorId == me;
  read.text = text.value_or("");
  return read;
}

Entry messageEntry(const Value& entry, const std::string&) {
  Entry read;
  read.id = Reading::plain(entry, "message_id").value_or("");
  read.own = Reading::boolean(entry, "is_me_send");
  read.text = Reading::plain(entry, "content").value_or("");
  return read;
}

// The signed-in user's entries with `words`: how many carry each id ("" for
// the ones without).
std::map<std::string, int> ownEntriesWith(const Page& page, const std::string& words) {
  std::map<std::string, int> found;
  for (const auto& entry : page.entries) {
    if (entry.own && entry.text == words) ++found[entry.id];
  }
  return found;
}

}  // namespace

PageReader commentsOf(const std::string& groupId, bool activityTable) {
  Value form = latestPageForm();
  form["group_id"] = groupId;
  return pageReader(activityTable ? "SjActivity" : "SjSqu", activityTable ? "comment_act_list" : "comment_squ_list",
                    std::move(form), "user_list", commentEntry);
}

PageReader conversation(const std::string& listId) {
  Value form = latestPageForm();
  form["list_id"] = listId;
  return pageReader("SjUserCenter", "message_detail", std::move(form), "message_detail_list", messageEntry);
}

bool holdsNewEntry(const std::optional<Page>& before, const Page& after, const std::string& words) {
  const auto now = ownEntriesWith(after, words);
  if (now.empty() || !before) return false;
  const auto earlier = ownEntriesWith(*before, words);
  return std::any_of(now.begin(), now.end(), [&earlier](const auto& held) {
    const auto known = earlier.find(held.first);
    // An id seen before is an earlier entry; entries without one count.
    return held.first.empty() ? known == earlier.end() || held.second > known->second : known == earlier.end();
  });
}

void send(Send send, std::function<void(const Ending&)> settled) {
  auto shared = std::make_shared<Send>(std::move(send));
  shared->latest([shared, settled = std::move(settled)](std::optional<Page> before) {
    shared->write([shared, settled, before = std::move(before)](bool taken, const std::string& text) {
      if (!ItemState::failedRequest(taken, text)) {
        // A refusal always has a text.
        if (!taken) Alert::showAlert(text);
        settled({taken, text, std::nullopt});
        return;
      }
      LOG_INFO("the answer to sent words was lost: the list's latest page is read to see whether they are there");
      shared->latest([shared, settled, before](std::optional<Page> after) {
        const bool held = after && holdsNewEntry(before, *after, shared->words);
        if (!held) Alert::showAlert(shared->failure);
        settled({held, std::string(), std::move(after)});
      });
    });
  });
}

}  // namespace SentWords
