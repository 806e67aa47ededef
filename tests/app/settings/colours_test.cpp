// The View page and its colour picker as a user drives them: a double tap
// on a colour row, the sliders, the number fields and the presets following
// each other, Done against closing, what a picked colour changes at once,
// the plain style, Apply's list background, a turn of the screen, and the
// brushes the painting leaves behind.
#include <windows.h>
#include <commctrl.h>

#include "base/core.h"
#include "gdi/gdi.h"
#include "look/look.h"
#include "program_fixture.h"
#include "settings/settings.h"
#include "settings/sheet.h"
#include "sheet_fixture.h"
#include "shell/shell.h"
#include "shell/tolvane.h"

namespace {

using tlvtest::kView;
using tlvtest::WithDevice;

// 0x00RRGGBB of a COLORREF, as the screen's pixels are read.
uint32_t Rgb(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

class ColourPicker : public tlvtest::SheetTest {
 protected:
  void OpenView(std::initializer_list<std::pair<const char*, uint32_t>> settings = {}) {
    Start(settings);
    Open(IDM_THEME_CUSTOM);
    ASSERT_NE(Page(kView), nullptr);
  }

  HWND Colours() { return Item(kView, IDC_VIEW_COLOURS); }

  void DoubleTapRow(int row) {
    RECT r = tlvtest::RowRect(Colours(), row);
    int x = r.left + 20, y = (r.top + r.bottom) / 2;
    s->Tap(x, y);
    s->Tap(x, y);
  }

  HWND Picker() {
    HWND picker = nullptr;
    WithDevice([&] { picker = FindWindowW(TEXT("Dialog"), TEXT("Выбор цвета")); });
    return picker;
  }

  HWND PickerItem(int id) {
    HWND picker = Picker(), item = nullptr;
    if (picker) WithDevice([&] { item = GetDlgItem(picker, id); });
    return item;
  }

  int SliderPosition(int id) {
    HWND slider = PickerItem(id);
    int position = -1;
    WithDevice([&] { position = static_cast<int>(SendMessageW(slider, TBM_GETPOS, 0, 0)); });
    return position;
  }

  std::vector<std::string> Components() {
    return {s->WindowText(PickerItem(IDC_PICKER_RED)), s->WindowText(PickerItem(IDC_PICKER_GREEN)),
            s->WindowText(PickerItem(IDC_PICKER_BLUE))};
  }

  uint32_t PreviewPixel() {
    RECT r = tlvtest::WindowRect(PickerItem(IDC_PICKER_PREVIEW));
    return s->Pixel((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }

  // The title bar's "ok", which only the picker shows.
  void Done() {
    RECT button{};
    WithDevice([&] {
      dev::shell::NavigationView nav = dev::shell::Navigation();
      ASSERT_EQ(nav.button, dev::shell::TitleButton::Done);
      button = nav.buttonRect;
    });
    s->Tap((button.left + button.right) / 2, (button.top + button.bottom) / 2);
  }

  void ClosePicker() {
    HWND picker = Picker();
    ASSERT_NE(picker, nullptr);
    WithDevice([&] { PostMessageW(picker, WM_CLOSE, 0, 0); });
    s->WaitIdle();
  }

  COLORREF RowColour(int row) {
    HWND list = Colours();
    LPARAM param = 0;
    WithDevice([&] {
      LVITEMW item{};
      item.mask = LVIF_PARAM;
      item.iItem = row;
      SendMessageW(list, LVM_GETITEMW, 0, (LPARAM)&item);
      param = item.lParam;
    });
    return static_cast<COLORREF>(param);
  }

  void Repaint(HWND window) {
    WithDevice([&] {
      RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
      dev::Wake();
    });
    s->WaitIdle();
  }

  SettingsRecord CurrentSettings() {
    SettingsRecord copy;
    WithDevice([&] { copy = Settings; });
    return copy;
  }
};

TEST_F(ColourPicker, TheSelectionTopRowOpensAtItsThreeComponents) {
  OpenView({{"SelectColor1", 0x00FF8080}});
  DoubleTapRow(COLOR_INDEX_SELECT1);
  ASSERT_NE(Picker(), nullptr) << "the picker is open";
  EXPECT_EQ(Components(), (std::vector<std::string>{"128", "128", "255"}));
  EXPECT_EQ(SliderPosition(IDC_PICKER_RED_SLIDER), 127);
  EXPECT_EQ(SliderPosition(IDC_PICKER_GREEN_SLIDER), 127);
  EXPECT_EQ(SliderPosition(IDC_PICKER_BLUE_SLIDER), 0) << "full blue at the top";
  EXPECT_EQ(PreviewPixel(), Rgb(0x00FF8080));
  RECT red = tlvtest::WindowRect(PickerItem(IDC_PICKER_RED_SLIDER));
  RECT green = tlvtest::WindowRect(PickerItem(IDC_PICKER_GREEN_SLIDER));
  RECT blue = tlvtest::WindowRect(PickerItem(IDC_PICKER_BLUE_SLIDER));
  EXPECT_LT(red.left, green.left);
  EXPECT_LT(green.left, blue.left) << "red, green, blue from left to right";
}

TEST_F(ColourPicker, SlidersAndNumbersFollowEachOther) {
  OpenView({{"SelectColor1", 0x00FF8080}});
  DoubleTapRow(COLOR_INDEX_SELECT1);
  HWND green = PickerItem(IDC_PICKER_GREEN_SLIDER);
  RECT thumb{}, slider = tlvtest::WindowRect(green);
  WithDevice([&] {
    SendMessageW(green, TBM_GETTHUMBRECT, 0, (LPARAM)&thumb);
    MapWindowPoints(green, nullptr, (POINT*)&thumb, 2);
  });
  int x = (thumb.left + thumb.right) / 2;
  s->Drag(x, (thumb.top + thumb.bottom) / 2, x, slider.top - 20);
  EXPECT_EQ(SliderPosition(IDC_PICKER_GREEN_SLIDER), 0);
  EXPECT_EQ(Components(), (std::vector<std::string>{"128", "255", "255"}));
  EXPECT_EQ(PreviewPixel(), 0x80FFFFu);

  Type(PickerItem(IDC_PICKER_GREEN), "0");
  EXPECT_EQ(SliderPosition(IDC_PICKER_GREEN_SLIDER), 255) << "no green at the bottom";
  EXPECT_EQ(Components(), (std::vector<std::string>{"128", "0", "255"}));
  EXPECT_EQ(SliderPosition(IDC_PICKER_RED_SLIDER), 127);
  EXPECT_EQ(PreviewPixel(), 0x8000FFu);

  Type(PickerItem(IDC_PICKER_GREEN), "300");
  EXPECT_EQ(SliderPosition(IDC_PICKER_GREEN_SLIDER), 0) << "past 255 the slider stops at the top";
  EXPECT_EQ(s->WindowText(PickerItem(IDC_PICKER_GREEN)), "300") << "the field keeps the digits";
  Type(PickerItem(IDC_PICKER_GREEN), "");
  EXPECT_EQ(SliderPosition(IDC_PICKER_GREEN_SLIDER), 255) << "an empty field counts as 0";
}

// Preset 1077 looks a little redder than the colour it sets.
TEST_F(ColourPicker, APresetTypesItsNumbersAndDoneStoresTheColourAtOnce) {
  OpenView({{"SelectColor1", 0x00FF8080}, {"Theme", 3}});
  DoubleTapRow(COLOR_INDEX_SELECT1);
  RECT preset = tlvtest::WindowRect(PickerItem(1077));
  EXPECT_EQ(s->Pixel((preset.left + preset.right) / 2, (preset.top + preset.bottom) / 2), Rgb(0x00808040));
  Tap(PickerItem(1077));
  EXPECT_EQ(Components(), (std::vector<std::string>{"0", "128", "128"}));
  Done();
  EXPECT_EQ(Picker(), nullptr);
  EXPECT_EQ(RowColour(COLOR_INDEX_SELECT1), 0x00808000u);
  SettingsRecord picked = CurrentSettings();
  EXPECT_EQ(picked.SelectColor1, 0x00808000u) << "before the sheet is confirmed";
  EXPECT_EQ(picked.Theme, 0);
  Cancel();
  EXPECT_EQ(CurrentSettings().SelectColor1, 0x00808000u) << "Cancel keeps a picked colour";
}

TEST_F(ColourPicker, APickerClosedWithoutDoneChangesNothingEvenAfterAnEarlierDone) {
  OpenView({{"BkColor1", 0x00FFFFFF}, {"TextNormalColor", 0x00000000}, {"Theme", 3}});
  DoubleTapRow(COLOR_INDEX_BK1);
  Tap(PickerItem(1072));
  Done();
  ASSERT_EQ(CurrentSettings().BkColor1, 0x000000FFu);
  WithDevice([&] { Settings.Theme = 3; });

  DoubleTapRow(COLOR_INDEX_TEXT_NORMAL);
  Tap(PickerItem(1073));
  ClosePicker();
  EXPECT_EQ(Picker(), nullptr);
  EXPECT_EQ(RowColour(COLOR_INDEX_TEXT_NORMAL), 0x00000000u);
  SettingsRecord after = CurrentSettings();
  EXPECT_EQ(after.TextNormalColor, 0x00000000u);
  EXPECT_EQ(after.Theme, 3);
}

struct PenCase {
  const char* name;
  int row;
  bool remade;
};

class ColourPickerPen : public ColourPicker, public ::testing::WithParamInterface<PenCase> {};

TEST_P(ColourPickerPen, OnlyANewLineColourRemakesTheLinePen) {
  OpenView();
  HPEN before = nullptr;
  WithDevice([&] { before = GdiResources.LinePen; });
  DoubleTapRow(GetParam().row);
  Tap(PickerItem(1074));
  Done();
  HPEN after = nullptr;
  LOGPEN pen{};
  WithDevice([&] {
    after = GdiResources.LinePen;
    GetObjectW(after, sizeof(pen), &pen);
  });
  EXPECT_EQ(after != before, GetParam().remade);
  if (GetParam().remade) {
    EXPECT_EQ(pen.lopnColor, 0x00FF0000u);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, ColourPickerPen,
                         ::testing::Values(PenCase{"LineColour", COLOR_INDEX_LINE, true},
                                           PenCase{"BackgroundLeft", COLOR_INDEX_BK1, false},
                                           PenCase{"SelectionBottom", COLOR_INDEX_SELECT2, false}),
                         tlvtest::CaseNamed);

// ---- The page's own controls ----------------------------------------------

class ViewPage : public ColourPicker {};

TEST_F(ViewPage, ThePlainStyleDisablesTheCustomLookAndMakesTheThemeCustom) {
  OpenView({{"UseStdView", 0}, {"Theme", 2}});
  const int custom[] = {IDC_VIEW_COLOURS, IDC_VIEW_GRADIENT, IDC_VIEW_BOLD};
  for (int id : custom) EXPECT_TRUE(Enabled(kView, id)) << id;
  Tap(Item(kView, IDC_VIEW_STD_VIEW));
  for (int id : custom) EXPECT_FALSE(Enabled(kView, id)) << id;
  EXPECT_TRUE(Enabled(kView, IDC_VIEW_SHOW_ICONS));
  EXPECT_EQ(CurrentSettings().Theme, 0) << "at once, before Apply";
  Tap(Item(kView, IDC_VIEW_STD_VIEW));
  for (int id : custom) EXPECT_TRUE(Enabled(kView, id)) << id;
  Cancel();
  SettingsRecord after = CurrentSettings();
  EXPECT_EQ(after.Theme, 0) << "Cancel does not bring the theme back";
  EXPECT_EQ(after.UseStdView, 0u);
}

struct BackgroundCase {
  const char* name;
  uint32_t useStdView;
  bool tapPlainStyle;
  bool system;
};

class ViewBackground : public ColourPicker, public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(ViewBackground, ApplyGivesTheMainListItsBackground) {
  OpenView({{"UseStdView", GetParam().useStdView}, {"BkColor2", 0x00336699}});
  if (GetParam().tapPlainStyle) Tap(Item(kView, IDC_VIEW_STD_VIEW));
  Ok();
  COLORREF expected = 0x00336699, back = 0, textBack = 0;
  HWND list = s->MainList();
  WithDevice([&] {
    if (GetParam().system) expected = GetSysColor(COLOR_STATIC);
    back = (COLORREF)SendMessageW(list, LVM_GETBKCOLOR, 0, 0);
    textBack = (COLORREF)SendMessageW(list, LVM_GETTEXTBKCOLOR, 0, 0);
  });
  EXPECT_EQ(back, expected);
  EXPECT_EQ(textBack, expected);
  EXPECT_EQ(CurrentSettings().UseStdView, GetParam().system ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Styles, ViewBackground,
                         ::testing::Values(BackgroundCase{"CustomKept", 0, false, false},
                                           BackgroundCase{"PlainChosen", 0, true, true},
                                           BackgroundCase{"PlainKept", 1, false, true},
                                           BackgroundCase{"CustomChosen", 1, true, false}),
                         tlvtest::CaseNamed);

TEST_F(ViewPage, ATurnResetsTheNameColumnAndKeepsTheSwatchColumn) {
  OpenView();
  EXPECT_EQ(s->ListColumnWidths(Colours()), (std::vector<int>{COLOUR_NAME_WIDTH_PORTRAIT, COLOUR_SWATCH_WIDTH}));
  s->Rotate();
  EXPECT_EQ(s->ListColumnWidths(Colours()), (std::vector<int>{COLOUR_NAME_WIDTH_LANDSCAPE, COLOUR_SWATCH_WIDTH}));
  s->Rotate();
  EXPECT_EQ(s->ListColumnWidths(Colours()), (std::vector<int>{COLOUR_NAME_WIDTH_PORTRAIT, COLOUR_SWATCH_WIDTH}));
}

TEST_F(ViewPage, TheRowsShowTheirNamesAndColours) {
  OpenView({{"UseStdView", 0}});
  std::vector<std::string> names = tlvtest::Names(s->ListRows(Colours()));
  EXPECT_EQ(names, (std::vector<std::string>{"Цвет фона (Лев.)", "Цвет фона (Прав.)", "Цвет линий", "Цвет текста",
                                             "Цвет текста (Сел.)", "Цвет селекта (Верх.)", "Цвет селекта (Низ.)"}));
  SettingsRecord settings = CurrentSettings();
  for (int row = 0; row < SETTINGS_COLOR_COUNT; row++) {
    SCOPED_TRACE(row);
    EXPECT_EQ(RowColour(row), settings.Colors[row]);
    RECT swatch{};
    HWND list = Colours();
    WithDevice([&] {
      swatch.top = 1;
      swatch.left = LVIR_BOUNDS;
      SendMessageW(list, LVM_GETSUBITEMRECT, row, (LPARAM)&swatch);
      MapWindowPoints(list, nullptr, (POINT*)&swatch, 2);
    });
    EXPECT_EQ(s->Pixel((swatch.left + swatch.right) / 2, (swatch.top + swatch.bottom) / 2), Rgb(settings.Colors[row]));
    RECT r = tlvtest::RowRect(list, row);
    EXPECT_EQ(s->Pixel(r.left + 1, (r.top + r.bottom) / 2), (row & 1) ? 0xFFFFFFu : 0xDCDCDCu) << "alternating rows";
  }
}

// Painting the colour rows and the picker again and again leaves no brush
// behind; closing the picker gives back the ones it held.
TEST_F(ViewPage, RepaintsLeaveNoBrushBehind) {
  OpenView();
  dev::gdi::ObjectCounts before;
  WithDevice([&] { before = dev::gdi::LiveObjects(); });
  HWND list = Colours();
  for (int i = 0; i < 20; i++) Repaint(list);
  WithDevice([&] { EXPECT_EQ(dev::gdi::LiveObjects().brushes, before.brushes); });

  DoubleTapRow(COLOR_INDEX_BK2);
  dev::gdi::ObjectCounts open;
  WithDevice([&] { open = dev::gdi::LiveObjects(); });
  for (int preset : {1071, 1072, 1073, 1074, 1075, 1076}) Tap(PickerItem(preset));
  HWND picker = Picker();
  for (int i = 0; i < 10; i++) Repaint(picker);
  WithDevice([&] { EXPECT_LE(dev::gdi::LiveObjects().brushes, open.brushes + 1) << "at most the preview's"; });
  ClosePicker();
  WithDevice([&] { EXPECT_EQ(dev::gdi::LiveObjects().brushes, before.brushes); });
}

}  // namespace
