// The actions on the entry selected in the main list: terminate a process or
// close a window, change a process's priority, go from a window to its
// process, post a window one of five messages, and the two dialogs of them.
// tolvane.rc includes this header for the numbers of the two dialogs.
#pragma once

#include <windows.h>

#define IDD_TERMINATE 134     // the terminate confirmation
#define IDD_SEND_MESSAGE 142  // posting a message to a window

// Controls of the two dialogs.
#define IDC_ENTRY_NAME 1032    // the selected entry's name or title
#define IDC_TERMINATE_YES 6
#define IDC_TERMINATE_NO 7
#define IDC_SEND_ICON 1125
#define IDC_MESSAGE_LIST 1085  // the five messages to choose from
#define IDC_SEND 1123
#define IDC_SEND_CANCEL 1124
#define IDC_CONFIRM_TEXT 1136  // the question of the terminate confirmation

// Set by the terminate confirmation and the send-message dialog; the main
// window looks at them after the dialog closes.
extern int TerminateDone;
extern int MessageSent;
extern HWND MessageTarget;

// The table row of the selected entry. Without a selection, row 0.
int SelectedTableRow(void);
// The selected row's process ID (0 for a view that is neither), its name
// (the executable's or the window's title; null likewise) and its icon at
// large-icon size. Without a selection they answer for table row 0.
DWORD GetSelectedProcessId(void);
const WCHAR* GetSelectedName(void);
// The icon belongs to the caller, except an icon a window answered for
// itself, which its program still uses: give every icon back through
// ReleaseSelectedIcon, which knows the difference.
HICON GetSelectedIcon(void);
void ReleaseSelectedIcon(HICON icon);
// The same icon for any entry (see GetTaskEntry), given back the same way.
struct TaskEntry;
HICON GetEntryIcon(const struct TaskEntry* entry);

// An entry as it was when the user was asked about it. The list goes on
// being refreshed beneath a question, and a refresh puts the selection back
// by position, so by the time of the answer the selected row may be another
// entry: the answer acts on the entry taken when the question opened.
typedef struct KeptEntry {
  int taken;                // 0 when there was no entry to take (see GetTaskEntry)
  DWORD processId;          // the process, or the window's process
  WCHAR exeName[MAX_PATH];  // that process's executable file name
  HWND window;              // the window (window view); null for a process
} KeptEntry;

// Takes the selected entry (see GetTaskEntry). For a window this looks up
// the name of the window's process.
void TakeSelectedEntry(KeptEntry* entry);

// Terminates the process or closes the window of the entry, as
// TerminateSelected does for the selected one. An entry that has gone is
// reported with the system's code; a process ID or window handle that now
// names another program's process or window is taken for a gone entry and
// that other one is left alone.
int TerminateEntry(const KeptEntry* entry);
int TerminateSelected(void);
void ChangeSelectedPriority(int level);
int GoToProcess(void);

INT_PTR CALLBACK TerminateDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK SendMessageDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The messages of the send-message dialog, in the order of its list.
#define SENDABLE_MESSAGE_COUNT 5
