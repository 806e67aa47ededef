// The list view's messages as a program sends them: items, columns, state,
// sorting, geometry, and the notifications they cause.
#include <string>
#include <vector>

#include "list_host.h"

namespace lvtest {
namespace {

// LVS_SINGLESEL makes a new selection clear the old one, and LVS_OWNERDRAWFIXED lets the owner be
// asked for the row height. Tests that need several selected rows create their list with
// LVS_REPORT alone.
constexpr DWORD kMainListStyle = LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS | LVS_SINGLESEL | LVS_REPORT;

// Reads a text and checks on the way that the message returns its length without the terminator.
// The row travels in wParam, the column in the structure. The capacity counts the terminator, so 4
// leaves room for 3 characters. The string is built up to the first null, so the control has to
// terminate the buffer even for a row that does not exist; the '#' filling keeps untouched memory
// from looking like an empty text.
std::u16string ItemText(HWND list, int item, int subItem, int capacity = 260) {
  std::vector<char16_t> buffer(static_cast<size_t>(capacity) + 1, u'#');
  LVITEMW request{};
  request.iSubItem = subItem;
  request.pszText = buffer.data();
  request.cchTextMax = capacity;
  LRESULT n = SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&request));
  std::u16string text(buffer.data());
  EXPECT_EQ(static_cast<size_t>(n), text.size());
  return text;
}

// The structure is shared by reading and writing messages, so its text pointer is not const;
// setting an item just reads through it, which is why casting away const on a literal works here.
void SetSubItem(HWND list, int item, int subItem, const char16_t* text) {
  LVITEMW set{};
  set.mask = LVIF_TEXT;
  set.iItem = item;
  set.iSubItem = subItem;
  set.pszText = const_cast<LPWSTR>(text);
  EXPECT_TRUE(SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&set)));
}

// The result of the message is ignored: for a missing row the zeroed structure comes back as it
// was and the answer is 0. A stored param of 0 would look the same, so tests that rely on this use
// other values.
LPARAM Param(HWND list, int item) {
  LVITEMW get{};
  get.mask = LVIF_PARAM;
  get.iItem = item;
  SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&get));
  return get.lParam;
}

// Only the bits in mask change; state gives their new values. Item -1 addresses all rows at once,
// which is how the selection test deselects everything.
void SetState(HWND list, int item, UINT state, UINT mask) {
  LVITEMW s{};
  s.state = state;
  s.stateMask = mask;
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&s));
}

// The search begins after start and does not consider start itself, so -1 begins with the first
// row. The flags go in the low word of lParam. The answer is -1 when nothing matches.
int Next(HWND list, int start, UINT flags) {
  return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(start), MAKELPARAM(flags, 0)));
}

// The steps build on one another: the column insertion, its removal and the row deletion each work
// on the list the previous step left behind. The rows get consecutive params from 10 on, so row 1
// holds 11.
TEST_F(ListViewTest, ItemsAndSubItemsKeepTheirTextsAndParams) {
  HWND list = CreateList(LVS_REPORT);
  AddColumns(list, {{u"Процессы/Окна", 160}, {u"Память", 48}});
  AddRows(list, {u"shell32.exe", u"device.exe"}, 10);
  SetSubItem(list, 0, 1, u"  1 M");
  SetSubItem(list, 1, 1, u"0.488 K");

  EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_EQ(ItemText(list, 0, 0), u"shell32.exe");
  EXPECT_EQ(ItemText(list, 0, 1), u"  1 M");
  EXPECT_EQ(ItemText(list, 1, 1), u"0.488 K");
  EXPECT_EQ(ItemText(list, 1, 0, 4), u"dev");  // cut to the buffer, terminated
  EXPECT_EQ(Param(list, 1), 11);

  // A row that does not exist: the request keeps its zeroed param, texts read empty.
  EXPECT_EQ(Param(list, 2), 0);
  EXPECT_EQ(ItemText(list, 5, 0), u"");
  // A sub-item beyond the columns is refused.
  LVITEMW beyond{};
  beyond.mask = LVIF_TEXT;
  beyond.iItem = 0;
  beyond.iSubItem = 2;
  beyond.pszText = const_cast<LPWSTR>(u"x");
  // Two columns mean sub-items 0 and 1, so 2 is the first index out of range.
  EXPECT_FALSE(SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&beyond)));
  // A sub-item request without a text changes nothing and succeeds.
  LVITEMW empty{};
  empty.iItem = 0;
  empty.iSubItem = 1;
  // The mask is 0 here, so the null text pointer must not be taken as a request to clear the cell.
  EXPECT_TRUE(SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&empty)));
  EXPECT_EQ(ItemText(list, 0, 1), u"  1 M");

  // Inserting a column in the middle moves the later texts along with their column.
  LVCOLUMNW col{};
  col.mask = LVCF_TEXT | LVCF_WIDTH;
  col.pszText = const_cast<LPWSTR>(u"New");
  col.cx = 20;
  // The message returns the index of the new column. Texts belong to columns and not to fixed
  // positions: the new column 1 starts empty, and deleting it brings the old text back to index 1.
  EXPECT_EQ(SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&col)), 1);
  EXPECT_EQ(ItemText(list, 0, 1), u"");
  EXPECT_EQ(ItemText(list, 0, 2), u"  1 M");
  EXPECT_TRUE(SendMessageW(list, LVM_DELETECOLUMN, 1, 0));
  EXPECT_EQ(ItemText(list, 0, 1), u"  1 M");

  EXPECT_TRUE(SendMessageW(list, LVM_DELETEITEM, 0, 0));
  EXPECT_EQ(ItemText(list, 0, 0), u"device.exe");
  // One row is left after the first deletion, so index 1 is now out of range.
  EXPECT_FALSE(SendMessageW(list, LVM_DELETEITEM, 1, 0));
}

