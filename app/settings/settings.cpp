// The settings store: Settings <-> one REG_DWORD per field under
// HKEY_CURRENT_USER "\SOFTWARE\Kelvarin\Tolvane".
#include "settings/settings.h"

#include <stddef.h>

SettingsRecord Settings;

static const WCHAR kSettingsKey[] = TEXT("\\SOFTWARE\\Kelvarin\\Tolvane");
// RegDeleteKeyW is given the path without the leading backslash; both forms
// name the same key.
static const WCHAR kSettingsKeyForDelete[] = TEXT("Software\\Kelvarin\\Tolvane");
static const WCHAR kVersionValue[] = TEXT("SettingsVersion");

typedef struct SettingDef {
  LPCWSTR name;
  DWORD offset;  // of the field in SettingsRecord
  DWORD defaultValue;
} SettingDef;

#define SETTING(field, value) {TEXT(#field), (DWORD)offsetof(SettingsRecord, field), (DWORD)(value)}

// Every persisted field with its default, in the order of the record, which
// is also the order LoadSettings reads them in. The colour and appearance defaults are those of built-in theme 1.
static const SettingDef kSettingDefs[] = {
    SETTING(ViewData, VIEW_PROCESSES),
    SETTING(DefaultView, VIEW_PROCESSES),
    SETTING(SaveViewOnClose, 0),
    SETTING(ShowIcon, 1),
    SETTING(RefreshOnActivate, 0),
    SETTING(RefreshOnTime, 0),
    SETTING(RefreshTime, 10),
    SETTING(CloseRunningProgram, 0),
    SETTING(MainPriority, 3),
    SETTING(ShowMemStatus, 1),
    SETTING(SoundPlay, 1),
    SETTING(UseStdView, 0),
    SETTING(GradientType, 0),
    SETTING(BoldFontOnSelect, 0),
    SETTING(WarningOnChangePriority, 1),
    SETTING(ShowDesktop, 1),
    SETTING(MinimizeToTray, 0),
    SETTING(WarningOnClose, 0),
    SETTING(BigItemsProcess, 0),
    SETTING(BigItemsWindows, 1),
    SETTING(ShowLines, 0),
    SETTING(Theme, 1),
    SETTING(ShowChar, 0),
    SETTING(BkColor1, 0x00FFFFFF),
    SETTING(BkColor2, 0x00FFFFFF),
    SETTING(LineColor, 0x00000000),
    SETTING(TextNormalColor, 0x00000000),
    SETTING(TextSelectColor, 0x00FFFFFF),
    SETTING(SelectColor1, 0x00FF8080),
    SETTING(SelectColor2, 0x00000000),
};

#define SETTING_COUNT ((int)(sizeof(kSettingDefs) / sizeof(kSettingDefs[0])))
// One definition per field: the array gets a negative size, and the file does
// not compile, when the table and the record disagree.
typedef char SettingDefsCoverTheRecord[SETTING_COUNT * sizeof(DWORD) == sizeof(SettingsRecord) ? 1 : -1];

// Position of a field in kSettingDefs.
#define SETTING_INDEX(field) ((int)(offsetof(SettingsRecord, field) / sizeof(DWORD)))

static DWORD* SettingField(const SettingDef* def) {
  return (DWORD*)((BYTE*)&Settings + def->offset);
}

static HKEY CreateSettingsKey(void) {
  HKEY key = NULL;
  DWORD disposition = 0;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, NULL, &key,
                      &disposition) != ERROR_SUCCESS)
    return NULL;
  return key;
}

static void WriteDword(HKEY key, LPCWSTR name, DWORD value) {
  RegSetValueExW(key, name, 0, REG_DWORD, (const BYTE*)&value, sizeof(value));
}

int CheckSettingsVersion(int expected) {
  HKEY key = NULL;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return -1;
  DWORD version = 0;
  DWORD size = sizeof(version);
  LONG result = RegQueryValueExW(key, kVersionValue, NULL, NULL, (LPBYTE)&version, &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS && version == (DWORD)expected ? 1 : 0;
}

int LoadSettings(void) {
  if (CheckSettingsVersion(SETTINGS_VERSION) == 0) RegDeleteKeyW(HKEY_CURRENT_USER, kSettingsKeyForDelete);

  HKEY key = CreateSettingsKey();
  if (key == NULL) return 0;

  // Each value is read straight into its field whatever registry type it has;
  // a value that is absent or longer than 4 bytes gives the default. No value
  // is checked against its field's range.
  for (int i = 0; i < SETTING_COUNT; i++) {
    const SettingDef* def = &kSettingDefs[i];
    DWORD type = 0;
    DWORD size = sizeof(DWORD);
    if (RegQueryValueExW(key, def->name, NULL, &type, (LPBYTE)SettingField(def), &size) != ERROR_SUCCESS)
      *SettingField(def) = def->defaultValue;
  }

  RegCloseKey(key);
  return 1;
}

int SaveSettings(void) {
  HKEY key = CreateSettingsKey();
  if (key == NULL) return 0;

  // The save order is the load order except that MainPriority goes before
  // CloseRunningProgram and the layout version goes before the colours. A
  // failed write does not stop the others.
  for (int i = 0; i < SETTING_COUNT; i++) {
    int index = i;
    if (i == SETTING_INDEX(CloseRunningProgram))
      index = SETTING_INDEX(MainPriority);
    else if (i == SETTING_INDEX(MainPriority))
      index = SETTING_INDEX(CloseRunningProgram);
    if (i == SETTING_INDEX(BkColor1)) WriteDword(key, kVersionValue, SETTINGS_VERSION);
    WriteDword(key, kSettingDefs[index].name, *SettingField(&kSettingDefs[index]));
  }

  RegCloseKey(key);
  return 1;
}
