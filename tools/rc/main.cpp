// Placeholder until the resource compiler lands: writes an empty table.
#include <cstdio>
#include <cstring>
int main(int argc, char** argv) {
  const char* out = nullptr;
  for (int i = 1; i < argc; ++i)
    if (!std::strcmp(argv[i], "-o") && i + 1 < argc) out = argv[++i];
  if (!out) return 2;
  FILE* f = std::fopen(out, "w");
  if (!f) return 1;
  std::fputs("// no resources yet\n", f);
  std::fclose(f);
  return 0;
}
