// Common controls: the report list view, its header, image lists, and the
// notification records they send to their parents. Include windows.h first,
// as on the platform (this header includes it for convenience).
#pragma once

#include "windows.h"
#include "prsht.h"

// ---- Initialisation --------------------------------------------------------

typedef struct tagINITCOMMONCONTROLSEX {
  // The caller fills this with sizeof(INITCOMMONCONTROLSEX) before the call. The record is two
  // DWORDs with no handle in it, so its size is 8 bytes on the 32-bit platform and on a 64-bit
  // host alike.
  DWORD dwSize;
  DWORD dwICC;
} INITCOMMONCONTROLSEX, *LPINITCOMMONCONTROLSEX;

// The ICC_ values are separate bits, so dwICC can ask for several classes at once: list view plus
// tab control is 0x1 | 0x8 = 0x9.
#define ICC_LISTVIEW_CLASSES 0x00000001
#define ICC_TREEVIEW_CLASSES 0x00000002
#define ICC_BAR_CLASSES 0x00000004
#define ICC_TAB_CLASSES 0x00000008
#define ICC_UPDOWN_CLASS 0x00000010
#define ICC_PROGRESS_CLASS 0x00000020
#define ICC_DATE_CLASSES 0x00000100

void WINAPI InitCommonControls(void);
BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

// ---- Shared message ranges, notification codes and colours ----------------

#define LVM_FIRST 0x1000
// Message blocks are spaced so that their numbers do not meet: the highest LVM_ number defined
// below is LVM_FIRST + 116 = 0x1074, the highest HDM_ number is 0x120F, and the tab control starts
// at 0x1300.
#define HDM_FIRST 0x1200
#define CCM_FIRST 0x2000

#define CCM_SETVERSION (CCM_FIRST + 0x7)
#define CCM_GETVERSION (CCM_FIRST + 0x8)
#define COMCTL32_VERSION 5

// Notification codes are negative numbers carried in NMHDR::code (a UINT).
#define NM_FIRST (0U - 0U)
// The subtraction wraps in unsigned arithmetic, so this is 0xFFFFFFFF. Keep comparisons with
// NMHDR::code unsigned; a signed wider copy of the code would no longer equal these constants.
#define NM_OUTOFMEMORY (NM_FIRST - 1)
#define NM_CLICK (NM_FIRST - 2)
#define NM_DBLCLK (NM_FIRST - 3)
#define NM_RETURN (NM_FIRST - 4)
#define NM_RCLICK (NM_FIRST - 5)
#define NM_RDBLCLK (NM_FIRST - 6)
#define NM_SETFOCUS (NM_FIRST - 7)
#define NM_KILLFOCUS (NM_FIRST - 8)
#define NM_CUSTOMDRAW (NM_FIRST - 12)
#define NM_HOVER (NM_FIRST - 13)

// Codes count downwards from here, so LVN_FIRST (0xFFFFFF9C) is numerically larger than LVN_LAST
// (0xFFFFFF39). A range test has to read code <= LVN_FIRST && code >= LVN_LAST; written the other
// way round it matches nothing.
#define LVN_FIRST (0U - 100U)
#define LVN_LAST (0U - 199U)
#define HDN_FIRST (0U - 300U)
#define HDN_LAST (0U - 399U)

// Both special colours have a non-zero top byte, which RGB() leaves at zero, so neither can be
// mistaken for a real colour.
#define CLR_NONE 0xFFFFFFFFL
#define CLR_DEFAULT 0xFF000000L

// Owner-draw control types of the common controls (DRAWITEMSTRUCT::CtlType).
#define ODT_HEADER 100
#define ODT_TAB 101
#define ODT_LISTVIEW 102

// ---- Custom draw -------------------------------------------------------------

#define CDRF_DODEFAULT 0x00000000
#define CDRF_NEWFONT 0x00000002
#define CDRF_SKIPDEFAULT 0x00000004
#define CDRF_NOTIFYPOSTPAINT 0x00000010
// This and CDRF_NOTIFYSUBITEMDRAW share the value 0x20; the stage being answered tells them apart.
// Returned from CDDS_PREPAINT it asks for a notification per item, returned from CDDS_ITEMPREPAINT
// it asks for one per sub-item.
#define CDRF_NOTIFYITEMDRAW 0x00000020
#define CDRF_NOTIFYSUBITEMDRAW 0x00000020
#define CDRF_NOTIFYPOSTERASE 0x00000040

// The four basic stages are numbers, not bits: CDDS_PREERASE (3) has the bits of both
// CDDS_PREPAINT (1) and CDDS_POSTPAINT (2). Compare whole values instead of testing single bits.
#define CDDS_PREPAINT 0x00000001
#define CDDS_POSTPAINT 0x00000002
#define CDDS_PREERASE 0x00000003
#define CDDS_POSTERASE 0x00000004
#define CDDS_ITEM 0x00010000
#define CDDS_ITEMPREPAINT (CDDS_ITEM | CDDS_PREPAINT)
#define CDDS_ITEMPOSTPAINT (CDDS_ITEM | CDDS_POSTPAINT)
#define CDDS_ITEMPREERASE (CDDS_ITEM | CDDS_PREERASE)
#define CDDS_ITEMPOSTERASE (CDDS_ITEM | CDDS_POSTERASE)
// This is a flag added to an item stage. Sub-item painting arrives as CDDS_ITEMPREPAINT |
// CDDS_SUBITEM = 0x30001, which a switch has to list as its own case because it does not equal
// CDDS_ITEMPREPAINT (0x10001).
#define CDDS_SUBITEM 0x00020000

#define CDIS_SELECTED 0x0001
#define CDIS_GRAYED 0x0002
#define CDIS_DISABLED 0x0004
#define CDIS_CHECKED 0x0008
#define CDIS_FOCUS 0x0010
#define CDIS_DEFAULT 0x0020
#define CDIS_HOT 0x0040
#define CDIS_MARKED 0x0080
#define CDIS_INDETERMINATE 0x0100

typedef struct tagNMCUSTOMDRAWINFO {
  NMHDR hdr;
  DWORD dwDrawStage;
  HDC hdc;
  RECT rc;
  // Pointer-sized, since its meaning depends on the control that sends the record; a list view
  // puts the item's index here.
  DWORD_PTR dwItemSpec;
  UINT uItemState;
  LPARAM lItemlParam;
} NMCUSTOMDRAW, *LPNMCUSTOMDRAW;

typedef struct tagNMLVCUSTOMDRAW {
  // This has to stay the first member. The lParam of WM_NOTIFY is first read as an NMHDR, then as
  // an NMCUSTOMDRAW, then as this record, and the three views agree only because each header sits
  // at offset 0.
  NMCUSTOMDRAW nmcd;
  // The two colours are also outputs: the handler overwrites them at an item or sub-item pre-paint
  // stage and the control then draws the text with them.
  COLORREF clrText;
  COLORREF clrTextBk;
  // Meaningful when the draw stage carries CDDS_SUBITEM; at the other stages there is no sub-item
  // to name.
  int iSubItem;
} NMLVCUSTOMDRAW, *LPNMLVCUSTOMDRAW;

// ---- Image lists -------------------------------------------------------------

struct _IMAGELIST;
// The structure is declared but not defined here, so callers can hold and pass the handle but
// cannot look inside it or copy the list by value.
typedef struct _IMAGELIST* HIMAGELIST;

