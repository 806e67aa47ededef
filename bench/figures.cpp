// The figures the device is judged by, as one table: each a ratio of two
// costs measured in the same run, from interleaved repetitions (so that a
// machine busy with other work slows both sides alike), the median taken.
//
//   bench_figures                 the table
//   bench_figures --once          each measured piece once (for callgrind)
//   bench_figures --first-start DIR
//                                 one start of the program on the default
//                                 device with data folder DIR: prints the
//                                 milliseconds and the fsyncs it took
#include <benchmark/benchmark.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bare_walk.h"
#include "base/calls.h"
#include "cleanup/cleanup.h"
#include "heavy_session.h"
#include "kernel/registry.h"
#include "look/look.h"
#include "registry_text.h"
#include "settings/settings.h"
#include "tasks/tasks.h"

// Every fsync and fdatasync the device makes goes through here and is
// counted: the executable's own definitions come before the C library's.
static std::atomic<int> g_syncs{0};
extern "C" int fsync(int fd) {
  ++g_syncs;
  return static_cast<int>(syscall(SYS_fsync, fd));
}
extern "C" int fdatasync(int fd) {
  ++g_syncs;
  return static_cast<int>(syscall(SYS_fdatasync, fd));
}

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The pieces measured. Kept out of line and named, so that callgrind can
// give each one's instructions (bench/callgrind.sh).
__attribute__((noinline)) uint64_t FigureBareWalk() { return WalkEverything(); }

__attribute__((noinline)) void FigureProcessRefresh() {
  Settings.ViewData = 0;
  RefreshCurrentView(MainList);
}

__attribute__((noinline)) void FigureWindowRefresh() {
  Settings.ViewData = 1;
  RefreshCurrentView(MainList);
}

// A refresh as its user pays for it: the command, then the repaint it leaves.
void RefreshAndPaint(int view) {
  Settings.ViewData = view;
  HWND main = MainWindow;
  SendMessageW(main, WM_COMMAND, IDM_REFRESH, 0);
  UpdateWindow(main);
  UpdateWindow(MainList);
}

__attribute__((noinline)) void FigureProcessRefreshPaint() { RefreshAndPaint(0); }
__attribute__((noinline)) void FigureWindowRefreshPaint() { RefreshAndPaint(1); }

// The memory cleanup from the Options menu, without its dialog and sound.
void QuietCleanup() {
  Settings.ShowMemStatus = 0;
  Settings.SoundPlay = 0;
  Settings.CloseRunningProgram = 0;
}
// The first cleanup of the device also compacts away every free block; the
// later ones find none.
__attribute__((noipa)) void FigureFirstCleanup() { FreeMemory(MainWindow); }
__attribute__((noipa)) void FigureCleanup() { FreeMemory(MainWindow); }

// noipa on pieces whose bodies are alike keeps the compiler from folding
// them into one function, which callgrind would then count as one.
__attribute__((noipa)) void FigureRegistryLoadSmall(const std::string& text) {
  std::string error;
  dev::registry::LoadText(text, &error);
}
__attribute__((noipa)) void FigureRegistryLoadLarge(const std::string& text) {
  std::string error;
  dev::registry::LoadText(text, &error);
}

void ThemedLook() {
  Settings.UseStdView = 0;
  Settings.ShowLines = 1;
  Settings.GradientType = 1;
}

__attribute__((noinline)) void FigureThemedRepaint(HWND list) {
  InvalidateRect(list, nullptr, TRUE);
  UpdateWindow(list);
}

// What a themed repaint must draw at the least: per row on screen, its
// gradient, its grid line (the look measured shows lines), its name, its
// memory figure and its icon; and the gradient below the last row.
struct RowToDraw {
  RECT row{}, name{}, memory{};
  std::u16string nameText, memoryText;
  HICON icon = nullptr;
};

struct Primitives {
  std::vector<RowToDraw> rows;
  RECT below{};
};

