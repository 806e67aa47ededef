// SHGetSpecialFolderPath: the Pocket PC's folders in the device's file store.
#include "shell/shell_state.h"
#include "shlobj.h"

namespace {

const char16_t* FolderPath(int csidl) {
  switch (csidl) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
      return u"\\Windows\\Desktop";
    case CSIDL_PROGRAMS:
      return u"\\Windows\\Start Menu\\Programs";
    case CSIDL_PERSONAL:
      return u"\\My Documents";
    case CSIDL_FAVORITES:
      return u"\\Windows\\Favorites";
    case CSIDL_STARTUP:
      return u"\\Windows\\StartUp";
    case CSIDL_RECENT:
      return u"\\Windows\\Recent";
    case CSIDL_STARTMENU:
      return u"\\Windows\\Start Menu";
    case CSIDL_FONTS:
      return u"\\Windows\\Fonts";
    case CSIDL_APPDATA:
      return u"\\Application Data";
    case CSIDL_WINDOWS:
      return u"\\Windows";
    case CSIDL_PROGRAM_FILES:
      return u"\\Program Files";
    default:
      return nullptr;
  }
}

}  // namespace

// Fills lpszPath with the folder's path (it fits in MAX_PATH). With fCreate
// the folder and the folders above it are made when missing; the path is
// given either way, but a folder that could not be made (a read-only or
// full store) answers FALSE with the store's error.
BOOL SHGetSpecialFolderPath(HWND, LPWSTR lpszPath, int nFolder, BOOL fCreate) {
  const char16_t* path = FolderPath(nFolder);
  if (!lpszPath || !path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::u16string p(path);
  if (fCreate) {
    for (size_t at = p.find(u'\\', 1);; at = p.find(u'\\', at + 1)) {
      std::u16string part = p.substr(0, at);
      if (GetFileAttributesW(part.c_str()) == INVALID_FILE_ATTRIBUTES) CreateDirectoryW(part.c_str(), nullptr);
      if (at == std::u16string::npos) break;
    }
  }
  std::copy(p.begin(), p.end(), lpszPath);
  lpszPath[p.size()] = 0;
  if (fCreate && GetFileAttributesW(p.c_str()) == INVALID_FILE_ATTRIBUTES) return FALSE;
  return TRUE;
}
