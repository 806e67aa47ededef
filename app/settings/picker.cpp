// The colour picker: three vertical sliders, three number fields and a
// preview that follow each other, and ten preset buttons. Done hands the
// colour back; closing the picker any other way hands nothing back.
#include "settings/sheet.h"

#include <aygshell.h>
#include <commctrl.h>

#define COMPONENT_MAX 255
#define COMPONENT_TEXT_CHARS 3

ColourPickerStateRecord ColourPickerState;

// Button 1077 is painted a little redder than the colour it sets, as it
// always was; every other swatch is its own colour.
const PickerPreset PickerPresets[PICKER_PRESET_COUNT] = {
    {1071, TEXT("255"), TEXT("255"), TEXT("255"), 0x00FFFFFF},
    {1072, TEXT("255"), TEXT("0"), TEXT("0"), 0x000000FF},
    {1073, TEXT("0"), TEXT("255"), TEXT("0"), 0x0000FF00},
    {1074, TEXT("0"), TEXT("0"), TEXT("255"), 0x00FF0000},
    {1075, TEXT("255"), TEXT("255"), TEXT("0"), 0x0000FFFF},
    {1076, TEXT("128"), TEXT("128"), TEXT("128"), 0x00808080},
    {1077, TEXT("0"), TEXT("128"), TEXT("128"), 0x00808040},
    {1078, TEXT("255"), TEXT("0"), TEXT("255"), 0x00FF00FF},
    {1079, TEXT("255"), TEXT("128"), TEXT("0"), 0x000080FF},
    {1080, TEXT("0"), TEXT("0"), TEXT("0"), 0x00000000},
};

// Each component: its slider and its number field, red, green, blue.
typedef struct PickerComponent {
  int slider;
  int edit;
} PickerComponent;

static const PickerComponent PickerComponents[3] = {
    {IDC_PICKER_RED_SLIDER, IDC_PICKER_RED},
    {IDC_PICKER_GREEN_SLIDER, IDC_PICKER_GREEN},
    {IDC_PICKER_BLUE_SLIDER, IDC_PICKER_BLUE},
};

// The picker's brushes live as long as it is open: one per preset, made
// when it opens, and one for the preview, remade only when the colour
// changed. Nothing is made per paint.
static HBRUSH PresetBrushes[PICKER_PRESET_COUNT];
static HBRUSH PreviewBrush;
static COLORREF PreviewBrushColour;

static void ReleasePickerBrushes(void) {
  for (int i = 0; i < PICKER_PRESET_COUNT; i++) {
    if (PresetBrushes[i]) DeleteObject(PresetBrushes[i]);
    PresetBrushes[i] = NULL;
  }
  if (PreviewBrush) DeleteObject(PreviewBrush);
  PreviewBrush = NULL;
}

static HBRUSH PreviewBrushFor(COLORREF colour) {
  if (PreviewBrush && PreviewBrushColour == colour) return PreviewBrush;
  if (PreviewBrush) DeleteObject(PreviewBrush);
  PreviewBrush = CreateSolidBrush(colour);
  PreviewBrushColour = colour;
  return PreviewBrush;
}

static int PresetIndex(int id) {
  for (int i = 0; i < PICKER_PRESET_COUNT; i++)
    if (PickerPresets[i].id == id) return i;
  return -1;
}

// Slider positions run 0 at the top to 255 at the bottom: full intensity
// stands at the top.
static int SliderPosition(int component) { return COMPONENT_MAX - component; }
static int SliderComponent(int position) { return (COMPONENT_MAX - position) & 0xFF; }

BOOL PickColour(ColourPickRequest* request) {
  ColourPickerState.accepted = FALSE;
  HRSRC found = FindResourceW(request->instance, MAKEINTRESOURCE(IDD_COLOUR_PICKER), RT_DIALOG);
  HGLOBAL loaded = found ? LoadResource(request->instance, found) : NULL;
  if (loaded)
    DialogBoxIndirectParamW(request->instance, (LPCDLGTEMPLATEW)LockResource(loaded), request->parent,
                            ColourPickerProc, (LPARAM)request);
  if (!ColourPickerState.accepted) return FALSE;
  request->chosen = ColourPickerState.result;
  return TRUE;
}

void SetPickerComponents(HWND picker, const WCHAR* red, const WCHAR* green, const WCHAR* blue) {
  SetDlgItemTextW(picker, IDC_PICKER_RED, red);
  SetDlgItemTextW(picker, IDC_PICKER_GREEN, green);
  SetDlgItemTextW(picker, IDC_PICKER_BLUE, blue);
  SendMessageW(picker, WM_VSCROLL, 0, 0);
}

