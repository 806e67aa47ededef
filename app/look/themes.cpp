// The ten built-in colour themes and applying one.
#include "look/look.h"
#include "settings/settings.h"

const ThemeRecord BuiltInThemes[BUILT_IN_THEME_COUNT] = {
    // BkColor1   BkColor2    LineColor   TextNormal  TextSelect  Select1     Select2    SL BP BW SI BF GT
    {0x00FFFFFF, 0x00FFFFFF, 0x00000000, 0x00000000, 0x00FFFFFF, 0x00FF8080, 0x00000000, 0, 0, 1, 1, 0, 0},
    {0x00000000, 0x006E0000, 0x00000000, 0x00FF8080, 0x00FFFFFF, 0x00A05A00, 0x00000000, 0, 0, 1, 1, 0, 1},
    {0x00FFC080, 0x00FFE6C8, 0x00FFC080, 0x00000080, 0x00600000, 0x00C0FFFF, 0x008080FF, 1, 0, 1, 1, 1, 0},
    {0x00C8A680, 0x00804040, 0x00000000, 0x00000000, 0x00000040, 0x00FFC080, 0x00808080, 0, 0, 1, 1, 1, 0},
    {0x00000000, 0x00000096, 0x00000000, 0x00FFFFFF, 0x00FFFFFF, 0x00000096, 0x00000000, 1, 1, 1, 1, 1, 1},
    {0x00000000, 0x000030A0, 0x00000000, 0x00C0E6FF, 0x00FFFFFF, 0x000000C0, 0x000080FF, 0, 0, 1, 1, 1, 1},
    {0x0000A000, 0x00000000, 0x00000000, 0x00FFFFFF, 0x00C0FFC0, 0x00000000, 0x0000A000, 1, 0, 1, 1, 1, 1},
    {0x00000000, 0x00000000, 0x00000000, 0x0000FF00, 0x00FFFFFF, 0x00FF0000, 0x00FF0000, 0, 0, 1, 1, 0, 0},
    {0x00009600, 0x00009600, 0x00000000, 0x00FFFFFF, 0x00FFFFFF, 0x000000FF, 0x000000FF, 0, 0, 1, 1, 0, 0},
    {0x00000000, 0x00000000, 0x00000000, 0x00FFFFFF, 0x00000000, 0x00FFFFFF, 0x00FFFFFF, 0, 0, 1, 1, 0, 0},
};

// Copies the theme into the settings, remakes the pen when the grid-line
// colour changed, and has the main list recoloured and its rows rebuilt, so
// that icon sizes and row heights follow the new flags. `Theme` is the
// caller's.
void ApplyTheme(const ThemeRecord* theme) {
  COLORREF oldLineColor = Settings.LineColor;

  Settings.BkColor1 = theme->BkColor1;
  Settings.BkColor2 = theme->BkColor2;
  Settings.LineColor = theme->LineColor;
  Settings.TextNormalColor = theme->TextNormalColor;
  Settings.TextSelectColor = theme->TextSelectColor;
  Settings.SelectColor1 = theme->SelectColor1;
  Settings.SelectColor2 = theme->SelectColor2;

  Settings.ShowLines = theme->ShowLines ? 1 : 0;
  Settings.BigItemsProcess = theme->BigItemsProcess ? 1 : 0;
  Settings.BigItemsWindows = theme->BigItemsWindows ? 1 : 0;
  Settings.ShowIcon = theme->ShowIcon ? 1 : 0;
  Settings.BoldFontOnSelect = theme->BoldFontOnSelect ? 1 : 0;
  Settings.GradientType = theme->GradientType;

  if (Settings.LineColor != oldLineColor) CreateGdiResources();

  SettingsChanged(SETTINGS_CHANGED_COLOURS | SETTINGS_CHANGED_ROWS);
}
