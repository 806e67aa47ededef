// Moving a dialog's live controls to the places a template gives them, for
// the portrait and landscape templates of one dialog. Nothing is re-created:
// the controls keep their state, and only what the template itself holds
// (texts, images, a re-applied list selection) is refreshed.
#include "program/dlgtemplate.h"
#include "program/program.h"

#define IMAGE_HOLDER_ICON 0x3    // SS_ICON: both low bits set
#define IMAGE_HOLDER_BITMAP 0xE  // SS_BITMAP

int LandscapeScreen(void) { return GetSystemMetrics(SM_CXSCREEN) > GetSystemMetrics(SM_CYSCREEN); }

// Gives an image static the icon or bitmap of the template's ordinal and
// releases the one it had; when the new image cannot be loaded the control
// keeps its old one.
static void ReplaceStaticImage(HINSTANCE instance, HWND control, const DialogItemRecord* item) {
  if ((item->style & IMAGE_HOLDER_ICON) == IMAGE_HOLDER_ICON) {
    HICON old = (HICON)SendMessageW(control, STM_GETIMAGE, IMAGE_ICON, 0);
    HICON icon = LoadIconW(instance, MAKEINTRESOURCE(item->titleOrdinal));
    if (!icon) return;
    SendMessageW(control, STM_SETIMAGE, IMAGE_ICON, (LPARAM)icon);
    if (old && old != icon) DestroyIcon(old);
  } else if ((item->style & IMAGE_HOLDER_BITMAP) == IMAGE_HOLDER_BITMAP) {
    HBITMAP old = (HBITMAP)SendMessageW(control, STM_GETIMAGE, IMAGE_BITMAP, 0);
    HBITMAP bitmap = LoadBitmapW(instance, MAKEINTRESOURCE(item->titleOrdinal));
    if (!bitmap) return;
    SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)bitmap);
    if (old && old != bitmap) DeleteObject(old);
  }
}

// A button with an ordinal title is left alone: a button takes its image
// through its own messages, not the static's, and the program's templates
// hold no such button.
void ApplyItemContent(HINSTANCE instance, HWND dialog, const DialogItemRecord* item) {
  if (!item->classIsOrdinal) return;
  HWND control = GetDlgItem(dialog, item->id);
  if (!control) return;
  switch (item->classAtom) {
    case TEMPLATE_CLASS_BUTTON:
    case TEMPLATE_CLASS_STATIC:
      if (!item->titleIsOrdinal)
        SetDlgItemTextW(dialog, item->id, item->titleText);
      else if (item->classAtom == TEMPLATE_CLASS_STATIC)
        ReplaceStaticImage(instance, control, item);
      break;
    case TEMPLATE_CLASS_LISTBOX: {
      LRESULT selected = SendMessageW(control, LB_GETCURSEL, 0, 0);
      if (selected != LB_ERR) SendMessageW(control, LB_SETCURSEL, (WPARAM)selected, 0);
      break;
    }
    case TEMPLATE_CLASS_COMBOBOX: {
      LRESULT selected = SendMessageW(control, CB_GETCURSEL, 0, 0);
      if (selected != CB_ERR) SendMessageW(control, CB_SETCURSEL, (WPARAM)selected, 0);
      break;
    }
    default:
      break;
  }
}

// After a failed DeferWindowPos the platform has already freed the batch, so
// the remaining items are not moved (their content is still refreshed) and
// nothing is applied; the moves of a whole batch happen together or not at
// all. A template that ends before its item count is a failure too; the
// items read up to there are still moved.
int RelayoutDialog(HINSTANCE instance, HWND dialog, int templateId) {
  HRSRC found = FindResourceW(instance, MAKEINTRESOURCE(templateId), RT_DIALOG);
  if (!found) return 0;
  HGLOBAL loaded = LoadResource(instance, found);
  if (!loaded) return 0;
  DialogTemplateReader reader;
  WORD count;
  if (!OpenDialogTemplate(&reader, LockResource(loaded), SizeofResource(instance, found), &count)) return 0;
  HDWP batch = BeginDeferWindowPos(count);
  if (!batch) return 0;

  int succeeded = 1;
  int unnamed = 0;
  DialogItemRecord item;
  for (WORD i = 0; i < count; i++) {
    if (!ReadDialogItem(&reader, &item)) {
      succeeded = 0;
      break;
    }
    if (item.id == 0xFFFF) unnamed++;
    HWND control = GetDlgItem(dialog, item.id);
    RECT place = {item.x, item.y, item.x + item.cx, item.y + item.cy};
    if (!control || !MapDialogRect(dialog, &place)) {
      succeeded = 0;
      continue;
    }
    if (batch) {
      batch = DeferWindowPos(batch, control, NULL, place.left, place.top, place.right - place.left,
                             place.bottom - place.top, SWP_NOZORDER);
      if (!batch) succeeded = 0;
    }
    ApplyItemContent(instance, dialog, &item);
  }
  if (!batch || !EndDeferWindowPos(batch)) succeeded = 0;
  return succeeded && unnamed < 2;
}
