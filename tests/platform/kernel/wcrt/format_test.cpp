// Formatted output compared with the host C library's printf, and the
// platform's own rules where they differ from it (text arguments, bounded
// output).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/core.h"
#include "wcrt.h"

namespace {

std::u16string Ascii(const char* s) { return std::u16string(s, s + strlen(s)); }

// Formats with our swprintf (format `wide`) and the host's snprintf (format
// `narrow`) and expects the same text and length.
template <class... A>
void ExpectLikeHost(const char16_t* wide, const char* narrow, A... args) {
  char host[1024];
  int hostLength = snprintf(host, sizeof host, narrow, args...);
  WCHAR ours[1024];
  int ourLength = swprintf(ours, wide, args...);
  EXPECT_EQ(dev::ToUtf8(ours), host) << "format \"" << narrow << "\"";
  EXPECT_EQ(ourLength, hostLength) << "format \"" << narrow << "\"";
}

template <class... A>
void ExpectLikeHost(const char* format, A... args) {
  ExpectLikeHost(Ascii(format).c_str(), format, args...);
}

TEST(Swprintf, IntegersMatchTheHost) {
  ExpectLikeHost("%d|%i|%u|%d", -42, 17, 3000000000u, 0);
  ExpectLikeHost("[%5d|%-5d|%05d|%+d|% d|%+05d|%- 5d]", 42, 42, 42, 42, 42, -42, 42);
  ExpectLikeHost("[%x|%X|%#x|%#X|%o|%#o|%#x]", 255, 255, 255, 255, 8, 8, 0);
  ExpectLikeHost("[%.3d|%8.3d|%-8.3d|%.0d|%08.3d|%.0x]", 7, 7, 7, 0, 7, 0);
  ExpectLikeHost("[%*d|%-*d|%.*d|%*d|%.*d]", 6, 42, 6, 42, 4, 42, -6, 42, -1, 42);
  ExpectLikeHost("[%d|%u|%x]", INT32_MIN, UINT32_MAX, UINT32_MAX);
  ExpectLikeHost("[%hd|%hu|%hx]", 70000, 70000, -1);
  ExpectLikeHost("[%lld|%llu|%llx]", INT64_MIN, UINT64_MAX, 0x123456789abcdefull);
  // `long` is 32 bits on the device; %I64 is the platform's name for ll.
  ExpectLikeHost(u"[%ld|%lu|%lx]", "[%d|%u|%x]", -5, 4000000000u, 0xdeadbeefu);
  ExpectLikeHost(u"[%I64d|%I64u|%I64X]", "[%lld|%llu|%llX]", -7ll, 1ull << 63, 0xabcdef0123ull);
  ExpectLikeHost(u"[%I32d|%Id]", "[%d|%zd]", -9, static_cast<ptrdiff_t>(-1));
}

TEST(Swprintf, FloatingPointMatchesTheHost) {
  const char* formats[] = {"%f", "%e", "%E", "%g", "%G", "%.0f", "%.10f", "%#.0f", "%+.2e", "%010.3f",
                           "%-10.2g|", "% g", "%#g", "%.0e", "%3.3g", "%.4g", "%.3g", "%a", "%20.15g"};
  const double values[] = {0.0,       -0.0,      1.0,   -1.5,    3.14159265358979, 0.1,        999.5,  1e15,
                           123456789, 0.0001234, 1e-300, 1e300, 2.5,           0.000099999, -1e-5, 1e21,
                           INFINITY,  -INFINITY, NAN};
  for (const char* f : formats)
    for (double v : values) ExpectLikeHost(f, v);
  ExpectLikeHost("[%*.*f|%-*.*e]", 12, 3, 2.0 / 3, 12, 2, -2.0 / 3);
}

// Doubles of every magnitude, in every conversion and precision, with and
// without a width: the same text as the host's printf.
TEST(Swprintf, FloatingPointMatchesTheHostOverRandomValues) {
  const char* formats[] = {"%f", "%e", "%E", "%g", "%G", "%F", "%.0f", "%.1f", "%.2e", "%.0g", "%.1g", "%.3g",
                           "%.6g", "%.17g", "%.25f", "%12.4g", "%-12.4e|", "%3.*g"};
  uint64_t state = 0x9E3779B97F4A7C15u;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (int i = 0; i < 4000; ++i) {
    uint64_t bits = next();
    double v;
    if (i % 2) {
      std::memcpy(&v, &bits, sizeof v);  // any bit pattern, the odd NaN and infinity too
    } else {
      // Decimal-looking values, where ties of rounding lie.
      v = static_cast<double>(static_cast<int64_t>(bits % 2000001) - 1000000) / std::pow(10.0, static_cast<int>(bits >> 60));
    }
    for (const char* f : formats) {
      if (std::strchr(f, '*'))
        ExpectLikeHost(Ascii(f).c_str(), f, static_cast<int>(bits % 5), v);
      else
        ExpectLikeHost(Ascii(f).c_str(), f, v);
    }
    if (HasFailure()) break;
  }
}

// The memory column's format over totals from a byte to about 4 GB, with
// the arithmetic the program does: single precision, K below 999, else M.
TEST(Swprintf, MemoryColumnFormatMatchesTheHostOverASweep) {
  for (double bytes = 0; bytes < 4.3e9; bytes = bytes < 1 ? 1 : bytes * 1.37 + 1) {
    float k = static_cast<float>(bytes) * (1.0f / 1024);
    const char* unit = "K";
    if (k > 999) {
      k = k * (1.0f / 1024);
      unit = "M";
    }
    std::u16string wideUnit = Ascii(unit);
    char host[64];
    snprintf(host, sizeof host, "%3.3g %s", static_cast<double>(k), unit);
    WCHAR ours[64];
    swprintf(ours, u"%3.3g %s", static_cast<double>(k), wideUnit.c_str());
    ASSERT_EQ(dev::ToUtf8(ours), host) << "bytes " << bytes;
    swprintf(ours, u"%3.3g %s", static_cast<double>(k), u"");
    snprintf(host, sizeof host, "%3.3g ", static_cast<double>(k));
    ASSERT_EQ(dev::ToUtf8(ours), host) << "bytes " << bytes;
  }
}

TEST(Swprintf, TextArguments) {
  struct Case {
    std::u16string got;
    std::u16string want;
  };
  WCHAR b[128];
  auto f = [&b](const char16_t* format, auto... args) {
    swprintf(b, format, args...);
    return std::u16string(b);
  };
  const char16_t* nullWide = nullptr;
  const char* nullNarrow = nullptr;
  const Case cases[] = {
      {f(u"[%s|%5s|%-5s|%.2s|%5.1s]", u"abc", u"abc", u"abc", u"abc", u"abc"), u"[abc|  abc|abc  |ab|    a]"},
      {f(u"[%s|%ls|%ws]", u"Телефон", u"ё", u"x"), u"[Телефон|ё|x]"},
      // %S and %hs take narrow text, which is UTF-8 on the device.
      {f(u"[%S|%hs|%4hs]", "h\xc3\xa9llo", "ab", "z"), u"[héllo|ab|   z]"},
      {f(u"[%s|%S]", nullWide, nullNarrow), u"[(null)|(null)]"},
      {f(u"[%c|%lc|%3c|%-3c]", u'Ж', u'ё', u'a', u'b'), u"[Ж|ё|  a|b  ]"},
      {f(u"[%C|%hc]", 'x', 'y'), u"[x|y]"},
      {f(u"[%s]", u"\U0001F600"), u"[\U0001F600]"},
      {f(u"100%% %y %"), u"100% %y %"},
      {f(u"%s%d%s", u"a", 1, u"b"), u"a1b"},
  };
  for (const Case& c : cases) EXPECT_EQ(dev::ToUtf8(c.got), dev::ToUtf8(c.want));
}

TEST(Swprintf, PointerIsUpperCaseHexOfPointerWidth) {
  WCHAR b[64];
  void* p = reinterpret_cast<void*>(static_cast<uintptr_t>(0xAB12));
  swprintf(b, u"%p|%20p|", p, p);
  std::string digits(2 * sizeof(void*) - 4, '0');
  EXPECT_EQ(dev::ToUtf8(b), digits + "AB12|" + std::string(20 - 2 * sizeof(void*), ' ') + digits + "AB12|");
}

// _snwprintf: fits with room for the terminator; exactly `count` units with
// no terminator and the length returned; longer: `count` units and -1.
// Nothing past `count` is ever written.
TEST(Snwprintf, BoundedOutputIsNeverOverrun) {
  struct Case {
    size_t count;
    const char16_t* text;
    int result;
    const char16_t* stored;  // what the first `count` units hold afterwards
    bool terminated;
  };
  const Case cases[] = {
      {8, u"0.488 K", 7, u"0.488 K", true},
      {7, u"0.488 K", 7, u"0.488 K", false},
      {8, u"1.02e+03 M", -1, u"1.02e+03", false},
      {1, u"ab", -1, u"a", false},
      {0, u"ab", -1, u"", false},
      {4, u"", 0, u"", true},
  };
  for (const Case& c : cases) {
    WCHAR buffer[32];
    for (WCHAR& u : buffer) u = u'#';
    int r = _snwprintf(buffer, c.count, u"%s", c.text);
    EXPECT_EQ(r, c.result) << dev::ToUtf8(c.text) << " in " << c.count;
    size_t n = std::char_traits<char16_t>::length(c.stored);
    EXPECT_EQ(std::u16string(buffer, n), c.stored);
    if (c.terminated) {
      EXPECT_EQ(buffer[n], 0);
    }
    size_t firstUntouched = c.terminated ? n + 1 : c.count;
    for (size_t i = firstUntouched; i < 32; ++i) ASSERT_EQ(buffer[i], u'#') << "unit " << i << " overwritten";
  }
}

TEST(Snwprintf, VaListFormsAndLengthQuery) {
  auto viaList = [](WCHAR* out, size_t count, const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    int n = _vsnwprintf(out, count, format, args);
    va_end(args);
    return n;
  };
  WCHAR b[16];
  EXPECT_EQ(viaList(b, 16, u"%d-%s", 12, u"ab"), 5);
  EXPECT_EQ(std::u16string(b), u"12-ab");
  EXPECT_EQ(viaList(b, 3, u"%d-%s", 12, u"ab"), -1);
  EXPECT_EQ(_scwprintf(u"%5d|%s", 1, u"Ёж"), 8);
}

}  // namespace
