// String, case and number functions of the wide runtime.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "base/core.h"
#include "wcrt.h"

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(CaseFolding, CompareFoldsLatinAndCyrillicToLowerCase) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    int sign;
  };
  const Case cases[] = {
      {u"Phone", u"PHONE", 0},
      {u"Телефон", u"ТЕЛЕФОН", 0},
      {u"ЁЛКА", u"ёлка", 0},
      {u"Ђура", u"ђУРА", 0},  // U+0402/U+0452
      {u"Ärger", u"äRGER", 0},
      {u"×", u"÷", -1},  // U+00D7 and U+00F7 are no letters
      {u"ЕЖ", u"ёж", -1},  // е (U+0435) before ё (U+0451)
      {u"а", u"Я", -1},
      {u"_", u"a", -1},  // lower-case folding: '_' (0x5F) before 'a' (0x61)
      {u"_", u"A", -1},
      {u"abc", u"AB", 1},
      {u"", u"", 0},
      {u"Z", u"Ю", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sign(_wcsicmp(c.a, c.b)), c.sign) << dev::ToUtf8(c.a) << " vs " << dev::ToUtf8(c.b);
    EXPECT_EQ(Sign(_wcsicmp(c.b, c.a)), -c.sign) << dev::ToUtf8(c.b) << " vs " << dev::ToUtf8(c.a);
  }
  EXPECT_EQ(_wcsnicmp(u"ТЕЛЕФОН 2", u"телефон 1", 7), 0);
  EXPECT_LT(_wcsnicmp(u"ТЕЛЕФОН 1", u"телефон 2", 9), 0);
  EXPECT_EQ(_wcsnicmp(u"ab", u"AB", 10), 0);
}

TEST(CaseFolding, SingleCharactersAndWholeStrings) {
  const char16_t pairs[][2] = {{u'a', u'A'}, {u'я', u'Я'}, {u'ё', u'Ё'}, {u'ў', u'Ў'}, {u'é', u'É'}, {u'а', u'А'}};
  for (const auto& p : pairs) {
    EXPECT_EQ(towupper(p[0]), p[1]);
    EXPECT_EQ(towlower(p[1]), p[0]);
  }
  for (char16_t same : {u'1', u'_', u'ß', u'×', u'€'}) {
    EXPECT_EQ(towupper(same), same);
    EXPECT_EQ(towlower(same), same);
  }
  WCHAR text[] = u"Телефон Ёж ok";
  EXPECT_EQ(std::u16string(_wcsupr(text)), u"ТЕЛЕФОН ЁЖ OK");
  EXPECT_EQ(std::u16string(_wcslwr(text)), u"телефон ёж ok");
}

TEST(WideStrings, CopyConcatenateAndCompare) {
  WCHAR b[8];
  for (WCHAR& u : b) u = u'#';
  wcsncpy(b, u"ab", 5);  // pads with zeros up to the count
  EXPECT_EQ(std::u16string(b, 6), std::u16string(u"ab\0\0\0#", 6));
  wcsncpy(b, u"abcdef", 3);  // no terminator when the source is longer
  EXPECT_EQ(std::u16string(b, 4), std::u16string(u"abc\0", 4));
  wcscpy(b, u"ab");
  wcsncat(b, u"cdef", 2);
  EXPECT_EQ(std::u16string(b), u"abcd");
  wcscat(b, u"e");
  EXPECT_EQ(wcslen(b), 5u);
  EXPECT_LT(wcscmp(u"a", u"b"), 0);
  EXPECT_GT(wcscmp(u"ab", u"a"), 0);
  EXPECT_GT(wcscmp(u"\xFFFF", u"a"), 0);  // compares as unsigned units
  EXPECT_EQ(wcsncmp(u"abX", u"abY", 2), 0);
}

