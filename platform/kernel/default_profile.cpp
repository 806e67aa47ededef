// The built-in device: a Russian Pocket PC 2003 Phone Edition, 240 x 320 at
// 96 dpi with 64 MB. Kept as profile text, so that the reader is exercised by
// every run that uses it.
#include <cstdio>
#include <cstdlib>

#include "kernel/profile_parser.h"

namespace dev {
namespace {

constexpr char kDefaultProfile[] = R"(# Pocket PC 2003 Phone Edition, Russian
name "Pocket PC 2003"
screen 240 x 320
dpi 96
memory 64M
available 21.5M
pageout 1.5M
codepage 1251

file "\Windows\notify.wav"
file "\Windows\alarm1.wav"

# The kernel and the system servers (files, devices, windows) refuse to be
# ended: a program cannot open them to terminate them.
process "NK.EXE" path "\Windows\nk.exe" protected no-path
  heap
    blocks 96 x 32
    blocks 40 x 256
    free 6 x 64
    block 16384
  thread level 0
  thread level 1
  thread level 3

process "filesys.exe" protected compact-frees 24K
  heap
    blocks 180 x 48
    blocks 60 x 512
    free 12 x 128
    blocks 4 x 8K
  heap
    blocks 30 x 2K
    free 2 x 4K
  threads 3 level 2
  modules coredll.dll fsdmgr.dll relfsd.dll fatfsd.dll

process "device.exe" protected
  heap
    blocks 320 x 64
    blocks 80 x 384
    free 20 x 96
    blocks 6 x 16K
  heap
    blocks 48 x 1K
  threads 9 level 1
  threads 2 level 3
  modules coredll.dll ceddk.dll devmgr.dll serial.dll battdrvr.dll touch.dll keybddr.dll wavedev.dll
  modules pcmcia.dll usbfn.dll ndis.dll

process "gwes.exe" protected
  heap
    blocks 410 x 40
    blocks 120 x 320
    free 25 x 64
    blocks 8 x 12K
  threads 4 level 1
  thread level 3
  modules coredll.dll gwes.dll ddi.dll
  window "CursorWindow" class "CursorWindow" stays-open system
  window "MS_SIPBUTTON" class "MS_SIPBUTTON" stays-open system

process "shell32.exe"
  heap
    blocks 260 x 56
    blocks 90 x 480
    free 14 x 112
    blocks 3 x 24K
  threads 3 level 3
  modules coredll.dll aygshell.dll commctrl.dll ole32.dll oleaut32.dll shellres.dll
  window "Desktop" class "DesktopExplorerWindow" stays-open
  window "Пуск" class "HHTaskBar" hidden stays-open

process "services.exe"
  heap
    blocks 140 x 48
    free 9 x 80
    blocks 12 x 2K
  threads 4 level 3
  modules coredll.dll servicesd.dll timesvc.dll

process "connmgr.exe" compact-frees 16K
  heap
    blocks 200 x 64
    blocks 40 x 640
    free 16 x 96
  threads 3 level 3
  modules coredll.dll connmgr.dll cellcore.dll ws2.dll
  window "ConnMgr" class "ConnMgrWndClass" hidden

process "repllog.exe"
  heap
    blocks 150 x 48
    free 6 x 256
  thread level 3
  thread level 4
  modules coredll.dll rapi.dll ws2.dll
  window "ActiveSync" class "repllog" hidden

process "cprog.exe" path "\Windows\cprog.exe" icon #2E8B57 "Т"
  heap
    blocks 300 x 72
    blocks 60 x 1K
    free 18 x 128
  threads 2 level 2
  thread level 3
  modules coredll.dll aygshell.dll commctrl.dll phone.dll tapi.dll
  window "Телефон" class "MSCprog" icon #2E8B57 "Т" stays-open hibernate-frees 12K

process "calendar.exe" icon #C04000 "К"
  heap
    blocks 220 x 64
    blocks 50 x 768
    free 11 x 192
  thread level 3
  modules coredll.dll aygshell.dll commctrl.dll pimstore.dll
  window "Календарь" class "Calendar" icon #C04000 "К" hibernate-frees 32K

process "addrbook.exe" icon #3060C0 "К"
  heap
    blocks 180 x 80
    blocks 30 x 1K
    free 8 x 160
  thread level 3
  modules coredll.dll aygshell.dll commctrl.dll pimstore.dll
  window "Контакты" class "Contacts" icon #3060C0 "К" hibernate-frees 24K

process "tmail.exe" icon #D0A000 "В"
  heap
    blocks 340 x 96
    blocks 40 x 2K
    free 22 x 256
  heap
    blocks 20 x 4K
  threads 2 level 3
  modules coredll.dll aygshell.dll commctrl.dll cemapi.dll
  window "Входящие" class "Inbox.MainWnd" icon #D0A000 "В" hibernate-frees 48K

process "iexplore.exe" icon #2070D0 "e"
  heap
    blocks 520 x 88
    blocks 70 x 3K
    free 31 x 512
  heap
    blocks 16 x 32K
  threads 3 level 3
  modules coredll.dll aygshell.dll commctrl.dll htmlview.dll urlmon.dll wininet.dll
  window "Internet Explorer" class "IExplore" icon #2070D0 "e" hibernate-frees 96K

process "pword.exe" icon #2050A0 "W"
  heap
    blocks 260 x 72
    blocks 30 x 2K
    free 10 x 128
  thread level 3
  modules coredll.dll aygshell.dll commctrl.dll
  window "Pocket Word" class "PWordMain" ignores-geticon hibernate-frees 40K

process "calc.exe" icon #606060 "="
  heap
    blocks 90 x 48
    free 4 x 64
  thread level 3
  modules coredll.dll aygshell.dll commctrl.dll
  window "Калькулятор" class "Calc" ends-process
)";

}  // namespace

const Profile& DefaultProfile() {
  static const Profile profile = [] {
    Profile p;
    std::string error;
    if (!ParseProfile(kDefaultProfile, "<built-in>", &p, &error)) {
      std::fprintf(stderr, "the built-in device profile does not parse: %s\n", error.c_str());
      std::abort();
    }
    return p;
  }();
  return profile;
}

}  // namespace dev
