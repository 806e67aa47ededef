// The records the program hands to the platform, as the platform lays them out:
// a 32-bit system, 4-byte pointers and handles, natural alignment. Each line
// gives a record's size or a field's offset, worked out from the field list of
// the platform's documentation. Compiled for a 32-bit target (syntax only), it
// does not compile where our headers lay a record out otherwise.
#include <windows.h>
#include <aygshell.h>
#include <commctrl.h>
#include <shellapi.h>
#include <stddef.h>
#include <tlhelp32.h>

static_assert(sizeof(void*) == 4, "compile for the 32-bit platform");

#define SIZE(record, bytes) static_assert(sizeof(record) == (bytes), #record " size")
#define AT(record, field, offset) static_assert(offsetof(record, field) == (offset), #record "." #field)

SIZE(POINT, 8);
SIZE(RECT, 16);
AT(RECT, left, 0); AT(RECT, top, 4); AT(RECT, right, 8); AT(RECT, bottom, 12);

SIZE(NMHDR, 12);
AT(NMHDR, hwndFrom, 0); AT(NMHDR, idFrom, 4); AT(NMHDR, code, 8);

SIZE(LVITEMW, 44);
AT(LVITEMW, mask, 0); AT(LVITEMW, iItem, 4); AT(LVITEMW, iSubItem, 8); AT(LVITEMW, state, 12);
AT(LVITEMW, stateMask, 16); AT(LVITEMW, pszText, 20); AT(LVITEMW, cchTextMax, 24); AT(LVITEMW, iImage, 28);
AT(LVITEMW, lParam, 32); AT(LVITEMW, iIndent, 36); AT(LVITEMW, iGroupId, 40);

SIZE(LVCOLUMNW, 32);
AT(LVCOLUMNW, mask, 0); AT(LVCOLUMNW, fmt, 4); AT(LVCOLUMNW, cx, 8); AT(LVCOLUMNW, pszText, 12);
AT(LVCOLUMNW, cchTextMax, 16); AT(LVCOLUMNW, iSubItem, 20); AT(LVCOLUMNW, iImage, 24); AT(LVCOLUMNW, iOrder, 28);

SIZE(NMLISTVIEW, 44);
AT(NMLISTVIEW, hdr, 0); AT(NMLISTVIEW, iItem, 12); AT(NMLISTVIEW, iSubItem, 16); AT(NMLISTVIEW, uNewState, 20);
AT(NMLISTVIEW, uOldState, 24); AT(NMLISTVIEW, uChanged, 28); AT(NMLISTVIEW, ptAction, 32); AT(NMLISTVIEW, lParam, 40);

SIZE(NMITEMACTIVATE, 48);
AT(NMITEMACTIVATE, hdr, 0); AT(NMITEMACTIVATE, iItem, 12); AT(NMITEMACTIVATE, iSubItem, 16);
AT(NMITEMACTIVATE, uNewState, 20); AT(NMITEMACTIVATE, uOldState, 24); AT(NMITEMACTIVATE, uChanged, 28);
AT(NMITEMACTIVATE, ptAction, 32); AT(NMITEMACTIVATE, lParam, 40); AT(NMITEMACTIVATE, uKeyFlags, 44);

// Byte-packed on the platform, as in the independent SDK: flags follows the
// WORD directly.
SIZE(NMLVKEYDOWN, 18);
AT(NMLVKEYDOWN, hdr, 0); AT(NMLVKEYDOWN, wVKey, 12); AT(NMLVKEYDOWN, flags, 14);

SIZE(NMCUSTOMDRAW, 48);
AT(NMCUSTOMDRAW, hdr, 0); AT(NMCUSTOMDRAW, dwDrawStage, 12); AT(NMCUSTOMDRAW, hdc, 16); AT(NMCUSTOMDRAW, rc, 20);
AT(NMCUSTOMDRAW, dwItemSpec, 36); AT(NMCUSTOMDRAW, uItemState, 40); AT(NMCUSTOMDRAW, lItemlParam, 44);

SIZE(DRAWITEMSTRUCT, 48);
AT(DRAWITEMSTRUCT, CtlType, 0); AT(DRAWITEMSTRUCT, CtlID, 4); AT(DRAWITEMSTRUCT, itemID, 8);
AT(DRAWITEMSTRUCT, itemAction, 12); AT(DRAWITEMSTRUCT, itemState, 16); AT(DRAWITEMSTRUCT, hwndItem, 20);
AT(DRAWITEMSTRUCT, hDC, 24); AT(DRAWITEMSTRUCT, rcItem, 28); AT(DRAWITEMSTRUCT, itemData, 44);