#define ILC_MASK 0x0001
#define ILC_COLOR 0x0000
// The colour choices form one field, not independent bits. ILC_COLOR4 to ILC_COLOR32 equal their
// bits per pixel, so ILC_COLOR24 (0x18) contains the bits of both ILC_COLOR8 and ILC_COLOR16. Mask
// with 0xFE, which leaves out ILC_MASK, and compare the result as a whole.
#define ILC_COLORDDB 0x00FE
#define ILC_COLOR4 0x0004
#define ILC_COLOR8 0x0008
#define ILC_COLOR16 0x0010
#define ILC_COLOR24 0x0018
#define ILC_COLOR32 0x0020

#define ILD_NORMAL 0x0000
#define ILD_TRANSPARENT 0x0001
#define ILD_BLEND25 0x0002
#define ILD_BLEND50 0x0004
#define ILD_MASK 0x0010
#define ILD_IMAGE 0x0020
#define ILD_FOCUS ILD_BLEND25
#define ILD_SELECTED ILD_BLEND50

// cx and cy fix the size of the images in the list. The result is null on failure; otherwise the
// creator owns the list and releases it with ImageList_Destroy, unless a control has taken it over
// (see LVS_SHAREIMAGELISTS).
HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow);
BOOL WINAPI ImageList_Destroy(HIMAGELIST himl);
int WINAPI ImageList_GetImageCount(HIMAGELIST himl);
// Replaces image i with a copy of the icon; i == -1 appends. Returns the
// image's index, or -1.
int WINAPI ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon);
// The list stores a copy, so the caller still owns hicon afterwards and has to destroy it if it
// created it.
#define ImageList_AddIcon(himl, hicon) ImageList_ReplaceIcon(himl, -1, hicon)
// Removes image i; i == -1 removes every image.
BOOL WINAPI ImageList_Remove(HIMAGELIST himl, int i);
// Since -1 means the whole list here and is also the failure result of ImageList_ReplaceIcon,
// check a stored index before passing it to ImageList_Remove; an unchecked failure would empty the
// list.
#define ImageList_RemoveAll(himl) ImageList_Remove(himl, -1)
BOOL WINAPI ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle);
// Returns a new icon made from image i; the caller destroys it.
HICON WINAPI ImageList_GetIcon(HIMAGELIST himl, int i, UINT flags);
BOOL WINAPI ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
// Sets the image size and removes every image, as on the platform.
BOOL WINAPI ImageList_SetIconSize(HIMAGELIST himl, int cx, int cy);
// Returns the previous colour, so a caller can restore it later. CLR_NONE makes the list draw
// without a background fill, which lets masked images show what lies under them.
COLORREF WINAPI ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk);
COLORREF WINAPI ImageList_GetBkColor(HIMAGELIST himl);

// ---- Header control ------------------------------------------------------------

#define WC_HEADERW TEXT("SysHeader32")
#define WC_HEADER WC_HEADERW

#define HDS_HORZ 0x0000
#define HDS_BUTTONS 0x0002
#define HDS_HOTTRACK 0x0004
#define HDS_HIDDEN 0x0008
#define HDS_DRAGDROP 0x0040
#define HDS_FULLDRAG 0x0080

#define HDI_WIDTH 0x0001
// Shares the bit of HDI_WIDTH because both describe the single field cxy; the two cannot be
// requested separately.
#define HDI_HEIGHT HDI_WIDTH
#define HDI_TEXT 0x0002
#define HDI_FORMAT 0x0004
#define HDI_LPARAM 0x0008
#define HDI_BITMAP 0x0010
#define HDI_IMAGE 0x0020
#define HDI_DI_SETITEM 0x0040
#define HDI_ORDER 0x0080

#define HDF_LEFT 0x0000
#define HDF_RIGHT 0x0001
#define HDF_CENTER 0x0002
// HDF_LEFT is zero and cannot be found with a bit test. Mask fmt with this value first, then
// compare: (fmt & HDF_JUSTIFYMASK) == HDF_LEFT.
#define HDF_JUSTIFYMASK 0x0003
#define HDF_IMAGE 0x0800
#define HDF_BITMAP_ON_RIGHT 0x1000
#define HDF_BITMAP 0x2000
#define HDF_STRING 0x4000
#define HDF_OWNERDRAW 0x8000

typedef struct _HD_ITEMW {
  // Says which of the other fields take part. A field whose HDI_ bit is missing is ignored when
  // setting and not filled in when getting, so its content must not be relied on.
  UINT mask;
  int cxy;
  LPWSTR pszText;
  HBITMAP hbm;
  // Size of the pszText buffer in characters, not bytes, and used when text is fetched. For WCHAR
  // buf[64] it is 64; sizeof(buf) would overstate the room.
  int cchTextMax;
  int fmt;
  LPARAM lParam;
  int iImage;
  // The position on screen, counted from the left, which differs from the item's index once
  // columns have been moved. HDM_ORDERTOINDEX translates a position back to an index.
  int iOrder;
} HDITEMW, *LPHDITEMW;
typedef HDITEMW HDITEM;
typedef LPHDITEMW LPHDITEM;

typedef struct _HD_LAYOUT {
  // Both pointers must refer to the caller's own storage. The header reads the available area from
  // prc, writes its proposed placement to pwpos, and shrinks prc to what remains below it.
  RECT* prc;
  WINDOWPOS* pwpos;
} HDLAYOUT, *LPHDLAYOUT;

#define HHT_NOWHERE 0x0001
#define HHT_ONHEADER 0x0002
#define HHT_ONDIVIDER 0x0004
#define HHT_ONDIVOPEN 0x0008
#define HHT_ABOVE 0x0100
#define HHT_BELOW 0x0200
#define HHT_TORIGHT 0x0400
#define HHT_TOLEFT 0x0800

typedef struct _HD_HITTESTINFO {
  // Input in the header's client coordinates; flags and iItem are the answer that HDM_HITTEST
  // writes back.
  POINT pt;
  UINT flags;
  int iItem;
} HDHITTESTINFO, *LPHDHITTESTINFO;

#define HDM_GETITEMCOUNT (HDM_FIRST + 0)
#define HDM_DELETEITEM (HDM_FIRST + 2)
#define HDM_LAYOUT (HDM_FIRST + 5)
#define HDM_HITTEST (HDM_FIRST + 6)
#define HDM_GETITEMRECT (HDM_FIRST + 7)
#define HDM_SETIMAGELIST (HDM_FIRST + 8)
#define HDM_GETIMAGELIST (HDM_FIRST + 9)
#define HDM_INSERTITEMW (HDM_FIRST + 10)
#define HDM_GETITEMW (HDM_FIRST + 11)
#define HDM_SETITEMW (HDM_FIRST + 12)
#define HDM_ORDERTOINDEX (HDM_FIRST + 15)
#define HDM_INSERTITEM HDM_INSERTITEMW
#define HDM_GETITEM HDM_GETITEMW
#define HDM_SETITEM HDM_SETITEMW

typedef struct tagNMHEADERW {
  NMHDR hdr;
  int iItem;
  int iButton;
  // May be null for notifications that carry no item data, so test it before use, then look at its
  // mask to see which fields are valid.
  HDITEMW* pitem;
} NMHEADERW, *LPNMHEADERW;
typedef NMHEADERW NMHEADER;
typedef LPNMHEADERW LPNMHEADER;

