// The grade request of the feed's picture cell, posted to the empty module
// and action: the client reads only the status.

#include "tools/sample-server/Router.h"

namespace {

[[maybe_unused]] const bool registeredGrade = Router::registerModule([](Router& router) {
  router.add("", "", [](const Call&, SampleData&) { return ServerReply::envelope(Value::object()); });
});

}  // namespace