SIZE(MEASUREITEMSTRUCT, 24);
AT(MEASUREITEMSTRUCT, CtlType, 0); AT(MEASUREITEMSTRUCT, CtlID, 4); AT(MEASUREITEMSTRUCT, itemID, 8);
AT(MEASUREITEMSTRUCT, itemWidth, 12); AT(MEASUREITEMSTRUCT, itemHeight, 16); AT(MEASUREITEMSTRUCT, itemData, 20);

SIZE(MENUITEMINFOW, 44);
AT(MENUITEMINFOW, cbSize, 0); AT(MENUITEMINFOW, fMask, 4); AT(MENUITEMINFOW, fType, 8); AT(MENUITEMINFOW, fState, 12);
AT(MENUITEMINFOW, wID, 16); AT(MENUITEMINFOW, hSubMenu, 20); AT(MENUITEMINFOW, hbmpChecked, 24);
AT(MENUITEMINFOW, hbmpUnchecked, 28); AT(MENUITEMINFOW, dwItemData, 32); AT(MENUITEMINFOW, dwTypeData, 36);
AT(MENUITEMINFOW, cch, 40);

SIZE(WNDCLASSW, 40);
AT(WNDCLASSW, style, 0); AT(WNDCLASSW, lpfnWndProc, 4); AT(WNDCLASSW, cbClsExtra, 8); AT(WNDCLASSW, cbWndExtra, 12);
AT(WNDCLASSW, hInstance, 16); AT(WNDCLASSW, hIcon, 20); AT(WNDCLASSW, hCursor, 24); AT(WNDCLASSW, hbrBackground, 28);
AT(WNDCLASSW, lpszMenuName, 32); AT(WNDCLASSW, lpszClassName, 36);

SIZE(MSG, 28);
AT(MSG, hwnd, 0); AT(MSG, message, 4); AT(MSG, wParam, 8); AT(MSG, lParam, 12); AT(MSG, time, 16); AT(MSG, pt, 20);

SIZE(PAINTSTRUCT, 64);
AT(PAINTSTRUCT, hdc, 0); AT(PAINTSTRUCT, fErase, 4); AT(PAINTSTRUCT, rcPaint, 8); AT(PAINTSTRUCT, fRestore, 24);
AT(PAINTSTRUCT, fIncUpdate, 28); AT(PAINTSTRUCT, rgbReserved, 32);

// A dialog template's header is 18 bytes and WORD-aligned.
SIZE(DLGTEMPLATE, 18);
AT(DLGTEMPLATE, style, 0); AT(DLGTEMPLATE, dwExtendedStyle, 4); AT(DLGTEMPLATE, cdit, 8); AT(DLGTEMPLATE, x, 10);
AT(DLGTEMPLATE, y, 12); AT(DLGTEMPLATE, cx, 14); AT(DLGTEMPLATE, cy, 16);

SIZE(LOGFONTW, 92);
AT(LOGFONTW, lfHeight, 0); AT(LOGFONTW, lfWidth, 4); AT(LOGFONTW, lfEscapement, 8); AT(LOGFONTW, lfOrientation, 12);
AT(LOGFONTW, lfWeight, 16); AT(LOGFONTW, lfItalic, 20); AT(LOGFONTW, lfUnderline, 21); AT(LOGFONTW, lfStrikeOut, 22);
AT(LOGFONTW, lfCharSet, 23); AT(LOGFONTW, lfOutPrecision, 24); AT(LOGFONTW, lfClipPrecision, 25);
AT(LOGFONTW, lfQuality, 26); AT(LOGFONTW, lfPitchAndFamily, 27); AT(LOGFONTW, lfFaceName, 28);

SIZE(TEXTMETRICW, 60);
AT(TEXTMETRICW, tmHeight, 0); AT(TEXTMETRICW, tmAscent, 4); AT(TEXTMETRICW, tmDescent, 8);
AT(TEXTMETRICW, tmInternalLeading, 12); AT(TEXTMETRICW, tmExternalLeading, 16); AT(TEXTMETRICW, tmAveCharWidth, 20);
AT(TEXTMETRICW, tmMaxCharWidth, 24); AT(TEXTMETRICW, tmWeight, 28); AT(TEXTMETRICW, tmOverhang, 32);
AT(TEXTMETRICW, tmDigitizedAspectX, 36); AT(TEXTMETRICW, tmDigitizedAspectY, 40); AT(TEXTMETRICW, tmFirstChar, 44);
AT(TEXTMETRICW, tmLastChar, 46); AT(TEXTMETRICW, tmDefaultChar, 48); AT(TEXTMETRICW, tmBreakChar, 50);
AT(TEXTMETRICW, tmItalic, 52); AT(TEXTMETRICW, tmUnderlined, 53); AT(TEXTMETRICW, tmStruckOut, 54);
AT(TEXTMETRICW, tmPitchAndFamily, 55); AT(TEXTMETRICW, tmCharSet, 56);

