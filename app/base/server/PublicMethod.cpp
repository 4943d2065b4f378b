/*
 * Builds server addresses from the shared settings, with mod and act appended unescaped, and turns
 * a missing text into an empty one.
 */
#include "app/base/server/PublicMethod.h"

#include "platform/foundation/Settings.h"

std::string PublicMethod::getPortPostAddressWithMod_act(std::string_view mod, std::string_view act) {
  const Settings& settings = Settings::shared();
  std::string address = settings.serverAddress;
  address += "?app=";
  address += settings.appValue;
  address += "&mod=";
  address += mod;
  address += "&act=";
  address += act;
  return address;
}

std::string PublicMethod::notNilStr(const std::optional<std::string>& text) { return text.value_or(std::string()); }
