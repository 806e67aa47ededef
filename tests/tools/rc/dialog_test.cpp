// Dialog templates: header, styles each statement starts from, fields,
// alignment of the items.
#include "reader.h"
#include "support.h"

namespace {

std::vector<uint8_t> DialogBytes(const std::string& text) {
  auto all = rct::Compile(text);
  const rc::Resource* r = rct::Find(all, 5, 1);
  if (!r) {
    ADD_FAILURE() << "no dialog 1";
    return {};
  }
  return r->data;
}

rdr::Dialog ReadOne(const std::string& body, const std::string& options = "") {
  return rdr::ReadDialog(DialogBytes("1 DIALOG 0, 0, 100, 50\n" + options + "BEGIN\n" + body + "\nEND\n"));
}

TEST(Dialog, BytesOfASmallTemplate) {
  std::vector<uint8_t> expected = {
      0x00, 0x00, 0xC0, 0x80,  0, 0, 0, 0,   // style WS_POPUP | WS_CAPTION, no extended style
      0x01, 0x00,                            // one item
      0x01, 0x00, 0x02, 0x00, 0x1E, 0x00, 0x28, 0x00,  // 1, 2, 30 x 40
      0x00, 0x00, 0x00, 0x00,                // no menu, no class
      'A', 0x00, 0x00, 0x00,                 // title "A"
      0x00, 0x00,                            // padding to the item
      0x00, 0x00, 0x02, 0x50,  0, 0, 0, 0,   // WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT
      0x03, 0x00, 0x04, 0x00, 0x05, 0x00, 0x06, 0x00, 0x07, 0x00,
      0xFF, 0xFF, 0x82, 0x00,                // static
      'x', 0x00, 0x00, 0x00,                 // text "x"
      0x00, 0x00,                            // no creation data
  };
  EXPECT_EQ(DialogBytes("1 DIALOG 1, 2, 30, 40\nSTYLE WS_POPUP\nCAPTION \"A\"\nBEGIN\n LTEXT \"x\", 7, 3, 4, 5, 6\nEND\n"),
            expected);
}

TEST(Dialog, HeaderStyleFollowsStyleCaptionAndFont) {
  struct Case {
    std::string options;
    uint32_t style;
  } cases[] = {
      {"", 0x80880000},                                      // WS_POPUP | WS_BORDER | WS_SYSMENU
      {"CAPTION \"c\"\n", 0x80C80000},                        // ... | WS_CAPTION
      {"STYLE DS_MODALFRAME | WS_POPUP\n", 0x80000080},       // STYLE replaces the default
      {"STYLE WS_POPUP\nFONT 8, \"MS Shell Dlg\"\n", 0x80000040},  // FONT adds DS_SETFONT
      {"STYLE WS_POPUP | WS_VISIBLE | NOT WS_VISIBLE\n", 0x80000000},
      {"EXSTYLE WS_EX_CAPTIONOKBTN\nSTYLE 0\n", 0x00000000},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadOne("", c.options).style, c.style) << c.options;
}

TEST(Dialog, HeaderFields) {
  rdr::Dialog d = ReadOne("", "STYLE WS_POPUP\nCAPTION \"Завершение процесса\"\nFONT 8, \"MS Shell Dlg\"\nMENU 102\n"
                              "CLASS \"TLVDLG\"\nEXSTYLE 0x80000000\n");
  EXPECT_EQ(d.exStyle, 0x80000000u);
  EXPECT_EQ(d.title, u"Завершение процесса");
  EXPECT_TRUE(d.hasFont);
  EXPECT_EQ(d.pointSize, 8);
  EXPECT_EQ(d.face, u"MS Shell Dlg");
  EXPECT_TRUE(d.menu.ordinal);
  EXPECT_EQ(d.menu.id, 102);
  EXPECT_FALSE(d.cls.ordinal);
  EXPECT_EQ(d.cls.text, u"TLVDLG");

  rdr::Dialog named = ReadOne("", "MENU mainmenu\n");
  EXPECT_FALSE(named.hasFont);
  EXPECT_EQ(named.menu.text, u"MAINMENU");
  EXPECT_EQ(named.title, u"");
}

TEST(Dialog, EachStatementStartsFromItsDefaultStyle) {
  struct Case {
    std::string statement;
    uint16_t atom;
    uint32_t style;
  } cases[] = {
      {"LTEXT \"a\", 1, 0, 0, 9, 9", 0x82, 0x50020000},
      {"RTEXT \"a\", 1, 0, 0, 9, 9", 0x82, 0x50020002},
      {"CTEXT \"a\", 1, 0, 0, 9, 9", 0x82, 0x50020001},
      {"PUSHBUTTON \"a\", 1, 0, 0, 9, 9", 0x80, 0x50010000},
      {"DEFPUSHBUTTON \"a\", 1, 0, 0, 9, 9", 0x80, 0x50010001},
      {"CHECKBOX \"a\", 1, 0, 0, 9, 9", 0x80, 0x50010002},
      {"AUTOCHECKBOX \"a\", 1, 0, 0, 9, 9", 0x80, 0x50010003},
      {"RADIOBUTTON \"a\", 1, 0, 0, 9, 9", 0x80, 0x50000004},
      {"AUTORADIOBUTTON \"a\", 1, 0, 0, 9, 9", 0x80, 0x50000009},
      {"GROUPBOX \"a\", 1, 0, 0, 9, 9", 0x80, 0x50000007},
      {"EDITTEXT 1, 0, 0, 9, 9", 0x81, 0x50810000},
      {"LISTBOX 1, 0, 0, 9, 9", 0x83, 0x50800001},
      {"COMBOBOX 1, 0, 0, 9, 9", 0x85, 0x50000000},
      {"SCROLLBAR 1, 0, 0, 9, 9", 0x84, 0x50000000},
      {"ICON 135, 1, 0, 0", 0x82, 0x50000003},
      // a given style adds to the default; NOT takes bits away
      {"EDITTEXT 1, 0, 0, 9, 9, ES_AUTOHSCROLL", 0x81, 0x50810080},
      {"LISTBOX 1, 0, 0, 9, 9, LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP", 0x83, 0x50A10141},
      {"COMBOBOX 1, 0, 0, 9, 9, CBS_HASSTRINGS | CBS_AUTOHSCROLL | CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP", 0x85,
       0x50210242},
      {"PUSHBUTTON \"a\", 1, 0, 0, 9, 9, BS_OWNERDRAW | NOT WS_TABSTOP", 0x80, 0x5000000B},
      {"LTEXT \"a\", 1, 0, 0, 9, 9, NOT WS_GROUP | SS_NOPREFIX", 0x82, 0x50000080},
      {"CONTROL \"a\", 1, \"Button\", BS_AUTOCHECKBOX | WS_TABSTOP, 0, 0, 9, 9", 0x80, 0x50010003},
      {"CONTROL \"a\", 1, \"static\", SS_ICON, 0, 0, 9, 9", 0x82, 0x50000003},
      {"CONTROL \"\", 1, EDIT, ES_NUMBER, 0, 0, 9, 9", 0x81, 0x50002000},
      {"CONTROL \"\", 1, \"COMBOBOX\", CBS_DROPDOWNLIST | NOT WS_VISIBLE, 0, 0, 9, 9", 0x85, 0x40000003},
  };
  for (const Case& c : cases) {
    rdr::Dialog d = ReadOne(c.statement);
    ASSERT_EQ(d.items.size(), 1u) << c.statement;
    EXPECT_TRUE(d.items[0].cls.ordinal) << c.statement;
    EXPECT_EQ(d.items[0].cls.id, c.atom) << c.statement;
    EXPECT_EQ(d.items[0].style, c.style) << std::hex << c.statement << " gives " << d.items[0].style;
  }
}

TEST(Dialog, ControlFields) {
  rdr::Dialog d = ReadOne(
      "ICON 135, -1, 6, 6, 20, 20\n"
      "CONTROL 143, 1125, \"Static\", SS_ICON, 6, 6, 20, 20\n"
      "CONTROL \"\", 1030, \"SysListView32\", 0x4D15 | WS_BORDER, 6, 72, 148, 89, WS_EX_CLIENTEDGE\n"
      "CONTROL \"\", 1018, UPDOWN_CLASS, UDS_SETBUDDYINT | UDS_HORZ, 122, 18, 20, 11\n"
      "EDITTEXT 1032, 60, 41, 84, 12, ES_AUTOHSCROLL, WS_EX_CLIENTEDGE\n"
      "LTEXT \"Имя:\", IDC_STATIC, 36, 41, 16, 8\n"
      "PUSHBUTTON \"&&Да\\tНет\", 6, -1, 61, 66, 20\n");
  ASSERT_EQ(d.items.size(), 7u);
  EXPECT_EQ(d.items[0].id, 0xFFFF);
  EXPECT_TRUE(d.items[0].title.ordinal);
  EXPECT_EQ(d.items[0].title.id, 135);
  EXPECT_EQ(d.items[0].cx, 20);
  EXPECT_EQ(d.items[1].id, 1125);
  EXPECT_EQ(d.items[1].title.id, 143);
  EXPECT_FALSE(d.items[2].cls.ordinal);
  EXPECT_EQ(d.items[2].cls.text, u"SysListView32");
  EXPECT_EQ(d.items[2].style, 0x50804D15u);
  EXPECT_EQ(d.items[2].exStyle, 0x200u);
  EXPECT_EQ(d.items[2].cy, 89);
  EXPECT_EQ(d.items[3].cls.text, u"msctls_updown32");
  EXPECT_EQ(d.items[3].style, 0x50000042u);
  EXPECT_EQ(d.items[4].exStyle, 0x200u);
  EXPECT_EQ(d.items[5].id, 0xFFFF);
  EXPECT_EQ(d.items[5].title.text, u"Имя:");
  EXPECT_EQ(d.items[6].x, -1);
  EXPECT_EQ(d.items[6].title.text, u"&&Да\tНет");
  for (const rdr::Item& item : d.items) {
    EXPECT_EQ(item.offset % 4, 0u) << "item " << item.id;
    EXPECT_EQ(item.extra, 0);
  }
}

TEST(Dialog, ItemsStayAlignedWhateverTheTextLengths) {
  std::string body;
  for (int n = 0; n < 6; ++n) body += "LTEXT \"" + std::string(n, 'a') + "\", " + std::to_string(n) + ", 0, 0, 1, 1\n";
  for (int n = 0; n < 3; ++n) {
    rdr::Dialog d = ReadOne(body, "CAPTION \"" + std::string(n, 'c') + "\"\n");
    ASSERT_EQ(d.items.size(), 6u);
    for (size_t i = 0; i < d.items.size(); ++i) {
      EXPECT_EQ(d.items[i].offset % 4, 0u);
      EXPECT_EQ(d.items[i].title.text, std::u16string(i, u'a'));
    }
  }
}

}  // namespace
