#pragma once
// Routes a call to the handler registered for its (mod, act). A call nobody
// serves yet gets a refusal envelope and a log line.
//
// Each server module lives in its own file under handlers/ and registers its
// handlers when the program starts:
//
//   namespace {
//   ServerReply profile(const Call& call, SampleData& data) { ... }
//   [[maybe_unused]] const bool registered = Router::registerModule([](Router& router) {
//     router.add("SjUserCenter", "user_profile", profile);
//   });
//   }  // namespace

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "tools/sample-server/Call.h"
#include "tools/sample-server/SampleData.h"
#include "tools/sample-server/ServerReply.h"

class Router {
 public:
  // Runs with the data set locked: a handler may read and change it freely.
  using Handler = std::function<ServerReply(const Call&, SampleData&)>;
  using Registration = std::function<void(Router&)>;

  void add(const std::string& mod, const std::string& act, Handler handler);
  bool serves(const std::string& mod, const std::string& act) const;
  ServerReply handle(const Call& call, SampleData& data) const;

  // Called from a static initialiser in each handlers/*.cpp; returns true.
  static bool registerModule(Registration registration);
  // A router holding every registered module's handlers.
  static Router withRegisteredModules();

 private:
  std::map<std::pair<std::string, std::string>, Handler> handlers_;
};
