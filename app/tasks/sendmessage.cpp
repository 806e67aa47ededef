// The send-message dialog: one of five messages, posted to the selected
// window without waiting for it.
#include "look/look.h"
#include "program/program.h"
#include "tasks/actions.h"
#include "tasks/tasks.h"

int MessageSent;
HWND MessageTarget;

static HICON SendIcon;
// The process of MessageTarget when the dialog opened.
static DWORD TargetProcessId;

typedef struct SendableMessage {
  const WCHAR* name;
  UINT message;
} SendableMessage;

static const SendableMessage SendableMessages[SENDABLE_MESSAGE_COUNT] = {
    {TEXT("WM_CLOSE"), WM_CLOSE},         {TEXT("WM_DESTROY"), WM_DESTROY}, {TEXT("WM_QUIT"), WM_QUIT},
    {TEXT("WM_HIBERNATE"), WM_HIBERNATE}, {TEXT("WM_PAINT"), WM_PAINT},
};

static void EndSendDialog(HWND dialog) {
  ReleaseSelectedIcon(SendIcon);
  SendIcon = NULL;
  EndDialog(dialog, IDOK);
}

static void InitSendDialog(HWND dialog) {
  TaskEntry entry;
  GetTaskEntry(SelectedTableRow(), &entry);
  SendIcon = GetSelectedIcon();
  SetDlgItemTextW(dialog, IDC_ENTRY_NAME, entry.name);
  SendDlgItemMessageW(dialog, IDC_ENTRY_NAME, WM_SETFONT, (WPARAM)GdiResources.BoldFont, TRUE);
  for (int i = 0; i < SENDABLE_MESSAGE_COUNT; ++i)
    SendDlgItemMessageW(dialog, IDC_MESSAGE_LIST, CB_ADDSTRING, 0, (LPARAM)SendableMessages[i].name);
  SendDlgItemMessageW(dialog, IDC_MESSAGE_LIST, CB_SETCURSEL, 0, 0);
  MessageSent = 0;
  MessageTarget = entry.window;
  TargetProcessId = entry.processId;
}

static void PaintSendDialog(HWND dialog) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(dialog, &paint);
  if (SendIcon)
    DrawIconEx(dc, ScaleByDpi(8, DpiX), ScaleByDpi(64, DpiY), SendIcon, GetSystemMetrics(SM_CXICON),
               GetSystemMetrics(SM_CYICON), 0, NULL, DI_NORMAL);
  EndPaint(dialog, &paint);
}

// A target that has gone meanwhile makes the post fail; nothing is reported.
// Its handle may by then name a window of another process: that one is not
// the target and gets nothing either.
static void SendChosenMessage(HWND dialog) {
  int chosen = (int)SendDlgItemMessageW(dialog, IDC_MESSAGE_LIST, CB_GETCURSEL, 0, 0);
  DWORD processId = 0;
  if (GetWindowThreadProcessId(MessageTarget, &processId) && processId != TargetProcessId) chosen = -1;
  if (chosen >= 0 && chosen < SENDABLE_MESSAGE_COUNT)
    PostMessageW(MessageTarget, SendableMessages[chosen].message, 0, 0);
  MessageSent = 1;
}

INT_PTR CALLBACK SendMessageDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitSendDialog(dialog);
      return FALSE;
    case WM_PAINT:
      PaintSendDialog(dialog);
      return TRUE;
    case WM_DRAWITEM:
      if (wParam != IDC_SEND && wParam != IDC_SEND_CANCEL) return FALSE;
      return DrawOwnerButton(GetDlgItem(dialog, (int)wParam), (const DRAWITEMSTRUCT*)lParam);
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_SEND:
          SendChosenMessage(dialog);
          EndSendDialog(dialog);
          return TRUE;
        case IDC_SEND_CANCEL:
          EndSendDialog(dialog);
          return TRUE;
        default:
          return FALSE;
      }
    case WM_CLOSE:
      EndSendDialog(dialog);
      return TRUE;
    case WM_SETTINGCHANGE:
      CentreDialogInWorkArea(dialog);
      return TRUE;
    default:
      return FALSE;
  }
}
