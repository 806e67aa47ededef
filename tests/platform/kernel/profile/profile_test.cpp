#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/core.h"
#include "kernel/profile_parser.h"

namespace {

dev::Profile MustParse(std::string_view text) {
  dev::Profile p;
  std::string error;
  EXPECT_TRUE(dev::ParseProfile(text, "test.dev", &p, &error)) << error;
  return p;
}

size_t BlockCount(const dev::ProcessSpec& p) {
  size_t n = 0;
  for (const dev::HeapSpec& h : p.heaps) n += h.blocks.size();
  return n;
}

const dev::FileSpec* FindFile(const dev::Profile& p, std::u16string_view path) {
  for (const dev::FileSpec& f : p.files)
    if (f.path == path) return &f;
  return nullptr;
}

TEST(ProfileParser, ReadsEveryKindOfStatement) {
  dev::Profile p = MustParse(R"(# A comment line
name "Test device"   # and a comment after a statement
screen 480 x 640
dpi 192
landscape
memory 0x4000000
available 20.5M
pageout 1536K
coredll exports HeapCompact SetProcPermissions
file "\Windows\notify.wav" contents "RIFF"
file "\Windows\tmail.exe" icon #102030 "M"

process "NK.EXE" protected no-path
process "calc.exe" path "\Program Files\Calc\calc.exe" compact-frees 8K icon #C04000 "К"
  heap id 0x00A50000
    block 100
    free 200
    blocks 2000 x 48
    free 300 x 16
  heap
  thread level 0
  threads 3 level 6 refuses-priority
  thread
  module "coredll.dll"
  module "secret.dll" path "\Windows\s.dll" no-path
  modules aygshell.dll commctrl.dll
  window "Калькулятор ""Плюс""" class "Calc" icon #00FF00 "="  ends-process hibernate-frees 1.5K
    popup "Память"
  window "" hidden ignores-geticon stays-open hangs system
process "tmail.exe"
)");
  EXPECT_EQ(p.name, "Test device");
  EXPECT_EQ(p.sourceFile, "test.dev");
  EXPECT_EQ(p.screenWidth, 480);
  EXPECT_EQ(p.screenHeight, 640);
  EXPECT_EQ(p.dpi, 192);
  EXPECT_TRUE(p.landscape);
  EXPECT_EQ(p.totalPhys, 64u << 20);
  EXPECT_EQ(p.availPhys, 20u * 1048576 + 524288);
  EXPECT_EQ(p.pageoutFrees, 1536u * 1024);
  EXPECT_TRUE(p.coredllLoads);
  EXPECT_TRUE(p.hasHeapCompact);
  EXPECT_TRUE(p.hasSetProcPermissions);
  EXPECT_FALSE(p.hasForcePageout);

  ASSERT_EQ(p.processes.size(), 3u);
  const dev::ProcessSpec& nk = p.processes[0];
  EXPECT_EQ(nk.path, u"\\Windows\\NK.EXE");
  EXPECT_TRUE(nk.isProtected);
  EXPECT_TRUE(nk.pathUnavailable);

  const dev::ProcessSpec& calc = p.processes[1];
  EXPECT_EQ(calc.path, u"\\Program Files\\Calc\\calc.exe");
  EXPECT_EQ(calc.compactFrees, 8192u);
  ASSERT_EQ(calc.heaps.size(), 2u);
  EXPECT_EQ(calc.heaps[0].id, 0x00A50000u);
  EXPECT_EQ(calc.heaps[1].id, 0u);
  EXPECT_TRUE(calc.heaps[1].blocks.empty());
  const std::vector<dev::HeapBlockSpec>& b = calc.heaps[0].blocks;
  ASSERT_EQ(b.size(), 2302u);
  EXPECT_EQ(b[0].size, 100u);
  EXPECT_FALSE(b[0].free);
  EXPECT_TRUE(b[1].free);
  EXPECT_EQ(b[2].size, 48u);
  EXPECT_FALSE(b[2001].free);
  EXPECT_TRUE(b[2002].free);
  EXPECT_EQ(b[2301].size, 16u);

  ASSERT_EQ(calc.threads.size(), 5u);
  EXPECT_EQ(calc.threads[0].priority, 0);
  EXPECT_EQ(calc.threads[3].priority, 6);
  EXPECT_TRUE(calc.threads[3].refusePriority);
  EXPECT_EQ(calc.threads[4].priority, 3);
  EXPECT_FALSE(calc.threads[4].refusePriority);

  ASSERT_EQ(calc.modules.size(), 4u);
  EXPECT_EQ(calc.modules[0].path, u"\\Windows\\coredll.dll");
  EXPECT_EQ(calc.modules[1].path, u"\\Windows\\s.dll");
  EXPECT_TRUE(calc.modules[1].pathUnavailable);
  EXPECT_EQ(calc.modules[3].name, u"commctrl.dll");

  ASSERT_EQ(calc.windows.size(), 2u);
  const dev::WindowSpec& w = calc.windows[0];
  EXPECT_EQ(w.title, u"Калькулятор \"Плюс\"");
  EXPECT_EQ(w.className, u"Calc");
  ASSERT_TRUE(w.icon.has_value());
  EXPECT_EQ(w.icon->color, 0x0000FF00u);
  EXPECT_EQ(w.icon->letter, u'=');
  EXPECT_TRUE(w.visible && w.answersGetIcon && w.closesOnClose && w.endsProcessOnClose && !w.hangs && !w.system);
  EXPECT_EQ(w.hibernateFrees, 1536u);
  EXPECT_EQ(w.ownedPopups, std::vector<std::u16string>{u"Память"});
  const dev::WindowSpec& hidden = calc.windows[1];
  EXPECT_EQ(hidden.className, u"calc");  // the executable's name without extension
  EXPECT_FALSE(hidden.visible || hidden.answersGetIcon || hidden.closesOnClose || hidden.icon);
  EXPECT_TRUE(hidden.hangs && hidden.system);

  // Files: the two given, and every executable; a process's icon is its file's.
  ASSERT_EQ(p.files.size(), 4u);
  EXPECT_EQ(FindFile(p, u"\\Windows\\notify.wav")->contents, "RIFF");
  ASSERT_TRUE(FindFile(p, u"\\Windows\\tmail.exe")->icon);
  EXPECT_EQ(FindFile(p, u"\\Windows\\tmail.exe")->icon->color, 0x00302010u);
  EXPECT_FALSE(FindFile(p, u"\\Windows\\NK.EXE")->icon);
  const dev::FileSpec* calcFile = FindFile(p, u"\\Program Files\\Calc\\calc.exe");
  ASSERT_TRUE(calcFile && calcFile->icon);
  EXPECT_EQ(calcFile->icon->letter, u'К');
}

TEST(ProfileParser, AnEmptyProfileIsTheDefaultRecord) {
  dev::Profile p = MustParse("\n# nothing\n\n");
  dev::Profile blank;
  EXPECT_EQ(p.screenWidth, blank.screenWidth);
  EXPECT_EQ(p.totalPhys, blank.totalPhys);
  EXPECT_TRUE(p.processes.empty());
  EXPECT_TRUE(p.hasForcePageout && p.hasSetProcPermissions && p.hasHeapCompact && p.coredllLoads);
  EXPECT_FALSE(MustParse("coredll missing").coredllLoads);
  EXPECT_TRUE(p.htmlViewLoads);
  EXPECT_FALSE(MustParse("htmlview missing").htmlViewLoads);
  EXPECT_EQ(p.codePage, 1252);
  EXPECT_EQ(MustParse("codepage 1251").codePage, 1251);
  EXPECT_FALSE(p.program.has_value());
  EXPECT_EQ(MustParse("program path \"\\Windows\\tlv.exe\"").program->path, u"\\Windows\\tlv.exe");
  EXPECT_TRUE(MustParse("program").program->path.empty());
}

TEST(ProfileParser, ReportsEachErrorWithItsLine) {
  struct Case {
    std::string_view text;
    const char* error;
  };
  const Case cases[] = {
      {"scren 240 x 320",
       "test.dev:1: expected a statement (name, screen, dpi, landscape, memory, available, pageout, coredll, htmlview, "
       "codepage, file, process, program, registry, store, heap, block, blocks, free, thread, threads, module, modules, window, popup), got "
       "\"scren\""},
      {"\n\nscreen 240 320", "test.dev:3: expected \"x\" between width and height, got \"320\""},
      {"screen 240 x", "test.dev:1: expected a screen height in pixels, got end of line"},
      {"screen 20 x 20", "test.dev:1: expected a screen of at least 64 x 64, got \"20 x 20\""},
      {"dpi 0", "test.dev:1: expected dots per inch from 48 to 480, got \"0\""},
      {"dpi 96\ndpi 96", "test.dev:2: expected one dpi statement, got a second one"},
      {"memory 64Q", "test.dev:1: expected a size such as 4096, 64K or 1.5M, got \"64Q\""},
      {"memory 8G", "test.dev:1: expected a size such as 4096, 64K or 1.5M, got \"8G\""},
      {"memory 5000M", "test.dev:1: expected a size such as 4096, 64K or 1.5M, got \"5000M\""},
      {"memory 1M\navailable 2M",
       "test.dev:2: expected available memory no larger than memory (1048576 bytes), got 2097152 bytes"},
      {"dpi 96 extra", "test.dev:1: expected end of line, got \"extra\""},
      {"name \"unclosed", "test.dev:1: expected a closing quote, got end of line"},
      {"name device", "test.dev:1: expected a profile name in quotes, got \"device\""},
      {"coredll exports Sleep", "test.dev:1: expected ForcePageout, SetProcPermissions or HeapCompact, got \"Sleep\""},
      {"coredll gone", "test.dev:1: expected \"missing\" or \"exports\", got \"gone\""},
      {"htmlview gone", "test.dev:1: expected \"missing\", got \"gone\""},
      {"codepage 866", "test.dev:1: expected a code page, 1251 or 1252, got \"866\""},
      {"codepage 1251\ncodepage 1252", "test.dev:2: expected one codepage statement, got a second one"},
      {"program path tlv.exe", "test.dev:1: expected the program's path in quotes, got \"tlv.exe\""},
      {"heap", "test.dev:1: expected a process line before this heap, got \"heap\""},
      {"process \"a.exe\"\n  block 100", "test.dev:2: expected a heap line before this block, got \"block\""},
      {"process \"a.exe\"\n  heap\n  blocks 10 48", "test.dev:3: expected \"x\" between the count and the block size, got \"48\""},
      {"process \"a.exe\"\n  heap\n  blocks 2000000 x 4", "test.dev:3: expected a block count, got \"2000000\""},
      {"process \"a.exe\"\n  heap id 0x10001", "test.dev:2: expected an even heap ID from 0x2 to 0x03FFFFFE other than 0x00010000, got \"0x10001\""},
      {"process \"a.exe\"\n  heap id 0x10000", "test.dev:2: expected an even heap ID from 0x2 to 0x03FFFFFE other than 0x00010000, got \"0x10000\""},
      {"process \"a.exe\"\n  heap id 0x20000\nprocess \"b.exe\"\n  heap id 0x20000",
       "test.dev:4: expected a heap ID not used before, got \"0x20000\""},
      {"process \"a.exe\"\n  thread level 8", "test.dev:2: expected a priority level from 0 to 7, got \"8\""},
      {"process \"a.exe\"\n  thread fast", "test.dev:2: expected a thread attribute (level, refuses-priority), got \"fast\""},
      {"process \"a.exe\" path \"Windows\\a.exe\"",
       "test.dev:1: expected a device path starting with a backslash, got \"Windows\\a.exe\""},
      {"file \"\\Windows\\..\\..\\x.txt\"",
       "test.dev:1: expected a device path without \"..\", drive letters or control characters, got "
       "\"\\Windows\\..\\..\\x.txt\" (a \"..\" name)"},
      {"file \"\\C:\\boot.ini\"",
       "test.dev:1: expected a device path without \"..\", drive letters or control characters, got "
       "\"\\C:\\boot.ini\" (a drive letter or ':')"},
      {std::string_view("file \"\\a\0b\"", 11),
       "test.dev:1: expected a device path without \"..\", drive letters or control characters, got "
       "\"\\a\\x00b\" (a control character (NUL included))"},
      {"process \"a.exe\" path \"\\Windows/../../a.exe\"",
       "test.dev:1: expected a device path without \"..\", drive letters or control characters, got "
       "\"\\Windows/../../a.exe\" (a \"..\" name)"},
      {"process \"..\"",
       "test.dev:1: expected a device path without \"..\", drive letters or control characters, got "
       "\"\\Windows\\..\" (a \"..\" name)"},
      {"process \"a.exe\"\n  module \"m.dll\" path \"\\Windows\\m|.dll\"",
       "test.dev:2: expected a device path without \"..\", drive letters or control characters, got "
       "\"\\Windows\\m|.dll\" (one of < > \" | in a name)"},
      {"process \"a.exe\"\n  modules ok.dll ..",
       "test.dev:2: expected a device path without \"..\", drive letters or control characters, got "
       "\"\\Windows\\..\" (a \"..\" name)"},
      {"program\n  window \"W\"",
       "test.dev:2: expected a window of another program (the program makes its own), got \"window\" under \"program\""},
      {"program\nprogram", "test.dev:2: expected one program statement, got a second one"},
      {"registry writable", "test.dev:1: expected \"read-only\", got \"writable\""},
      {"screen 4096 x 4096", "test.dev:1: expected a screen of at most 2048 x 2048, got \"4096 x 4096\""},
      {"screen 240 x 99999999999", "test.dev:1: expected a screen height in pixels, got \"99999999999\""},
      {"process \"a.exe\" icon red \"A\"", "test.dev:1: expected an icon colour such as #C04000, got \"red\""},
      {"process \"a.exe\" icon #C04000 \"AB\"", "test.dev:1: expected one letter in quotes for the icon, got \"AB\""},
      {"process \"a.exe\"\n  window \"W\" visible",
       "test.dev:2: expected a window attribute (class, hidden, icon, ignores-geticon, stays-open, ends-process, "
       "hibernate-frees, hangs, system), got \"visible\""},
      {"process \"a.exe\"\n  popup \"P\"", "test.dev:2: expected a window line before this popup, got \"popup\""},
      {"file \"\\a\"\nfile \"\\A\"", "test.dev:2: expected one file statement per path, got a second one for \"\\A\""},
      {"file \"\\a.exe\" icon #000000 \"A\"\nprocess \"a.exe\" path \"\\a.exe\" icon #FFFFFF \"B\"",
       "test.dev:2: expected one icon for \"\\a.exe\", got a second one on its file line"},
  };
  for (const Case& c : cases) {
    dev::Profile p;
    p.name = "untouched";
    std::string error;
    EXPECT_FALSE(dev::ParseProfile(c.text, "test.dev", &p, &error)) << c.text;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(p.name, "untouched");  // nothing half-loaded
  }
}

TEST(ProfileParser, CapsProcessesAndBlocks) {
  std::string many;
  for (int i = 0; i < 64; ++i) many += "process \"p" + std::to_string(i) + ".exe\"\n";
  dev::Profile p;
  std::string error;
  EXPECT_FALSE(dev::ParseProfile(many, "many.dev", &p, &error));
  EXPECT_EQ(error, "many.dev:64: expected at most 63 processes, got one more");
  std::string blocks = "process \"a.exe\"\n  heap\n";
  for (int i = 0; i < 5; ++i) blocks += "  blocks 1000000 x 4\n";
  EXPECT_FALSE(dev::ParseProfile(blocks, "big.dev", &p, &error));
  EXPECT_EQ(error, "big.dev:7: expected at most 4000000 heap blocks in all, got more");
}

// Every count a profile can raise is bounded far beyond a real device, so a
// profile cannot ask for unbounded memory.
TEST(ProfileParser, BoundsWindowsHeapsThreadsModulesAndFiles) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  };
  auto lines = [](const std::string& head, const std::string& line, int n) {
    std::string text = head;
    for (int i = 0; i < n; ++i) text += line + std::to_string(i) + "\"\n";
    return text;
  };
  const Case cases[] = {
      {"windows", lines("process \"a.exe\"\n", "  window \"w", 257),
       "b.dev:258: expected at most 256 windows and pop-ups in all, got more"},
      {"pop-ups", lines("process \"a.exe\"\n  window \"w\"\n", "  popup \"p", 256),
       "b.dev:258: expected at most 256 windows and pop-ups in all, got more"},
      {"heaps", lines("process \"a.exe\"\n", "  heap # ", 1025), "b.dev:1026: expected at most 1024 heaps in all, got more"},
      {"threads", "process \"a.exe\"\n  threads 4096\n  threads 4096\n  thread\n",
       "b.dev:4: expected at most 8192 threads in all, got more"},
      {"modules", lines("process \"a.exe\"\n", "  module \"m", 4097),
       "b.dev:4098: expected at most 4096 modules in all, got more"},
      {"files", lines("", "file \"\\f", 4097), "b.dev:4097: expected at most 4096 files in all, got more"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dev::Profile p;
    std::string error;
    EXPECT_FALSE(dev::ParseProfile(c.text, "b.dev", &p, &error));
    EXPECT_EQ(error, c.error);
  }
}