TEST_F(ListViewTest, SortedListPlacesItemsByTextWhateverTheIndex) {
  // The module list of the information dialog.
  HWND list = CreateList(LVS_REPORT | LVS_SINGLESEL | LVS_SORTASCENDING | LVS_AUTOARRANGE | LVS_OWNERDRAWFIXED |
                         LVS_ALIGNLEFT | LVS_NOCOLUMNHEADER);
  AddColumns(list, {{u"Модуль", 700}});
  AddRows(list, {u"\\Windows\\shell.dll", u"\\Windows\\coredll.dll", u"\\Program Files\\a.exe", u"\\windows\\AYGSHELL.dll"});
  std::vector<std::u16string> texts;
  for (int i = 0; i < 4; ++i) texts.push_back(ItemText(list, i, 0));
  // The comparison ignores case. By character code 'W' sorts before 'w', which would put
  // AYGSHELL.dll last; ignoring case, the three paths share their folder and the file names
  // decide: a, c, s.
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"\\Program Files\\a.exe", u"\\windows\\AYGSHELL.dll",
                                                u"\\Windows\\coredll.dll", u"\\Windows\\shell.dll"}));
}

TEST_F(ListViewTest, ColumnsAndHeader) {
  HWND list = CreateList(kMainListStyle);
  AddColumns(list, {{u"Процессы/Окна", 179}, {u"Память", 48}});
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  ASSERT_NE(header, nullptr);
  // The header is a real child window of its own class, so a program can send it header messages
  // directly. Its item count has to agree with the list's columns.
  EXPECT_EQ(GetParent(header), list);
  char16_t name[32] = {};
  GetClassNameW(header, name, 32);
  EXPECT_EQ(std::u16string(name), u"SysHeader32");
  EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 2);

  EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), 48);
  // The width is packed into the low word of lParam.
  EXPECT_TRUE(SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(192, 0)));
  EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0), 192);
  HDITEMW item{};
  item.mask = HDI_WIDTH;
  SendMessageW(header, HDM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(item.cxy, 192);  // the header follows
  // There are two columns, so index 2 is refused; asking for the width of a missing column yields
  // 0 and not an error code.
  EXPECT_FALSE(SendMessageW(list, LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(10, 0)));
  EXPECT_EQ(SendMessageW(list, LVM_GETCOLUMNWIDTH, 5, 0), 0);

  char16_t text[32] = {};
  LVCOLUMNW col{};
  // The mask selects what is copied back: the text into the caller's buffer, limited by
  // cchTextMax, and the width into cx.
  col.mask = LVCF_TEXT | LVCF_WIDTH;
  col.pszText = text;
  col.cchTextMax = 32;
  EXPECT_TRUE(SendMessageW(list, LVM_GETCOLUMNW, 1, reinterpret_cast<LPARAM>(&col)));
  EXPECT_EQ(std::u16string(text), u"Память");
  EXPECT_EQ(col.cx, 48);
  EXPECT_FALSE(SendMessageW(list, LVM_GETCOLUMNW, 2, reinterpret_cast<LPARAM>(&col)));

  // The inspection functions see the same state as the messages, including the width changed to
  // 192 above.
  EXPECT_EQ(dev::controls::ListViewColumns(list), (std::vector<std::u16string>{u"Процессы/Окна", u"Память"}));
  EXPECT_EQ(dev::controls::ListViewColumnWidths(list), (std::vector<int>{192, 48}));
}

