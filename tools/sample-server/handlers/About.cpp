// Module About: the version check.

#include "tools/sample-server/Router.h"

namespace {

// Answers every call with the fixed version "1.0.0", whatever the caller sends and whether or not
// it is signed in.
ServerReply latestVersion(const Call&, SampleData&) { return ServerReply::envelope(Value{{"version", "1.0.0"}}); }

[[maybe_unused]] const bool registeredAbout = Router::registerModule([](Router& router) {
  router.add("About", "get_lastest_version", latestVersion);
});

}  // namespace