// The program's own process may be described too, and the registry and the
// store asked for read-only.
TEST(ProfileParser, DescribesTheProgramsOwnProcessAndReadOnlyStores) {
  dev::Profile p;
  std::string error;
  ASSERT_TRUE(dev::ParseProfile("registry read-only\nstore read-only\nprogram\n  threads 2\n  thread refuses-priority\n"
                                "  threads 2 level 5\nprocess \"other.exe\"\n  thread\n",
                                "p.dev", &p, &error))
      << error;
  EXPECT_TRUE(p.registryReadOnly);
  EXPECT_TRUE(p.storeReadOnly);
  ASSERT_TRUE(p.program);
  ASSERT_EQ(p.program->threads.size(), 5u);
  EXPECT_TRUE(p.program->threads[2].refusePriority);
  EXPECT_EQ(p.program->threads[4].priority, 5);
  ASSERT_EQ(p.processes.size(), 1u);
  EXPECT_EQ(p.processes[0].threads.size(), 1u);
}

TEST(ProfileFile, MissingFileIsAnError) {
  dev::Profile p;
  std::string error;
  EXPECT_FALSE(dev::LoadProfileFile("/nonexistent/x.dev", &p, &error));
  EXPECT_EQ(error, "/nonexistent/x.dev: cannot read the profile: No such file or directory");
}