// The W codes start 20 below the base of the block, so this is 0U - 320 = 0xFFFFFEC0. The names
// without the suffix further down are plain aliases of these.
#define HDN_ITEMCHANGINGW (HDN_FIRST - 20)
#define HDN_ITEMCHANGEDW (HDN_FIRST - 21)
#define HDN_ITEMCLICKW (HDN_FIRST - 22)
#define HDN_ITEMDBLCLICKW (HDN_FIRST - 23)
#define HDN_DIVIDERDBLCLICKW (HDN_FIRST - 25)
#define HDN_BEGINTRACKW (HDN_FIRST - 26)
#define HDN_ENDTRACKW (HDN_FIRST - 27)
#define HDN_TRACKW (HDN_FIRST - 28)
#define HDN_ITEMCHANGING HDN_ITEMCHANGINGW
#define HDN_ITEMCHANGED HDN_ITEMCHANGEDW
#define HDN_ITEMCLICK HDN_ITEMCLICKW
#define HDN_ITEMDBLCLICK HDN_ITEMDBLCLICKW
#define HDN_DIVIDERDBLCLICK HDN_DIVIDERDBLCLICKW
#define HDN_BEGINTRACK HDN_BEGINTRACKW
#define HDN_ENDTRACK HDN_ENDTRACKW
#define HDN_TRACK HDN_TRACKW

#define Header_GetItemCount(hwnd) (int)SendMessageW((hwnd), HDM_GETITEMCOUNT, 0, 0)
// The index goes through int before WPARAM so that a negative value is sign-extended to the full
// message parameter. The header appends when the index is at or beyond the item count, and the
// result is the new index or -1.
#define Header_InsertItem(hwnd, i, phdi) \
  (int)SendMessageW((hwnd), HDM_INSERTITEMW, (WPARAM)(int)(i), (LPARAM)(const HDITEMW*)(phdi))
#define Header_DeleteItem(hwnd, i) (BOOL)SendMessageW((hwnd), HDM_DELETEITEM, (WPARAM)(int)(i), 0)
#define Header_GetItem(hwnd, i, phdi) \
  (BOOL)SendMessageW((hwnd), HDM_GETITEMW, (WPARAM)(int)(i), (LPARAM)(HDITEMW*)(phdi))
#define Header_SetItem(hwnd, i, phdi) \
  (BOOL)SendMessageW((hwnd), HDM_SETITEMW, (WPARAM)(int)(i), (LPARAM)(const HDITEMW*)(phdi))
#define Header_Layout(hwnd, playout) (BOOL)SendMessageW((hwnd), HDM_LAYOUT, 0, (LPARAM)(HDLAYOUT*)(playout))
#define Header_GetItemRect(hwnd, i, prc) \
  (BOOL)SendMessageW((hwnd), HDM_GETITEMRECT, (WPARAM)(int)(i), (LPARAM)(RECT*)(prc))

// ---- List view -------------------------------------------------------------------

#define WC_LISTVIEWW TEXT("SysListView32")
#define WC_LISTVIEW WC_LISTVIEWW

// The view type is a two-bit number: LVS_LIST (3) contains the bits of LVS_REPORT and
// LVS_SMALLICON, and LVS_ICON is zero. Compare (style & LVS_TYPEMASK) with the wanted type instead
// of testing a bit.
#define LVS_ICON 0x0000
#define LVS_REPORT 0x0001
#define LVS_SMALLICON 0x0002
#define LVS_LIST 0x0003
#define LVS_TYPEMASK 0x0003
#define LVS_SINGLESEL 0x0004
#define LVS_SHOWSELALWAYS 0x0008
#define LVS_SORTASCENDING 0x0010
#define LVS_SORTDESCENDING 0x0020
// Without this style the list view destroys its assigned image lists when it is destroyed. Set it
// when a list is shared between controls or the program destroys the list itself; otherwise the
// handle would be released twice.
#define LVS_SHAREIMAGELISTS 0x0040
#define LVS_NOLABELWRAP 0x0080
#define LVS_AUTOARRANGE 0x0100
#define LVS_EDITLABELS 0x0200
#define LVS_OWNERDRAWFIXED 0x0400
// The control stores no items of its own; it knows a count set with LVM_SETITEMCOUNT and asks for
// contents through LVN_GETDISPINFO. The parent therefore has to answer for the rows being drawn.
#define LVS_OWNERDATA 0x1000
#define LVS_NOSCROLL 0x2000
#define LVS_TYPESTYLEMASK 0xFC00
#define LVS_ALIGNTOP 0x0000
#define LVS_ALIGNLEFT 0x0800
// The mask 0x0C00 also covers 0x0400, the bit of LVS_OWNERDRAWFIXED. With both that style and
// LVS_ALIGNLEFT set, the masked value is 0x0C00, which does not equal LVS_ALIGNLEFT (0x0800).
#define LVS_ALIGNMASK 0x0C00
#define LVS_NOCOLUMNHEADER 0x4000
#define LVS_NOSORTHEADER 0x8000

// Extended styles live in the control and are set by LVM_SETEXTENDEDLISTVIEWSTYLE, not in the
// window style. The numbers overlap: LVS_EX_GRIDLINES and LVS_REPORT are both 1, so passing one
// set where the other belongs changes something unrelated.
#define LVS_EX_GRIDLINES 0x00000001
#define LVS_EX_SUBITEMIMAGES 0x00000002
// The check mark is kept as the state image: index 1 is unchecked and 2 is checked. A checked row
// thus has (state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2), which is 0x2000.
#define LVS_EX_CHECKBOXES 0x00000004
#define LVS_EX_TRACKSELECT 0x00000008
#define LVS_EX_HEADERDRAGDROP 0x00000010
#define LVS_EX_FULLROWSELECT 0x00000020
#define LVS_EX_ONECLICKACTIVATE 0x00000040
#define LVS_EX_TWOCLICKACTIVATE 0x00000080
#define LVS_EX_FLATSB 0x00000100
#define LVS_EX_INFOTIP 0x00000400
#define LVS_EX_LABELTIP 0x00004000
#define LVS_EX_BORDERSELECT 0x00008000
#define LVS_EX_DOUBLEBUFFER 0x00010000

#define LVSIL_NORMAL 0
#define LVSIL_SMALL 1
#define LVSIL_STATE 2

#define LVIF_TEXT 0x0001
#define LVIF_IMAGE 0x0002
#define LVIF_PARAM 0x0004
#define LVIF_STATE 0x0008
#define LVIF_INDENT 0x0010
#define LVIF_NORECOMPUTE 0x0800
// Set by the handler of LVN_GETDISPINFO in its reply to make the control keep the supplied data,
// so it does not ask for the same value again.
#define LVIF_DI_SETITEM 0x1000

#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002
#define LVIS_CUT 0x0004
#define LVIS_DROPHILITED 0x0008
#define LVIS_ACTIVATING 0x0020
#define LVIS_OVERLAYMASK 0x0F00
#define LVIS_STATEIMAGEMASK 0xF000
// Moves a one-based image index into bits 12 to 15: 2 becomes 0x2000, and 0 means no state image.
// The field has four bits, so 16 becomes 0x10000 and falls outside LVIS_STATEIMAGEMASK.
#define INDEXTOSTATEIMAGEMASK(i) ((i) << 12)
#define INDEXTOOVERLAYMASK(i) ((i) << 8)

// A marker, not an address. Code that receives a pszText has to compare it with this value before
// reading characters through it; the control fetches such text with LVN_GETDISPINFO when it needs
// it.
#define LPSTR_TEXTCALLBACKW ((LPWSTR)(LONG_PTR)-1)
#define LPSTR_TEXTCALLBACK LPSTR_TEXTCALLBACKW
// Has the same value as the failure result of ImageList_ReplaceIcon. Storing an unchecked failed
// index in iImage therefore turns into a request for the image by callback; I_IMAGENONE is the
// value for no image.
#define I_IMAGECALLBACK (-1)
#define I_IMAGENONE (-2)

