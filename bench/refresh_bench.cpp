// A refresh of each view on the heavily loaded device, with the program
// running on it: the process walk or window walk, every heap walk, icon
// extraction and the list rows, as a timer tick does it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "device/automation.h"
#include "device/profile_parser.h"
#include "settings/settings.h"
#include "shell/tolvane.h"
#include "tasks/tasks.h"

namespace {

dev::Session& HeavySession() {
  static std::unique_ptr<dev::Session> session;
  static dev::Profile profile;
  if (!session) {
    std::string error;
    if (!dev::LoadProfileFile(std::string(TLV_SOURCE_DIR) + "/devices/heavy.dev", &profile, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(1);
    }
    dev::SessionOptions options;
    options.profile = &profile;
    session = std::make_unique<dev::Session>(options);
    session->Start(WinMain);
    session->WaitIdle();
  }
  return *session;
}

void RefreshView(benchmark::State& state, int view) {
  dev::Session& s = HeavySession();
  int rows = 0;
  for (auto _ : state) {
    dev::DeviceLock lock;
    Settings.ViewData = view;
    RefreshCurrentView(MainList);
    rows = view ? WindowTable.count : ProcessTable.count;
  }
  state.counters["rows"] = rows;
  (void)s;
}

void BM_RefreshProcessView(benchmark::State& state) { RefreshView(state, 0); }
void BM_RefreshWindowView(benchmark::State& state) { RefreshView(state, 1); }

BENCHMARK(BM_RefreshProcessView)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshWindowView)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
