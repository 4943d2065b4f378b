#include "app/base/server/SentWords.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "app/base/model/ReadingRules.h"
#include "app/base/server/ItemState.h"
#include "app/base/server/ItemStateUnknownKinds.h"
#include "app/base/server/ServerCall.h"
#include "app/base/server/ServerOperation.h"
#include "app/base/storage/SignedInAccount.h"
#include "app/base/util/Additions.h"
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

// The signed-in user's entries with `words` (blanks around them aside): how
// many carry each id ("" for the ones without).
std::map<std::string, int> ownEntriesWith(const Page& page, const std::string& words) {
  const std::string wanted = Additions::trim(words);
  std::map<std::string, int> found;
  for (const auto& entry : page.entries) {
    if (entry.own && Additions::trim(entry.text) == wanted) ++found[entry.id];
  }
  return found;
}

// A send whose ending is unknown: its answer was lost and the read after it
// failed.
struct Unconfirmed {
  // The account it was sent for (SignedInAccount::generation).
  std::uint64_t account = 0;
  std::string words;
  // The list's page read just before it went.
  Page before;
};

// By place; one at most, since every send into a place reads first and that
// read answers for the one there.
std::map<std::string, Unconfirmed>& unconfirmedSends() {
  static std::map<std::string, Unconfirmed> sends;
  return sends;
}

// Takes out the unconfirmed send into `place`, when the account signed in
// now made it; one of another account is dropped unseen.
std::optional<Unconfirmed> takeUnconfirmed(const std::string& place) {
  auto& sends = unconfirmedSends();
  const auto found = sends.find(place);
  if (found == sends.end()) return std::nullopt;
  Unconfirmed earlier = std::move(found->second);
  sends.erase(found);
  if (earlier.account != SignedInAccount::generation()) return std::nullopt;
  return earlier;
}

void remember(const std::string& place, Unconfirmed unconfirmed) {
  // A send of an account since signed out is no one's now.
  if (unconfirmed.account != SignedInAccount::generation()) return;
  LOG_INFO("the ending of words sent into {} is unknown: the next send there reads first", place);
  unconfirmedSends()[place] = std::move(unconfirmed);
}

// The write and, after a failed request, the read that tells its ending.
void writeAfter(const std::shared_ptr<Send>& shared, Page before, std::uint64_t account,
                std::function<void(const Ending&)> settled) {
  shared->write([shared, settled, before = std::move(before), account](bool taken, const std::string& text) {
    if (!ItemState::failedRequest(taken, text)) {
      // A refusal always has a text.
      if (!taken) Alert::showAlert(text);
      settled({taken, text, std::nullopt});
      return;
    }
    LOG_INFO("the answer to sent words was lost: the list's latest page is read to see whether they are there");
    shared->into.latest([shared, settled, before, account](std::optional<Page> after) {
      if (!after) remember(shared->into.place, {account, shared->words, before});
      const bool held = after && holdsNewEntry(before, *after, shared->words);
      if (!held) Alert::showAlert(shared->failure);
      settled({held, std::string(), std::move(after)});
    });
  });
}

}  // namespace

List commentsOf(const std::string& groupId, bool activityTable) {
  Value form = latestPageForm();
  form["group_id"] = groupId;
  const std::string mod = activityTable ? "SjActivity" : "SjSqu";
  const std::string act = activityTable ? "comment_act_list" : "comment_squ_list";
  return {"comments:" + mod + ":" + groupId, pageReader(mod, act, std::move(form), "user_list", commentEntry)};
}

List conversation(const std::string& listId) {
  Value form = latestPageForm();
  form["list_id"] = listId;
  return {"conversation:" + listId,
          pageReader("SjUserCenter", "message_detail", std::move(form), "message_detail_list", messageEntry)};
}

std::string conversationWith(const std::string& partnerId) { return "conversation-with:" + partnerId; }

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
  const std::uint64_t account = SignedInAccount::generation();
  shared->into.latest([shared, account, settled = std::move(settled)](std::optional<Page> before) {
    if (!before) {
      // Without the page before, a lost answer could not be told from an
      // earlier entry with the same words: nothing goes.
      LOG_INFO("the list {} could not be read before sending: the words are not sent", shared->into.place);
      Alert::showAlert(shared->failure);
      settled({false, std::string(), std::nullopt});
      return;
    }
    // This read answers for an earlier send here whose ending was unknown.
    const auto earlier = takeUnconfirmed(shared->into.place);
    if (earlier && Additions::trim(earlier->words) == Additions::trim(shared->words) &&
        holdsNewEntry(earlier->before, *before, shared->words)) {
      LOG_INFO("words sent into {} earlier are there: shown as sent, not sent again", shared->into.place);
      settled({true, std::string(), std::move(before)});
      return;
    }
    writeAfter(shared, std::move(*before), account, settled);
  });
}

bool isUnconfirmed(const std::string& place, const std::string& words) {
  const auto& sends = unconfirmedSends();
  const auto found = sends.find(place);
  return found != sends.end() && found->second.account == SignedInAccount::generation() &&
         Additions::trim(found->second.words) == Additions::trim(words);
}

void resetForTesting() { unconfirmedSends().clear(); }

}  // namespace SentWords

namespace ItemState::UnknownKinds {

const Kind kWords{"words", nullptr, nullptr};

}  // namespace ItemState::UnknownKinds
