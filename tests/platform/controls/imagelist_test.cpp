// Image lists: sizes, images, drawing, and handles that outlive their list.
#include <vector>

#include "list_host.h"

namespace lvtest {
namespace {

HICON SolidIcon(int size, uint32_t pixel, bool transparentCorner = false) {
  dev::gdi::IconImage image;
  image.width = image.height = size;
  image.color.assign(static_cast<size_t>(size) * size, pixel);
  image.mask.assign(static_cast<size_t>(size) * size, 0);
  if (transparentCorner) {
    // A transparent pixel: cleared by the mask, nothing added by the colour.
    image.mask[0] = 1;
    image.color[0] = 0;
  }
  return dev::gdi::CreateIconFromImage(image);
}

TEST_F(ListViewTest, ImageListCreationAndSizes) {
  struct Case {
    int cx, cy;
    bool created;
  } cases[] = {{16, 16, true}, {32, 32, true}, {21, 13, true}, {0, 16, false}, {16, -1, false}};
  for (const Case& c : cases) {
    HIMAGELIST list = ImageList_Create(c.cx, c.cy, ILC_MASK, 0, 0);
    EXPECT_EQ(list != nullptr, c.created) << c.cx << "x" << c.cy;
    if (!list) continue;
    int cx = 0, cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_EQ(cx, c.cx);
    EXPECT_EQ(cy, c.cy);
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    EXPECT_TRUE(ImageList_Destroy(list));
  }
}

TEST_F(ListViewTest, ImagesAreCopiesAndSettingTheSizeRemovesThem) {
  HIMAGELIST list = ImageList_Create(16, 16, ILC_MASK, 0, 0);
  HICON a = SolidIcon(32, 0x00FF00), b = SolidIcon(16, 0x0000FF);
  EXPECT_EQ(ImageList_AddIcon(list, a), 0);
  EXPECT_EQ(ImageList_AddIcon(list, b), 1);
  EXPECT_EQ(ImageList_ReplaceIcon(list, 0, b), 0);
  EXPECT_EQ(ImageList_ReplaceIcon(list, 5, b), -1);
  EXPECT_EQ(ImageList_AddIcon(list, nullptr), -1);
  DestroyIcon(a);
  DestroyIcon(b);
  EXPECT_EQ(ImageList_GetImageCount(list), 2);

  // An image handed out is a new icon at the list's size.
  HICON out = ImageList_GetIcon(list, 1, ILD_NORMAL);
  dev::gdi::IconImage image;
  ASSERT_TRUE(dev::gdi::GetIconImage(out, &image));
  EXPECT_EQ(image.width, 16);
  EXPECT_EQ(image.color[0], 0x0000FFu);
  DestroyIcon(out);

  EXPECT_TRUE(ImageList_Remove(list, 0));
  EXPECT_EQ(ImageList_GetImageCount(list), 1);
  EXPECT_TRUE(ImageList_SetIconSize(list, 32, 32));
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  int cx = 0, cy = 0;
  ImageList_GetIconSize(list, &cx, &cy);
  EXPECT_EQ(cy, 32);
  EXPECT_TRUE(ImageList_Destroy(list));

  // A destroyed list fails every call.
  EXPECT_FALSE(ImageList_Destroy(list));
  EXPECT_FALSE(ImageList_GetIconSize(list, &cx, &cy));
  EXPECT_FALSE(ImageList_SetIconSize(list, 16, 16));
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  EXPECT_EQ(ImageList_AddIcon(list, nullptr), -1);
}

TEST_F(ListViewTest, ImageListDrawsItsImageWithTransparency) {
  HIMAGELIST list = ImageList_Create(16, 16, ILC_MASK, 0, 0);
  HICON icon = SolidIcon(16, 0xFF0000, true);
  ImageList_AddIcon(list, icon);
  DestroyIcon(icon);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 20, 20);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, 20, 20};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_TRUE(ImageList_Draw(list, 0, dc, 2, 2, ILD_NORMAL));
  EXPECT_EQ(GetPixel(dc, 10, 10), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 2, 2), RGB(255, 255, 255));  // the transparent corner
  EXPECT_EQ(GetPixel(dc, 1, 10), RGB(255, 255, 255));
  EXPECT_FALSE(ImageList_Draw(list, 1, dc, 0, 0, ILD_NORMAL));
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  ImageList_Destroy(list);
}

}  // namespace
}  // namespace lvtest