typedef struct tagLVITEMW {
  UINT mask;
  int iItem;
  // Zero names the item itself, that is the first column; further columns start at 1.
  int iSubItem;
  UINT state;
  // Limits which bits of state are used. With state = LVIS_SELECTED and stateMask = LVIS_SELECTED
  // | LVIS_FOCUSED the item becomes selected and loses the focus, while its other state bits stay
  // as they are.
  UINT stateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  // Pointer-sized, so it can hold the address of the program's own record. The sort callback
  // receives this value rather than an index, so it has to identify the row by itself.
  LPARAM lParam;
  int iIndent;
  int iGroupId;
} LVITEMW, *LPLVITEMW;
typedef LVITEMW LVITEM;
typedef LPLVITEMW LPLVITEM;
typedef LVITEMW LV_ITEM;

#define LVCF_FMT 0x0001
#define LVCF_WIDTH 0x0002
#define LVCF_TEXT 0x0004
#define LVCF_SUBITEM 0x0008
#define LVCF_IMAGE 0x0010
#define LVCF_ORDER 0x0020

#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002
#define LVCFMT_JUSTIFYMASK 0x0003
#define LVCFMT_IMAGE 0x0800
#define LVCFMT_BITMAP_ON_RIGHT 0x1000
// Most format bits match the header's HDF_ values, but this one equals HDF_OWNERDRAW (0x8000).
// Copying a column's fmt unmasked into a header item would therefore mark that item as
// owner-drawn.
#define LVCFMT_COL_HAS_IMAGES 0x8000

typedef struct tagLVCOLUMNW {
  UINT mask;
  int fmt;
  int cx;
  LPWSTR pszText;
  int cchTextMax;
  int iSubItem;
  int iImage;
  int iOrder;
} LVCOLUMNW, *LPLVCOLUMNW;
typedef LVCOLUMNW LVCOLUMN;
typedef LPLVCOLUMNW LPLVCOLUMN;
typedef LVCOLUMNW LV_COLUMN;

// The two negative widths are requests to measure, not sizes, so a width computed by the program
// must not be allowed to drop below zero.
#define LVSCW_AUTOSIZE (-1)
#define LVSCW_AUTOSIZE_USEHEADER (-2)

#define LVNI_ALL 0x0000
#define LVNI_FOCUSED 0x0001
#define LVNI_SELECTED 0x0002
#define LVNI_CUT 0x0004
#define LVNI_DROPHILITED 0x0008
#define LVNI_ABOVE 0x0100
#define LVNI_BELOW 0x0200
#define LVNI_TOLEFT 0x0400
#define LVNI_TORIGHT 0x0800

// The LVIR_ code travels to the control in the left member of the rectangle that also receives the
// answer; see ListView_GetItemRect.
#define LVIR_BOUNDS 0
#define LVIR_ICON 1
#define LVIR_LABEL 2
#define LVIR_SELECTBOUNDS 3

#define LVHT_NOWHERE 0x0001
#define LVHT_ONITEMICON 0x0002
#define LVHT_ONITEMLABEL 0x0004
#define LVHT_ONITEMSTATEICON 0x0008
#define LVHT_ONITEM (LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON)
// Shares 0x0008 with LVHT_ONITEMSTATEICON, so flags alone cannot separate a point above the list
// from one on a state icon. Use iItem as well: it is -1 when no item was hit.
#define LVHT_ABOVE 0x0008
#define LVHT_BELOW 0x0010
#define LVHT_TORIGHT 0x0020
#define LVHT_TOLEFT 0x0040

typedef struct tagLVHITTESTINFO {
  POINT pt;
  UINT flags;
  int iItem;
  // Filled in by LVM_SUBITEMHITTEST; after a plain LVM_HITTEST it should not be read as the column
  // that was hit.
  int iSubItem;
} LVHITTESTINFO, *LPLVHITTESTINFO;

#define LVFI_PARAM 0x0001
#define LVFI_STRING 0x0002
#define LVFI_PARTIAL 0x0008
#define LVFI_WRAP 0x0020
#define LVFI_NEARESTXY 0x0040

typedef struct tagLVFINDINFOW {
  UINT flags;
  LPCWSTR psz;
  LPARAM lParam;
  POINT pt;
  UINT vkDirection;
} LVFINDINFOW, *LPLVFINDINFOW;
typedef LVFINDINFOW LVFINDINFO;

// The sort callback: negative when the first item belongs before the second,
// positive when after, zero when equal.
typedef int(CALLBACK* PFNLVCOMPARE)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

#define LVM_GETBKCOLOR (LVM_FIRST + 0)
#define LVM_SETBKCOLOR (LVM_FIRST + 1)
#define LVM_GETIMAGELIST (LVM_FIRST + 2)
#define LVM_SETIMAGELIST (LVM_FIRST + 3)
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_DELETEITEM (LVM_FIRST + 8)
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
#define LVM_GETCALLBACKMASK (LVM_FIRST + 10)
#define LVM_SETCALLBACKMASK (LVM_FIRST + 11)
#define LVM_GETNEXTITEM (LVM_FIRST + 12)
#define LVM_GETITEMRECT (LVM_FIRST + 14)
#define LVM_SETITEMPOSITION (LVM_FIRST + 15)
#define LVM_GETITEMPOSITION (LVM_FIRST + 16)
#define LVM_HITTEST (LVM_FIRST + 18)
#define LVM_ENSUREVISIBLE (LVM_FIRST + 19)
#define LVM_SCROLL (LVM_FIRST + 20)
#define LVM_REDRAWITEMS (LVM_FIRST + 21)
#define LVM_ARRANGE (LVM_FIRST + 22)
#define LVM_DELETECOLUMN (LVM_FIRST + 28)
#define LVM_GETCOLUMNWIDTH (LVM_FIRST + 29)
#define LVM_SETCOLUMNWIDTH (LVM_FIRST + 30)
#define LVM_GETHEADER (LVM_FIRST + 31)
#define LVM_GETVIEWRECT (LVM_FIRST + 34)
#define LVM_GETTEXTCOLOR (LVM_FIRST + 35)
#define LVM_SETTEXTCOLOR (LVM_FIRST + 36)
#define LVM_GETTEXTBKCOLOR (LVM_FIRST + 37)
#define LVM_SETTEXTBKCOLOR (LVM_FIRST + 38)
#define LVM_GETTOPINDEX (LVM_FIRST + 39)
#define LVM_GETCOUNTPERPAGE (LVM_FIRST + 40)
#define LVM_GETORIGIN (LVM_FIRST + 41)
#define LVM_UPDATE (LVM_FIRST + 42)
#define LVM_SETITEMSTATE (LVM_FIRST + 43)
#define LVM_GETITEMSTATE (LVM_FIRST + 44)
#define LVM_SETITEMCOUNT (LVM_FIRST + 47)
#define LVM_SORTITEMS (LVM_FIRST + 48)
#define LVM_GETSELECTEDCOUNT (LVM_FIRST + 50)
#define LVM_GETITEMSPACING (LVM_FIRST + 51)
#define LVM_SETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 54)
#define LVM_GETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 55)
#define LVM_GETSUBITEMRECT (LVM_FIRST + 56)
#define LVM_SUBITEMHITTEST (LVM_FIRST + 57)
#define LVM_SETCOLUMNORDERARRAY (LVM_FIRST + 58)
#define LVM_GETCOLUMNORDERARRAY (LVM_FIRST + 59)
#define LVM_GETSELECTIONMARK (LVM_FIRST + 66)
#define LVM_SETSELECTIONMARK (LVM_FIRST + 67)
#define LVM_GETITEMW (LVM_FIRST + 75)
#define LVM_SETITEMW (LVM_FIRST + 76)
#define LVM_INSERTITEMW (LVM_FIRST + 77)
#define LVM_FINDITEMW (LVM_FIRST + 83)
#define LVM_GETSTRINGWIDTHW (LVM_FIRST + 87)
#define LVM_GETCOLUMNW (LVM_FIRST + 95)
#define LVM_SETCOLUMNW (LVM_FIRST + 96)
#define LVM_INSERTCOLUMNW (LVM_FIRST + 97)
#define LVM_GETITEMTEXTW (LVM_FIRST + 115)
#define LVM_SETITEMTEXTW (LVM_FIRST + 116)
#define LVM_GETITEM LVM_GETITEMW
#define LVM_SETITEM LVM_SETITEMW
#define LVM_INSERTITEM LVM_INSERTITEMW
#define LVM_FINDITEM LVM_FINDITEMW
#define LVM_GETSTRINGWIDTH LVM_GETSTRINGWIDTHW
#define LVM_GETCOLUMN LVM_GETCOLUMNW
#define LVM_SETCOLUMN LVM_SETCOLUMNW
#define LVM_INSERTCOLUMN LVM_INSERTCOLUMNW
#define LVM_GETITEMTEXT LVM_GETITEMTEXTW
#define LVM_SETITEMTEXT LVM_SETITEMTEXTW

