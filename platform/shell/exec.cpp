// ShellExecuteEx: starting a program of the device by its path. The device
// runs no foreign code: a start is written to the event log
// ("start \Windows\tmail.exe -to ...", line breaks written \n) and the
// program's process joins the process table, with the heaps, threads and
// modules the profile gives it (or a small process of its own when the
// profile only knows the file); the mail client also reads its command line
// (mail.cpp). A document is "opened" the same way ("open \My Documents\x.txt").
#include "base/record_sizes.h"
#include "kernel/files.h"
#include "kernel/kernel.h"
#include "shell/shell_state.h"
#include "shellapi.h"

namespace dev::shell {
namespace {

char16_t Fold(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
  if (c >= u'\u0410' && c <= u'\u042F') return static_cast<char16_t>(c + 32);
  if (c == u'\u0401') return u'\u0451';
  return c;
}

bool EndsWithExe(std::u16string_view path) {
  return path.size() > 4 && SamePath(path.substr(path.size() - 4), u".exe");
}

std::string ForLog(std::u16string_view text) {
  std::string out;
  for (char c : ToUtf8(text)) {
    if (c == '\n') {
      out += "\\n";
    } else if (c != '\r') {
      out += c;
    }
  }
  return out;
}

ProcessSpec SpecFor(const std::u16string& path) {
  if (const std::vector<ProcessSpec>* programs = State().programs)
    for (const ProcessSpec& p : *programs)
      if (SamePath(p.path, path)) return p;
  ProcessSpec desc;
  desc.path = path;
  desc.name = path.substr(path.find_last_of(u'\\') + 1);
  HeapSpec heap;
  for (uint32_t i = 0; i < 24; ++i) heap.blocks.push_back({32u + (i % 5) * 16u, i % 7 == 3});
  desc.heaps.push_back(heap);
  desc.threads.push_back(ThreadSpec{});
  desc.modules = {{desc.name, path, false}, {u"coredll.dll", u"\\Windows\\coredll.dll", false}};
  return desc;
}

}  // namespace

bool SamePath(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

}  // namespace dev::shell

using namespace dev;
using namespace dev::shell;

static_assert(sizeof(SHELLEXECUTEINFO) == (sizeof(void*) == 8 ? 112 : SHELLEXECUTEINFO_SIZE), "the layouts the size check accepts");

// A file name without a folder is looked for in \Windows. A missing file
// fails with SE_ERR_FNF in hInstApp and ERROR_FILE_NOT_FOUND; a started
// program whose process is already running is not started twice.
BOOL ShellExecuteEx(LPSHELLEXECUTEINFO info) {
  if (!info || !SizeNames<SHELLEXECUTEINFO>(info->cbSize, SHELLEXECUTEINFO_SIZE)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->hInstApp = nullptr;
  info->hProcess = nullptr;
  std::u16string path = info->lpFile ? std::u16string(info->lpFile) : std::u16string();
  if (!path.empty() && path[0] != u'\\') path = u"\\Windows\\" + path;
  bool exists = !path.empty() && (files::FindFile(path) || GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES);
  if (!exists) {
    info->hInstApp = FromHandleValue<HINSTANCE>(SE_ERR_FNF);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  std::u16string args = info->lpParameters ? std::u16string(info->lpParameters) : std::u16string();
  std::string line = (EndsWithExe(path) ? "start " : "open ") + ForLog(path);
  if (!args.empty()) line += " " + ForLog(args);
  LogEvent(line);

  uint32_t pid = 0;
  if (EndsWithExe(path)) {
    for (const kernel::ProcessInfo& p : kernel::Processes())
      if (p.alive && SamePath(p.path, path)) pid = p.id;
    if (!pid) pid = kernel::StartProcess(SpecFor(path));
    if (IsMailClient(path)) MailClientStarted(pid, args);
  }
  info->hInstApp = FromHandleValue<HINSTANCE>(33);  // above 32: success
  if ((info->fMask & SEE_MASK_NOCLOSEPROCESS) && pid) info->hProcess = OpenProcess(PROCESS_ALL_ACCESS, FALSE, pid);
  return TRUE;
}
