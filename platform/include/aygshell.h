// The Pocket PC shell's API: menu bars, full-screen dialogs, the Done button,
// activation and setting-change helpers, and the tap-and-hold gesture.
//
// Record sizes. A program writes sizeof(record) into cbSize. The platform is
// 32-bit, so its records hold 4-byte handles (the comments give their sizes
// there); on this 64-bit host the same records are larger, because handles
// are 8 bytes. The shell accepts the platform's number and the host's sizeof
// alike as naming the record.
#pragma once

#include <windows.h>

// ---- Menu bar ---------------------------------------------------------------

// SHMENUBARINFO: 36 bytes on the platform.
typedef struct tagSHMENUBARINFO {
  DWORD cbSize;
  HWND hwndParent;
  DWORD dwFlags;
  UINT nToolBarId;  // the menu (or tool bar) resource to build the bar from
  HINSTANCE hInstRes;
  int nBmpId;
  int cBmpImages;
  HWND hwndMB;  // out: the new bar's window
  COLORREF clrBk;
} SHMENUBARINFO, *PSHMENUBARINFO;

#define SHCMBF_EMPTYBAR 0x0001
#define SHCMBF_HIDDEN 0x0002
#define SHCMBF_HIDESIPBUTTON 0x0004
#define SHCMBF_COLORBK 0x0008
#define SHCMBF_HMENU 0x0010  // nToolBarId names a menu resource

// Messages a program sends to its menu bar window.
#define SHCMBM_SETSUBMENU (WM_USER + 400)
#define SHCMBM_GETSUBMENU (WM_USER + 401)  // lParam: the soft key's command
#define SHCMBM_GETMENU (WM_USER + 402)     // the bar's menu

BOOL SHCreateMenuBar(SHMENUBARINFO* pmbi);
HWND SHFindMenuBar(HWND hwnd);

// ---- Full-screen dialogs and the Done button -----------------------------------

// SHINITDLGINFO: 12 bytes on the platform.
typedef struct tagSHINITDLGINFO {
  DWORD dwMask;
  HWND hDlg;
  DWORD dwFlags;
} SHINITDLGINFO, *PSHINITDLGINFO;

#define SHIDIM_FLAGS 0x0001

#define SHIDIF_DONEBUTTON 0x0001
// A window style: no Smart Minimize button (the cross) on the navigation bar.
#define WS_NONAVDONEBUTTON 0x00010000L
#define SHIDIF_SIZEDLG 0x0002
#define SHIDIF_SIZEDLGFULLSCREEN 0x0004
#define SHIDIF_SIPDOWN 0x0008
#define SHIDIF_FULLSCREENNOMENUBAR 0x0010
#define SHIDIF_EMPTYMENU 0x0020
#define SHIDIF_WANTSCROLLBAR 0x0040

BOOL SHInitDialog(PSHINITDLGINFO pshidi);

#define SHDB_SHOW 0x0001
#define SHDB_HIDE 0x0002
#define SHDB_SHOWCANCEL 0x0004

BOOL SHDoneButton(HWND hwndRequester, DWORD dwState);

// ---- Activation and setting changes --------------------------------------------

// SHACTIVATEINFO: 12 bytes on the platform (cbSize, hwndLastFocus, one word of flags).
typedef struct tagSHACTIVATEINFO {
  DWORD cbSize;
  HWND hwndLastFocus;
  UINT fSipUp : 1;
  UINT fSipOnDeactivation : 1;
  UINT fActive : 1;
  UINT fReserved : 29;
} SHACTIVATEINFO, *PSHACTIVATEINFO;

#define SHA_INPUTDIALOG 0x00000001

BOOL SHHandleWMActivate(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* psai, DWORD dwFlags);
BOOL SHHandleWMSettingChange(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* psai);

// ---- Tap-and-hold -------------------------------------------------------------------

// SHRGINFO: 20 bytes on the platform.
typedef struct tagSHRGI {
  DWORD cbSize;
  HWND hwndClient;
  POINT ptDown;  // client coordinates of the button-down
  DWORD dwFlags;
} SHRGINFO, *PSHRGINFO;

#define SHRG_RETURNCMD 0x00000001
#define SHRG_NOTIFYPARENT 0x00000002
#define SHRG_LONGDELAY 0x00000008
#define SHRG_NOANIMATION 0x00000010

// The gesture's notification code, sent in WM_NOTIFY or returned.
#define GN_CONTEXTMENU 1000

typedef struct tagNMRGINFO {
  NMHDR hdr;
  POINT ptAction;  // where the gesture happened, screen coordinates
  DWORD dwItemSpec;
} NMRGINFO, *PNMRGINFO;

DWORD SHRecognizeGesture(SHRGINFO* shrg);