static void OnInitDialog(HWND picker, const ColourPickRequest* request) {
  ColourPickerState.initial = request->initial;
  ColourPickerState.current = request->initial;
  SHDoneButton(picker, SHDB_SHOW);
  GetClientRect(GetDlgItem(picker, IDC_PICKER_PREVIEW), &ColourPickerState.previewRect);
  for (int i = 0; i < PICKER_PRESET_COUNT; i++) PresetBrushes[i] = CreateSolidBrush(PickerPresets[i].swatch);

  int components[3] = {GetRValue(request->initial), GetGValue(request->initial), GetBValue(request->initial)};
  for (int i = 0; i < 3; i++) {
    SendDlgItemMessageW(picker, PickerComponents[i].slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, COMPONENT_MAX));
    SendDlgItemMessageW(picker, PickerComponents[i].slider, TBM_SETPOS, TRUE, SliderPosition(components[i]));
  }
  for (int i = 0; i < 3; i++) {
    SetDlgItemInt(picker, PickerComponents[i].edit, (UINT)components[i], FALSE);
    SendDlgItemMessageW(picker, PickerComponents[i].edit, EM_LIMITTEXT, COMPONENT_TEXT_CHARS, 0);
  }
}

// The sliders make the colour; the slider that moved also writes its number.
static void OnSliderMoved(HWND picker, HWND slider) {
  int components[3];
  for (int i = 0; i < 3; i++)
    components[i] = SliderComponent((int)SendDlgItemMessageW(picker, PickerComponents[i].slider, TBM_GETPOS, 0, 0));
  ColourPickerState.current = RGB(components[0], components[1], components[2]);
  InvalidateRect(GetDlgItem(picker, IDC_PICKER_PREVIEW), &ColourPickerState.previewRect, TRUE);
  if (!slider) return;
  for (int i = 0; i < 3; i++)
    if (slider == GetDlgItem(picker, PickerComponents[i].slider))
      SetDlgItemInt(picker, PickerComponents[i].edit, (UINT)components[i], FALSE);
}

// A typed number moves its slider; past 255 the slider stops at the top and
// the field keeps the digits. An empty field counts as 0.
static void OnComponentTyped(HWND picker, int component) {
  UINT value = GetDlgItemInt(picker, PickerComponents[component].edit, NULL, FALSE);
  int position = value > COMPONENT_MAX ? 0 : SliderPosition((int)value);
  SendDlgItemMessageW(picker, PickerComponents[component].slider, TBM_SETPOS, TRUE, position);
  SendMessageW(picker, WM_VSCROLL, 0, 0);
}

static void EndPicker(HWND picker, COLORREF result, BOOL accepted) {
  ColourPickerState.result = result;
  if (accepted) ColourPickerState.accepted = TRUE;
  EndDialog(picker, 1);
}

static void OnCommand(HWND picker, int id, int code) {
  if (id == IDOK) {
    EndPicker(picker, ColourPickerState.current, TRUE);
    return;
  }
  if (code == EN_CHANGE) {
    for (int i = 0; i < 3; i++)
      if (id == PickerComponents[i].edit) OnComponentTyped(picker, i);
    return;
  }
  int preset = PresetIndex(id);
  if (code == BN_CLICKED && preset >= 0)
    SetPickerComponents(picker, PickerPresets[preset].red, PickerPresets[preset].green, PickerPresets[preset].blue);
}

INT_PTR CALLBACK ColourPickerProc(HWND picker, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInitDialog(picker, (const ColourPickRequest*)lParam);
      return 0;
    case WM_VSCROLL:
      OnSliderMoved(picker, (HWND)lParam);
      return 0;
    case WM_COMMAND:
      OnCommand(picker, LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_CLOSE:
      EndPicker(picker, ColourPickerState.initial, FALSE);
      return 0;
    case WM_CTLCOLORBTN: {
      int preset = PresetIndex(GetDlgCtrlID((HWND)lParam));
      return preset >= 0 ? (INT_PTR)PresetBrushes[preset] : 0;
    }
    case WM_CTLCOLORSTATIC:
      if (GetDlgCtrlID((HWND)lParam) != IDC_PICKER_PREVIEW) return 0;
      return (INT_PTR)PreviewBrushFor(ColourPickerState.current);
    case WM_DESTROY:
      ReleasePickerBrushes();
      return 0;
    default:
      return 0;
  }
}
