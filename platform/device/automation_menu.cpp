// Menus through automation: soft keys and pop-ups walked by paths of item
// texts, chosen as a user chooses them and read as they are now.
#include <algorithm>

#include "controls/controls.h"
#include "device/automation.h"
#include "shell/shell.h"
#include "user/user.h"
#include "windows.h"

namespace dev {
namespace {

constexpr const char* kPathSeparator = " \xE2\x80\xBA ";  // " › "
constexpr const char* kStartLabel = "\xD0\x9F\xD1\x83\xD1\x81\xD0\xBA";  // "Пуск"

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

std::string PathText(const std::vector<std::string>& path, size_t count) {
  std::string out;
  for (size_t i = 0; i < count && i < path.size(); ++i) out += (i ? kPathSeparator : "") + path[i];
  return out;
}

MenuItemView ToView(const user::MenuItemView& item) {
  MenuItemView v;
  v.id = item.subMenu || item.separator ? 0 : item.id;
  v.text = ToUtf8(item.text);
  v.popup = item.subMenu != nullptr;
  v.separator = item.separator;
  v.checked = item.checked;
  v.radio = item.radio;
  v.grayed = item.grayed;
  v.ownerDraw = item.ownerDraw;
  return v;
}

std::string ItemList(HMENU menu) {
  std::string out;
  for (const user::MenuItemView& item : user::MenuItems(menu)) {
    if (item.separator) continue;
    out += (out.empty() ? "" : ", ") + Quoted(ToUtf8(item.text));
  }
  return out.empty() ? "none" : out;
}

std::string SoftKeyList() {
  std::string out;
  for (const std::u16string& k : shell::SoftKeys()) out += (out.empty() ? "" : ", ") + Quoted(ToUtf8(k));
  return out.empty() ? "none" : out;
}

// The soft key labelled `text`; -1 when there is none.
int SoftKeyIndex(const std::string& text) {
  std::vector<std::u16string> keys = shell::SoftKeys();
  for (size_t i = 0; i < keys.size(); ++i)
    if (ToUtf8(keys[i]) == text) return static_cast<int>(i);
  return -1;
}

const user::MenuItemView* FindItem(const std::vector<user::MenuItemView>& items, const std::string& text) {
  std::u16string wanted = FromUtf8(text);
  for (const user::MenuItemView& item : items)
    if (!item.separator && item.text == wanted) return &item;
  return nullptr;
}

// Where a path starts: the open menu's outermost pop-up, or a soft key's.
struct PathStart {
  HMENU menu = nullptr;
  size_t consumed = 0;  // texts of the path the start took (the soft key)
  int softKey = -1;     // the soft key to tap first, when no menu is open
  bool start = false;   // the Start flag to tap first
};

PathStart StartOf(const std::vector<std::string>& path) {
  std::vector<HMENU> open = user::OpenMenuLevels();
  std::vector<HMENU> keyMenus = shell::SoftKeyMenus();
  int key = path.empty() ? -1 : SoftKeyIndex(path[0]);
  if (!open.empty()) {
    // "Пуск" names the Start menu: the open one, or the one that opens once
    // another open menu has closed.
    if (!path.empty() && path[0] == kStartLabel && key < 0 && !FindItem(user::MenuItems(open[0]), path[0])) {
      if (shell::StartMenuOpen()) return PathStart{open[0], 1, -1};
      PathStart s;
      s.consumed = 1;
      s.start = true;
      return s;
    }
    if (path.empty() || FindItem(user::MenuItems(open[0]), path[0]) || key < 0) return PathStart{open[0], 0, -1};
    if (static_cast<size_t>(key) < keyMenus.size() && keyMenus[static_cast<size_t>(key)] == open[0])
      return PathStart{open[0], 1, -1};
    return PathStart{nullptr, 1, key};  // another soft key: the open menu closes first
  }
  if (path.empty()) throw AutomationError("no menu is open");
  if (key < 0 && path[0] == kStartLabel) {
    PathStart s;
    s.consumed = 1;
    s.start = true;
    return s;
  }
  if (key < 0) throw AutomationError("no menu is open and no soft key is labelled " + Quoted(path[0]) +
                                     " (the soft keys: " + SoftKeyList() + ")");
  if (static_cast<size_t>(key) >= keyMenus.size() || !keyMenus[static_cast<size_t>(key)])
    throw AutomationError("the soft key " + Quoted(path[0]) + " sends a command and has no menu");
  return PathStart{keyMenus[static_cast<size_t>(key)], 1, key};
}

}  // namespace

std::string MenuLine(const MenuItemView& item) {
  if (item.separator) return "separator";
  std::string line = (item.popup ? std::string("popup") : std::to_string(item.id)) + " " + Quoted(item.text);
  if (item.ownerDraw) line += " owner-drawn";
  if (item.radio) line += " radio";
  if (item.checked) line += " checked";
  if (item.grayed) line += " grayed";
  return line;
}

bool Session::MenuOpen() {
  DeviceLock lock;
  return !user::OpenMenuLevels().empty();
}

void Session::CancelMenu() {
  {
    DeviceLock lock;
    if (!user::CancelMenu()) return;
    Wake();
  }
  Settle();
}

namespace {

// How a path's prefix of `count` texts is named in messages.
std::string Where(const std::vector<std::string>& path, size_t count) {
  return count ? Quoted(PathText(path, count)) : std::string("the open menu");
}

// The menu the path names: the pop-up reached by following its texts. An
// empty path names the outermost open pop-up.
HMENU ResolveMenu(const std::vector<std::string>& path) {
  HMENU menu = nullptr;
  size_t first = 0;
  if (path.empty()) {
    std::vector<HMENU> open = user::OpenMenuLevels();
    if (open.empty()) throw AutomationError("no menu is open");
    return open[0];
  }
  PathStart start = StartOf(path);
  if (start.start) throw AutomationError("the Start menu is not open (tap start opens it)");
  menu = start.menu ? start.menu : shell::SoftKeyMenus().at(static_cast<size_t>(start.softKey));
  first = start.consumed;
  for (size_t i = first; i < path.size(); ++i) {
    const user::MenuItemView* item = nullptr;
    std::vector<user::MenuItemView> items = user::MenuItems(menu);
    item = FindItem(items, path[i]);
    if (!item) throw AutomationError("no item " + Quoted(path[i]) + " in " + Where(path, i) + " (its items: " +
                                     ItemList(menu) + ")");
    if (!item->subMenu) throw AutomationError(Quoted(PathText(path, i + 1)) + " is a command, not a menu");
    menu = item->subMenu;
  }
  return menu;
}

std::vector<MenuItemView> Views(HMENU menu) {
  std::vector<MenuItemView> out;
  for (const user::MenuItemView& item : user::MenuItems(menu)) out.push_back(ToView(item));
  return out;
}

}  // namespace

std::vector<MenuItemView> Session::MenuItems(const std::vector<std::string>& path) {
  DeviceLock lock;
  if (path.empty()) {
    std::vector<HMENU> open = user::OpenMenuLevels();
    if (open.empty()) throw AutomationError("no menu is open");
    return Views(open.back());
  }
  return Views(ResolveMenu(path));
}

MenuItemView Session::MenuItem(const std::vector<std::string>& path) {
  if (path.empty()) throw AutomationError("MenuItem: an empty path names no item");
  DeviceLock lock;
  std::vector<std::string> parent(path.begin(), path.end() - 1);
  if (parent.empty() && user::OpenMenuLevels().empty())
    throw AutomationError("no menu is open, and " + Quoted(path[0]) + " alone names no item");
  HMENU menu = ResolveMenu(parent);
  for (const MenuItemView& item : Views(menu))
    if (!item.separator && item.text == path.back()) return item;
  // A path that began with a soft key has that key as its first text.
  throw AutomationError("no item " + Quoted(path.back()) + " in " + Where(path, path.size() - 1) + " (its items: " +
                        ItemList(menu) + ")");
}

void Session::ChooseMenu(const std::vector<std::string>& path) {
  if (path.empty()) throw AutomationError("ChooseMenu: an empty path names no item");
  PathStart start;
  {
    DeviceLock lock;
    start = StartOf(path);
  }
  if (start.softKey >= 0) {
    if (MenuOpen()) CancelMenu();
    TapSoftKey(start.softKey);
    if (!MenuOpen()) throw AutomationError("the soft key " + Quoted(path[0]) + " opened no menu");
  }
  if (start.start) {
    if (MenuOpen()) CancelMenu();
    TapStart();
    if (!MenuOpen()) throw AutomationError("the Start flag opened no menu");
  }
  for (size_t i = start.consumed, level = 0; i < path.size(); ++i, ++level) {
    user::MenuChoice choice = user::MenuChoice::NotOpen;
    std::string items;
    bool command = false;
    {
      DeviceLock lock;
      std::vector<HMENU> open = user::OpenMenuLevels();
      if (level < open.size()) {
        items = ItemList(open[level]);
        std::vector<user::MenuItemView> views = user::MenuItems(open[level]);
        const user::MenuItemView* item = FindItem(views, path[i]);
        command = item && !item->subMenu;
      }
      // A command on the way would be chosen before the rest of the path is
      // known to be wrong; refuse it first.
      if (!(command && i + 1 < path.size())) {
        choice = user::ChooseMenuItemAt(level, FromUtf8(path[i]));
        Wake();
      }
    }
    if (command && i + 1 < path.size()) {
      CancelMenu();
      throw AutomationError(Quoted(PathText(path, i + 1)) + " is a command, not a menu");
    }
    if (choice != user::MenuChoice::Chosen) {
      CancelMenu();
      if (choice == user::MenuChoice::Grayed)
        throw AutomationError("the item " + Quoted(path[i]) + " in " + Where(path, i) + " is grayed");
      if (choice == user::MenuChoice::Missing)
        throw AutomationError("no item " + Quoted(path[i]) + " in " + Where(path, i) + " (its items: " + items + ")");
      throw AutomationError("the menu closed before " + Quoted(path[i]) + " could be chosen");
    }
    Settle();
  }
}

void Session::TapStart() {
  RECT r{};
  {
    DeviceLock lock;
    r = shell::StartButtonRect();
  }
  Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

std::vector<std::string> Session::StartMenuEntries() {
  DeviceLock lock;
  std::vector<std::string> out;
  for (const shell::StartMenuEntry& e : shell::StartMenuEntries()) out.push_back(ToUtf8(e.text));
  return out;
}

std::vector<int> Session::ListColumnWidths(HWND list) {
  DeviceLock lock;
  return controls::ListViewColumnWidths(list);
}

}  // namespace dev