// Notification records.
typedef struct tagNMLISTVIEW {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  // To catch a selection change, check that uChanged has LVIF_STATE, then compare the two states:
  // (uNewState ^ uOldState) & LVIS_SELECTED is non-zero when the selection bit flipped. Other
  // state changes, such as focus, arrive through the same notification.
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
} NMLISTVIEW, *LPNMLISTVIEW;
typedef NMLISTVIEW NM_LISTVIEW;

// NM_CLICK and NM_DBLCLK from a list view: NMLISTVIEW plus the key flags.
typedef struct tagNMITEMACTIVATE {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
  // The fields before this one repeat NMLISTVIEW in the same order, so either type can read them.
  // This one lies beyond the end of NMLISTVIEW and may be read only when the sender really
  // supplied the longer record.
  UINT uKeyFlags;
} NMITEMACTIVATE, *LPNMITEMACTIVATE;

#define LVKF_ALT 0x0001
#define LVKF_CONTROL 0x0002
#define LVKF_SHIFT 0x0004

// The platform declares this record with byte packing: flags follows wVKey
// directly, at offset 2 after the header.
#pragma pack(push, 1)
typedef struct tagLVKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  // With the platform's 12-byte NMHDR this lies at offset 14, where normal alignment would give
  // 16. The field is unaligned, so read it through the structure and do not keep a plain UINT
  // pointer to it.
  UINT flags;
} NMLVKEYDOWN, *LPNMLVKEYDOWN;
#pragma pack(pop)

typedef struct tagLVDISPINFOW {
  NMHDR hdr;
  // On LVN_GETDISPINFO, item.mask lists what the control wants. The handler fills in those fields,
  // either copying text of at most cchTextMax characters into pszText or pointing pszText at a
  // string that outlives the call.
  LVITEMW item;
} NMLVDISPINFOW, *LPNMLVDISPINFOW;
typedef NMLVDISPINFOW NMLVDISPINFO;

// Sent before the change takes effect, and a TRUE result refuses it. LVN_ITEMCHANGED comes
// afterwards and can no longer prevent anything.
#define LVN_ITEMCHANGING (LVN_FIRST - 0)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#define LVN_INSERTITEM (LVN_FIRST - 2)
// The place to release what an item's lParam points to, since it is sent while the item is being
// removed.
#define LVN_DELETEITEM (LVN_FIRST - 3)
#define LVN_DELETEALLITEMS (LVN_FIRST - 4)
#define LVN_COLUMNCLICK (LVN_FIRST - 8)
#define LVN_BEGINDRAG (LVN_FIRST - 9)
#define LVN_BEGINRDRAG (LVN_FIRST - 11)
#define LVN_ODCACHEHINT (LVN_FIRST - 13)
#define LVN_ITEMACTIVATE (LVN_FIRST - 14)
#define LVN_ODSTATECHANGED (LVN_FIRST - 15)
#define LVN_HOTTRACK (LVN_FIRST - 21)
#define LVN_KEYDOWN (LVN_FIRST - 55)
#define LVN_MARQUEEBEGIN (LVN_FIRST - 56)
#define LVN_GETDISPINFOW (LVN_FIRST - 77)
#define LVN_SETDISPINFOW (LVN_FIRST - 78)
#define LVN_GETDISPINFO LVN_GETDISPINFOW
#define LVN_SETDISPINFO LVN_SETDISPINFOW

// Message wrappers, as the platform's header has them.
#define ListView_GetBkColor(hwnd) (COLORREF)SendMessageW((hwnd), LVM_GETBKCOLOR, 0, 0)
#define ListView_SetBkColor(hwnd, clrBk) (BOOL)SendMessageW((hwnd), LVM_SETBKCOLOR, 0, (LPARAM)(COLORREF)(clrBk))
#define ListView_SetTextBkColor(hwnd, clr) (BOOL)SendMessageW((hwnd), LVM_SETTEXTBKCOLOR, 0, (LPARAM)(COLORREF)(clr))
#define ListView_SetTextColor(hwnd, clr) (BOOL)SendMessageW((hwnd), LVM_SETTEXTCOLOR, 0, (LPARAM)(COLORREF)(clr))
#define ListView_GetImageList(hwnd, iImageList) \
  (HIMAGELIST)SendMessageW((hwnd), LVM_GETIMAGELIST, (WPARAM)(INT)(iImageList), 0)
// Returns the list that was assigned before, or null. The control lets go of that old list without
// destroying it, so the caller has to deal with it.
#define ListView_SetImageList(hwnd, himl, iImageList) \
  (HIMAGELIST)SendMessageW((hwnd), LVM_SETIMAGELIST, (WPARAM)(iImageList), (LPARAM)(HIMAGELIST)(himl))
#define ListView_GetItemCount(hwnd) (int)SendMessageW((hwnd), LVM_GETITEMCOUNT, 0, 0)
#define ListView_GetItem(hwnd, pitem) (BOOL)SendMessageW((hwnd), LVM_GETITEMW, 0, (LPARAM)(LVITEMW*)(pitem))
#define ListView_SetItem(hwnd, pitem) (BOOL)SendMessageW((hwnd), LVM_SETITEMW, 0, (LPARAM)(const LVITEMW*)(pitem))
// Use the returned index for later calls, not the requested iItem: with a sorting style the
// control picks the place itself. The result is -1 on failure.
#define ListView_InsertItem(hwnd, pitem) \
  (int)SendMessageW((hwnd), LVM_INSERTITEMW, 0, (LPARAM)(const LVITEMW*)(pitem))
// Items after the deleted one move down by one. A loop that deletes several rows should run from
// the highest index to the lowest, or it skips the row that slides into the gap.
#define ListView_DeleteItem(hwnd, i) (BOOL)SendMessageW((hwnd), LVM_DELETEITEM, (WPARAM)(int)(i), 0)
#define ListView_DeleteAllItems(hwnd) (BOOL)SendMessageW((hwnd), LVM_DELETEALLITEMS, 0, 0)
// The search begins after item i, so -1 starts at the top and feeding each result back in visits
// the matches in turn until -1 is returned.
#define ListView_GetNextItem(hwnd, i, flags) \
  (int)SendMessageW((hwnd), LVM_GETNEXTITEM, (WPARAM)(int)(i), MAKELPARAM((flags), 0))
