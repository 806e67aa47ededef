// Moving a live dialog between a portrait and a landscape template: places,
// kept state, the texts and images the template refreshes, and the result.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <windows.h>
#include <aygshell.h>

#include "base/core.h"
#include "gdi/gdi.h"
#include "gdi/gdi.h"
#include "program_fixture.h"
#include "rc_fixture.h"
#include "shell/tolvane.h"

namespace {

using tlvtest::WithDevice;

// 1001 portrait and 1002 landscape hold the same controls; 1003 has a second
// item with ID -1, 1004 an item the dialog does not have.
const char* const kTemplates = R"(
#define SHARED_CONTROLS_PORTRAIT \
    AUTOCHECKBOX "Флажок", 201, 5, 5, 60, 10 \
    EDITTEXT 202, 5, 20, 60, 12, ES_AUTOHSCROLL \
    LTEXT "Версия", 203, 5, 36, 60, 8 \
    LISTBOX 204, 5, 48, 60, 30 \
    ICON 129, 205, 70, 5, 21, 20 \
    CONTROL 300, 206, "Static", SS_BITMAP, 70, 30, 20, 20 \
    CONTROL "", 207, "SysListView32", LVS_REPORT, 5, 96, 100, 40 \
    COMBOBOX 208, 70, 55, 45, 40, CBS_DROPDOWNLIST

1001 DIALOG 0, 0, 120, 150
STYLE WS_POPUP
FONT 8, "MS Shell Dlg"
BEGIN
    SHARED_CONTROLS_PORTRAIT
    LTEXT "Подпись", -1, 5, 84, 60, 8
END

1002 DIALOG 0, 0, 160, 110
STYLE WS_POPUP
FONT 8, "MS Shell Dlg"
BEGIN
    AUTOCHECKBOX "Флажок", 201, 6, 4, 70, 10
    EDITTEXT 202, 80, 4, 70, 12, ES_AUTOHSCROLL
    LTEXT "", 203, 6, 18, 70, 8
    LISTBOX 204, 80, 20, 70, 24
    ICON 135, 205, 6, 30, 21, 20
    CONTROL 301, 206, "Static", SS_BITMAP, 40, 30, 20, 20
    CONTROL "", 207, "SysListView32", LVS_REPORT, 6, 60, 150, 40
    COMBOBOX 208, 100, 60, 50, 40, CBS_DROPDOWNLIST
    LTEXT "Подпись", -1, 80, 48, 60, 8
END

1003 DIALOG 0, 0, 120, 150
STYLE WS_POPUP
FONT 8, "MS Shell Dlg"
BEGIN
    SHARED_CONTROLS_PORTRAIT
    LTEXT "Подпись", -1, 5, 84, 60, 8
    LTEXT "Ещё одна", -1, 50, 84, 60, 8
END

1004 DIALOG 0, 0, 120, 150
STYLE WS_POPUP
FONT 8, "MS Shell Dlg"
BEGIN
    LTEXT "Нет такого", 299, 1, 1, 10, 8
    SHARED_CONTROLS_PORTRAIT
    LTEXT "Подпись", -1, 5, 84, 60, 8
END
)";

// Where each control sits in 1001 and 1002, in dialog units.
struct Place {
  int id;
  RECT portrait, landscape;
};
const Place kPlaces[] = {
    {201, {5, 5, 65, 15}, {6, 4, 76, 14}},       {202, {5, 20, 65, 32}, {80, 4, 150, 16}},
    {203, {5, 36, 65, 44}, {6, 18, 76, 26}},     {204, {5, 48, 65, 78}, {80, 20, 150, 44}},
    {205, {70, 5, 91, 25}, {6, 30, 27, 50}},     {206, {70, 30, 90, 50}, {40, 30, 60, 50}},
    {207, {5, 96, 105, 136}, {6, 60, 156, 100}}, {208, {70, 55, 115, 95}, {100, 60, 150, 100}},
    {0xFFFF, {5, 84, 65, 92}, {80, 48, 140, 56}},
};

// A 2 x 2 bitmap of one colour, as a bitmap resource holds it.
std::vector<uint8_t> Dib(uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> d(40 + 16, 0);
  d[0] = 40;
  d[4] = 2;
  d[8] = 2;
  d[12] = 1;
  d[14] = 24;
  for (int row = 0; row < 2; ++row)
    for (int x = 0; x < 2; ++x) {
      size_t at = 40 + static_cast<size_t>(row) * 8 + static_cast<size_t>(x) * 3;
      d[at] = b;
      d[at + 1] = g;
      d[at + 2] = r;
    }
  return d;
}

constexpr UINT kRelayout = WM_APP;  // wParam: the template
constexpr UINT kRun = WM_APP + 1;   // lParam: a job

HWND g_dialog;
int g_result = -1;        // of the last relayout the test asked for
int g_sizeResult = -1;    // of the last relayout on WM_SIZE
int g_sizeTemplate = 0;   // which template that one used

