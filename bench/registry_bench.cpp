// Loading the registry's text: one key with many values, and many keys with
// a few values each. Loading is linear in the size of the file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "kernel/registry.h"
#include "registry_text.h"

namespace {

std::string ManyKeys(int keys) {
  std::string text;
  char line[96];
  for (int i = 0; i < keys; ++i) {
    std::snprintf(line, sizeof line, "[HKEY_CURRENT_USER\\SOFTWARE\\Bench\\Key%d]\n\"a\"=dword:%08x\n\"b\"=sz:\"%d\"\n",
                  i, i, i);
    text += line;
  }
  return text;
}

void Load(benchmark::State& state, const std::string& text) {
  std::string error;
  for (auto _ : state) {
    if (!dev::registry::LoadText(text, &error)) state.SkipWithError(error.c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_LoadValuesInOneKey(benchmark::State& state) { Load(state, RegistryText(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_LoadValuesInOneKey)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LoadKeys(benchmark::State& state) { Load(state, ManyKeys(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_LoadKeys)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
