// Fuzz target: the registry file's loader and saver. An input that loads is
// saved, and what is saved must load back to the same keys, values and
// bytes, and save again to the same text. One that does not load gives one
// error "FILE:LINE: ...".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../../tests/platform/kernel/registry/registry_walk.h"
#include "kernel/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (!dev::registry::LoadText(text, &error)) {
    size_t colon = error.find(".txt:");
    if (colon == std::string::npos || error.find(": ", colon + 5) == std::string::npos) std::abort();
    return 0;
  }
  const std::string loaded = regwalk::Snapshot();
  const std::string saved = dev::registry::DumpAll();
  if (!dev::registry::LoadText(saved, &error)) std::abort();
  if (regwalk::Snapshot() != loaded) std::abort();
  if (dev::registry::DumpAll() != saved) std::abort();
  return 0;
}
