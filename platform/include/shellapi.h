// The shell's services: notification icons and starting programs. Special
// folders are in shlobj.h, sounds in mmsystem.h.
//
// Record sizes are those of the 32-bit platform in the comments; on this
// 64-bit host the records holding handles or pointers are larger. The device
// accepts the platform's number and the host's sizeof alike in cbSize.
#pragma once

#include "windows.h"

// ---- Notification icons ---------------------------------------------------------

// NOTIFYICONDATA: 152 bytes on the platform (six 4-byte fields and a 64-character tip).
typedef struct _NOTIFYICONDATA {
  DWORD cbSize;
  HWND hWnd;
  UINT uID;
  UINT uFlags;
  UINT uCallbackMessage;
  HICON hIcon;
  WCHAR szTip[64];
} NOTIFYICONDATA, *PNOTIFYICONDATA;

#define NIM_ADD 0x00000000
#define NIM_MODIFY 0x00000001
#define NIM_DELETE 0x00000002

#define NIF_MESSAGE 0x00000001
#define NIF_ICON 0x00000002
#define NIF_TIP 0x00000004

BOOL Shell_NotifyIcon(DWORD dwMessage, PNOTIFYICONDATA lpData);

// ---- Starting programs ---------------------------------------------------------------

// SHELLEXECUTEINFO: 60 bytes on the platform (fifteen 4-byte fields).
typedef struct _SHELLEXECUTEINFO {
  DWORD cbSize;
  ULONG fMask;
  HWND hwnd;
  LPCWSTR lpVerb;
  LPCWSTR lpFile;
  LPCWSTR lpParameters;
  LPCWSTR lpDirectory;
  int nShow;
  HINSTANCE hInstApp;  // out: greater than 32 on success, an SE_ERR_* value on failure
  LPVOID lpIDList;
  LPCWSTR lpClass;
  HKEY hkeyClass;
  DWORD dwHotKey;
  HANDLE hIcon;
  HANDLE hProcess;  // out, with SEE_MASK_NOCLOSEPROCESS
} SHELLEXECUTEINFO, *LPSHELLEXECUTEINFO;

#define SEE_MASK_CLASSNAME 0x00000001
#define SEE_MASK_CLASSKEY 0x00000003
#define SEE_MASK_IDLIST 0x00000004
#define SEE_MASK_NOCLOSEPROCESS 0x00000040
#define SEE_MASK_FLAG_NO_UI 0x00000400

#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31

BOOL ShellExecuteEx(LPSHELLEXECUTEINFO lpExecInfo);
