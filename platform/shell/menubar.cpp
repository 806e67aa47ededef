// Menu bars: SHCreateMenuBar makes a bar window ("menu_worker", owned by the
// window it serves) and keeps the menu it was built from; the band at the
// bottom of the screen draws the bar of the foreground window, the menu's
// top-level items as the left and right soft keys.
//
// The bar window itself stays hidden: the band is its face, so what shows at
// the bottom follows the foreground window without bar windows being shown
// and hidden behind the program's back.
#include <algorithm>

#include "base/record_sizes.h"
#include "shell/shell_state.h"
#include "aygshell.h"
#include "winres.h"

namespace dev::shell {
namespace {

LRESULT CALLBACK MenuBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case SHCMBM_GETMENU: {
      const MenuBarRecord* m = nullptr;
      for (const MenuBarRecord& r : State().menuBars)
        if (r.bar == hwnd) m = &r;
      return m ? reinterpret_cast<LRESULT>(m->menu) : 0;
    }
    case SHCMBM_GETSUBMENU: {
      for (const MenuBarRecord& r : State().menuBars) {
        if (r.bar != hwnd) continue;
        for (size_t i = 0; i < r.keyMenus.size(); ++i)
          if (r.keyMenus[i] && static_cast<LPARAM>(i) == lParam) return reinterpret_cast<LRESULT>(r.keyMenus[i]);
      }
      return 0;
    }
    case WM_DESTROY: {
      ShellState& s = State();
      for (MenuBarRecord& r : s.menuBars) {
        if (r.bar == hwnd && r.menu) {
          DestroyMenu(r.menu);
          r.menu = nullptr;
        }
      }
      std::erase_if(s.menuBars, [hwnd](const MenuBarRecord& r) { return r.bar == hwnd; });
      return 0;
    }
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

// The soft keys of a menu: its top-level items, "&" marks dropped.
void ReadSoftKeys(MenuBarRecord* m) {
  m->keys.clear();
  m->keyCommands.clear();
  m->keyMenus.clear();
  if (!m->menu) return;
  for (const user::MenuItemView& item : user::MenuItems(m->menu)) {
    if (item.separator) continue;
    std::u16string text;
    for (char16_t c : item.text)
      if (c != u'&') text += c;
    m->keys.push_back(text);
    m->keyCommands.push_back(item.subMenu ? 0 : item.id);
    m->keyMenus.push_back(item.subMenu);
    if (m->keys.size() == 2) break;
  }
}

}  // namespace

void RegisterMenuBarClass() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = MenuBarProc;
  wc.lpszClassName = kMenuBarClass;
  user::RegisterSystemClass(wc);
}

void DropDeadMenuBars() {
  std::erase_if(State().menuBars, [](const MenuBarRecord& r) { return !IsWindow(r.bar); });
}

const MenuBarRecord* FindMenuBarRecord(HWND owner) {
  if (!owner) return nullptr;
  for (const MenuBarRecord& r : State().menuBars)
    if (r.owner == owner && IsWindow(r.bar)) return &r;
  return nullptr;
}

std::optional<MenuBarView> MenuBarOf(HWND owner) {
  const MenuBarRecord* r = FindMenuBarRecord(owner);
  if (!r) return std::nullopt;
  return MenuBarView{r->bar, r->owner, r->resourceId, r->instance, r->flags, r->menu, r->keys};
}

std::vector<std::u16string> SoftKeys() {
  const MenuBarRecord* r = FindMenuBarRecord(Navigation().foreground);
  return r ? r->keys : std::vector<std::u16string>{};
}

std::vector<HMENU> SoftKeyMenus() {
  const MenuBarRecord* r = FindMenuBarRecord(Navigation().foreground);
  return r ? r->keyMenus : std::vector<HMENU>{};
}

// A tap on a soft key: a command goes to the bar's window as WM_COMMAND; a
// pop-up opens above the key and sends its choice the same way.
void TapSoftKey(size_t index) {
  const MenuBarRecord* r = FindMenuBarRecord(Navigation().foreground);
  if (!r || index >= r->keys.size()) return;
  HWND owner = r->owner;
  if (r->keyMenus[index]) {
    RECT band = BandRect();
    int x = index == 0 ? static_cast<int>(band.left) : static_cast<int>(band.right);
    UINT align = index == 0 ? TPM_LEFTALIGN : TPM_RIGHTALIGN;
    TrackPopupMenuEx(r->keyMenus[index], align | TPM_BOTTOMALIGN, x, band.top, owner, nullptr);
  } else {
    PostMessageW(owner, WM_COMMAND, MAKEWPARAM(r->keyCommands[index], 0), 0);
  }
}

}  // namespace dev::shell

using namespace dev::shell;

static_assert(sizeof(SHMENUBARINFO) == (sizeof(void*) == 8 ? 56 : SHMENUBARINFO_SIZE), "the layouts the size check accepts");

// Builds a bar for hwndParent. With SHCMBF_HMENU nToolBarId names a menu
// resource of hInstRes; a missing resource fails the call. (Without the flag
// the platform reads a tool-bar resource that names the menu; the device
// reads nToolBarId as the menu either way.) SHCMBF_EMPTYBAR
// makes a bar without keys. A window has one bar: SHFindMenuBar finds the
// newest, and the band shows it.
BOOL SHCreateMenuBar(SHMENUBARINFO* pmbi) {
  if (!pmbi || !SizeNames<SHMENUBARINFO>(pmbi->cbSize, SHMENUBARINFO_SIZE) || !IsWindow(pmbi->hwndParent)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  MenuBarRecord m;
  m.owner = pmbi->hwndParent;
  m.resourceId = pmbi->nToolBarId;
  m.instance = pmbi->hInstRes;
  m.flags = pmbi->dwFlags;
  if (!(m.flags & SHCMBF_EMPTYBAR)) {
    if (!FindResourceW(m.instance, MAKEINTRESOURCEW(m.resourceId), RT_MENU)) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return FALSE;
    }
    m.menu = LoadMenuW(m.instance, MAKEINTRESOURCEW(m.resourceId));
    ReadSoftKeys(&m);
  }
  RECT band = BandRect();
  m.bar = CreateWindowExW(WS_EX_NOACTIVATE, kMenuBarClass, u"", WS_POPUP, band.left, band.top, band.right - band.left,
                          band.bottom - band.top, m.owner, nullptr, nullptr, nullptr);
  if (!m.bar) {
    if (m.menu) DestroyMenu(m.menu);
    return FALSE;
  }
  ShellState& s = State();
  DropDeadMenuBars();
  // The newest bar of a window is the one it shows.
  s.menuBars.insert(s.menuBars.begin(), m);
  pmbi->hwndMB = m.bar;
  UpdateBars();
  return TRUE;
}

HWND SHFindMenuBar(HWND hwnd) {
  const MenuBarRecord* r = FindMenuBarRecord(hwnd);
  return r ? r->bar : nullptr;
}