SIZE(TRIVERTEX, 16);
AT(TRIVERTEX, x, 0); AT(TRIVERTEX, y, 4); AT(TRIVERTEX, Red, 8); AT(TRIVERTEX, Green, 10); AT(TRIVERTEX, Blue, 12);
AT(TRIVERTEX, Alpha, 14);
SIZE(GRADIENT_RECT, 8);
AT(GRADIENT_RECT, UpperLeft, 0); AT(GRADIENT_RECT, LowerRight, 4);

SIZE(MEMORYSTATUS, 32);
AT(MEMORYSTATUS, dwLength, 0); AT(MEMORYSTATUS, dwMemoryLoad, 4); AT(MEMORYSTATUS, dwTotalPhys, 8);
AT(MEMORYSTATUS, dwAvailPhys, 12); AT(MEMORYSTATUS, dwTotalPageFile, 16); AT(MEMORYSTATUS, dwAvailPageFile, 20);
AT(MEMORYSTATUS, dwTotalVirtual, 24); AT(MEMORYSTATUS, dwAvailVirtual, 28);

SIZE(WIN32_FIND_DATAW, 560);
AT(WIN32_FIND_DATAW, dwFileAttributes, 0); AT(WIN32_FIND_DATAW, ftCreationTime, 4);
AT(WIN32_FIND_DATAW, ftLastAccessTime, 12); AT(WIN32_FIND_DATAW, ftLastWriteTime, 20);
AT(WIN32_FIND_DATAW, nFileSizeHigh, 28); AT(WIN32_FIND_DATAW, nFileSizeLow, 32); AT(WIN32_FIND_DATAW, dwOID, 36);
AT(WIN32_FIND_DATAW, cFileName, 40);

SIZE(PROPSHEETPAGEW, 40);
AT(PROPSHEETPAGEW, dwSize, 0); AT(PROPSHEETPAGEW, dwFlags, 4); AT(PROPSHEETPAGEW, hInstance, 8);
AT(PROPSHEETPAGEW, pszTemplate, 12); AT(PROPSHEETPAGEW, hIcon, 16); AT(PROPSHEETPAGEW, pszTitle, 20);
AT(PROPSHEETPAGEW, pfnDlgProc, 24); AT(PROPSHEETPAGEW, lParam, 28); AT(PROPSHEETPAGEW, pfnCallback, 32);
AT(PROPSHEETPAGEW, pcRefParent, 36);

SIZE(PROPSHEETHEADERW, 40);
AT(PROPSHEETHEADERW, dwSize, 0); AT(PROPSHEETHEADERW, dwFlags, 4); AT(PROPSHEETHEADERW, hwndParent, 8);
AT(PROPSHEETHEADERW, hInstance, 12); AT(PROPSHEETHEADERW, hIcon, 16); AT(PROPSHEETHEADERW, pszCaption, 20);
AT(PROPSHEETHEADERW, nPages, 24); AT(PROPSHEETHEADERW, nStartPage, 28); AT(PROPSHEETHEADERW, ppsp, 32);
AT(PROPSHEETHEADERW, pfnCallback, 36);

SIZE(INITCOMMONCONTROLSEX, 8);

SIZE(NOTIFYICONDATA, 152);
AT(NOTIFYICONDATA, cbSize, 0); AT(NOTIFYICONDATA, hWnd, 4); AT(NOTIFYICONDATA, uID, 8); AT(NOTIFYICONDATA, uFlags, 12);
AT(NOTIFYICONDATA, uCallbackMessage, 16); AT(NOTIFYICONDATA, hIcon, 20); AT(NOTIFYICONDATA, szTip, 24);

SIZE(SHELLEXECUTEINFO, 60);
AT(SHELLEXECUTEINFO, cbSize, 0); AT(SHELLEXECUTEINFO, fMask, 4); AT(SHELLEXECUTEINFO, hwnd, 8);
AT(SHELLEXECUTEINFO, lpVerb, 12); AT(SHELLEXECUTEINFO, lpFile, 16); AT(SHELLEXECUTEINFO, lpParameters, 20);
AT(SHELLEXECUTEINFO, lpDirectory, 24); AT(SHELLEXECUTEINFO, nShow, 28); AT(SHELLEXECUTEINFO, hInstApp, 32);
AT(SHELLEXECUTEINFO, lpIDList, 36); AT(SHELLEXECUTEINFO, lpClass, 40); AT(SHELLEXECUTEINFO, hkeyClass, 44);
AT(SHELLEXECUTEINFO, dwHotKey, 48); AT(SHELLEXECUTEINFO, hIcon, 52); AT(SHELLEXECUTEINFO, hProcess, 56);

