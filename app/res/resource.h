// Numbers of the program's resources.
#pragma once

// Icons.
#define IDI_PROGRAM 128         // the program's icon, also the tray icon
#define IDI_DEFAULT_APP 129     // an entry without an icon of its own
#define IDI_TERMINATE 135       // the terminate confirmation
#define IDI_SEND_MESSAGE 143    // the send-message dialog
#define IDI_PROCESSES_VIEW 150  // the menu item of the process view
#define IDI_WINDOWS_VIEW 151    // the menu item of the window view
#define IDI_VIEW_MARK 152       // the mark of the current view

// The marker of a high-resolution-aware program.
#define IDR_HIRES_AWARE 133
