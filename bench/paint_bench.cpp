// A full repaint of a screen of list rows, themed and plain, as the list
// view does it on WM_PAINT: the background below the rows and every row.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "device/automation.h"
#include "device/profile_parser.h"
#include "settings/settings.h"
#include "shell/tolvane.h"

namespace {

dev::Session& Session() {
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

void Repaint(benchmark::State& state, DWORD plain) {
  dev::Session& s = Session();
  HWND list = s.MainList();
  for (auto _ : state) {
    dev::DeviceLock lock;
    Settings.UseStdView = plain;
    Settings.ShowLines = 1;
    Settings.GradientType = 1;
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
  }
}

void BM_RepaintThemed(benchmark::State& state) { Repaint(state, 0); }
void BM_RepaintPlain(benchmark::State& state) { Repaint(state, 1); }

BENCHMARK(BM_RepaintThemed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintPlain)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
