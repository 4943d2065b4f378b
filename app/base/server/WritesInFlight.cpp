#include "app/base/server/WritesInFlight.h"

#include <set>
#include <vector>

#include "app/base/storage/SignedInAccount.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NoDestructor.h"

namespace {

// Tickets held by requests still out at exit may end after statics go.
std::set<std::string>& outItems() {
  static NoDestructor<std::set<std::string>> items;
  return *items;
}

using Observer = std::function<void(const std::string&, bool)>;

std::vector<Observer>& observers() {
  static NoDestructor<std::vector<Observer>> all;
  return *all;
}

// An observer may begin or end another call while told: each is told from a copy.
void tell(const std::string& item, bool out) {
  const auto told = observers();
  for (const auto& changed : told) changed(item, out);
}

// Items are the signed-in account's: a call out for the account before a
// log-out (whose answer is dropped) keeps nothing from the next one.
std::string accountItem(const std::string& item, std::uint64_t account = SignedInAccount::generation()) {
  return std::to_string(account) + "/" + item;
}

}  // namespace

void WriteTicket::end() {
  if (ended_) return;
  ended_ = true;
  outItems().erase(accountItem(item_, account_));
  if (account_ != SignedInAccount::generation()) return;
  tell(item_, false);
}

std::shared_ptr<WriteTicket> WritesInFlight::begin(const std::string& item) {
  const std::uint64_t account = SignedInAccount::generation();
  if (!outItems().insert(accountItem(item, account)).second) {
    LOG_INFO("{}: a call is out already, nothing more is asked", item);
    return nullptr;
  }
  auto ticket = std::make_shared<WriteTicket>(item, account);
  tell(item, true);
  return ticket;
}

void WritesInFlight::observe(std::function<void(const std::string& item, bool out)> changed) {
  observers().push_back(std::move(changed));
}

bool WritesInFlight::isOut(const std::string& item) { return outItems().count(accountItem(item)) > 0; }
