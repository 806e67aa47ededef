// The dialog template reader on templates the resource compiler writes, and
// on templates built wrong: every read stays inside the bytes it is given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rc.h"
#include "program/dlgtemplate.h"

namespace {

// A font, a menu and a window class in the header; items with a class name,
// an ordinal title, an empty title and creation data.
std::vector<uint8_t> Compiled() {
  std::vector<rc::Resource> all = rc::CompileText(R"(
5 DIALOG 10, 20, 160, 167
STYLE WS_POPUP | WS_CAPTION
CAPTION "Информация"
MENU 102
CLASS "Окно"
FONT 8, "MS Shell Dlg"
BEGIN
    EDITTEXT 1025, 42, 10, 112, 10, ES_AUTOHSCROLL
    LTEXT "Путь:", 1020, 5, 30, 21, 8
    LTEXT "", -1, 5, 40, 21, 8
    ICON 129, 1050, 0, 0, 21, 20
    CONTROL "", 1030, "SysListView32", 0x4D15, 6, 72, 148, 89
END
)",
                                                  "test.rc", ".", rc::Options{});
  return all.at(0).data;
}

// Reads every item it can; `complete` tells whether the walk reached the count.
struct Walk {
  bool opened = false, complete = false;
  int count = 0;
  std::vector<DialogItemRecord> items;
};

Walk Read(const uint8_t* data, size_t size) {
  Walk w;
  DialogTemplateReader reader;
  WORD count = 0;
  w.opened = OpenDialogTemplate(&reader, data, static_cast<DWORD>(size), &count);
  w.count = count;
  if (!w.opened) return w;
  for (int i = 0; i < count; ++i) {
    DialogItemRecord item;
    if (!ReadDialogItem(&reader, &item)) return w;
    EXPECT_LE(reader.offset, size);
    w.items.push_back(item);
  }
  w.complete = true;
  return w;
}

std::u16string Title(const DialogItemRecord& item) { return std::u16string(item.titleText); }

void PutWord(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

TEST(DialogTemplateReader, ReadsWhatTheCompilerWrites) {
  std::vector<uint8_t> bytes = Compiled();
  Walk w = Read(bytes.data(), bytes.size());
  ASSERT_TRUE(w.complete);
  ASSERT_EQ(w.items.size(), 5u);
  const DialogItemRecord& edit = w.items[0];
  EXPECT_EQ(edit.id, 1025);
  EXPECT_EQ(edit.x, 42);
  EXPECT_EQ(edit.cx, 112);
  EXPECT_TRUE(edit.classIsOrdinal);
  EXPECT_EQ(edit.classAtom, TEMPLATE_CLASS_EDIT);
  EXPECT_EQ(Title(w.items[1]), u"Путь:");
  EXPECT_EQ(w.items[2].id, 0xFFFF);
  EXPECT_FALSE(w.items[2].titleIsOrdinal);
  EXPECT_EQ(Title(w.items[2]), u"");
  EXPECT_TRUE(w.items[3].titleIsOrdinal);
  EXPECT_EQ(w.items[3].titleOrdinal, 129);
  EXPECT_EQ(w.items[3].style & 0xF, 0x3u);
  EXPECT_FALSE(w.items[4].classIsOrdinal) << "a class given by name";
  EXPECT_EQ(w.items[4].style & 0xFFFF, 0x4D15u);
  EXPECT_EQ(w.items[4].cy, 89);
}

TEST(DialogTemplateReader, EveryTruncationStopsInsideTheBytes) {
  std::vector<uint8_t> full = Compiled();
  Walk whole = Read(full.data(), full.size());
  for (size_t size = 0; size < full.size(); ++size) {
    // An exact-size copy, so that a read past the end is a fault the
    // sanitizer build reports.
    std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<long>(size));
    Walk w = Read(cut.data(), cut.size());
    EXPECT_FALSE(w.complete) << "a template cut to " << size << " bytes reads whole";
    ASSERT_LE(w.items.size(), whole.items.size());
    for (size_t i = 0; i < w.items.size(); ++i) EXPECT_EQ(w.items[i].id, whole.items[i].id) << size;
  }
}

TEST(DialogTemplateReader, TemplatesBuiltWrong) {
  std::vector<uint8_t> full = Compiled();
  const size_t countAt = 8;
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    bool opens;
    size_t items;  // read before the walk ends
  } cases[] = {
      {"a count past the end", [&] { auto b = full; PutWord(b, countAt, 200); return b; }(), true, 5},
      {"a header title without its end", [&] {
         std::vector<uint8_t> b(full.begin(), full.begin() + 18);
         PutWord(b, 14, 0);  // menu none
         PutWord(b, 16, 0);  // class none
         for (int i = 0; i < 8; ++i) b.push_back(i % 2 ? 0 : 'A');
         return b;
       }(), false, 0},
      {"an item title without its end", [&] {
         std::vector<uint8_t> b = full;
         // Overwrite everything from the second item's title with text.
         size_t at = b.size() - 20;
         for (size_t i = at; i < b.size(); i += 2) PutWord(b, i, u'Ж');
         return b;
       }(), true, 4},
      {"creation data past the end", [&] {
         std::vector<uint8_t> b = full;
         PutWord(b, b.size() - 2, 0x7FFF);
         return b;
       }(), true, 4},
      {"the extended form", [&] {
         std::vector<uint8_t> b = full;
         PutWord(b, 0, 1);
         PutWord(b, 2, 0xFFFF);
         return b;
       }(), false, 0},
      {"nothing", {}, false, 0},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> exact = c.bytes;
    Walk w = Read(exact.data(), exact.size());
    EXPECT_EQ(w.opened, c.opens) << c.what;
    EXPECT_FALSE(w.complete && c.items < 5) << c.what;
    EXPECT_EQ(w.items.size(), c.items) << c.what;
  }
}

TEST(DialogTemplateReader, AnOddAddressReadsTheSame) {
  std::vector<uint8_t> full = Compiled();
  std::vector<uint8_t> shifted(full.size() + 1);
  std::copy(full.begin(), full.end(), shifted.begin() + 1);
  Walk a = Read(full.data(), full.size());
  Walk b = Read(shifted.data() + 1, full.size());
  ASSERT_TRUE(b.complete);
  ASSERT_EQ(a.items.size(), b.items.size());
  for (size_t i = 0; i < a.items.size(); ++i) {
    EXPECT_EQ(a.items[i].id, b.items[i].id);
    EXPECT_EQ(a.items[i].y, b.items[i].y);
    EXPECT_EQ(Title(a.items[i]), Title(b.items[i]));
  }
}

TEST(DialogTemplateReader, ALongTitleIsCutAndTerminated) {
  std::u16string longText(TEMPLATE_TITLE_CHARS + 40, u'я');
  std::string utf8;
  for (size_t i = 0; i < longText.size(); ++i) utf8 += "я";
  std::vector<rc::Resource> all = rc::CompileText("7 DIALOG 0, 0, 10, 10\nBEGIN\n LTEXT \"" + utf8 +
                                                      "\", 1, 0, 0, 5, 5\n LTEXT \"b\", 2, 0, 0, 5, 5\nEND\n",
                                                  "test.rc", ".", rc::Options{});
  Walk w = Read(all.at(0).data.data(), all.at(0).data.size());
  ASSERT_TRUE(w.complete);
  EXPECT_EQ(Title(w.items[0]).size(), static_cast<size_t>(TEMPLATE_TITLE_CHARS - 1));
  EXPECT_EQ(Title(w.items[1]), u"b") << "the walk steps over the whole long title";
}

}  // namespace