#define ListView_FindItem(hwnd, iStart, plvfi) \
  (int)SendMessageW((hwnd), LVM_FINDITEMW, (WPARAM)(int)(iStart), (LPARAM)(const LVFINDINFOW*)(plvfi))
// The LVIR_ code is written to prc->left before sending, because the rectangle is both request and
// answer. prc is evaluated several times, so an argument with side effects such as p++ would go
// wrong. A null prc is passed on without being written to.
#define ListView_GetItemRect(hwnd, i, prc, code)                                                    \
  (BOOL)((prc) ? (((RECT*)(prc))->left = (code), SendMessageW((hwnd), LVM_GETITEMRECT, (WPARAM)(int)(i), \
                                                              (LPARAM)(RECT*)(prc)))                 \
               : SendMessageW((hwnd), LVM_GETITEMRECT, (WPARAM)(int)(i), (LPARAM)(RECT*)(prc)))
// The request uses two members: top carries the sub-item and left the LVIR_ code, and both are
// overwritten by the answer, so a loop must go through the macro for each cell. Note that code
// comes before prc here, while ListView_GetItemRect takes them the other way round.
#define ListView_GetSubItemRect(hwnd, iItem, iSubItem, code, prc)                                 \
  (BOOL)SendMessageW((hwnd), LVM_GETSUBITEMRECT, (WPARAM)(int)(iItem),                           \
                     ((prc) ? ((((LPRECT)(prc))->top = (iSubItem)), (((LPRECT)(prc))->left = (code)), \
                               (LPARAM)(prc))                                                      \
                            : (LPARAM)(LPRECT)NULL))
#define ListView_GetItemPosition(hwnd, i, ppt) \
  (BOOL)SendMessageW((hwnd), LVM_GETITEMPOSITION, (WPARAM)(int)(i), (LPARAM)(POINT*)(ppt))
#define ListView_HitTest(hwnd, pinfo) (int)SendMessageW((hwnd), LVM_HITTEST, 0, (LPARAM)(LVHITTESTINFO*)(pinfo))
#define ListView_SubItemHitTest(hwnd, plvhti) \
  (int)SendMessageW((hwnd), LVM_SUBITEMHITTEST, 0, (LPARAM)(LVHITTESTINFO*)(plvhti))
#define ListView_EnsureVisible(hwnd, i, fPartialOK) \
  (BOOL)SendMessageW((hwnd), LVM_ENSUREVISIBLE, (WPARAM)(int)(i), MAKELPARAM((fPartialOK), 0))
#define ListView_Scroll(hwnd, dx, dy) (BOOL)SendMessageW((hwnd), LVM_SCROLL, (WPARAM)(int)(dx), (LPARAM)(int)(dy))
#define ListView_RedrawItems(hwnd, iFirst, iLast) \
  (BOOL)SendMessageW((hwnd), LVM_REDRAWITEMS, (WPARAM)(int)(iFirst), (LPARAM)(int)(iLast))
#define ListView_GetColumn(hwnd, iCol, pcol) \
  (BOOL)SendMessageW((hwnd), LVM_GETCOLUMNW, (WPARAM)(int)(iCol), (LPARAM)(LVCOLUMNW*)(pcol))
#define ListView_SetColumn(hwnd, iCol, pcol) \
  (BOOL)SendMessageW((hwnd), LVM_SETCOLUMNW, (WPARAM)(int)(iCol), (LPARAM)(const LVCOLUMNW*)(pcol))
#define ListView_InsertColumn(hwnd, iCol, pcol) \
  (int)SendMessageW((hwnd), LVM_INSERTCOLUMNW, (WPARAM)(int)(iCol), (LPARAM)(const LVCOLUMNW*)(pcol))
#define ListView_DeleteColumn(hwnd, iCol) (BOOL)SendMessageW((hwnd), LVM_DELETECOLUMN, (WPARAM)(int)(iCol), 0)
#define ListView_GetColumnWidth(hwnd, iCol) (int)SendMessageW((hwnd), LVM_GETCOLUMNWIDTH, (WPARAM)(int)(iCol), 0)
// MAKELPARAM keeps the low 16 bits of cx, so LVSCW_AUTOSIZE (-1) is sent as 0x0000FFFF. The
// receiver gets -1 back only by reading the low word as a signed 16-bit number, which also limits
// ordinary widths to 32767.
#define ListView_SetColumnWidth(hwnd, iCol, cx) \
  (BOOL)SendMessageW((hwnd), LVM_SETCOLUMNWIDTH, (WPARAM)(int)(iCol), MAKELPARAM((cx), 0))
#define ListView_GetHeader(hwnd) (HWND)SendMessageW((hwnd), LVM_GETHEADER, 0, 0)
#define ListView_GetTopIndex(hwnd) (int)SendMessageW((hwnd), LVM_GETTOPINDEX, 0, 0)
#define ListView_GetCountPerPage(hwnd) (int)SendMessageW((hwnd), LVM_GETCOUNTPERPAGE, 0, 0)
// Only state and stateMask are set in the local record and the index travels in wParam, so the
// receiver must not read the remaining, uninitialised fields. An index of -1 applies the change to
// all items. The do/while wrapper makes the macro a single statement that is usable in an unbraced
// if/else.
#define ListView_SetItemState(hwnd, i, data, mask)         \
  do {                                                      \
    LVITEMW lvi_;                                           \
    lvi_.stateMask = (mask);                                \
    lvi_.state = (data);                                    \
    SendMessageW((hwnd), LVM_SETITEMSTATE, (WPARAM)(i), (LPARAM)&lvi_); \
  } while (0)
#define ListView_GetItemState(hwnd, i, mask) (UINT)SendMessageW((hwnd), LVM_GETITEMSTATE, (WPARAM)(i), (LPARAM)(mask))
// The parameters end in an underscore because the preprocessor would otherwise also replace the
// member names: a parameter called iSubItem would rewrite lvi_.iSubItem. The macro is a statement
// and yields no length; text that does not fit in cchTextMax_ characters, terminator included, is
// cut.
#define ListView_GetItemText(hwnd, i, iSubItem_, pszText_, cchTextMax_) \
  do {                                                                    \
    LVITEMW lvi_;                                                         \
    lvi_.iSubItem = (iSubItem_);                                          \
    lvi_.cchTextMax = (cchTextMax_);                                      \
    lvi_.pszText = (pszText_);                                            \
    SendMessageW((hwnd), LVM_GETITEMTEXTW, (WPARAM)(i), (LPARAM)&lvi_);   \
  } while (0)
#define ListView_SetItemText(hwnd, i, iSubItem_, pszText_)             \
  do {                                                                 \
    LVITEMW lvi_;                                                      \
    lvi_.iSubItem = (iSubItem_);                                       \
    lvi_.pszText = (pszText_);                                         \
    SendMessageW((hwnd), LVM_SETITEMTEXTW, (WPARAM)(i), (LPARAM)&lvi_); \
  } while (0)
// lPrm reaches the callback unchanged as lParamSort, for instance to carry the column and
// direction. Sorting changes item indexes, so any index saved beforehand is stale.
#define ListView_SortItems(hwnd, pfnCompare, lPrm) \
  (BOOL)SendMessageW((hwnd), LVM_SORTITEMS, (WPARAM)(LPARAM)(lPrm), (LPARAM)(PFNLVCOMPARE)(pfnCompare))
