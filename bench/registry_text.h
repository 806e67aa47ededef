// A registry file of `values` DWORD values in one key, "Value0" to
// "Value<values-1>": what the registry's load is measured on.
#pragma once

#include <cstdio>
#include <string>

inline std::string RegistryText(int values) {
  std::string text = "[HKEY_CURRENT_USER\\SOFTWARE\\Bench]\n";
  char line[64];
  for (int i = 0; i < values; ++i) {
    std::snprintf(line, sizeof line, "\"Value%d\"=dword:%08x\n", i, i);
    text += line;
  }
  return text;
}
