#include "app/base/server/WritesInFlight.h"

#include <set>

#include "app/base/storage/SignedInAccount.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NoDestructor.h"

namespace {

// Tickets held by requests still out at exit may end after statics go.
std::set<std::string>& outItems() {
  static NoDestructor<std::set<std::string>> items;
  return *items;
}

// Items are the signed-in account's: a call out for the account before a
// log-out (whose answer is dropped) keeps nothing from the next one.
std::string accountItem(const std::string& item) {
  return std::to_string(SignedInAccount::generation()) + "/" + item;
}

}  // namespace

void WriteTicket::end() {
  if (ended_) return;
  ended_ = true;
  outItems().erase(item_);
}

std::shared_ptr<WriteTicket> WritesInFlight::begin(const std::string& item) {
  std::string key = accountItem(item);
  if (!outItems().insert(key).second) {
    LOG_INFO("{}: a call is out already, nothing more is asked", item);
    return nullptr;
  }
  return std::make_shared<WriteTicket>(std::move(key));
}

bool WritesInFlight::isOut(const std::string& item) { return outItems().count(accountItem(item)) > 0; }