#define ListView_GetSelectedCount(hwnd) (UINT)SendMessageW((hwnd), LVM_GETSELECTEDCOUNT, 0, 0)
#define ListView_GetStringWidth(hwnd, psz) (int)SendMessageW((hwnd), LVM_GETSTRINGWIDTHW, 0, (LPARAM)(LPCWSTR)(psz))
// The zero in wParam means no mask, so dw replaces the whole set of extended styles and bits left
// out are switched off.
#define ListView_SetExtendedListViewStyle(hwnd, dw) \
  (DWORD) SendMessageW((hwnd), LVM_SETEXTENDEDLISTVIEWSTYLE, 0, (LPARAM)(dw))
// Changes just the bits in dwMask. With dwMask and dw both LVS_EX_FULLROWSELECT (0x20), existing
// grid lines (0x1) remain; the macro without a mask would remove them.
#define ListView_SetExtendedListViewStyleEx(hwnd, dwMask, dw) \
  (DWORD) SendMessageW((hwnd), LVM_SETEXTENDEDLISTVIEWSTYLE, (WPARAM)(dwMask), (LPARAM)(dw))
#define ListView_GetExtendedListViewStyle(hwnd) (DWORD) SendMessageW((hwnd), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0)

// ---- Tab control ---------------------------------------------------------------

#define WC_TABCONTROLW TEXT("SysTabControl32")
#define WC_TABCONTROL WC_TABCONTROLW

#define TCS_SCROLLOPPOSITE 0x0001
#define TCS_BOTTOM 0x0002
// The same bit as TCS_BOTTOM; TCS_VERTICAL decides whether it means the bottom edge or the right
// one.
#define TCS_RIGHT 0x0002
#define TCS_MULTISELECT 0x0004
#define TCS_FLATBUTTONS 0x0008
#define TCS_FORCEICONLEFT 0x0010
#define TCS_FORCELABELLEFT 0x0020
#define TCS_HOTTRACK 0x0040
#define TCS_VERTICAL 0x0080
#define TCS_TABS 0x0000
#define TCS_BUTTONS 0x0100
#define TCS_SINGLELINE 0x0000
#define TCS_MULTILINE 0x0200
#define TCS_RIGHTJUSTIFY 0x0000
#define TCS_FIXEDWIDTH 0x0400
#define TCS_RAGGEDRIGHT 0x0800
#define TCS_FOCUSONBUTTONDOWN 0x1000
#define TCS_OWNERDRAWFIXED 0x2000
#define TCS_TOOLTIPS 0x4000
#define TCS_FOCUSNEVER 0x8000

#define TCIF_TEXT 0x0001
#define TCIF_IMAGE 0x0002
#define TCIF_RTLREADING 0x0004
#define TCIF_PARAM 0x0008
#define TCIF_STATE 0x0010

#define TCIS_BUTTONPRESSED 0x0001
#define TCIS_HIGHLIGHTED 0x0002

typedef struct tagTCITEMW {
  UINT mask;
  DWORD dwState;
  DWORD dwStateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
} TCITEMW, *LPTCITEMW;
typedef TCITEMW TCITEM;
typedef LPTCITEMW LPTCITEM;
typedef TCITEMW TC_ITEM;

#define TCHT_NOWHERE 0x0001
#define TCHT_ONITEMICON 0x0002
#define TCHT_ONITEMLABEL 0x0004
#define TCHT_ONITEM (TCHT_ONITEMICON | TCHT_ONITEMLABEL)

typedef struct tagTCHITTESTINFO {
  POINT pt;
  // The record has no item member: the index of the tab is the result of TCM_HITTEST itself, -1
  // when no tab was hit, and flags tells which part was touched.
  UINT flags;
} TCHITTESTINFO, *LPTCHITTESTINFO;

#define TCM_FIRST 0x1300
#define TCM_GETIMAGELIST (TCM_FIRST + 2)
#define TCM_SETIMAGELIST (TCM_FIRST + 3)
#define TCM_GETITEMCOUNT (TCM_FIRST + 4)
#define TCM_DELETEITEM (TCM_FIRST + 8)
#define TCM_DELETEALLITEMS (TCM_FIRST + 9)
#define TCM_GETITEMRECT (TCM_FIRST + 10)
#define TCM_GETCURSEL (TCM_FIRST + 11)
#define TCM_SETCURSEL (TCM_FIRST + 12)
#define TCM_HITTEST (TCM_FIRST + 13)
#define TCM_SETITEMEXTRA (TCM_FIRST + 14)
#define TCM_ADJUSTRECT (TCM_FIRST + 40)
#define TCM_SETITEMSIZE (TCM_FIRST + 41)
#define TCM_REMOVEIMAGE (TCM_FIRST + 42)
#define TCM_SETPADDING (TCM_FIRST + 43)
#define TCM_GETROWCOUNT (TCM_FIRST + 44)
#define TCM_GETCURFOCUS (TCM_FIRST + 47)
#define TCM_SETCURFOCUS (TCM_FIRST + 48)
#define TCM_GETITEMW (TCM_FIRST + 60)
#define TCM_SETITEMW (TCM_FIRST + 61)
#define TCM_INSERTITEMW (TCM_FIRST + 62)
#define TCM_GETITEM TCM_GETITEMW
#define TCM_SETITEM TCM_SETITEMW
#define TCM_INSERTITEM TCM_INSERTITEMW

#define TCN_FIRST (0U - 550U)
#define TCN_LAST (0U - 580U)
#define TCN_KEYDOWN (TCN_FIRST - 0)
#define TCN_SELCHANGE (TCN_FIRST - 1)
// Sent while the old tab is still selected, and a TRUE result keeps it there. TCN_SELCHANGE
// follows once the new tab is current, which is the time to show its page.
#define TCN_SELCHANGING (TCN_FIRST - 2)

#define TabCtrl_GetItemCount(hwnd) (int)SendMessageW((hwnd), TCM_GETITEMCOUNT, 0, 0)
#define TabCtrl_InsertItem(hwnd, i, pitem) \
  (int)SendMessageW((hwnd), TCM_INSERTITEMW, (WPARAM)(int)(i), (LPARAM)(const TCITEMW*)(pitem))
#define TabCtrl_GetItem(hwnd, i, pitem) (BOOL)SendMessageW((hwnd), TCM_GETITEMW, (WPARAM)(int)(i), (LPARAM)(TCITEMW*)(pitem))
#define TabCtrl_SetItem(hwnd, i, pitem) (BOOL)SendMessageW((hwnd), TCM_SETITEMW, (WPARAM)(int)(i), (LPARAM)(TCITEMW*)(pitem))
#define TabCtrl_GetCurSel(hwnd) (int)SendMessageW((hwnd), TCM_GETCURSEL, 0, 0)
// Returns the previously selected index, or -1. Selecting by message does not send TCN_SELCHANGE,
// so the caller has to switch the visible page itself.
#define TabCtrl_SetCurSel(hwnd, i) (int)SendMessageW((hwnd), TCM_SETCURSEL, (WPARAM)(int)(i), 0)
#define TabCtrl_GetItemRect(hwnd, i, prc) (BOOL)SendMessageW((hwnd), TCM_GETITEMRECT, (WPARAM)(int)(i), (LPARAM)(RECT*)(prc))
#define TabCtrl_HitTest(hwnd, pinfo) (int)SendMessageW((hwnd), TCM_HITTEST, 0, (LPARAM)(TCHITTESTINFO*)(pinfo))
// Converts the rectangle in place: TRUE turns a display area into the window size needed around
// it, FALSE turns a window rectangle into the area left for the page.
#define TabCtrl_AdjustRect(hwnd, bLarger, prc) \
  (void)SendMessageW((hwnd), TCM_ADJUSTRECT, (WPARAM)(BOOL)(bLarger), (LPARAM)(RECT*)(prc))