TEST_F(ListViewTest, ExtendedStyleMaskRule) {
  HWND list = CreateList(LVS_REPORT);
  // The cases run in order on one list: the message returns the previous style, so each before
  // value equals the after value of the case above it. In the second case LVS_EX_CHECKBOXES is in
  // the style but not in the mask, so it is dropped.
  struct Case {
    WPARAM mask;
    LPARAM style;
    DWORD before, after;
  } cases[] = {
      {0, LVS_EX_FULLROWSELECT, 0, LVS_EX_FULLROWSELECT},  // mask 0: every bit
      {LVS_EX_GRIDLINES, LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES, LVS_EX_FULLROWSELECT,
       LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES},  // only masked bits change
      {LVS_EX_FULLROWSELECT, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES, LVS_EX_GRIDLINES},
      {0, 0, LVS_EX_GRIDLINES, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<DWORD>(SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, c.mask, c.style)), c.before);
    EXPECT_EQ(static_cast<DWORD>(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0)), c.after);
  }
}

TEST_F(ListViewTest, ColoursAndVersion) {
  HWND list = CreateList(LVS_REPORT);
  EXPECT_EQ(static_cast<COLORREF>(SendMessageW(list, LVM_GETBKCOLOR, 0, 0)), GetSysColor(COLOR_WINDOW));
  EXPECT_TRUE(SendMessageW(list, LVM_SETBKCOLOR, 0, RGB(1, 2, 3)));
  EXPECT_TRUE(SendMessageW(list, LVM_SETTEXTBKCOLOR, 0, RGB(4, 5, 6)));
  EXPECT_EQ(static_cast<COLORREF>(SendMessageW(list, LVM_GETBKCOLOR, 0, 0)), RGB(1, 2, 3));
  EXPECT_EQ(static_cast<COLORREF>(SendMessageW(list, LVM_GETTEXTBKCOLOR, 0, 0)), RGB(4, 5, 6));
  // Setting the version returns the previous one, which is 0 on a new list. That is why success
  // reads as 0 here and refusal as -1.
  EXPECT_EQ(SendMessageW(list, CCM_SETVERSION, 5, 0), 0);
  EXPECT_EQ(SendMessageW(list, CCM_GETVERSION, 0, 0), 5);
  // A version above what the control knows is refused and changes nothing.
  EXPECT_EQ(SendMessageW(list, CCM_SETVERSION, 0x020C, 0), -1);
  EXPECT_EQ(SendMessageW(list, CCM_GETVERSION, 0, 0), 5);
}

// Log entries give the notification, the row and old>new state, where focused is 1 and selected is
// 2. Moving from row 0 to row 2 takes three steps: row 0 loses the focus (3>2), then the selection
// (2>0), and then row 2 gains both at once (0>3). LVN_ITEMCHANGING comes before the matching
// LVN_ITEMCHANGED in each step.
TEST_F(ListViewTest, SingleSelectionNotificationSequence) {
  HWND list = CreateList(kMainListStyle);
  AddColumns(list, {{u"Name", 100}});
  AddRows(list, {u"a", u"b", u"c"}, 100);
  // Inserting the rows may have logged entries too; clearing here limits the comparison to the
  // state changes.
  ClearLog();
  SetState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  SetState(list, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  SetState(list, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);  // no change: silent
  // Deselecting everything reports just the row whose state really changes, so row 0, already
  // clear, adds no entry.
  SetState(list, -1, 0, LVIS_SELECTED);
  std::vector<std::string> expected = {
      "LVN_ITEMCHANGING 0 0>3", "LVN_ITEMCHANGED 0 0>3",  //
      "LVN_ITEMCHANGING 0 3>2", "LVN_ITEMCHANGED 0 3>2",  // the focus leaves item 0
      "LVN_ITEMCHANGING 0 2>0", "LVN_ITEMCHANGED 0 2>0",  // single selection
      "LVN_ITEMCHANGING 2 0>3", "LVN_ITEMCHANGED 2 0>3",  //
      "LVN_ITEMCHANGING 2 3>1", "LVN_ITEMCHANGED 2 3>1",  // deselect all
  };
  EXPECT_EQ(Log(), expected);
  // A notification carries the param of its row, here 100 + 2, so an owner can identify the row
  // without asking the list.
  EXPECT_EQ(TheHost().lastListView.lParam, 102);
  EXPECT_EQ(TheHost().lastListView.uChanged, static_cast<UINT>(LVIF_STATE));
  // The mask held just the selected bit, so the selection is gone while row 2 keeps the focus.
  EXPECT_EQ(Next(list, -1, LVNI_SELECTED), -1);
  EXPECT_EQ(Next(list, -1, LVNI_FOCUSED), 2);
  EXPECT_EQ(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), 0);
}

