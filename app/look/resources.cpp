// The drawing objects the whole program shares.
#include "look/look.h"
#include "settings/settings.h"
#include "program/program.h"

#include <string.h>

GdiResourceSet GdiResources;

static void DeleteIfSet(HGDIOBJ* object) {
  if (*object) DeleteObject(*object);
  *object = NULL;
}

// Loads the icons the first time only. Their images never change during a
// run (the screen's dpi is fixed), and rows of the task tables and the view
// menu items hold copies of these handles: keeping them across a rebuild
// means such a copy is never a destroyed icon.
static void LoadSharedIcons(void) {
  HINSTANCE instance = AppInstance;
  if (!GdiResources.DefaultIconSmall)
    GdiResources.DefaultIconSmall = (HICON)LoadImageW(instance, MAKEINTRESOURCE(IDI_DEFAULT_APP), IMAGE_ICON,
                                                      GetSystemMetrics(SM_CXSMICON),
                                                      GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR);
  if (!GdiResources.DefaultIconLarge)
    GdiResources.DefaultIconLarge = (HICON)LoadImageW(instance, MAKEINTRESOURCE(IDI_DEFAULT_APP), IMAGE_ICON,
                                                      GetSystemMetrics(SM_CXICON),
                                                      GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR);
  if (!GdiResources.WindowsViewIcon)
    GdiResources.WindowsViewIcon = LoadIconW(instance, MAKEINTRESOURCE(IDI_WINDOWS_VIEW));
  if (!GdiResources.ProcessesViewIcon)
    GdiResources.ProcessesViewIcon = LoadIconW(instance, MAKEINTRESOURCE(IDI_PROCESSES_VIEW));
  if (!GdiResources.ViewMarkIcon) GdiResources.ViewMarkIcon = LoadIconW(instance, MAKEINTRESOURCE(IDI_VIEW_MARK));
}

void CreateGdiResources(void) {
  DeleteIfSet((HGDIOBJ*)&GdiResources.NormalFont);
  DeleteIfSet((HGDIOBJ*)&GdiResources.BoldFont);
  DeleteIfSet((HGDIOBJ*)&GdiResources.LinePen);
  DeleteIfSet((HGDIOBJ*)&GdiResources.WhiteBrush);
  DeleteIfSet((HGDIOBJ*)&GdiResources.LightGreyBrush);
  DeleteIfSet((HGDIOBJ*)&GdiResources.HighlightBrush);
  DeleteIfSet((HGDIOBJ*)&GdiResources.StaticBrush);

  LoadSharedIcons();

  LOGFONTW font;
  memset(&font, 0, sizeof(font));
  wcscpy(font.lfFaceName, TEXT("Tahoma"));
  font.lfWeight = FW_NORMAL;
  font.lfHeight = ScaleByDpi(15, DpiY);
  GdiResources.NormalFont = CreateFontIndirectW(&font);
  font.lfWeight = FW_BOLD;
  GdiResources.BoldFont = CreateFontIndirectW(&font);

  GdiResources.LinePen = CreatePen(PS_SOLID, 2, Settings.LineColor);
  GdiResources.WhiteBrush = CreateSolidBrush(0x00FFFFFF);
  GdiResources.LightGreyBrush = CreateSolidBrush(0x00DCDCDC);
  GdiResources.HighlightBrush = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
  GdiResources.StaticBrush = CreateSolidBrush(GetSysColor(COLOR_STATIC));
}
