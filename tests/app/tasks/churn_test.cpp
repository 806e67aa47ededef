// The device under churn: programs end and start again for ever beneath the
// program, which refreshes its window view every second, while another
// program keeps changing its window's title. The device's tables reach a
// size and stay there.
#include <windows.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "gdi/gdi.h"
#include "kernel/kernel.h"
#include "program_fixture.h"
#include "user/user.h"

namespace {

using tlvtest::AddProcess;
using tlvtest::Program;
using tlvtest::SmallDevice;

constexpr int kPrograms = 6;

std::string Name(int i) { return "p" + std::to_string(i) + ".exe"; }

// Programs of two heaps and three windows each, every window with an icon
// of its own, and one that stays.
dev::Profile ChurnDevice() {
  dev::Profile profile = SmallDevice();
  for (int i = 0; i < kPrograms; ++i) {
    dev::ProcessSpec p = Program(Name(i), {1000, 2000});
    p.heaps.push_back(p.heaps.front());
    for (int w = 0; w < 3; ++w) {
      p.windows.push_back(tlvtest::Window("W" + std::to_string(i) + "-" + std::to_string(w)));
      p.windows.back().icon = dev::IconSpec{0x00C04000u + static_cast<uint32_t>(i), u'A'};
    }
    AddProcess(profile, p);
  }
  dev::ProcessSpec stays = Program("stays.exe");
  stays.windows.push_back(tlvtest::Window("Title 0"));
  stays.windows.back().icon = dev::IconSpec{0x00008000u, u'S'};
  AddProcess(profile, stays);
  return profile;
}

struct Tables {
  dev::kernel::TableSizes kernel;
  size_t windowSlots = 0;
  size_t iconSlots = 0;
  bool operator==(const Tables&) const = default;
};

void PrintTo(const Tables& t, std::ostream* os) {
  *os << "processes " << t.kernel.processes << ", threads " << t.kernel.threads << ", ids " << t.kernel.ids
      << ", heap ids " << t.kernel.heapIds << " (" << t.kernel.freeHeapIds << " free), slots " << t.kernel.slots
      << ", window slots " << t.windowSlots << ", icon slots " << t.iconSlots;
}

Tables Measure() {
  Tables t;
  tlvtest::WithDevice([&] {
    t.kernel = dev::kernel::KernelTableSizes();
    t.windowSlots = dev::user::WindowSlots();
    t.iconSlots = dev::gdi::IconSlots();
  });
  return t;
}

TEST(Churn, TheDevicesTablesStayAtTheirSizeAsProgramsEndAndStartAgain) {
  auto session = tlvtest::Run(ChurnDevice(), {{"ViewData", 1},
                                              {"SaveViewOnClose", 1},
                                              {"RefreshOnTime", 1},
                                              {"RefreshTime", 1}});
  dev::Session& s = *session;
  constexpr int kRounds = 400;
  Tables early;
  int title = 0;
  for (int round = 1; round <= kRounds; ++round) {
    std::string name = Name(round % kPrograms);
    s.EndProcess(name);
    s.LaunchProgram(name);
    s.RetitleWindow("Title " + std::to_string(title), "Title " + std::to_string(title + 1));
    ++title;
    s.Activate("Tolvane");
    s.Advance(1000);  // a refresh of the window view, each window asked for its icon
    if (round == kRounds / 10) early = Measure();
  }
  EXPECT_EQ(Measure(), early);
  // The program's view is whole: every program's three windows, and the
  // window that kept changing its title under its last one.
  auto rows = tlvtest::Names(s.MainListRows());
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "Title " + std::to_string(title)), 1);
  EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const std::string& r) { return r[0] == 'W'; }),
            3 * kPrograms);
}

}  // namespace