TEST_F(ListViewTest, OwnerCanRefuseAStateChange) {
  HWND list = CreateList(kMainListStyle);
  AddColumns(list, {{u"Name", 100}});
  AddRows(list, {u"a", u"b"});
  // LVN_ITEMCHANGING is sent before the state is stored, so answering TRUE cancels the change; the
  // count and the state of the row both stay at 0.
  TheHost().onNotify = [](NMHDR* hdr) -> LRESULT { return hdr->code == LVN_ITEMCHANGING ? TRUE : 0; };
  SetState(list, 1, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMSTATE, 1, LVIS_SELECTED), 0);
}

TEST_F(ListViewTest, GetNextItemTable) {
  HWND list = CreateList(LVS_REPORT);  // multiple selection
  AddColumns(list, {{u"Name", 100}});
  AddRows(list, {u"a", u"b", u"c", u"d"});
  // Without LVS_SINGLESEL, selecting row 3 next leaves row 1 selected, and the table needs both.
  SetState(list, 1, LVIS_SELECTED, LVIS_SELECTED);
  SetState(list, 3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // Conditions combine: from row 3, LVNI_ABOVE alone finds row 2, but with LVNI_SELECTED it passes
  // over 2 and finds 1. In report view there is nothing to the right of a row, hence -1.
  struct Case {
    int start;
    UINT flags;
    int expected;
  } cases[] = {
      {-1, LVNI_SELECTED, 1}, {1, LVNI_SELECTED, 3},  {3, LVNI_SELECTED, -1},
      {-1, LVNI_FOCUSED, 3},  {-1, LVNI_ALL, 0},      {2, LVNI_ALL, 3},
      {3, LVNI_ALL, -1},      {3, LVNI_ABOVE, 2},     {3, LVNI_ABOVE | LVNI_SELECTED, 1},
      {1, LVNI_BELOW, 2},     {1, LVNI_TORIGHT, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(Next(list, c.start, c.flags), c.expected) << c.start << " " << c.flags;
  EXPECT_EQ(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0), 2);
}

// Answers 1 when the first param is greater, else 0, as the program's memory
// column does; the sort value picks the direction.
int CALLBACK GreaterFirst(LPARAM a, LPARAM b, LPARAM descending) {
  // Dividing by ten drops the units, so 31 and 35 are equal in both directions. The answer 0
  // covers "less" as well as "equal", so a sort that takes 0 as proof of equality would go wrong;
  // just the 1 carries information.
  if (descending) return b / 10 > a / 10 ? 1 : 0;
  return a / 10 > b / 10 ? 1 : 0;
}

TEST_F(ListViewTest, SortItemsIsStableWithAOneOrZeroCallbackAndKeepsTheSelection) {
  HWND list = CreateList(kMainListStyle);
  AddColumns(list, {{u"Name", 100}});
  // Params: tens are the key, units tell equal keys apart.
  std::vector<LPARAM> params = {31, 12, 35, 10, 33, 14};
  for (LPARAM p : params) {
    LVITEMW item{};
    item.mask = LVIF_PARAM | LVIF_TEXT;
    // An index beyond the end appends, so the rows keep the order of params.
    item.iItem = 100;
    // The label ends in the units digit, so param 35 becomes "row5". The string dies with this
    // loop pass, yet the text is read back after sorting, so the list needs its own copy.
    std::u16string text = u"row" + std::u16string(1, static_cast<char16_t>(u'0' + p % 10));
    item.pszText = text.data();
    item.lParam = p;
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  // Marks one of the three rows with key 3, so that both its move and its place among equals can
  // be followed.
  SetState(list, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);  // param 35
  ClearLog();
  EXPECT_TRUE(SendMessageW(list, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(GreaterFirst)));
  std::vector<LPARAM> order;
  for (int i = 0; i < 6; ++i) order.push_back(Param(list, i));
  // Within a key the insertion order survives: 12, 10, 14 and then 31, 35, 33. Param, text,
  // selection and focus move together, so 35 is now row 4 and still selected.
  EXPECT_EQ(order, (std::vector<LPARAM>{12, 10, 14, 31, 35, 33}));
  EXPECT_EQ(Param(list, Next(list, -1, LVNI_SELECTED)), 35);
  EXPECT_EQ(Param(list, Next(list, -1, LVNI_FOCUSED)), 35);
  EXPECT_EQ(ItemText(list, 4, 0), u"row5");
  EXPECT_TRUE(Log().empty());  // sorting notifies nothing

  // wParam reaches the callback as its third argument, so 1 turns the order round. Equal keys
  // still keep their order: 31, 35, 33 stay as they were and are not reversed.
  SendMessageW(list, LVM_SORTITEMS, 1, reinterpret_cast<LPARAM>(GreaterFirst));
  order.clear();
  for (int i = 0; i < 6; ++i) order.push_back(Param(list, i));
  EXPECT_EQ(order, (std::vector<LPARAM>{31, 35, 33, 12, 10, 14}));
  // Without a callback there is nothing to compare with, and the message fails.
  EXPECT_FALSE(SendMessageW(list, LVM_SORTITEMS, 0, 0));
}

TEST_F(ListViewTest, DeleteAllItemsNotifiesAndEmpties) {
  HWND list = CreateList(kMainListStyle);
  AddColumns(list, {{u"Name", 100}});
  AddRows(list, {u"a", u"b"});
  ClearLog();
  EXPECT_TRUE(SendMessageW(list, LVM_DELETEALLITEMS, 0, 0));
  // The announcement for the whole list comes first, with row -1, followed by one notification per
  // row in index order.
  EXPECT_EQ(Log(), (std::vector<std::string>{"LVN_DELETEALLITEMS -1", "LVN_DELETEITEM 0", "LVN_DELETEITEM 1"}));
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 0);
  // An owner that answers TRUE gets no per-item notifications.
  AddRows(list, {u"a", u"b"});
  // The handler is installed after the rows are added, and it answers TRUE to this one
  // notification alone.
  TheHost().onNotify = [](NMHDR* hdr) -> LRESULT { return hdr->code == LVN_DELETEALLITEMS ? TRUE : 0; };
  ClearLog();
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  EXPECT_EQ(Log(), (std::vector<std::string>{"LVN_DELETEALLITEMS -1"}));
}

// The font decides the height until a small image list is attached; then the icon height does,
// upwards (32) as well as downwards (12). The font height depends on the system, so it is measured
// first and compared again at the end.
TEST_F(ListViewTest, RowHeightComesFromTheSmallImageList) {
  HWND list = CreateList(kMainListStyle);
  AddColumns(list, {{u"Name", 180}, {u"Mem", 48}});
  AddRows(list, {u"a", u"b", u"c"});
  RECT plain = ItemRect(list, 0);
  int fontRow = plain.bottom - plain.top;
  EXPECT_GT(fontRow, 8);
  struct Case {
    int size;
  } cases[] = {{16}, {32}, {12}};
  HIMAGELIST images = AttachImages(list, 16, 16);
  for (const Case& c : cases) {
    // Changing the icon size does not tell the list anything, so the same handle is sent again to
    // make it pick up the new height.
    ImageList_SetIconSize(images, c.size, c.size);
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
    RECT r0 = ItemRect(list, 0), r1 = ItemRect(list, 1);
    EXPECT_EQ(r0.bottom - r0.top, c.size);
    EXPECT_EQ(r1.top, r0.bottom);
  }
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageW(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0)), images);
  // Without the image list the font decides again.
  SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, 0);
  RECT again = ItemRect(list, 0);
  EXPECT_EQ(again.bottom - again.top, fontRow);
  ImageList_Destroy(images);
}