INT_PTR CALLBACK FixtureProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      g_dialog = dialog;
      SHINITDLGINFO info = {SHIDIM_FLAGS, dialog, SHIDIF_SIZEDLGFULLSCREEN};
      SHInitDialog(&info);
      return TRUE;
    }
    case WM_SIZE:
      g_sizeTemplate = LandscapeScreen() ? 1002 : 1001;
      g_sizeResult = RelayoutDialog(AppInstance, dialog, g_sizeTemplate);
      return TRUE;
    case kRelayout:
      g_result = RelayoutDialog(AppInstance, dialog, static_cast<int>(wParam));
      return TRUE;
    case kRun:
      (*reinterpret_cast<const std::function<void()>*>(lParam))();
      return TRUE;
    default:
      return FALSE;
  }
}

int FixtureEntry(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  AppInstance = instance;
  HRSRC found = FindResourceW(instance, MAKEINTRESOURCE(1001), RT_DIALOG);
  DialogBoxIndirectParamW(instance, (LPCDLGTEMPLATEW)LockResource(LoadResource(instance, found)), NULL, FixtureProc, 0);
  return 0;
}

class Relayout : public ::testing::Test {
 protected:
  void Open(int width, int height) {
    tlvtest::AddResources(kTemplates);
    tlvtest::AddRawResource(2, 300, Dib(255, 0, 0));
    tlvtest::AddRawResource(2, 301, Dib(0, 0, 255));
    std::string profile = "screen " + std::to_string(width) + " x " + std::to_string(height) + "\n";
    if (width > height) profile += "landscape\n";
    s = std::make_unique<dev::Session>(profile);
    s->Start(FixtureEntry);
    s->WaitIdle();
    ASSERT_NE(g_dialog, nullptr);
  }

  void OnUi(const std::function<void()>& job) {
    WithDevice([&] {
      PostMessageW(g_dialog, kRun, 0, reinterpret_cast<LPARAM>(&job));
      dev::Wake();
    });
    s->WaitIdle();
  }

  int Ask(int templateId) {
    WithDevice([&] {
      PostMessageW(g_dialog, kRelayout, static_cast<WPARAM>(templateId), 0);
      dev::Wake();
    });
    s->WaitIdle();
    return g_result;
  }

  // Every control's rectangle in the dialog's client area, by ID.
  std::map<int, RECT> Rects() {
    std::map<int, RECT> out;
    WithDevice([&] {
      for (const Place& p : kPlaces) {
        HWND control = GetDlgItem(g_dialog, p.id);
        RECT r{};
        GetWindowRect(control, &r);
        MapWindowPoints(NULL, g_dialog, reinterpret_cast<POINT*>(&r), 2);
        out[p.id] = r;
      }
    });
    return out;
  }

  // The rectangles of the portrait or landscape template, in pixels.
  std::map<int, RECT> Expected(bool landscape) {
    std::map<int, RECT> out;
    WithDevice([&] {
      for (const Place& p : kPlaces) {
        RECT r = landscape ? p.landscape : p.portrait;
        MapDialogRect(g_dialog, &r);
        // A combo box's window keeps its field's height; the template's
        // height is that of field and open list together.
        if (p.id == 208)
          r.bottom = r.top + (int)SendDlgItemMessageW(g_dialog, 208, CB_GETITEMHEIGHT, (WPARAM)-1, 0);
        out[p.id] = r;
      }
    });
    return out;
  }

  static std::string Show(const std::map<int, RECT>& rects) {
    std::string out;
    for (const auto& [id, r] : rects)
      out += std::to_string(id) + ":" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
             std::to_string(r.right) + "," + std::to_string(r.bottom) + " ";
    return out;
  }

  std::unique_ptr<dev::Session> s;
};

struct Shape {
  const char* name;
  int width, height;
  bool landscape;
};

class RelayoutShape : public Relayout, public ::testing::WithParamInterface<Shape> {};

TEST_P(RelayoutShape, TheScreensShapePicksTheTemplate) {
  Open(GetParam().width, GetParam().height);
  EXPECT_EQ(g_sizeTemplate, GetParam().landscape ? 1002 : 1001);
  EXPECT_EQ(g_sizeResult, 1);
  EXPECT_EQ(Show(Rects()), Show(Expected(GetParam().landscape)));
}

