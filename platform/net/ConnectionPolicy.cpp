/*
 * Starts from the defaults and overrides only the write idle limit from the shared settings.
 */
#include "platform/net/ConnectionPolicy.h"

#include "platform/foundation/Settings.h"

ConnectionPolicy ConnectionPolicy::fromSettings() {
  ConnectionPolicy policy;
  policy.writeMaxIdleSeconds = Settings::shared().writeConnectionMaxIdleSeconds;
  return policy;
}
