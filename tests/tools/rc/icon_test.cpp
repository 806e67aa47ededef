// Icons: the source format, the images and the group directory.
#include "reader.h"
#include "support.h"

namespace {

const char kPalette[] =
    "; test icon\n"
    "palette\n"
    "  . none\n"
    "  k #000000\n"
    "  r #FF0000\n"
    "  b #0000FF\n";

TEST(Icon, ImagesAndGroupAtBothDepths) {
  rct::Folder dir;
  dir.Write("a.icon", std::string(kPalette) +
                          "image 3x2 16\n"
                          "r.b\n"
                          "kbr\n"
                          "\n"
                          "image 3x2 256\n"
                          ".rr\n"
                          "bb.\n");
  auto all = rct::Compile("7 ICON \"a.icon\"\n", dir.path());
  const rc::Resource* group = rct::Find(all, 14, 7);
  ASSERT_NE(group, nullptr);
  std::vector<rdr::GroupEntry> entries = rdr::ReadIconGroup(group->data);
  ASSERT_EQ(entries.size(), 2u);
  struct Expect {
    int colourCount, bitCount;
  } expect[] = {{16, 4}, {0, 8}};
  for (size_t i = 0; i < 2; ++i) {
    const rc::Resource* image = rct::Find(all, 3, entries[i].id);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(entries[i].width, 3);
    EXPECT_EQ(entries[i].height, 2);
    EXPECT_EQ(entries[i].colourCount, expect[i].colourCount);
    EXPECT_EQ(entries[i].reserved, 0);
    EXPECT_EQ(entries[i].planes, 1);
    EXPECT_EQ(entries[i].bitCount, expect[i].bitCount);
    EXPECT_EQ(entries[i].bytes, image->data.size());
    rdr::Image im = rdr::ReadIconImage(image->data);
    EXPECT_EQ(im.headerHeight, 4u);  // colour and mask halves
    EXPECT_EQ(im.bitCount, expect[i].bitCount);
  }
  EXPECT_EQ(entries[0].id, 1);
  EXPECT_EQ(entries[1].id, 2);

  rdr::Image a = rdr::ReadIconImage(rct::Find(all, 3, 1)->data);
  EXPECT_EQ(a.At(0, 0), 0xFF0000);
  EXPECT_EQ(a.At(1, 0), -1);
  EXPECT_EQ(a.At(2, 0), 0x0000FF);
  EXPECT_EQ(a.At(0, 1), 0x000000);
  EXPECT_EQ(a.At(1, 1), 0x0000FF);
  EXPECT_EQ(a.At(2, 1), 0xFF0000);
  rdr::Image b = rdr::ReadIconImage(rct::Find(all, 3, 2)->data);
  EXPECT_EQ(b.At(0, 0), -1);
  EXPECT_EQ(b.At(1, 0), 0xFF0000);
  EXPECT_EQ(b.At(0, 1), 0x0000FF);
  EXPECT_EQ(b.At(2, 1), -1);
}

TEST(Icon, ImageNumbersRunThroughTheFile) {
  rct::Folder dir;
  dir.Write("one.icon", std::string(kPalette) + "image 1x1 256\nr\n");
  dir.Write("two.icon", std::string(kPalette) + "image 2x1 256\nrb\nimage 1x1 16\nk\n");
  auto all = rct::Compile("10 ICON \"one.icon\"\nNAMED ICON DISCARDABLE \"two.icon\"\n", dir.path());
  EXPECT_EQ(rdr::ReadIconGroup(rct::Find(all, 14, 10)->data)[0].id, 1);
  const rc::Resource* named = nullptr;
  for (const rc::Resource& r : all)
    if (r.type == rc::Id::Ordinal(14) && r.name == rc::Id::Name(u"NAMED")) named = &r;
  ASSERT_NE(named, nullptr);
  std::vector<rdr::GroupEntry> e = rdr::ReadIconGroup(named->data);
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].id, 2);
  EXPECT_EQ(e[1].id, 3);
  EXPECT_EQ(rdr::ReadIconImage(rct::Find(all, 3, 2)->data).width, 2);
}

TEST(Icon, WideImageRowsArePadded) {
  // 33 pixels: the 8-bit rows take 36 bytes, the mask rows 8.
  rct::Folder dir;
  std::string row(33, 'r');
  row[32] = '.';
  dir.Write("w.icon", std::string(kPalette) + "image 33x1 256\n" + row + "\n");
  auto all = rct::Compile("1 ICON \"w.icon\"\n", dir.path());
  rdr::Image im = rdr::ReadIconImage(rct::Find(all, 3, 1)->data);
  EXPECT_EQ(im.At(31, 0), 0xFF0000);
  EXPECT_EQ(im.At(32, 0), -1);
}

TEST(Icon, TheProgramsIconsHaveTheirSizesAndDepths) {
  auto all = rc::CompileFile(TLV_SOURCE_DIR "/app/res/tolvane.rc", rc::Options{});
  struct Case {
    uint16_t id;
    std::vector<std::pair<int, int>> sizeAndBits;
  } cases[] = {
      {128, {{32, 8}, {16, 8}}}, {129, {{32, 8}, {16, 8}}}, {135, {{32, 8}}}, {143, {{32, 8}}},
      {150, {{32, 8}}},          {151, {{32, 8}}},          {152, {{32, 4}}},
  };
  for (const Case& c : cases) {
    const rc::Resource* group = rct::Find(all, 14, c.id);
    ASSERT_NE(group, nullptr) << c.id;
    EXPECT_EQ(group->language, 1049);
    std::vector<rdr::GroupEntry> e = rdr::ReadIconGroup(group->data);
    ASSERT_EQ(e.size(), c.sizeAndBits.size()) << c.id;
    for (size_t i = 0; i < e.size(); ++i) {
      rdr::Image im = rdr::ReadIconImage(rct::Find(all, 3, e[i].id)->data);
      EXPECT_EQ(im.width, c.sizeAndBits[i].first) << c.id;
      EXPECT_EQ(im.bitCount, c.sizeAndBits[i].second) << c.id;
    }
  }
  // 129: the title bar is blue, the window's inside white.
  rdr::Image blank = rdr::ReadIconImage(rct::Find(all, 3, rdr::ReadIconGroup(rct::Find(all, 14, 129)->data)[0].id)->data);
  int64_t title = blank.At(12, 6), inside = blank.At(14, 18);
  EXPECT_GT(title & 0xFF, (title >> 16) & 0xFF) << std::hex << title;
  EXPECT_EQ(inside, 0xFFFFFF);
}

}  // namespace
