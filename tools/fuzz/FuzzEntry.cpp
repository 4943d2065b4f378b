// libFuzzer target for one of the entries in entries/FuzzEntries.h, chosen by
// the executable's name: fuzz_<name> (fuzz_feed, fuzz_keyed_archive, ...).

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/fuzz/entries/FuzzEntries.h"

namespace {
FuzzEntries::Entry chosen = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  std::string name = *argc > 0 ? (*argv)[0] : "";
  name = name.substr(name.find_last_of('/') + 1);
  if (name.rfind("fuzz_", 0) == 0) name = name.substr(5);
  for (const auto& target : FuzzEntries::targets()) {
    if (name == target.name) chosen = target.entry;
  }
  if (!chosen) {
    std::fprintf(stderr, "no fuzz entry named %s\n", name.c_str());
    std::exit(2);
  }
  FuzzEntries::prepare();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  chosen(data, size);
  return 0;
}