Primitives CollectRows(HWND list) {
  Primitives p;
  RECT client;
  GetClientRect(list, &client);
  int top = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
  int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  int iconSize = GetSystemMetrics(SM_CXSMICON);
  int bottom = 0;
  for (int i = top; i < count; ++i) {
    RowToDraw r;
    r.row.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r.row));
    if (r.row.top >= client.bottom) break;
    RECT mem{};
    mem.top = 1;
    mem.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETSUBITEMRECT, i, reinterpret_cast<LPARAM>(&mem));
    r.name = RECT{r.row.left + iconSize + 2, r.row.top, mem.left, r.row.bottom};
    r.memory = RECT{mem.left + 2, mem.top, mem.right, mem.bottom};
    WCHAR text[260];
    for (int column = 0; column < 2; ++column) {
      LVITEMW item{};
      item.iSubItem = column;
      item.pszText = text;
      item.cchTextMax = 260;
      text[0] = 0;
      SendMessageW(list, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
      (column ? r.memoryText : r.nameText) = text;
    }
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = i;
    SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    if (item.lParam >= 0 && item.lParam < static_cast<LPARAM>(ProcessTable.count))
      r.icon = ProcessTable.rows[item.lParam].icon;
    bottom = r.row.bottom;
    p.rows.push_back(r);
  }
  p.below = RECT{client.left, bottom, client.right, client.bottom};
  return p;
}

void Vertex(TRIVERTEX* v, LONG x, LONG y, COLORREF c) {
  *v = TRIVERTEX{x, y, static_cast<COLOR16>(GetRValue(c) << 8), static_cast<COLOR16>(GetGValue(c) << 8),
                 static_cast<COLOR16>(GetBValue(c) << 8), 0};
}

void Gradient(HDC dc, const RECT& r) {
  TRIVERTEX v[4];
  LONG mid = r.left + (r.right - r.left) / 2;
  Vertex(&v[0], r.left, r.top, Settings.BkColor1);
  Vertex(&v[1], mid, r.bottom, Settings.BkColor2);
  Vertex(&v[2], mid, r.top, Settings.BkColor2);
  Vertex(&v[3], r.right, r.bottom, Settings.BkColor1);
  GRADIENT_RECT pieces[2] = {{0, 1}, {2, 3}};
  GradientFill(dc, v, 4, pieces, 2, GRADIENT_FILL_RECT_H);
}

__attribute__((noinline)) void FigurePrimitives(HWND list, const Primitives& p) {
  HDC dc = GetDC(list);
  HGDIOBJ old = SelectObject(dc, GdiResources.NormalFont);
  SetBkMode(dc, TRANSPARENT);
  int iconSize = GetSystemMetrics(SM_CXSMICON);
  HGDIOBJ oldPen = SelectObject(dc, GdiResources.LinePen);
  for (const RowToDraw& r : p.rows) {
    Gradient(dc, r.row);
    MoveToEx(dc, r.row.left, r.row.bottom, nullptr);
    LineTo(dc, r.row.right, r.row.bottom);
    if (r.icon)
      DrawIconEx(dc, r.row.left + 1, r.row.top + (r.row.bottom - r.row.top - iconSize) / 2, r.icon, iconSize, iconSize,
                 0, NULL, DI_NORMAL);
    RECT name = r.name, memory = r.memory;
    DrawTextW(dc, r.nameText.c_str(), -1, &name, DT_SINGLELINE | DT_VCENTER);
    DrawTextW(dc, r.memoryText.c_str(), -1, &memory, DT_SINGLELINE | DT_VCENTER);
  }
  if (p.below.bottom > p.below.top) Gradient(dc, p.below);
  SelectObject(dc, oldPen);
  SelectObject(dc, old);
  ReleaseDC(list, dc);
}

// Seconds per call of `f`, over a batch long enough to read a clock by.
// One call first, not timed: the refreshes take turns between the views, and
// the first refresh after the other view's is a switch of views (every row
// made anew), not the refresh measured.
double PerCall(int batch, const std::function<void()>& f) {
  f();
  auto t0 = Clock::now();
  for (int i = 0; i < batch; ++i) f();
  return std::chrono::duration<double>(Clock::now() - t0).count() / batch;
}

struct StartResult {
  double ms = 0;
  int syncs = 0;
};

int FirstStart(const char* dir) {
  g_syncs = 0;
  auto t0 = Clock::now();
  {
    dev::SessionOptions options;
    options.dataDir = dir;
    dev::Session session(options);
    session.Start(dev::Program{WinMain, MAIN_WINDOW_CLASS, MAIN_LIST_ID});
    session.WaitIdle();
    session.Close();
  }
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  std::printf("%.3f %d\n", ms, g_syncs.load());
  return 0;
}

