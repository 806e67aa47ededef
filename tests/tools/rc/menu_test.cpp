// Menu templates: nesting, item flags, separators, the end marks.
#include "reader.h"
#include "support.h"

namespace {

TEST(Menu, PopupsItemsAndFlags) {
  auto all = rct::Compile(
      "101 MENU\nBEGIN\n"
      "  POPUP \"Показать\"\n  BEGIN\n"
      "    MENUITEM \"Окна\", 40090\n"
      "    MENUITEM \"Процессы\", 40091, CHECKED\n"
      "  END\n"
      "  POPUP \"Опции\", HELP\n  BEGIN\n"
      "    MENUITEM \"Обновить\\tF5\", 40010, GRAYED INACTIVE\n"
      "    MENUITEM SEPARATOR\n"
      "    POPUP \"Сжать\"\n    BEGIN\n"
      "      MENUITEM \"Сжать выбранный\", 40011, MENUBREAK, MENUBARBREAK\n"
      "    END\n"
      "    MENUITEM \"A && B\\aC\", 40016\n"
      "  END\n"
      "END\n");
  const rc::Resource* r = rct::Find(all, 4, 101);
  ASSERT_NE(r, nullptr);
  std::vector<rdr::MenuItem> top = rdr::ReadMenu(r->data);
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[0].flags, 0x10);  // MF_POPUP
  EXPECT_EQ(top[0].text, u"Показать");
  EXPECT_EQ(top[1].flags, 0x10 | 0x80 | 0x4000);  // MF_POPUP | MF_END | MF_HELP
  ASSERT_EQ(top[0].children.size(), 2u);
  EXPECT_EQ(top[0].children[0].flags, 0);
  EXPECT_EQ(top[0].children[0].id, 40090);
  EXPECT_EQ(top[0].children[1].flags, 0x08 | 0x80);  // MF_CHECKED | MF_END
  EXPECT_EQ(top[0].children[1].text, u"Процессы");

  const auto& options = top[1].children;
  ASSERT_EQ(options.size(), 4u);
  EXPECT_EQ(options[0].flags, 0x01 | 0x02);  // MF_GRAYED | MF_DISABLED
  EXPECT_EQ(options[0].text, u"Обновить\tF5");
  EXPECT_EQ(options[1].flags, 0);  // a separator: no flags, id 0, no text
  EXPECT_EQ(options[1].id, 0);
  EXPECT_EQ(options[1].text, u"");
  EXPECT_EQ(options[2].flags, 0x10);
  ASSERT_EQ(options[2].children.size(), 1u);
  EXPECT_EQ(options[2].children[0].flags, 0x40 | 0x20 | 0x80);  // MENUBREAK | MENUBARBREAK | END
  EXPECT_EQ(options[2].children[0].id, 40011);
  EXPECT_EQ(options[3].flags, 0x80);
  EXPECT_EQ(options[3].id, 40016);
  EXPECT_EQ(options[3].text, u"A && B\bC");  // && stays; \a becomes 0x08
}

TEST(Menu, LanguageOfItsOwn) {
  auto all = rct::Compile("LANGUAGE LANG_RUSSIAN, SUBLANG_DEFAULT\n"
                          "102 MENU\nLANGUAGE LANG_NEUTRAL, SUBLANG_NEUTRAL\n{ MENUITEM \"ОК\", IDOK }\n"
                          "105 MENU { MENUITEM \"ОК\", 1\n MENUITEM \"Отмена\", 2 }\n");
  ASSERT_NE(rct::Find(all, 4, 102), nullptr);
  EXPECT_EQ(rct::Find(all, 4, 102)->language, 0);
  EXPECT_EQ(rct::Find(all, 4, 105)->language, 1049);
  std::vector<rdr::MenuItem> bar = rdr::ReadMenu(rct::Find(all, 4, 105)->data);
  ASSERT_EQ(bar.size(), 2u);
  EXPECT_EQ(bar[1].text, u"Отмена");
  EXPECT_EQ(rdr::ReadMenu(rct::Find(all, 4, 102)->data)[0].id, 1);
}

}  // namespace