TEST_F(ListViewTest, OwnerMayChooseTheRowHeightOfAFixedOwnerDrawnList) {
  // The handler has to be in place before the list is created, since the measure request is
  // expected as the very first log entry.
  TheHost().onMeasureItem = [](MEASUREITEMSTRUCT* mis) { mis->itemHeight = 23; };
  HWND list = CreateList(kMainListStyle);
  AddColumns(list, {{u"Name", 100}});
  AddRows(list, {u"a"});
  ASSERT_FALSE(Log().empty());
  // rfind with position 0 tests for a prefix. 102 is ODT_LISTVIEW, the control type of a list
  // view; the proposed height that follows is left out of the comparison.
  EXPECT_EQ(Log().front().rfind("measure type 102 height ", 0), 0u) << Log().front();
  RECT r = ItemRect(list, 0);
  EXPECT_EQ(r.bottom - r.top, 23);
}

TEST_F(ListViewTest, RectanglesOfTheMainList) {
  // The main list at 96 dpi: 240 x 268, columns 240 - 48 - 13 and 48, 16-pixel rows.
  HWND list = CreateList(kMainListStyle);
  // The scroll bar width varies between systems, so the columns are derived from it: with the bar
  // they add up to 240.
  int sb = GetSystemMetrics(SM_CXVSCROLL);
  AddColumns(list, {{u"Процессы/Окна", 240 - 48 - sb}, {u"Память", 48}});
  HIMAGELIST images = AttachImages(list, 16, 16);
  AddRows(list, {u"a", u"b", u"c", u"d"});
  RECT header{};
  // The header height is measured rather than assumed; the row positions below are offsets from
  // it.
  GetWindowRect(reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)), &header);
  int top = header.bottom - header.top;
  EXPECT_GT(top, 0);

  RECT bounds = ItemRect(list, 2);
  EXPECT_EQ(bounds.left, 0);
  EXPECT_EQ(bounds.top, top + 32);
  // A row ends where the columns end, not at the edge of the window: four rows need no vertical
  // bar, yet the right edge is 240 - sb.
  EXPECT_EQ(bounds.right, 240 - sb);
  EXPECT_EQ(bounds.bottom, top + 48);

  RECT sub{};
  // The rectangle is input as well as output: top carries the sub-item and left the wanted part,
  // and the answer overwrites both. It has to be filled again before another request.
  sub.top = 1;
  sub.left = LVIR_BOUNDS;
  ASSERT_TRUE(SendMessageW(list, LVM_GETSUBITEMRECT, 2, reinterpret_cast<LPARAM>(&sub)));
  EXPECT_EQ(sub.left, 240 - 48 - sb);
  EXPECT_EQ(sub.right, 240 - sb);
  EXPECT_EQ(sub.top, bounds.top);
  // Sub-item 0 with LVIR_BOUNDS is the whole row.
  RECT sub0{};
  sub0.top = 0;
  sub0.left = LVIR_BOUNDS;
  ASSERT_TRUE(SendMessageW(list, LVM_GETSUBITEMRECT, 2, reinterpret_cast<LPARAM>(&sub0)));
  EXPECT_EQ(sub0.right, bounds.right);
  // The icon and the label share column 0: the icon takes the first 16 pixels, the label the rest
  // up to the second column.
  RECT icon = ItemRect(list, 2, LVIR_ICON), label = ItemRect(list, 2, LVIR_LABEL);
  EXPECT_EQ(icon.right - icon.left, 16);
  EXPECT_EQ(label.left, 16);
  EXPECT_EQ(label.right, 240 - 48 - sb);

  POINT pos{};
  ASSERT_TRUE(SendMessageW(list, LVM_GETITEMPOSITION, 3, reinterpret_cast<LPARAM>(&pos)));
  EXPECT_EQ(pos.x, 0);
  EXPECT_EQ(pos.y, top + 48);

  // Rows that do not exist have no rectangle and no position.
  RECT none{};
  none.left = LVIR_BOUNDS;
  EXPECT_FALSE(SendMessageW(list, LVM_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&none)));
  EXPECT_FALSE(SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none)));
  EXPECT_FALSE(SendMessageW(list, LVM_GETITEMPOSITION, 4, reinterpret_cast<LPARAM>(&pos)));

  // Division rounds down, so a row that is cut off at the bottom does not count.
  EXPECT_EQ(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0), (268 - top) / 16);
  ImageList_Destroy(images);
}

