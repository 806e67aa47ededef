// Every dialog template the program carries, laid out by the device at a
// normal and at a doubled dpi, stays inside the width of the screen it was
// drawn for. The templates come from the program's compiled resources, so a
// new dialog is checked as soon as it is added.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "device/automation.h"
#include "kernel/resources.h"
#include "program_fixture.h"
#include "user/dlgtemplate.h"

namespace {

using tlvtest::WithDevice;

struct Dialog {
  unsigned id = 0;
  const unsigned char* data = nullptr;
  unsigned size = 0;
  int cx = 0;  // the template's width in dialog units
  bool landscape = false;
};

// The program's dialog templates. Each is drawn for the narrowest screen that
// holds it at the platform's 6 pixels per 4 horizontal units at 96 dpi: a
// portrait one when it is no wider than 160 units (240 pixels), else a
// landscape one.
std::vector<Dialog> ProgramDialogs() {
  std::vector<Dialog> out;
  for (const TlvResourceEntry& e : dev::resources::Table()) {
    if (e.typeName || e.typeId != 5 /* RT_DIALOG */) continue;
    Dialog d{e.nameId, e.data, e.size};
    dev::user::DialogTemplate t;
    EXPECT_TRUE(dev::user::ReadDialogTemplate(e.data, e.size, &t)) << "dialog " << e.nameId;
    d.cx = t.cx;
    d.landscape = t.cx > 160;
    out.push_back(d);
  }
  return out;
}

// What the layout gave one dialog: the screen's width, the width of the
// dialog's client area (what the template's width maps to; a full-screen
// dialog is given the screen's width) and, for each control, its right edge
// from the client area's left edge.
struct Laid {
  unsigned id = 0;
  int cx = 0;
  int screen = 0, width = 0;
  std::vector<std::pair<int, int>> controls;  // control ID, right edge
  bool created = false;
};

std::vector<Dialog>& ToLay() {
  static std::vector<Dialog> v;
  return v;
}
std::vector<Laid>& Results() {
  static std::vector<Laid> v;
  return v;
}

INT_PTR CALLBACK Quiet(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

int LayOut(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  for (const Dialog& d : ToLay()) {
    Laid laid;
    laid.id = d.id;
    laid.cx = d.cx;
    laid.screen = GetSystemMetrics(SM_CXSCREEN);
    HWND dialog = CreateDialogIndirectParamW(instance, reinterpret_cast<LPCDLGTEMPLATEW>(d.data), NULL, Quiet, 0);
    if (dialog) {
      laid.created = true;
      RECT client;
      GetClientRect(dialog, &client);
      laid.width = client.right;
      POINT origin{0, 0};
      ClientToScreen(dialog, &origin);
      for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        RECT cr;
        GetWindowRect(c, &cr);
        laid.controls.emplace_back(GetDlgCtrlID(c), cr.right - origin.x);
      }
      DestroyWindow(dialog);
    }
    Results().push_back(laid);
  }
  return 0;
}

struct FitCase {
  int dpi;
  bool landscape;
};

class DialogFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(DialogFit, EveryTemplateStaysInsideItsScreen) {
  const FitCase c = GetParam();
  std::vector<Dialog> all = ProgramDialogs();
  for (const Dialog& d : all)
    if (d.landscape == c.landscape) ToLay().push_back(d);
  ASSERT_FALSE(ToLay().empty()) << "the program carries dialog templates of this orientation";
  std::string profile = "screen " + std::to_string(240 * c.dpi / 96) + " x " + std::to_string(320 * c.dpi / 96) +
                        "\ndpi " + std::to_string(c.dpi) + "\n" + (c.landscape ? "landscape\n" : "");
  dev::Session s(profile);
  s.Start(LayOut);
  s.WaitIdle();
  WithDevice([] {});
  ASSERT_EQ(Results().size(), ToLay().size());
  for (const Laid& laid : Results()) {
    SCOPED_TRACE("dialog " + std::to_string(laid.id));
    ASSERT_TRUE(laid.created);
    EXPECT_EQ(laid.screen, (c.landscape ? 320 : 240) * c.dpi / 96);
    // A landscape template may be a pixel wider than its screen on the
    // platform too (214 units); full-screen dialogs are sized to the screen.
    // Its own width must just be no more than the platform makes of it.
    EXPECT_LE(laid.width, (laid.cx * 6 * c.dpi / 96 + 2) / 4) << "wider than the platform lays it out";
    for (const auto& [control, right] : laid.controls)
      EXPECT_LE(right, laid.screen) << "control " << control << " ends past the screen's right edge";
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, DialogFit,
                         ::testing::Values(FitCase{96, false}, FitCase{96, true}, FitCase{192, false},
                                           FitCase{192, true}),
                         [](const ::testing::TestParamInfo<FitCase>& info) {
                           return std::string(info.param.landscape ? "Landscape" : "Portrait") + "At" +
                                  std::to_string(info.param.dpi);
                         });

}  // namespace
