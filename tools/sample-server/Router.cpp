/*
 * Dispatches calls to handlers held in a map keyed by the (mod, act) pair. Modules add themselves
 * to a process-wide list while static initialisers run, and withRegisteredModules replays that
 * list into a fresh router.
 */
#include "tools/sample-server/Router.h"

#include <vector>

#include "platform/foundation/Log.h"

namespace {
// A function-local static is built on first use, so it exists before any other file's static
// initialiser pushes into it.
std::vector<Router::Registration>& registrations() {
  static std::vector<Router::Registration> all;
  return all;
}
}  // namespace

void Router::add(const std::string& mod, const std::string& act, Handler handler) {
  // Adding the same pair again replaces the earlier handler.
  handlers_[{mod, act}] = std::move(handler);
}

bool Router::serves(const std::string& mod, const std::string& act) const { return handlers_.contains({mod, act}); }

ServerReply Router::handle(const Call& call, SampleData& data) const {
  const auto it = handlers_.find({call.mod, call.act});
  if (it == handlers_.end()) {
    LOG_WARN("{}/{} is not served yet: refused", call.mod, call.act);
    return ServerReply::refusal("示例服务器还不支持 " + call.mod + "/" + call.act);
  }
  return it->second(call, data);
}

bool Router::registerModule(Registration registration) {
  registrations().push_back(std::move(registration));
  return true;
}

Router Router::withRegisteredModules() {
  Router router;
  // The order of static initialisers across files is not fixed, so the registrations run in no
  // promised order.
  for (const auto& registration : registrations()) registration(router);
  return router;
}