TEST_F(ListViewTest, NoColumnHeaderPutsTheFirstRowAtTheTop) {
  HWND list = CreateList(LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_OWNERDRAWFIXED, 0, 0, 220, 100);
  AddColumns(list, {{u"", 160}, {u"", 50}});
  HIMAGELIST images = AttachImages(list, 16, 16);
  AddRows(list, {u"a", u"b"});
  RECT r = ItemRect(list, 1);
  // With no header band row 0 starts at 0, so row 1 starts at 16, and the whole height counts: 100
  // / 16 gives 6 rows.
  EXPECT_EQ(r.top, 16);
  EXPECT_EQ(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0), 100 / 16);
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  // The style may leave a hidden header window or none at all; both are accepted.
  EXPECT_FALSE(header && IsWindowVisible(header));
  ImageList_Destroy(images);
}

TEST_F(ListViewTest, ScrollingTopIndexAndEnsureVisible) {
  // 10 rows of 16 pixels under the header; 30 items.
  HWND list = CreateList(kMainListStyle);
  // 200 pixels leave room for the vertical bar within 240. Wider columns would bring up a
  // horizontal bar, which takes height from the rows and changes the numbers below.
  AddColumns(list, {{u"Name", 200}});
  HIMAGELIST images = AttachImages(list, 16, 16);
  RECT header{};
  GetWindowRect(reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)), &header);
  int top = header.bottom - header.top;
  MoveWindow(list, 0, 0, 240, top + 16 * 10 + 8, TRUE);  // ten whole rows and half of one
  std::vector<std::u16string> labels;
  for (int i = 0; i < 30; ++i) labels.push_back(u"row");
  AddRows(list, labels);
  EXPECT_EQ(SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0), 10);
  EXPECT_EQ(dev::controls::ListViewCountPerPage(list), 10);

  // Each step starts from the top index the previous one left, so the order matters. The largest
  // top index is 30 - 10 = 20. Making row 25 the last whole row gives 25 - 10 + 1 = 16. Scrolling
  // is in pixels, rounded to the nearest row: 40 / 16 = 2.5 becomes 3, so 3 + 3 = 6, while -9 / 16
  // becomes one row up.
  struct Step {
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    int top;
  } steps[] = {
      {"row 9 is wholly shown", LVM_ENSUREVISIBLE, 9, FALSE, 0},
      {"row 10 is half shown: partial is enough", LVM_ENSUREVISIBLE, 10, TRUE, 0},
      {"row 10 wholly", LVM_ENSUREVISIBLE, 10, FALSE, 1},
      {"row 25 becomes the last whole row", LVM_ENSUREVISIBLE, 25, FALSE, 16},
      {"row 3 becomes the top row", LVM_ENSUREVISIBLE, 3, FALSE, 3},
      {"scroll 40 pixels: rounded to 3 rows", LVM_SCROLL, 0, 40, 6},
      {"scroll 7 pixels up: rounded to 0 rows", LVM_SCROLL, 0, -7, 6},
      {"scroll 9 pixels up: 1 row", LVM_SCROLL, 0, -9, 5},
      {"scroll past the end stops at the last page", LVM_SCROLL, 0, 16 * 100, 20},
      {"a missing row changes nothing", LVM_ENSUREVISIBLE, 30, FALSE, 20},
  };
  for (const Step& s : steps) {
    SendMessageW(list, s.message, s.wParam, s.lParam);
    EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), s.top) << s.what;
  }
  // Rows scroll with the top index: the top row lies under the header.
  RECT r = ItemRect(list, 20);
  EXPECT_EQ(r.top, top);
  // A row scrolled out at the top still has a rectangle, one row height above the first visible
  // position.
  RECT above = ItemRect(list, 19);
  EXPECT_EQ(above.top, top - 16);
  // Deleting rows pulls the top index back into range.
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 0);
  ImageList_Destroy(images);
}

