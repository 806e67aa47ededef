#include "device/boot.h"

#include <filesystem>

#include "base/calls.h"
#include "controls/controls.h"
#include "gdi/gdi.h"
#include "kernel/files.h"
#include "kernel/kernel.h"
#include "kernel/registry.h"
#include "shell/shell.h"
#include "user/user.h"
#include "winuser.h"

namespace dev {
namespace {

Profile& Booted() {
  static Profile* profile = new Profile;
  return *profile;
}

}  // namespace

bool Boot(BootOptions options, std::string* error, std::string* warning) {
  Profile& profile = Booted();
  profile = std::move(options.profile);
  if (profile.screenWidth <= 0 || profile.screenHeight <= 0 || profile.dpi <= 0) {
    *error = profile.sourceFile + ": the screen needs a positive size and dpi";
    return false;
  }
  std::string lockMessage;
  std::error_code ec;
  if (!options.dataDir.empty()) std::filesystem::create_directories(options.dataDir, ec);
  files::LockResult lock = files::LockDataDir(options.dataDir, &lockMessage);
  if (lock == files::LockResult::InUse) {
    *error = lockMessage;
    return false;
  }
  SetClockMode(options.clock);
  ClearEvents();
  ClearCalls();
  kernel::Boot(profile);
  std::string registryError;
  if (!registry::Boot(options.dataDir, &registryError) && warning) *warning = registryError;
  if (lock == files::LockResult::Unlocked && warning)
    *warning += (warning->empty() ? "" : "\n") + lockMessage;
  registry::SetReadOnly(profile.registryReadOnly);
  std::string storeProblems = files::Boot(profile, options.dataDir);
  files::SetReadOnly(profile.storeReadOnly);
  if (!storeProblems.empty() && warning) {
    storeProblems.pop_back();
    *warning += (warning->empty() ? "" : "\n") + storeProblems;
  }
  gdi::Boot(profile);
  user::Boot(profile);
  controls::Boot();
  shell::Boot(profile);
  return true;
}

void Shutdown() {
  registry::Shutdown();
  files::UnlockDataDir();
}

const Profile& BootedProfile() { return Booted(); }

ProcessSpec ProgramProcessSpec() {
  ProcessSpec desc;
  const std::optional<ProcessSpec>& own = Booted().program;
  desc.path = own && !own->path.empty() ? own->path : u"\\Program Files\\Tolvane\\tolvane.exe";
  desc.name = desc.path.substr(desc.path.rfind(u'\\') + 1);
  // A heap as a small program's looks after start-up: many small blocks for
  // strings and records, a few larger ones for tables and bitmaps, and some
  // free blocks left between them.
  HeapSpec heap;
  for (int i = 0; i < 320; ++i) {
    uint32_t size = 16u + static_cast<uint32_t>((i * 37) % 11) * 8u;
    if (i % 40 == 7) size = 1024u + static_cast<uint32_t>(i) * 4u;
    heap.blocks.push_back({size, i % 23 == 11});
  }
  heap.blocks.push_back({8192, false});
  heap.blocks.push_back({4096, true});
  desc.heaps.push_back(heap);
  desc.threads.push_back(ThreadSpec{});
  desc.modules = {
      {desc.name, desc.path, false},
      {u"coredll.dll", u"\\Windows\\coredll.dll", false},
      {u"aygshell.dll", u"\\Windows\\aygshell.dll", false},
      {u"commctrl.dll", u"\\Windows\\commctrl.dll", false},
  };
  // A profile's program section replaces what it gives.
  if (own) {
    if (!own->heaps.empty()) desc.heaps = own->heaps;
    if (!own->threads.empty()) desc.threads = own->threads;
    if (!own->modules.empty()) desc.modules = own->modules;
  }
  return desc;
}

uint32_t StartProgram(ProgramEntry entry, std::u16string commandLine) {
  kernel::ProgramIds ids;
  {
    DeviceLock lock;
    ids = kernel::AddProgramProcess(ProgramProcessSpec());
  }
  StartUiThread([entry, ids, text = std::move(commandLine)]() mutable {
    kernel::SetCurrentThread(ids.threadId);
    int code = entry(FromHandleValue<HINSTANCE>(kProgramInstance), nullptr, text.data(), SW_SHOW);
    kernel::EndProcess(ids.processId, static_cast<uint32_t>(code));
    return code;
  });
  return ids.processId;
}

}  // namespace dev
