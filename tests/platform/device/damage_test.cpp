// What the interactive window redraws: the rectangles between two screens
// cover every changed pixel, and rows that did not change stay out.
#include <gtest/gtest.h>

#include <random>

#include "device/damage.h"

namespace dev {
namespace {

gdi::Surface Screen(int w, int h) {
  gdi::Surface s;
  s.Resize(w, h, 0x00336699);
  return s;
}

std::string Show(const std::vector<RECT>& rects) {
  std::string out;
  for (const RECT& r : rects)
    out += "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + "]";
  return out;
}

TEST(ScreenDamage, ChangedRowsMakeOneRectangleEach) {
  struct Case {
    const char* what;
    std::vector<POINT> changed;
    const char* rects;
  };
  const Case cases[] = {
      {"nothing", {}, ""},
      {"one pixel", {{5, 7}}, "[5,7,6,8]"},
      {"two pixels on one row span what lies between", {{2, 3}, {9, 3}}, "[2,3,10,4]"},
      {"touching rows join, their columns united", {{4, 1}, {8, 2}}, "[4,1,9,3]"},
      {"an unchanged row between parts them", {{4, 1}, {8, 3}}, "[4,1,5,2][8,3,9,4]"},
      {"the corners", {{0, 0}, {15, 11}}, "[0,0,1,1][15,11,16,12]"},
  };
  for (const Case& c : cases) {
    gdi::Surface before = Screen(16, 12), after = before;
    for (POINT p : c.changed) after.pixels[p.y * 16 + p.x] = 0x00FFFFFF;
    EXPECT_EQ(Show(ScreenDamage(before, after)), c.rects) << c.what;
  }
}

TEST(ScreenDamage, ANewSizeIsAllDamageAndTooManyPartsAreMerged) {
  EXPECT_EQ(Show(ScreenDamage(Screen(16, 12), Screen(12, 16))), "[0,0,12,16]");
  EXPECT_EQ(Show(ScreenDamage(gdi::Surface{}, Screen(3, 2))), "[0,0,3,2]");
  gdi::Surface before = Screen(4, 10), after = before;
  for (int y = 0; y < 10; y += 2) after.pixels[y * 4 + 1] = 0;  // five separate rows
  EXPECT_EQ(Show(ScreenDamage(before, after, 3)), "[1,0,2,1][1,2,2,3][1,4,2,9]");
}

// Whatever changes, putting the damage of `after` over `before` gives `after`.
TEST(ScreenDamage, PuttingTheRectanglesOverTheOldScreenGivesTheNewOne) {
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    gdi::Surface before = Screen(40, 30), after = before;
    int changes = static_cast<int>(random() % 20);
    for (int i = 0; i < changes; ++i) after.pixels[random() % after.pixels.size()] = random() & 0xFFFFFF;
    gdi::Surface shown = before;
    for (const RECT& r : ScreenDamage(before, after, 4))
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) shown.pixels[y * 40 + x] = after.pixels[y * 40 + x];
    ASSERT_EQ(shown.pixels, after.pixels) << "round " << round;
  }
}

}  // namespace
}  // namespace dev