// What the program and the cleanup rely on in the built-in device.
TEST(DefaultProfile, IsARussianPocketPc2003) {
  const dev::Profile& p = dev::DefaultProfile();
  EXPECT_EQ(p.sourceFile, "<built-in>");
  EXPECT_EQ(p.screenWidth, 240);
  EXPECT_EQ(p.screenHeight, 320);
  EXPECT_EQ(p.dpi, 96);
  EXPECT_EQ(p.totalPhys, 64u << 20);
  EXPECT_GT(p.pageoutFrees, 0u);
  EXPECT_GE(p.processes.size(), 14u);
  EXPECT_LE(p.processes.size(), 31u);
  EXPECT_EQ(p.processes[0].name, u"NK.EXE");
  EXPECT_TRUE(p.processes[0].isProtected);
  std::vector<std::u16string> titles;
  size_t visibleWithIcon = 0, visibleWithout = 0;
  for (const dev::ProcessSpec& proc : p.processes) {
    SCOPED_TRACE(dev::ToUtf8(proc.name));
    EXPECT_NE(FindFile(p, proc.path), nullptr);
    size_t blocks = BlockCount(proc);
    EXPECT_GE(blocks, 90u);
    size_t free = 0;
    for (const dev::HeapSpec& h : proc.heaps)
      free += std::count_if(h.blocks.begin(), h.blocks.end(), [](const dev::HeapBlockSpec& b) { return b.free; });
    EXPECT_GT(free, 0u);
    EXPECT_FALSE(proc.threads.empty());
    for (const dev::WindowSpec& w : proc.windows) {
      titles.push_back(w.title);
      if (w.visible && w.icon) ++visibleWithIcon;
      if (w.visible && !w.icon && !w.title.empty()) ++visibleWithout;
    }
  }
  for (const char16_t* t : {u"Desktop", u"MS_SIPBUTTON", u"CursorWindow", u"Телефон", u"Календарь", u"Входящие"})
    EXPECT_NE(std::find(titles.begin(), titles.end(), t), titles.end()) << dev::ToUtf8(t);
  EXPECT_GE(visibleWithIcon, 3u);
  EXPECT_GE(visibleWithout, 2u);
  EXPECT_NE(FindFile(p, u"\\Windows\\notify.wav"), nullptr);
  ASSERT_NE(FindFile(p, u"\\Windows\\tmail.exe"), nullptr);
  EXPECT_TRUE(FindFile(p, u"\\Windows\\tmail.exe")->icon);
}

