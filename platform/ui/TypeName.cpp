/*
 * Demangles a type's name, falling back to the raw name when demangling fails, and keeps only the
 * part after the last "::".
 */
#include "platform/ui/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>

std::string typeNameOf(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  const auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}