// The columns end at 200, so x = 170 is in the second and 220 is past both. Points are taken
// relative to row 1, which keeps them independent of the header height; 40 pixels below its top is
// past row 2, the last one.
TEST_F(ListViewTest, HitTests) {
  HWND list = CreateList(kMainListStyle);
  AddColumns(list, {{u"Name", 150}, {u"Mem", 50}});
  HIMAGELIST images = AttachImages(list, 16, 16);
  AddRows(list, {u"a", u"b", u"c"});
  RECT row1 = ItemRect(list, 1);
  struct Case {
    const char* what;
    POINT pt;
    bool subItems;
    int item, subItem;
    UINT flags;
  } cases[] = {
      {"icon", {4, row1.top + 2}, false, 1, 0, LVHT_ONITEMICON},
      {"label", {60, row1.top + 2}, false, 1, 0, LVHT_ONITEMLABEL},
      {"second column, full-row select off", {170, row1.top + 2}, false, -1, 0, LVHT_NOWHERE},
      {"second column as sub-item", {170, row1.top + 2}, true, 1, 1, LVHT_ONITEMLABEL},
      {"right of the columns", {220, row1.top + 2}, true, -1, 0, LVHT_NOWHERE},
      {"below the rows", {60, row1.top + 40}, false, -1, 0, LVHT_NOWHERE},
  };
  for (const Case& c : cases) {
    LVHITTESTINFO info{};
    info.pt = c.pt;
    // The row is returned twice, as the result and in iItem, and both must agree. With full-row
    // select off, LVM_HITTEST yields no row for the second column, while LVM_SUBITEMHITTEST finds
    // it there.
    LRESULT r = SendMessageW(list, c.subItems ? LVM_SUBITEMHITTEST : LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(r, c.item) << c.what;
    EXPECT_EQ(info.iItem, c.item) << c.what;
    EXPECT_EQ(info.flags, c.flags) << c.what;
    // The sub-item is compared just for the message that reports one.
    if (c.subItems) {
      EXPECT_EQ(info.iSubItem, c.subItem) << c.what;
    }
  }
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  LVHITTESTINFO info{};
  info.pt = POINT{170, row1.top + 2};
  // The same point that missed before now hits row 1, because the style extends the row over all
  // its columns.
  EXPECT_EQ(SendMessageW(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), 1);
  ImageList_Destroy(images);
}

TEST_F(ListViewTest, FindItemAndStringWidth) {
  HWND list = CreateList(LVS_REPORT);
  AddColumns(list, {{u"Name", 100}});
  AddRows(list, {u"Alpha", u"beta", u"alphabet"}, 7);
  LVFINDINFOW find{};
  find.flags = LVFI_PARAM;
  find.lParam = 9;
  // The params are 7, 8 and 9, so 9 belongs to row 2. A start of -1 includes the first row.
  EXPECT_EQ(SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), 2);
  find.flags = LVFI_STRING;
  find.psz = u"BETA";
  // Upper-case "BETA" finds "beta": the string search ignores case.
  EXPECT_EQ(SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), 1);
  find.flags = LVFI_PARTIAL | LVFI_WRAP;
  find.psz = u"alp";
  // The start row is left out, so searching from row 0 skips "Alpha" and finds "alphabet". From
  // row 2 the end is reached at once, and LVFI_WRAP continues at row 0.
  EXPECT_EQ(SendMessageW(list, LVM_FINDITEMW, 0, reinterpret_cast<LPARAM>(&find)), 2);
  EXPECT_EQ(SendMessageW(list, LVM_FINDITEMW, 2, reinterpret_cast<LPARAM>(&find)), 0);

  int narrow = static_cast<int>(SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(u"i")));
  int wide = static_cast<int>(SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(u"WWWW")));
  EXPECT_GT(narrow, 0);
  // In a proportional font a W is wider than an i, so this fails if the width is just the
  // character count times a constant. A null text measures 0.
  EXPECT_GT(wide, 4 * narrow);
  EXPECT_EQ(SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, 0), 0);
}