SIZE(SHMENUBARINFO, 36);
AT(SHMENUBARINFO, cbSize, 0); AT(SHMENUBARINFO, hwndParent, 4); AT(SHMENUBARINFO, dwFlags, 8);
AT(SHMENUBARINFO, nToolBarId, 12); AT(SHMENUBARINFO, hInstRes, 16); AT(SHMENUBARINFO, nBmpId, 20);
AT(SHMENUBARINFO, cBmpImages, 24); AT(SHMENUBARINFO, hwndMB, 28); AT(SHMENUBARINFO, clrBk, 32);

SIZE(SHINITDLGINFO, 12);
AT(SHINITDLGINFO, dwMask, 0); AT(SHINITDLGINFO, hDlg, 4); AT(SHINITDLGINFO, dwFlags, 8);

// cbSize, hwndLastFocus and one 32-bit word of bit fields.
SIZE(SHACTIVATEINFO, 12);
AT(SHACTIVATEINFO, cbSize, 0); AT(SHACTIVATEINFO, hwndLastFocus, 4);

SIZE(SHRGINFO, 20);
AT(SHRGINFO, cbSize, 0); AT(SHRGINFO, hwndClient, 4); AT(SHRGINFO, ptDown, 8); AT(SHRGINFO, dwFlags, 16);

SIZE(NMRGINFO, 24);
AT(NMRGINFO, hdr, 0); AT(NMRGINFO, ptAction, 12); AT(NMRGINFO, dwItemSpec, 20);

SIZE(PROCESSENTRY32, 564);
AT(PROCESSENTRY32, dwSize, 0); AT(PROCESSENTRY32, cntUsage, 4); AT(PROCESSENTRY32, th32ProcessID, 8);
AT(PROCESSENTRY32, th32DefaultHeapID, 12); AT(PROCESSENTRY32, th32ModuleID, 16); AT(PROCESSENTRY32, cntThreads, 20);
AT(PROCESSENTRY32, th32ParentProcessID, 24); AT(PROCESSENTRY32, pcPriClassBase, 28); AT(PROCESSENTRY32, dwFlags, 32);
AT(PROCESSENTRY32, szExeFile, 36); AT(PROCESSENTRY32, th32MemoryBase, 556); AT(PROCESSENTRY32, th32AccessKey, 560);

SIZE(THREADENTRY32, 36);
AT(THREADENTRY32, dwSize, 0); AT(THREADENTRY32, cntUsage, 4); AT(THREADENTRY32, th32ThreadID, 8);
AT(THREADENTRY32, th32OwnerProcessID, 12); AT(THREADENTRY32, tpBasePri, 16); AT(THREADENTRY32, tpDeltaPri, 20);
AT(THREADENTRY32, dwFlags, 24); AT(THREADENTRY32, th32AccessKey, 28); AT(THREADENTRY32, th32CurrentProcessID, 32);

SIZE(MODULEENTRY32, 1076);
AT(MODULEENTRY32, dwSize, 0); AT(MODULEENTRY32, th32ModuleID, 4); AT(MODULEENTRY32, th32ProcessID, 8);
AT(MODULEENTRY32, GlblcntUsage, 12); AT(MODULEENTRY32, ProccntUsage, 16); AT(MODULEENTRY32, modBaseAddr, 20);
AT(MODULEENTRY32, modBaseSize, 24); AT(MODULEENTRY32, hModule, 28); AT(MODULEENTRY32, szModule, 32);
AT(MODULEENTRY32, szExePath, 552); AT(MODULEENTRY32, dwFlags, 1072);

SIZE(HEAPLIST32, 16);
AT(HEAPLIST32, dwSize, 0); AT(HEAPLIST32, th32ProcessID, 4); AT(HEAPLIST32, th32HeapID, 8); AT(HEAPLIST32, dwFlags, 12);

SIZE(HEAPENTRY32, 36);
AT(HEAPENTRY32, dwSize, 0); AT(HEAPENTRY32, hHandle, 4); AT(HEAPENTRY32, dwAddress, 8); AT(HEAPENTRY32, dwBlockSize, 12);
AT(HEAPENTRY32, dwFlags, 16); AT(HEAPENTRY32, dwLockCount, 20); AT(HEAPENTRY32, dwResvd, 24);
AT(HEAPENTRY32, th32ProcessID, 28); AT(HEAPENTRY32, th32HeapID, 32);