#define TabCtrl_DeleteItem(hwnd, i) (BOOL)SendMessageW((hwnd), TCM_DELETEITEM, (WPARAM)(int)(i), 0)
#define TabCtrl_DeleteAllItems(hwnd) (BOOL)SendMessageW((hwnd), TCM_DELETEALLITEMS, 0, 0)

// ---- Trackbar ------------------------------------------------------------------

#define TRACKBAR_CLASSW TEXT("msctls_trackbar32")
#define TRACKBAR_CLASS TRACKBAR_CLASSW

#define TBS_AUTOTICKS 0x0001
#define TBS_VERT 0x0002
#define TBS_HORZ 0x0000
#define TBS_TOP 0x0004
#define TBS_BOTTOM 0x0000
// Shares its bit with TBS_TOP, as TBS_RIGHT shares zero with TBS_BOTTOM; TBS_VERT decides which
// pair applies.
#define TBS_LEFT 0x0004
#define TBS_RIGHT 0x0000
#define TBS_BOTH 0x0008
#define TBS_NOTICKS 0x0010
#define TBS_ENABLESELRANGE 0x0020
#define TBS_FIXEDLENGTH 0x0040
#define TBS_NOTHUMB 0x0080
#define TBS_TOOLTIPS 0x0100

// Numbers from WM_USER up are private to a window class, so the same value means something else to
// another control. Send these to a trackbar window only.
#define TBM_GETPOS (WM_USER)
#define TBM_GETRANGEMIN (WM_USER + 1)
#define TBM_GETRANGEMAX (WM_USER + 2)
#define TBM_GETTIC (WM_USER + 3)
#define TBM_SETTIC (WM_USER + 4)
#define TBM_SETPOS (WM_USER + 5)
// Packs the minimum in the low word of lParam and the maximum in the high word, the reverse of
// UDM_SETRANGE. Limits that need more than 16 bits go through TBM_SETRANGEMIN and TBM_SETRANGEMAX.
#define TBM_SETRANGE (WM_USER + 6)
#define TBM_SETRANGEMIN (WM_USER + 7)
#define TBM_SETRANGEMAX (WM_USER + 8)
#define TBM_CLEARTICS (WM_USER + 9)
#define TBM_SETSEL (WM_USER + 10)
#define TBM_SETSELSTART (WM_USER + 11)
#define TBM_SETSELEND (WM_USER + 12)
#define TBM_GETPTICS (WM_USER + 14)
#define TBM_GETTICPOS (WM_USER + 15)
#define TBM_GETNUMTICS (WM_USER + 16)
#define TBM_GETSELSTART (WM_USER + 17)
#define TBM_GETSELEND (WM_USER + 18)
#define TBM_CLEARSEL (WM_USER + 19)
#define TBM_SETTICFREQ (WM_USER + 20)
#define TBM_SETPAGESIZE (WM_USER + 21)
#define TBM_GETPAGESIZE (WM_USER + 22)
#define TBM_SETLINESIZE (WM_USER + 23)
#define TBM_GETLINESIZE (WM_USER + 24)
#define TBM_GETTHUMBRECT (WM_USER + 25)
#define TBM_GETCHANNELRECT (WM_USER + 26)
#define TBM_SETTHUMBLENGTH (WM_USER + 27)
#define TBM_GETTHUMBLENGTH (WM_USER + 28)

// Request codes of the WM_HSCROLL / WM_VSCROLL a trackbar sends its parent
// (low word of wParam; the high word carries the position for the two thumb
// codes, lParam the trackbar).
#define TB_LINEUP 0
#define TB_LINEDOWN 1
#define TB_PAGEUP 2
#define TB_PAGEDOWN 3
// For codes other than this one and TB_THUMBTRACK the high word holds no position, so the handler
// has to ask the trackbar with TBM_GETPOS.
#define TB_THUMBPOSITION 4
#define TB_THUMBTRACK 5
#define TB_TOP 6
#define TB_BOTTOM 7
#define TB_ENDTRACK 8

// ---- Up-down control -----------------------------------------------------------

#define UPDOWN_CLASSW TEXT("msctls_updown32")
#define UPDOWN_CLASS UPDOWN_CLASSW

#define UD_MAXVAL 0x7fff
// The range is symmetric, -32767 to 32767, so reversing a limit's sign never leaves 16 bits;
// -32768 is not a permitted value.
#define UD_MINVAL (-UD_MAXVAL)

#define UDS_WRAP 0x0001
#define UDS_SETBUDDYINT 0x0002
#define UDS_ALIGNRIGHT 0x0004
#define UDS_ALIGNLEFT 0x0008
// Takes the window just before the up-down control in Z-order as its buddy, so the order in which
// the controls are created matters.
#define UDS_AUTOBUDDY 0x0010
#define UDS_ARROWKEYS 0x0020
#define UDS_HORZ 0x0040
#define UDS_NOTHOUSANDS 0x0080

typedef struct _UDACCEL {
  // Seconds the arrow must be held before nInc becomes the step. The table is sorted by this
  // field: {0, 1}, {2, 5} steps by 1 at first and by 5 after two seconds.
  UINT nSec;
  UINT nInc;
} UDACCEL, *LPUDACCEL;

// UDM_SETRANGE: the low word of lParam is the upper limit, the high word
// the lower one; an upper limit below the lower one reverses the arrows.
#define UDM_SETRANGE (WM_USER + 101)
#define UDM_GETRANGE (WM_USER + 102)
#define UDM_SETPOS (WM_USER + 103)
#define UDM_GETPOS (WM_USER + 104)
#define UDM_SETBUDDY (WM_USER + 105)
#define UDM_GETBUDDY (WM_USER + 106)
#define UDM_SETACCEL (WM_USER + 107)
#define UDM_GETACCEL (WM_USER + 108)
#define UDM_SETBASE (WM_USER + 109)
#define UDM_GETBASE (WM_USER + 110)
// Takes the lower limit in wParam and the upper in lParam as full 32-bit values. UDM_SETRANGE has
// 16 bits for each limit, so 0 to 100000 needs this message.
#define UDM_SETRANGE32 (WM_USER + 111)
#define UDM_GETRANGE32 (WM_USER + 112)
#define UDM_SETPOS32 (WM_USER + 113)
#define UDM_GETPOS32 (WM_USER + 114)

#define UDN_FIRST (0U - 721U)
#define UDN_LAST (0U - 729U)
// Equal to 0U - 722. It is sent before the position changes, so the parent can still alter or
// refuse the step.
#define UDN_DELTAPOS (UDN_FIRST - 1)

typedef struct _NM_UPDOWN {
  NMHDR hdr;
  int iPos;
  // The proposed step, added to iPos, the position before the change. The handler may overwrite it
  // to use another step, or return non-zero to cancel: iPos 10 with iDelta changed from 1 to 5
  // leads to 15.
  int iDelta;
} NMUPDOWN, *LPNMUPDOWN;
typedef NMUPDOWN NM_UPDOWN;

// The upper limit comes before the lower one. Swapping the two is not rejected but reverses the
// arrows, as with UDM_SETRANGE. The result is null when the window could not be created.
HWND WINAPI CreateUpDownControl(DWORD style, int x, int y, int cx, int cy, HWND parent, int id, HINSTANCE instance,
                                HWND buddy, int upper, int lower, int pos);
