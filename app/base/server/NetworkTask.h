#pragma once
// One task of the request manager's retry queue: a form to post to an
// address, an opaque target handed back to the callbacks, and the tries left
// ("life", decimal text; "3" for a new task).

#include <any>
#include <functional>
#include <string>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

struct NetworkTask {
  using Success = std::function<void(const std::any& target, const Value& reply)>;
  using Failure = std::function<void(const std::any& target, const NSError& error)>;

  Value parameter = Value::object();
  std::string address;
  std::any target;
  Success success;
  Failure fail;
  std::string life = "3";
};
