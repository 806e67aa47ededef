// The one place that knows which table a row of the main list stands in and
// which of its fields give the entry's name, path, memory, icon and window.
#include "settings/settings.h"
#include "tasks/tasks.h"

static const TaskEntry NoEntry = {0, TEXT(""), TEXT(""), TEXT(""), 0, NULL, NULL};

int GetTaskEntry(LPARAM row, TaskEntry* entry) {
  *entry = NoEntry;
  if (Settings.ViewData == VIEW_PROCESSES) {
    if (row < 0 || row >= ProcessTable.count) return 0;
    const ProcessRecord* process = &ProcessTable.rows[row];
    entry->processId = process->processId;
    entry->name = process->exeName;
    entry->directory = process->directory;
    entry->fullPath = process->fullPath;
    entry->memoryBytes = process->memoryBytes;
    entry->icon = process->icon;
    return 1;
  }
  if (Settings.ViewData == VIEW_WINDOWS) {
    if (row < 0 || row >= WindowTable.count) return 0;
    const WindowRecord* window = &WindowTable.rows[row];
    entry->processId = window->processId;
    if (window->title) entry->name = window->title;
    entry->directory = window->directory;
    entry->fullPath = window->fullPath;
    entry->memoryBytes = window->memoryBytes;
    entry->icon = window->icon;
    entry->window = window->window;
    return 1;
  }
  return 0;
}
