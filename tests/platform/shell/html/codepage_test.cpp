// The device's 8-bit code pages, checked byte for byte against the C
// library's converter.
#include <iconv.h>

#include <gtest/gtest.h>

#include <string>

#include "kernel/codepage.h"

namespace dev::kernel {
namespace {

// What iconv makes of one byte; U+FFFD when it has no mapping for it.
char16_t Reference(const char* charset, unsigned char byte) {
  iconv_t cd = iconv_open("UTF-16LE", charset);
  if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
  char in[1] = {static_cast<char>(byte)};
  char out[8] = {};
  char* ip = in;
  char* op = out;
  size_t il = 1, ol = sizeof out;
  size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1) || ol != sizeof out - 2) return 0xFFFD;
  return static_cast<char16_t>(static_cast<unsigned char>(out[0]) | (static_cast<unsigned char>(out[1]) << 8));
}

struct Table {
  int codePage;
  const char* charset;
};
void PrintTo(const Table& t, std::ostream* os) { *os << t.charset; }

class CodePageTable : public ::testing::TestWithParam<Table> {};

TEST_P(CodePageTable, EveryByteDecodesAsTheCLibraryDecodesIt) {
  const Table& t = GetParam();
  ASSERT_NE(Reference(t.charset, 'A'), 0) << "iconv does not know " << t.charset;
  for (int b = 0; b < 256; ++b) {
    std::string one(1, static_cast<char>(b));
    std::u16string got = DecodeCodePage(one, t.codePage);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(static_cast<int>(got[0]), static_cast<int>(Reference(t.charset, static_cast<unsigned char>(b))))
        << "byte 0x" << std::hex << b;
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, CodePageTable,
                         ::testing::Values(Table{kCodePageCyrillic, "WINDOWS-1251"},
                                           Table{kCodePageWestern, "WINDOWS-1252"}),
                         [](const auto& info) { return "cp" + std::to_string(info.param.codePage); });

TEST(CodePage, Utf8AndItsFaults) {
  struct Case {
    const char* bytes;
    std::u16string text;
  } cases[] = {
      {"Tolvane", u"Tolvane"},
      {"\xD0\xA1\xD0\xBF\xD1\x80\xD0\xB0\xD0\xB2\xD0\xBA\xD0\xB0", u"Справка"},
      {"\xE2\x82\xAC", u"€"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"a\xD0", u"a\uFFFD"},            // cut short at the end
      {"\xC0\xAF", u"\uFFFD\uFFFD"},    // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // a surrogate
      {"\xFF", u"\uFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeCodePage(c.bytes, kCodePageUtf8), c.text) << c.bytes;
}

TEST(CodePage, CharsetLabels) {
  struct Case {
    const char* label;
    int codePage;
  } cases[] = {
      {"windows-1251", 1251}, {"Windows-1251", 1251}, {" \"cp1251\" ", 1251}, {"windows-1252", 1252},
      {"ISO-8859-1", 1252},   {"us-ascii", 1252},     {"UTF-8", 65001},       {"koi8-r", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CodePageForCharset(c.label), c.codePage) << c.label;
}

}  // namespace
}  // namespace dev::kernel