TEST(WideStrings, Searching) {
  const WCHAR* s = u"\\Windows\\notify.wav";
  EXPECT_EQ(wcschr(s, u'\\'), s);
  EXPECT_EQ(wcsrchr(s, u'\\'), s + 8);
  EXPECT_EQ(wcschr(s, u'\0'), s + wcslen(s));
  EXPECT_EQ(wcschr(s, u'z'), nullptr);
  EXPECT_EQ(wcsstr(s, u"notify"), s + 9);
  EXPECT_EQ(wcsstr(s, u""), s);
  EXPECT_EQ(wcsstr(s, u"wavx"), nullptr);
  EXPECT_EQ(wcsspn(u"  \tx", u" \t"), 3u);
  EXPECT_EQ(wcscspn(u"abc def", u" "), 3u);
  WCHAR* copy = _wcsdup(s);
  EXPECT_EQ(std::u16string(copy), s);
  free(copy);
}

TEST(Numbers, ParsingSaturatesAtTheDevicesThirtyTwoBits) {
  struct Case {
    const char16_t* text;
    int base;
    long value;
    size_t used;
    bool range;
  };
  const Case cases[] = {
      {u"  -12x", 10, -12, 5, false},
      {u"+7", 10, 7, 2, false},
      {u"0x1A", 0, 26, 4, false},
      {u"0x1A", 16, 26, 4, false},
      {u"0xg", 16, 0, 1, false},  // the 0 alone is the number
      {u"077", 0, 63, 3, false},
      {u"z", 36, 35, 1, false},
      {u"abc", 10, 0, 0, false},
      {u"", 10, 0, 0, false},
      {u"2147483647", 10, 2147483647, 10, false},
      {u"-2147483648", 10, INT32_MIN, 11, false},
      {u"2147483648", 10, INT32_MAX, 10, true},
      {u"-99999999999999999999", 10, INT32_MIN, 21, true},
  };
  for (const Case& c : cases) {
    WCHAR* end = nullptr;
    errno = 0;
    EXPECT_EQ(wcstol(c.text, &end, c.base), c.value) << dev::ToUtf8(c.text);
    EXPECT_EQ(static_cast<size_t>(end - c.text), c.used) << dev::ToUtf8(c.text);
    EXPECT_EQ(errno == ERANGE, c.range) << dev::ToUtf8(c.text);
  }
  EXPECT_EQ(wcstoul(u"-1", nullptr, 10), 0xFFFFFFFFul);
  EXPECT_EQ(wcstoul(u"4294967295", nullptr, 10), 0xFFFFFFFFul);
  errno = 0;
  EXPECT_EQ(wcstoul(u"4294967296", nullptr, 10), 0xFFFFFFFFul);
  EXPECT_EQ(errno, ERANGE);
  EXPECT_EQ(_wtoi(u" 42abc"), 42);
  EXPECT_EQ(_wtol(u"-3"), -3);
  WCHAR* end = nullptr;
  EXPECT_DOUBLE_EQ(wcstod(u"2.5e3Ж", &end), 2500.0);
  EXPECT_EQ(*end, u'Ж');
}

TEST(Numbers, ToText) {
  WCHAR b[40];
  EXPECT_EQ(std::u16string(_itow(-123, b, 10)), u"-123");
  EXPECT_EQ(std::u16string(_itow(-1, b, 16)), u"ffffffff");  // no sign outside base 10
  EXPECT_EQ(std::u16string(_itow(0, b, 2)), u"0");
  EXPECT_EQ(std::u16string(_itow(INT32_MIN, b, 10)), u"-2147483648");
  EXPECT_EQ(std::u16string(_ultow(4000000000ul, b, 10)), u"4000000000");
  EXPECT_EQ(std::u16string(_ltow(255, b, 36)), u"73");
}

TEST(Characters, Classes) {
  for (char16_t c : {u' ', u'\t', u'\n', u'\r', u'\v', u'\f', u'\xA0', u'\x3000'}) EXPECT_TRUE(iswspace(c)) << int(c);
  for (char16_t c : {u'a', u'0', u'_', u'\0'}) EXPECT_FALSE(iswspace(c)) << int(c);
  EXPECT_TRUE(iswdigit(u'7'));
  EXPECT_FALSE(iswdigit(u'٣'));
  EXPECT_TRUE(iswxdigit(u'F'));
  EXPECT_TRUE(iswalpha(u'Ж'));
  EXPECT_TRUE(iswupper(u'Ж'));
  EXPECT_TRUE(iswlower(u'ж'));
  EXPECT_FALSE(iswalpha(u'5'));
}

}  // namespace