std::string Self() {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

// One first start in a process of its own (a process holds one device), on
// an empty data folder.
bool ChildStart(StartResult* out) {
  char pattern[] = "/tmp/tolvane-first-start-XXXXXX";
  if (!mkdtemp(pattern)) return false;
  std::string data = std::string(pattern) + "/data";
  std::string command = "'";
  command += Self();
  command += "' --first-start '";
  command += data;
  command += "'";
  FILE* pipe = popen(command.c_str(), "r");
  bool ok = pipe && std::fscanf(pipe, "%lf %d", &out->ms, &out->syncs) == 2;
  if (pipe) ok = pclose(pipe) == 0 && ok;
  std::error_code ec;
  std::filesystem::remove_all(pattern, ec);
  return ok;
}

// The instructions of one headless start of the launcher on the default
// device, by callgrind; 0 when valgrind is not there.
double StartInstructions() {
  std::string launcher = std::filesystem::path(Self()).parent_path().parent_path().string() + "/tolvane";
  if (system("valgrind --version >/dev/null 2>&1") != 0 || !std::filesystem::exists(launcher)) return 0;
  char pattern[] = "/tmp/tolvane-start-count-XXXXXX";
  if (!mkdtemp(pattern)) return 0;
  std::string dir = pattern;
  std::string command = "valgrind --tool=callgrind --callgrind-out-file='" + dir + "/out' '" + launcher +
                        "' --headless --data '" + dir + "/data' 2>&1 >/dev/null | grep 'Collected'";
  FILE* pipe = popen(command.c_str(), "r");
  double count = 0;
  if (pipe) {
    if (std::fscanf(pipe, "%*[^:]: %lf", &count) != 1) count = 0;
    pclose(pipe);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return count;
}

void Row(const char* figure, const std::string& now, const char* goal, bool met) {
  std::printf("| %-48s | %-14s | %-10s | %s\n", figure, now.c_str(), goal, met ? "met" : "NOT MET");
}

std::string Times(double r) {
  char s[32];
  std::snprintf(s, sizeof s, "%.2f x", r);
  return s;
}

int Table(int repetitions) {
  dev::Session& s = HeavySession();
  HWND list = s.MainList();
  std::vector<double> process, window, repaint;
  for (int rep = 0; rep < repetitions; ++rep) {
    dev::DeviceLock lock;
    double walk = PerCall(20, [] { benchmark::DoNotOptimize(FigureBareWalk()); });
    double win = PerCall(20, FigureWindowRefresh);
    double proc = PerCall(20, FigureProcessRefresh);
    ThemedLook();
    Primitives rows = CollectRows(list);
    double paint = PerCall(50, [&] { FigureThemedRepaint(list); });
    double prims = PerCall(50, [&] { FigurePrimitives(list, rows); });
    process.push_back(proc / walk);
    window.push_back(win / walk);
    repaint.push_back(paint / prims);
  }
  std::vector<double> startMs, startSyncs;
  for (int rep = 0; rep < 9; ++rep) {
    StartResult r;
    if (!ChildStart(&r)) {
      std::fprintf(stderr, "bench_figures: a first start failed\n");
      return 1;
    }
    startMs.push_back(r.ms);
    startSyncs.push_back(r.syncs);
  }
  double instructions = StartInstructions();

  double p = Median(process), w = Median(window), r = Median(repaint);
  double ms = Median(startMs), syncs = Median(startSyncs);
  std::printf("\nFigures (medians of %d interleaved repetitions; first start: median of 9 processes)\n\n",
              repetitions);
  std::printf("| %-48s | %-14s | %-10s |\n", "Figure", "Now", "Goal");
  std::printf("|%s|%s|%s|\n", std::string(50, '-').c_str(), std::string(16, '-').c_str(),
              std::string(12, '-').c_str());
  Row("Process-view refresh / bare walk", Times(p), "<= 1.15 x", p <= 1.15);
  Row("Window-view refresh / bare walk", Times(w), "<= 1.25 x", w <= 1.25);
  Row("Themed full repaint / the primitives it draws", Times(r), "<= 1.15 x", r <= 1.15);
  char text[64];
  std::snprintf(text, sizeof text, "%.1f ms", ms);
  Row("First start on an empty data folder, time", text, "<= 15 ms", ms <= 15);
  std::snprintf(text, sizeof text, "%.0f fsyncs", syncs);
  Row("First start on an empty data folder, fsyncs", text, "<= 2", syncs <= 2);
  if (instructions > 0) {
    std::snprintf(text, sizeof text, "%.1f M", instructions / 1e6);
    Row("Start-up instructions, default device", text, "<= 25 M", instructions <= 25e6);
  } else {
    Row("Start-up instructions, default device", "no valgrind", "<= 25 M", false);
  }
  std::printf("\n");
  return 0;
}

// Each piece five times, for an instruction count of each
// (bench/callgrind.sh), and the device's call counts of one of each, printed
// as "NAME VALUE" lines.
int Once() {
  dev::Session& s = HeavySession();
  HWND list = s.MainList();
  dev::DeviceLock lock;
  QuietCleanup();
  // A first round, outside the named pieces, warms every cache they keep.
  WalkEverything();
  Settings.ViewData = 1;
  RefreshCurrentView(MainList);
  Settings.ViewData = 0;
  RefreshCurrentView(MainList);
  InvalidateRect(list, nullptr, TRUE);
  UpdateWindow(list);

  // Counts are taken as differences: the run's totals at its end go with
  // the entry points' instructions over the whole run.
  using K = dev::CallKind;
  dev::CallCounts before = dev::Calls();
  auto since = [&](K kind) { return static_cast<unsigned long long>(dev::Calls()[kind] - before[kind]); };
  uint64_t blocks = WalkEverything();
  std::printf("walk_blocks %llu\nwalk_heap32next %llu\n", static_cast<unsigned long long>(blocks),
              since(K::Heap32Next));
  for (int i = 0; i < 5; ++i) benchmark::DoNotOptimize(FigureBareWalk());
  RefreshAndPaint(1);
  for (int i = 0; i < 5; ++i) FigureWindowRefresh();
  for (int i = 0; i < 5; ++i) FigureWindowRefreshPaint();
  before = dev::Calls();
  RefreshAndPaint(1);
  // The processes the window view lists, each counted once.
  int listed = 0;
  for (int i = 0; i < WindowTable.count; ++i) {
    int seen = 0;
    for (int j = 0; j < i; ++j) seen |= WindowTable.rows[j].processId == WindowTable.rows[i].processId;
    listed += !seen;
  }
  std::printf("window_rows %d\nwindow_processes %d\nwindow_heapwalks %llu\n", WindowTable.count, listed,
              since(K::Heap32ListFirst));
  RefreshAndPaint(0);
  for (int i = 0; i < 5; ++i) FigureProcessRefresh();
  for (int i = 0; i < 5; ++i) FigureProcessRefreshPaint();
  // The repaint in the themed look, against what it must draw.
  ThemedLook();
  InvalidateRect(list, nullptr, TRUE);
  UpdateWindow(list);
  Primitives rows = CollectRows(list);
  UpdateWindow(list);  // what the refreshes left to paint
  for (int i = 0; i < 5; ++i) FigureThemedRepaint(list);
  for (int i = 0; i < 5; ++i) FigurePrimitives(list, rows);
  before = dev::Calls();
  FigureFirstCleanup();
  std::printf("cleanup_heap32next %llu\ncleanup_heaplists %llu\n", since(K::Heap32Next), since(K::Heap32ListFirst));
  for (int i = 0; i < 5; ++i) FigureCleanup();
  std::string small = RegistryText(10000), large = RegistryText(100000);
  std::printf("registry_small_bytes %zu\nregistry_large_bytes %zu\n", small.size(), large.size());
  FigureRegistryLoadSmall(small);
  FigureRegistryLoadLarge(large);
  std::printf("run_heap32next %llu\n", static_cast<unsigned long long>(dev::Calls()[K::Heap32Next]));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && !std::strcmp(argv[1], "--first-start")) return FirstStart(argv[2]);
  int code = argc == 2 && !std::strcmp(argv[1], "--once") ? Once() : Table(15);
  CloseHeavySession();
  return code;
}
