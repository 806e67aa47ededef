// Putting a menu resource on the Pocket PC menu bar of a window.
#include "shell/tolvane.h"

HWND CreateMenuBar(HINSTANCE instance, int menuId, HWND parent, DWORD flags) {
  HWND existing = SHFindMenuBar(parent);
  if (existing) DestroyWindow(existing);

  SHMENUBARINFO info;
  memset(&info, 0, sizeof(info));
  info.cbSize = 36;
  info.hwndParent = parent;
  info.dwFlags = flags | SHCMBF_HMENU;
  info.nToolBarId = (UINT)menuId;
  info.hInstRes = instance;
  if (!SHCreateMenuBar(&info)) return NULL;
  return info.hwndMB;
}
