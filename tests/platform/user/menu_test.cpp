// Menus: templates, item states addressed by command through pop-ups, and
// tracking a pop-up menu with its notifications to the owner.
#include "user/user.h"
#include "user_fixture.h"

namespace usertest {
namespace {

// A standard menu template: flags, command (not for pop-ups), text.
class MenuWriter {
 public:
  MenuWriter() { Word(0), Word(0); }
  MenuWriter& Popup(const std::u16string& text, bool last = false) {
    Word(MF_POPUP | (last ? MF_END : 0));
    Text(text);
    return *this;
  }
  MenuWriter& Item(WORD id, const std::u16string& text, WORD flags = 0) {
    Word(flags), Word(id);
    Text(text);
    return *this;
  }
  MenuWriter& Separator() { return Item(0, u""); }
  const void* Get() const { return bytes_.data(); }

 private:
  void Word(WORD w) {
    bytes_.push_back(static_cast<uint8_t>(w));
    bytes_.push_back(static_cast<uint8_t>(w >> 8));
  }
  void Text(const std::u16string& s) {
    for (char16_t c : s) Word(c);
    Word(0);
  }
  std::vector<uint8_t> bytes_;
};

// Menu 112's first pop-up, much as the program's resource holds it.
MenuWriter Menu112() {
  MenuWriter m;
  m.Popup(u"1")
      .Item(40011, u"Сжать")
      .Popup(u"&Приоритет")
      .Item(40068, u"Реального времени")
      .Item(40066, u"Очень высокий")
      .Item(40069, u"Средний", MF_END)
      .Separator()
      .Item(40019, u"Информация\tCtrl+I")
      .Item(40001, u"Завершить", MF_END);
  m.Popup(u"2", true).Item(40095, u"Отправить сообщение", MF_END);
  return m;
}

std::vector<std::string> Texts(HMENU menu) {
  std::vector<std::string> out;
  for (const auto& item : dev::user::MenuItems(menu))
    out.push_back(item.separator ? "-" : dev::ToUtf8(item.text));
  return out;
}

TEST(Menus, TemplatesBuildTheirPopUpsAndItems) {
  static MenuWriter t = Menu112();
  OnUi([] {
    Boot(Device());
    HMENU menu = LoadMenuIndirectW(t.Get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), 2);
    HMENU first = GetSubMenu(menu, 0);
    EXPECT_EQ(Texts(first), (std::vector<std::string>{"Сжать", "Приоритет", "-", "Информация", "Завершить"}));
    EXPECT_EQ(GetMenuItemID(first, 0), 40011u);
    EXPECT_EQ(GetMenuItemID(first, 1), static_cast<UINT>(-1));
    EXPECT_EQ(Texts(GetSubMenu(first, 1)),
              (std::vector<std::string>{"Реального времени", "Очень высокий", "Средний"}));
    EXPECT_EQ(Texts(GetSubMenu(menu, 1)), (std::vector<std::string>{"Отправить сообщение"}));
    HMENU sub = GetSubMenu(first, 1);
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(IsMenu(sub)) << "pop-ups go with their menu";
    EXPECT_FALSE(DestroyMenu(menu));
  });
}

TEST(Menus, StatesByCommandReachItemsInPopUpsBelow) {
  static MenuWriter t = Menu112();
  OnUi([] {
    Boot(Device());
    HMENU menu = LoadMenuIndirectW(t.Get());
    HMENU first = GetSubMenu(menu, 0);
    HMENU priority = GetSubMenu(first, 1);
    EXPECT_EQ(CheckMenuItem(first, 40069, MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(first, 40069, MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(first, 49999, MF_CHECKED), static_cast<DWORD>(-1));
    EXPECT_EQ(EnableMenuItem(first, 40066, MF_GRAYED), MF_ENABLED);
    EXPECT_TRUE(GetMenuState(priority, 40066, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(CheckMenuRadioItem(first, 40068, 40069, 40066, MF_BYCOMMAND));
    auto items = dev::user::MenuItems(priority);
    EXPECT_TRUE(items[1].checked && items[1].radio);
    EXPECT_FALSE(items[0].checked || items[2].checked);
    // Owner-drawn by command, keeping the text for whoever names the item.
    static int record = 3;
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_TYPE | MIIM_DATA;
    info.fType = MFT_OWNERDRAW | MFT_RADIOCHECK;
    info.dwItemData = reinterpret_cast<ULONG_PTR>(&record);
    EXPECT_TRUE(SetMenuItemInfoW(first, 40019, FALSE, &info));
    MENUITEMINFOW back{};
    back.cbSize = sizeof back;
    back.fMask = MIIM_TYPE | MIIM_DATA;
    EXPECT_TRUE(GetMenuItemInfoW(first, 40019, FALSE, &back));
    EXPECT_EQ(back.fType, static_cast<UINT>(MFT_OWNERDRAW | MFT_RADIOCHECK));
    EXPECT_EQ(back.dwItemData, reinterpret_cast<ULONG_PTR>(&record));
    EXPECT_EQ(Texts(first)[3], "Информация");
    EXPECT_TRUE(ModifyMenuW(first, 0, MF_BYPOSITION | MF_STRING | MF_GRAYED, 40012, u"Сжать всё"));
    EXPECT_EQ(GetMenuItemID(first, 0), 40012u);
    EXPECT_TRUE(dev::user::MenuItems(first)[0].grayed);
    DestroyMenu(menu);
  });
}

struct Tracked {
  std::vector<HMENU> initialised;
  int measured = 0, drawn = 0;
  std::vector<WPARAM> commands;
  BOOL result = -1;
};

Tracked& T() {
  static Tracked t;
  return t;
}

void TrackFirstPopup(UINT flags) {
  static MenuWriter t = Menu112();
  HMENU menu = LoadMenuIndirectW(t.Get());
  HMENU first = GetSubMenu(menu, 0);
  static int record = 1;
  MENUITEMINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_TYPE | MIIM_DATA;
  info.fType = MFT_OWNERDRAW;
  info.dwItemData = reinterpret_cast<ULONG_PTR>(&record);
  SetMenuItemInfoW(first, 40001, FALSE, &info);
  EnableMenuItem(first, 40019, MF_GRAYED);
  T().result = TrackPopupMenuEx(first, flags, 100, 150, FindWindowW(u"Rec", u"owner"), nullptr);
  DestroyMenu(menu);
}

void BootOwner() {
  OnUi([] {
    Boot(Device());
    RegisterRecorder();
    T() = Tracked{};
    OnMessage() = [](HWND, UINT m, WPARAM wParam, LPARAM lParam, LRESULT* r) {
      if (m == WM_INITMENUPOPUP) T().initialised.push_back(reinterpret_cast<HMENU>(wParam));
      if (m == WM_COMMAND) T().commands.push_back(wParam);
      if (m == WM_MEASUREITEM) {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        EXPECT_EQ(mis->CtlType, static_cast<UINT>(ODT_MENU));
        mis->itemWidth = 100;
        mis->itemHeight = 30;
        ++T().measured;
        *r = TRUE;
        return true;
      }
      if (m == WM_DRAWITEM) {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        EXPECT_EQ(dis->itemID, 40001u);
        EXPECT_EQ(dis->rcItem.bottom - dis->rcItem.top, 30);
        ++T().drawn;
        *r = TRUE;
        return true;
      }
      return false;
    };
    MakeWindow(u"owner", WS_VISIBLE, RECT{0, 26, 240, 294});
  });
}

void Pump() {
  OnUi([] {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
  });
}

TEST(Tracking, AChosenItemArrivesAsWmCommandAfterTheMenuCloses) {
  BootOwner();
  ASSERT_EQ(Start([] { TrackFirstPopup(0); }), dev::IdleResult::Idle);
  Locked([] {
    HMENU open = dev::user::OpenPopupMenu();
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(T().initialised.size(), 1u);
    EXPECT_EQ(T().initialised[0], open);
    EXPECT_EQ(T().measured, 1);
    EXPECT_FALSE(dev::user::ChooseMenuItem(u"Информация")) << "grayed";
    EXPECT_FALSE(dev::user::ChooseMenuItem(u"Нет такого"));
    EXPECT_TRUE(dev::user::ChooseMenuItem(u"Приоритет"));
  });
  Settle();
  Locked([] {
    ASSERT_EQ(T().initialised.size(), 2u) << "the sub-menu opened";
    EXPECT_EQ(dev::user::MenuItems(dev::user::OpenPopupMenu()).size(), 3u);
    EXPECT_TRUE(dev::user::ChooseMenuItem(u"Средний"));
  });
  Settle();
  ASSERT_TRUE(JobDone());
  Locked([] {
    EXPECT_TRUE(T().result);
    EXPECT_GE(T().drawn, 1);
    EXPECT_TRUE(T().commands.empty()) << "posted, not yet dispatched";
    EXPECT_EQ(dev::user::OpenPopupMenu(), nullptr);
  });
  Pump();
  Locked([] {
    ASSERT_EQ(T().commands.size(), 1u);
    EXPECT_EQ(LOWORD(T().commands[0]), 40069);
  });
}

TEST(Tracking, ATapOutsideCancelsAndReturnCmdHandsTheChoiceBack) {
  BootOwner();
  ASSERT_EQ(Start([] { TrackFirstPopup(0); }), dev::IdleResult::Idle);
  Locked([] { dev::user::InjectTap(5, 50); });  // on the owner, beside the menu
  Settle();
  ASSERT_TRUE(JobDone());
  Pump();
  Locked([] { EXPECT_TRUE(T().commands.empty()); });

  ASSERT_EQ(Start([] { TrackFirstPopup(TPM_RETURNCMD); }), dev::IdleResult::Idle);
  Locked([] {
    dev::user::InjectKey(VK_DOWN);  // the first item that can be chosen
    dev::user::InjectKey(VK_RETURN);
  });
  Settle();
  ASSERT_TRUE(JobDone());
  Pump();
  Locked([] {
    EXPECT_EQ(T().result, 40011);
    EXPECT_TRUE(T().commands.empty());
  });
}

}  // namespace
}  // namespace usertest
