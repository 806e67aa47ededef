// Handing a change of the stored options to the window that shows them.
#include "settings/settings.h"

static SettingsChangeHandler ChangeHandler;

void SetSettingsChangeHandler(SettingsChangeHandler handler) { ChangeHandler = handler; }

void SettingsChanged(UINT changes) {
  if (ChangeHandler) ChangeHandler(changes);
}
