// Icons: loading from the program's resources at every colour depth and at
// both sizes, drawing with the mask, device icons, extracting from device
// files, and handles that are stale or destroyed twice.
#include <cstring>
#include <vector>

#include "kernel/resources.h"
#include "gdi/icon_format.h"
#include "gdi_fixture.h"
#include "kernel/files.h"

namespace {

using dev::gdi::IconImage;
using gditest::Canvas;
using gditest::kBack;

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 160, 0);

void Put16(std::vector<uint8_t>& b, unsigned v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& b, unsigned v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// An RT_ICON image of size x size: the right half transparent (black under
// the mask, as icons are made), the left half `fill`, the top-left pixel
// `corner` (a bottom-up row order gone wrong would move it; a 1-bit image has
// only black for it). With `alpha`, a 32-bit image marks transparency in its
// alpha channel and leaves the AND mask empty.
std::vector<uint8_t> IconBytes(int size, int bpp, COLORREF fill, COLORREF corner, bool alpha = false) {
  std::vector<COLORREF> palette = bpp == 1 ? std::vector<COLORREF>{RGB(0, 0, 0), fill}
                                           : std::vector<COLORREF>{corner, fill, RGB(0, 0, 0)};
  std::vector<uint8_t> b;
  Put32(b, 40);
  Put32(b, size);
  Put32(b, size * 2);
  Put16(b, 1);
  Put16(b, bpp);
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  if (bpp <= 8)
    for (int i = 0; i < (1 << bpp); ++i) {
      COLORREF c = i < static_cast<int>(palette.size()) ? palette[i] : RGB(1, 2, 3);
      b.insert(b.end(), {GetBValue(c), GetGValue(c), GetRValue(c), 0});
    }
  auto clear = [&](int x) { return x >= size / 2; };
  auto index = [&](int x, int y) { return clear(x) ? (bpp == 1 ? 0 : 2) : (x == 0 && y == 0) ? 0 : 1; };
  int stride = ((size * bpp + 31) / 32) * 4;
  for (int y = size - 1; y >= 0; --y) {
    std::vector<uint8_t> row(stride, 0);
    for (int x = 0; x < size; ++x) {
      int i = index(x, y);
      COLORREF c = palette[i];
      switch (bpp) {
        case 1: row[x / 8] |= (i ? 0x80 >> (x % 8) : 0); break;
        case 4: row[x / 2] |= i << ((x % 2) ? 0 : 4); break;
        case 8: row[x] = i; break;
        case 24: row[x * 3] = GetBValue(c), row[x * 3 + 1] = GetGValue(c), row[x * 3 + 2] = GetRValue(c); break;
        default:
          row[x * 4] = GetBValue(c), row[x * 4 + 1] = GetGValue(c), row[x * 4 + 2] = GetRValue(c);
          row[x * 4 + 3] = alpha ? (clear(x) ? 0 : 255) : 0;
      }
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  int mstride = ((size + 31) / 32) * 4;
  for (int y = size - 1; y >= 0; --y) {
    std::vector<uint8_t> row(mstride, 0);
    for (int x = 0; x < size; ++x)
      if (clear(x) && !alpha) row[x / 8] |= 0x80 >> (x % 8);
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

struct GroupEntry {
  int size, bpp;
  uint16_t id;
  const std::vector<uint8_t>* bytes;
};

std::vector<uint8_t> GroupBytes(const std::vector<GroupEntry>& entries) {
  std::vector<uint8_t> b;
  Put16(b, 0);
  Put16(b, 1);
  Put16(b, static_cast<unsigned>(entries.size()));
  for (const GroupEntry& e : entries) {
    b.push_back(static_cast<uint8_t>(e.size));
    b.push_back(static_cast<uint8_t>(e.size));
    b.push_back(e.bpp < 8 ? static_cast<uint8_t>(1 << e.bpp) : 0);
    b.push_back(0);
    Put16(b, 1);
    Put16(b, e.bpp);
    Put32(b, static_cast<unsigned>(e.bytes->size()));
    Put16(b, e.id);
  }
  return b;
}

TlvResourceEntry Entry(unsigned type, unsigned id, const std::vector<uint8_t>& data) {
  return TlvResourceEntry{nullptr, type, nullptr, id, 0x0419, data.data(), static_cast<unsigned>(data.size())};
}

HINSTANCE Program() { return dev::FromHandleValue<HINSTANCE>(dev::kProgramInstance); }

class Icons : public Canvas {
 protected:
  void TearDown() override {
    dev::resources::SetTable(nullptr, 0);
    Canvas::TearDown();
  }
  void Install(std::vector<TlvResourceEntry> entries) {
    table = std::move(entries);
    dev::resources::SetTable(table.data(), static_cast<unsigned>(table.size()));
  }
  IconImage Image(HICON icon) {
    IconImage img;
    EXPECT_TRUE(dev::gdi::GetIconImage(icon, &img));
    return img;
  }
  std::vector<TlvResourceEntry> table;
};

TEST_F(Icons, EveryColourDepthDrawsWithItsMask) {
  struct Case {
    int bpp;
    bool alpha;
  } cases[] = {{1, false}, {4, false}, {8, false}, {24, false}, {32, false}, {32, true}};
  for (const Case& c : cases) {
    Clear();
    std::vector<uint8_t> image = IconBytes(16, c.bpp, kRed, kBlue, c.alpha);
    std::vector<uint8_t> group = GroupBytes({{16, c.bpp, 1, &image}});
    Install({Entry(3, 1, image), Entry(14, 200, group)});
    HICON icon = static_cast<HICON>(LoadImageW(Program(), MAKEINTRESOURCE(200), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
    ASSERT_NE(icon, nullptr) << c.bpp;
    ASSERT_TRUE(DrawIconEx(dc, 2, 2, icon, 0, 0, 0, NULL, DI_NORMAL));
    EXPECT_EQ(Px(2, 2), c.bpp == 1 ? RGB(0, 0, 0) : kBlue) << c.bpp << " top-left pixel";
    EXPECT_EQ(Px(3, 2), kRed) << c.bpp;
    EXPECT_EQ(Px(9, 17), kRed) << c.bpp;
    EXPECT_EQ(Px(10, 2), kBack) << c.bpp << " transparent pixels keep the background";
    EXPECT_EQ(Px(17, 17), kBack) << c.bpp;
    EXPECT_EQ(Px(2, 18), kBack) << c.bpp;
    DestroyIcon(icon);
  }
}

// Two images in one group: each size gets its own image, and another size
// is scaled from the nearest one.
TEST_F(Icons, GroupGivesTheImageOfTheAskedSize) {
  std::vector<uint8_t> small = IconBytes(16, 8, kGreen, kGreen), large = IconBytes(32, 8, kRed, kRed);
  std::vector<uint8_t> group = GroupBytes({{16, 8, 1, &small}, {32, 8, 2, &large}});
  struct Case {
    int dpi;
    int cx;  // 0: LoadIconW
    int size;
    COLORREF colour;
  } cases[] = {{96, 16, 16, kGreen}, {96, 32, 32, kRed}, {96, 0, 32, kRed}, {96, 20, 20, kGreen},
               {96, 26, 26, kRed},   {192, 0, 64, kRed}, {192, 32, 32, kRed}};
  for (const Case& c : cases) {
    Boot(c.dpi, 80, 80);
    Install({Entry(3, 1, small), Entry(3, 2, large), Entry(14, 129, group)});
    HICON icon = c.cx ? static_cast<HICON>(LoadImageW(Program(), MAKEINTRESOURCE(129), IMAGE_ICON, c.cx, c.cx, 0))
                      : LoadIconW(Program(), MAKEINTRESOURCE(129));
    ASSERT_NE(icon, nullptr);
    IconImage img = Image(icon);
    EXPECT_EQ(img.width, c.size) << c.dpi << " " << c.cx;
    EXPECT_EQ(img.height, c.size);
    DrawIconEx(dc, 0, 0, icon, 0, 0, 0, NULL, DI_NORMAL);
    EXPECT_EQ(Px(1, c.size - 1), c.colour) << c.dpi << " " << c.cx;
    EXPECT_EQ(Px(c.size / 2 - 1, 1), c.colour);
    EXPECT_EQ(Px(c.size / 2, 1), kBack);
    EXPECT_EQ(Px(1, c.size), kBack);
  }
}

TEST_F(Icons, DrawIconExScalesAndHonoursTheMaskFlags) {
  Boot(96, 40, 40);
  std::vector<uint8_t> image = IconBytes(16, 24, kRed, kBlue);
  std::vector<uint8_t> group = GroupBytes({{16, 24, 1, &image}});
  Install({Entry(3, 1, image), Entry(14, 5, group)});
  HICON icon = static_cast<HICON>(LoadImageW(Program(), MAKEINTRESOURCE(5), IMAGE_ICON, 16, 16, 0));
  ASSERT_TRUE(DrawIconEx(dc, 4, 4, icon, 32, 32, 0, NULL, DI_NORMAL));
  EXPECT_EQ(Px(4, 4), kBlue);
  EXPECT_EQ(Px(5, 5), kBlue) << "the corner pixel doubles";
  EXPECT_EQ(Px(6, 4), kRed);
  EXPECT_EQ(Px(19, 35), kRed);
  EXPECT_EQ(Px(20, 35), kBack);
  EXPECT_EQ(Px(4, 36), kBack);

  Clear();
  DrawIconEx(dc, 0, 0, icon, 0, 0, 0, NULL, DI_IMAGE);
  EXPECT_EQ(Px(12, 3), RGB(0, 0, 0)) << "the image alone paints the transparent part too";
  Clear();
  DrawIconEx(dc, 0, 0, icon, 0, 0, 0, NULL, DI_MASK);
  EXPECT_EQ(Px(3, 3), RGB(0, 0, 0));
  EXPECT_EQ(Px(12, 3), kBack);
  Clear();
  DrawIcon(dc, 0, 0, icon);
  EXPECT_EQ(Px(15, 31), kRed) << "DrawIcon draws at the system icon size";
}

TEST_F(Icons, MissingOrBrokenResourcesFail) {
  std::vector<uint8_t> image = IconBytes(16, 8, kRed, kRed);
  std::vector<uint8_t> truncated(image.begin(), image.begin() + 60);
  std::vector<uint8_t> group = GroupBytes({{16, 8, 1, &image}});
  std::vector<uint8_t> badGroup = GroupBytes({{16, 8, 2, &truncated}});
  std::vector<uint8_t> noEntries = GroupBytes({});
  Install({Entry(3, 1, image), Entry(3, 2, truncated), Entry(14, 10, group), Entry(14, 11, badGroup),
           Entry(14, 12, noEntries)});
  EXPECT_EQ(LoadImageW(Program(), MAKEINTRESOURCE(99), IMAGE_ICON, 16, 16, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(LoadImageW(Program(), MAKEINTRESOURCE(11), IMAGE_ICON, 16, 16, 0), nullptr);
  EXPECT_EQ(LoadImageW(Program(), MAKEINTRESOURCE(12), IMAGE_ICON, 16, 16, 0), nullptr);
  EXPECT_EQ(LoadImageW(dev::FromHandleValue<HINSTANCE>(0x1234), MAKEINTRESOURCE(10), IMAGE_ICON, 16, 16, 0), nullptr);
  EXPECT_EQ(LoadImageW(NULL, MAKEINTRESOURCE(10), IMAGE_ICON, 16, 16, 0), nullptr) << "NULL names the system's icons";
  EXPECT_NE(LoadImageW(NULL, MAKEINTRESOURCE(32512), IMAGE_ICON, 16, 16, 0), nullptr);
  EXPECT_EQ(dev::gdi::LiveObjects().icons, 1) << "the system icon scaled to 16 is a copy of the caller's";
}

TEST_F(Icons, DestroyedIconsAreCaughtAndCounted) {
  IconImage img;
  img.width = img.height = 4;
  img.color.assign(16, 0xFF0000);
  img.mask.assign(16, 0);
  HICON icon = dev::gdi::CreateIconFromImage(img);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(dev::gdi::LiveObjects().icons, 1);
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_EQ(dev::gdi::LiveObjects().icons, 0);
  EXPECT_EQ(dev::gdi::IconMisuseCount(), 0);

  EXPECT_FALSE(DestroyIcon(icon));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ICON_HANDLE));
  EXPECT_EQ(dev::gdi::IconMisuseCount(), 1);
  EXPECT_FALSE(DrawIconEx(dc, 0, 0, icon, 0, 0, 0, NULL, DI_NORMAL));
  EXPECT_EQ(dev::gdi::IconMisuseCount(), 2);
  EXPECT_EQ(gditest::InkBox(surface, kBack).right, 0);

  // A handle that never was an icon fails without counting as misuse.
  EXPECT_FALSE(DestroyIcon(dev::FromHandleValue<HICON>(0x12345678)));
  EXPECT_FALSE(DrawIconEx(dc, 0, 0, NULL, 0, 0, 0, NULL, DI_NORMAL));
  EXPECT_EQ(dev::gdi::IconMisuseCount(), 2);

  // A new icon in the same slot does not bring the old handle back.
  HICON next = dev::gdi::CreateIconFromImage(img);
  EXPECT_NE(next, icon);
  EXPECT_FALSE(DrawIconEx(dc, 0, 0, icon, 0, 0, 0, NULL, DI_NORMAL));
  EXPECT_TRUE(DrawIconEx(dc, 0, 0, next, 0, 0, 0, NULL, DI_NORMAL));
}

TEST_F(Icons, DeviceIconsFromSpecsBelongToTheDevice) {
  for (int size : {16, 32, 64}) {
    HICON icon = dev::gdi::CreateIconFromSpec(dev::IconSpec{RGB(30, 60, 200), u'T'}, size);
    ASSERT_NE(icon, nullptr);
    IconImage img = Image(icon);
    ASSERT_EQ(img.width, size);
    EXPECT_EQ(img.mask[0], 1) << "the rounded corner is transparent";
    EXPECT_EQ(img.mask[size / 2], 0);
    EXPECT_EQ(img.color[size + 1 + size / 4], dev::gdi::ToPixel(RGB(30, 60, 200))) << size;
    bool white = false;
    for (uint32_t p : img.color) white |= p == 0xFFFFFF;
    EXPECT_TRUE(white) << "the letter is white";
    EXPECT_EQ(dev::gdi::LiveObjects().icons, 0) << "device icons are not the program's";
    EXPECT_FALSE(DestroyIcon(icon)) << "the program may not destroy another program's icon";
    EXPECT_TRUE(DrawIconEx(dc, 0, 0, icon, 0, 0, 0, NULL, DI_NORMAL));
  }
  EXPECT_EQ(dev::gdi::IconMisuseCount(), 3);
}

TEST_F(Icons, SystemIconsAreSharedAtTheSystemSize) {
  for (int dpi : {96, 192}) {
    Boot(dpi, 80, 80);
    HICON app = LoadIconW(NULL, IDI_APPLICATION);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(LoadIconW(NULL, IDI_APPLICATION), app);
    EXPECT_NE(LoadIconW(NULL, IDI_QUESTION), app);
    EXPECT_EQ(Image(app).width, dev::gdi::LargeIconSize());
    EXPECT_EQ(dev::gdi::LargeIconSize(), dpi / 3);
    EXPECT_EQ(dev::gdi::SmallIconSize(), dpi / 6);
    EXPECT_TRUE(DestroyIcon(app));
    EXPECT_TRUE(DrawIconEx(dc, 0, 0, app, 0, 0, 0, NULL, DI_NORMAL)) << "destroying a shared icon does nothing";
    EXPECT_EQ(LoadIconW(NULL, MAKEINTRESOURCE(1)), nullptr);
    EXPECT_EQ(dev::gdi::LiveObjects().icons, 0);
  }
}

TEST_F(Icons, ExtractIconExGivesTheFilesIconAtBothSizes) {
  for (int dpi : {96, 192}) {
    Boot(dpi, 80, 80);
    dev::Profile p;
    p.dpi = dpi;
    p.files.push_back(dev::FileSpec{u"\\Windows\\tmail.exe", dev::IconSpec{RGB(200, 0, 0), u'M'}, ""});
    p.files.push_back(dev::FileSpec{u"\\Windows\\plain.exe", std::nullopt, ""});
    dev::files::Boot(p, "");

    EXPECT_EQ(ExtractIconExW(u"\\windows\\TMAIL.EXE", -1, NULL, NULL, 0), 1u);
    HICON large = NULL, small = NULL;
    ASSERT_EQ(ExtractIconExW(u"\\Windows\\tmail.exe", 0, &large, &small, 1), 1u);
    EXPECT_EQ(Image(large).width, dpi / 3);
    EXPECT_EQ(Image(small).width, dpi / 6);
    EXPECT_EQ(dev::gdi::LiveObjects().icons, 2);
    EXPECT_TRUE(DestroyIcon(large)) << "extracted icons are the caller's";
    EXPECT_TRUE(DestroyIcon(small));

    HICON only = NULL;
    EXPECT_EQ(ExtractIconExW(u"\\Windows\\tmail.exe", 0, NULL, &only, 1), 1u);
    EXPECT_EQ(Image(only).width, dpi / 6);
    DestroyIcon(only);

    struct Case {
      const char16_t* path;
      int index;
    } none[] = {{u"\\Windows\\plain.exe", 0}, {u"\\Windows\\nothere.exe", 0}, {u"\\Windows\\tmail.exe", 1}};
    for (const Case& c : none) {
      HICON l = NULL;
      EXPECT_EQ(ExtractIconExW(c.path, c.index, &l, NULL, 1), 0u);
      EXPECT_EQ(l, nullptr);
    }
    EXPECT_EQ(ExtractIconExW(u"\\Windows\\plain.exe", -1, NULL, NULL, 0), 0u);
    EXPECT_EQ(ExtractIconExW(NULL, 0, NULL, NULL, 1), 0u);
    EXPECT_EQ(dev::gdi::LiveObjects().icons, 0);
  }
}

TEST_F(Icons, CopiesAndIndirectIconsAreTheProgramsOwn) {
  HICON device = dev::gdi::CreateIconFromSpec(dev::IconSpec{RGB(0, 0, 200), u'A'}, 16);
  HICON copy = CopyIcon(device);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Image(copy).color, Image(device).color);
  EXPECT_EQ(dev::gdi::LiveObjects().icons, 1);
  EXPECT_TRUE(DestroyIcon(copy));

  ICONINFO info;
  ASSERT_TRUE(GetIconInfo(device, &info));
  HICON rebuilt = CreateIconIndirect(&info);
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(Image(rebuilt).mask, Image(device).mask);
  EXPECT_EQ(Image(rebuilt).color, Image(device).color);
  DeleteObject(info.hbmMask);
  DeleteObject(info.hbmColor);
  DestroyIcon(rebuilt);
  EXPECT_EQ(dev::gdi::LiveObjects().icons, 0);
  EXPECT_EQ(dev::gdi::LiveObjects().bitmaps, 0);
}

TEST(IconFormat, ChoosesTheNearestSizeThenTheMostColours) {
  std::vector<dev::gdi::IconDirEntry> e = {
      {16, 16, 16, 4, 0, 1}, {16, 16, 0, 8, 0, 2}, {32, 32, 0, 8, 0, 3}, {48, 48, 0, 8, 0, 4}};
  struct Case {
    int cx;
    int pick;
  } cases[] = {{16, 1}, {32, 2}, {24, 2}, {20, 1}, {40, 3}, {64, 3}, {8, 1}};
  for (const Case& c : cases) EXPECT_EQ(dev::gdi::ChooseIconEntry(e, c.cx, c.cx), c.pick) << c.cx;
}

// A BI_RGB header of the given width, height and depth, followed by `pixels`
// bytes of zero: enough for any image the reader accepts.
std::vector<uint8_t> DibHeader(uint32_t width, uint32_t height, unsigned bpp, size_t pixels) {
  std::vector<uint8_t> b;
  Put32(b, 40);
  Put32(b, width);
  Put32(b, height);
  Put16(b, 1);
  Put16(b, bpp);
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  b.resize(b.size() + pixels, 0);
  return b;
}

// Sizes are refused when they are not positive or beyond 1024 pixels, the
// height taken without its sign (which gives the row order); the most
// negative height has no positive value and is refused too.
TEST(IconFormat, HeadersOfImpossibleSizesAreRefused) {
  struct Case {
    const char* name;
    uint32_t width, height;
    bool dib, icon;  // accepted as a bitmap, as an icon image (height doubled)
  } cases[] = {
      {"bottom-up", 16, 32, true, true},
      {"top-down", 16, static_cast<uint32_t>(-32), true, true},
      {"most negative height", 16, 0x80000000u, false, false},
      {"most negative width", 0x80000000u, 32, false, false},
      {"zero height", 16, 0, false, false},
      {"one row: none for an icon", 16, 1, true, false},
      {"too tall", 16, 2050, false, false},
      {"too tall top-down", 16, static_cast<uint32_t>(-2050), false, false},
      {"tallest icon", 16, 2048, false, true},
      {"widest", 1024, 2, true, true},
      {"too wide", 1025, 2, false, false},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = DibHeader(c.width, c.height, 24, 1u << 20);
    dev::gdi::Surface surface;
    IconImage icon;
    EXPECT_EQ(dev::gdi::DecodeDib(bytes.data(), bytes.size(), &surface), c.dib) << c.name;
    EXPECT_EQ(dev::gdi::DecodeIconImage(bytes.data(), bytes.size(), &icon), c.icon) << c.name;
  }
}

}  // namespace