INSTANTIATE_TEST_SUITE_P(Screens, RelayoutShape,
                         ::testing::Values(Shape{"Portrait", 240, 320, false}, Shape{"Square", 240, 240, false},
                                           Shape{"Landscape", 320, 240, true}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

TEST_F(Relayout, ATurnMovesEveryControlAndKeepsWhatTheUserSet) {
  Open(240, 320);
  HICON iconBefore = nullptr;
  int iconsBefore = 0;
  HBITMAP bitmapBefore = nullptr;
  OnUi([&] {
    CheckDlgButton(g_dialog, 201, BST_CHECKED);
    SetDlgItemTextW(g_dialog, 202, TEXT("правка"));
    SetDlgItemTextW(g_dialog, 203, TEXT("1.2.3"));
    HWND list = GetDlgItem(g_dialog, 204);
    for (const WCHAR* t : {TEXT("один"), TEXT("два"), TEXT("три")}) SendMessageW(list, LB_ADDSTRING, 0, (LPARAM)t);
    SendMessageW(list, LB_SETCURSEL, 1, 0);
    HWND combo = GetDlgItem(g_dialog, 208);
    for (const WCHAR* t : {TEXT("WM_CLOSE"), TEXT("WM_DESTROY"), TEXT("WM_QUIT")})
      SendMessageW(combo, CB_ADDSTRING, 0, (LPARAM)t);
    SendMessageW(combo, CB_SETCURSEL, 2, 0);
    iconBefore = (HICON)SendDlgItemMessageW(g_dialog, 205, STM_GETIMAGE, IMAGE_ICON, 0);
    iconsBefore = dev::gdi::LiveObjects().icons;
    bitmapBefore = (HBITMAP)SendDlgItemMessageW(g_dialog, 206, STM_GETIMAGE, IMAGE_BITMAP, 0);
  });
  ASSERT_NE(iconBefore, nullptr);
  ASSERT_NE(bitmapBefore, nullptr);
  dev::gdi::ObjectCounts before;
  WithDevice([&] { before = dev::gdi::LiveObjects(); });

  s->Rotate();
  EXPECT_EQ(g_sizeTemplate, 1002);
  EXPECT_EQ(g_sizeResult, 1);
  EXPECT_EQ(Show(Rects()), Show(Expected(true)));
  WithDevice([&] {
    EXPECT_EQ(IsDlgButtonChecked(g_dialog, 201), BST_CHECKED);
    WCHAR text[32] = {};
    GetDlgItemTextW(g_dialog, 202, text, 32);
    EXPECT_EQ(std::u16string(text), u"правка");
    GetDlgItemTextW(g_dialog, 203, text, 32);
    EXPECT_EQ(std::u16string(text), u"") << "the template's empty title empties the static";
    EXPECT_EQ(SendDlgItemMessageW(g_dialog, 204, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendDlgItemMessageW(g_dialog, 208, CB_GETCURSEL, 0, 0), 2);
    HICON icon = (HICON)SendDlgItemMessageW(g_dialog, 205, STM_GETIMAGE, IMAGE_ICON, 0);
    EXPECT_NE(icon, nullptr);
    EXPECT_NE(icon, iconBefore);
    // Icons loaded from a template are shared (LoadIconW): the turn leaves
    // no icon behind.
    EXPECT_EQ(dev::gdi::LiveObjects().icons, iconsBefore);
    HBITMAP bitmap = (HBITMAP)SendDlgItemMessageW(g_dialog, 206, STM_GETIMAGE, IMAGE_BITMAP, 0);
    EXPECT_NE(bitmap, nullptr);
    EXPECT_NE(bitmap, bitmapBefore);
    EXPECT_EQ(dev::gdi::LiveObjects().bitmaps, before.bitmaps);
    EXPECT_FALSE(DeleteObject(bitmapBefore)) << "the bitmap the template replaced is already released";
  });

  s->Rotate();
  EXPECT_EQ(g_sizeTemplate, 1001);
  EXPECT_EQ(Show(Rects()), Show(Expected(false)));
  WithDevice([&] {
    WCHAR text[32] = {};
    GetDlgItemTextW(g_dialog, 203, text, 32);
    EXPECT_EQ(std::u16string(text), u"Версия");
    EXPECT_EQ(IsDlgButtonChecked(g_dialog, 201), BST_CHECKED);
  });
}

TEST_F(Relayout, ResultsOfTemplatesThatDoNotFitTheDialog) {
  Open(240, 320);
  std::map<int, RECT> portrait = Rects();

  EXPECT_EQ(Ask(4242), 0) << "no such template";
  EXPECT_EQ(Show(Rects()), Show(portrait)) << "nothing moved";

  EXPECT_EQ(Ask(1002), 1) << "one item with ID -1";
  EXPECT_EQ(Show(Rects()), Show(Expected(true)));

  EXPECT_EQ(Ask(1003), 0) << "two items with ID -1";
  std::map<int, RECT> moved = Rects();
  std::map<int, RECT> want = Expected(false);
  for (int id : {201, 202, 203, 204, 205, 206, 207, 208}) EXPECT_TRUE(EqualRect(&moved[id], &want[id])) << id;

  EXPECT_EQ(Ask(1002), 1);
  EXPECT_EQ(Ask(1004), 0) << "an item without a control";
  EXPECT_EQ(Show(Rects()), Show(Expected(false))) << "the other controls still move";
}

}  // namespace