TEST_F(ListViewTest, CallbackTextsAreAskedFromTheOwner) {
  HWND list = CreateList(LVS_REPORT);
  AddColumns(list, {{u"Name", 100}});
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  // This is a marker value and not a pointer to text: the list stores no text and asks the owner
  // with LVN_GETDISPINFOW when one is needed.
  item.pszText = LPSTR_TEXTCALLBACKW;
  item.lParam = 42;
  ASSERT_EQ(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), 0);
  TheHost().onNotify = [](NMHDR* hdr) -> LRESULT {
    if (hdr->code == LVN_GETDISPINFOW) {
      auto* info = reinterpret_cast<NMLVDISPINFOW*>(hdr);
      // The owner recognises the row by its param and answers by replacing the pointer. A literal
      // outlives the handler, so the list can still read it after the call returns.
      if (info->item.lParam == 42) info->item.pszText = const_cast<LPWSTR>(u"asked");
    }
    return 0;
  };
  EXPECT_EQ(ItemText(list, 0, 0), u"asked");
}

// A list destroys its image list along with itself unless LVS_SHAREIMAGELISTS leaves it to the
// program. Destruction also sends the same notifications as deleting all items, in the same order.
TEST_F(ListViewTest, DestroyingTheListReleasesItsImageListsUnlessShared) {
  struct Case {
    DWORD style;
    bool survives;
  } cases[] = {{LVS_REPORT, false}, {LVS_REPORT | LVS_SHAREIMAGELISTS, true}};
  for (const Case& c : cases) {
    HWND list = CreateList(c.style);
    AddColumns(list, {{u"Name", 100}});
    AddRows(list, {u"a"});
    HIMAGELIST images = AttachImages(list, 16, 16);
    ClearLog();
    DestroyWindow(list);
    EXPECT_EQ(Log(), (std::vector<std::string>{"LVN_DELETEALLITEMS -1", "LVN_DELETEITEM 0"}));
    int cx = 0, cy = 0;
    // Asking for the icon size serves as a probe: it fails on a handle that no longer exists.
    EXPECT_EQ(ImageList_GetIconSize(images, &cx, &cy) != FALSE, c.survives) << c.style;
    // Just the shared image list is still there to be destroyed; in the other case the list has
    // already done it.
    if (c.survives) ImageList_Destroy(images);
    EXPECT_FALSE(dev::controls::IsListView(list));
  }
}

TEST_F(ListViewTest, AutomationViewOfTheRows) {
  HWND list = CreateList(kMainListStyle);
  AddColumns(list, {{u"Name", 100}, {u"Mem", 40}});
  AddRows(list, {u"a", u"b"}, 5);
  SetSubItem(list, 1, 1, u"2 K");
  SetState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  std::vector<dev::controls::ListRow> rows = dev::controls::ListViewRows(list);
  ASSERT_EQ(rows.size(), 2u);
  // A row has one text per column, so a cell that was not set shows up as an empty string and not
  // as a shorter vector.
  EXPECT_EQ(rows[0].texts, (std::vector<std::u16string>{u"a", u""}));
  EXPECT_EQ(rows[1].texts, (std::vector<std::u16string>{u"b", u"2 K"}));
  EXPECT_EQ(rows[1].param, 6);
  EXPECT_TRUE(rows[1].selected && rows[1].focused);
  EXPECT_FALSE(rows[0].selected || rows[0].focused);
  EXPECT_EQ(dev::controls::ListViewTopIndex(list), 0);
  // A window that is not a list view gives no rows instead of failing.
  EXPECT_TRUE(dev::controls::ListViewRows(TheHost().window).empty());
}

}  // namespace
}  // namespace lvtest