TEST(DeviceFiles, AllParse) {
  namespace fs = std::filesystem;
  size_t seen = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(fs::path(TLV_SOURCE_DIR) / "devices")) {
    if (e.path().extension() != ".dev") continue;
    SCOPED_TRACE(e.path().string());
    dev::Profile p;
    std::string error;
    ASSERT_TRUE(dev::LoadProfileFile(e.path().string(), &p, &error)) << error;
    EXPECT_FALSE(p.processes.empty());
    ++seen;
  }
  EXPECT_GE(seen, 2u);
}

TEST(DeviceFiles, TheReadmeExampleParses) {
  std::ifstream in(std::string(TLV_SOURCE_DIR) + "/devices/README.md");
  std::stringstream text;
  text << in.rdbuf();
  std::string readme = text.str();
  size_t example = readme.find("## Example");
  ASSERT_NE(example, std::string::npos);
  size_t begin = readme.find("```\n", example) + 4;
  size_t end = readme.find("```", begin);
  dev::Profile p = MustParse(readme.substr(begin, end - begin));
  ASSERT_EQ(p.processes.size(), 2u);
  EXPECT_EQ(p.processes[1].windows.at(0).hibernateFrees, 16u * 1024);
}

TEST(DeviceFiles, VgaAndHeavyAreWhatTheirNamesSay) {
  std::string error;
  dev::Profile vga;
  ASSERT_TRUE(dev::LoadProfileFile(std::string(TLV_SOURCE_DIR) + "/devices/vga.dev", &vga, &error)) << error;
  EXPECT_EQ(vga.screenWidth, 480);
  EXPECT_EQ(vga.screenHeight, 640);
  EXPECT_EQ(vga.dpi, 192);
  dev::Profile heavy;
  ASSERT_TRUE(dev::LoadProfileFile(std::string(TLV_SOURCE_DIR) + "/devices/heavy.dev", &heavy, &error)) << error;
  EXPECT_EQ(heavy.processes.size(), 31u);
  size_t blocks = 0, windows = 0;
  for (const dev::ProcessSpec& proc : heavy.processes) {
    blocks += BlockCount(proc);
    windows += proc.windows.size();
  }
  EXPECT_GE(blocks, 20000u);
  EXPECT_GE(windows, 30u);
}

}  // namespace
