// Sounds: the WAV length, synchronous plays lasting that long in virtual
// time, asynchronous plays returning at once, and missing files.
#include <gtest/gtest.h>

#include <fstream>

#include "kernel/files.h"
#include "shell/shell.h"
#include "shell_program.h"
#include "mmsystem.h"
#include "shellapi.h"

namespace dev {
namespace {

using shelltest::OnUi;
using shelltest::ShellProgramMain;

void Le(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A WAV file: RIFF header, "fmt " chunk, optional extra chunk, "data" chunk.
std::string Wav(uint32_t rate, uint16_t channels, uint16_t bits, uint32_t dataBytes, bool extraChunk = false,
                uint32_t declaredData = 0) {
  std::string body = "WAVE";
  body += "fmt ";
  Le(body, 16, 4);
  Le(body, 1, 2);
  Le(body, channels, 2);
  Le(body, rate, 4);
  Le(body, rate * channels * bits / 8, 4);
  Le(body, channels * bits / 8, 2);
  Le(body, bits, 2);
  if (extraChunk) {
    body += "LIST";
    Le(body, 3, 4);
    body += "abc";
    body += '\0';  // odd chunks are padded to an even length
  }
  body += "data";
  Le(body, declaredData ? declaredData : dataBytes, 4);
  body += std::string(dataBytes, '\x80');
  std::string file = "RIFF";
  Le(file, static_cast<uint32_t>(body.size()), 4);
  return file + body;
}

TEST(Sound, WavLength) {
  const struct {
    const char* what;
    std::string bytes;
    bool ok;
    uint32_t ms;
  } cases[] = {
      {"8 kHz mono 8-bit, 8000 bytes", Wav(8000, 1, 8, 8000), true, 1000},
      {"22.05 kHz stereo 16-bit, 44100 bytes", Wav(22050, 2, 16, 44100), true, 500},
      {"rounded up to whole milliseconds", Wav(8000, 1, 8, 8001), true, 1001},
      {"an odd-sized chunk before the data", Wav(8000, 1, 8, 4000, true), true, 500},
      {"data cut short by the end of the file", Wav(8000, 1, 8, 800, false, 8000), true, 100},
      {"no RIFF header", "RIFX" + Wav(8000, 1, 8, 10).substr(4), false, 0},
      {"too short", "RIFF", false, 0},
      {"no format chunk before the data", std::string("RIFF\x0c\0\0\0WAVEdata\0\0\0\0", 20), false, 0},
      {"a zero byte rate", Wav(0, 1, 8, 100), false, 0},
  };
  for (const auto& c : cases) {
    uint32_t ms = 0;
    EXPECT_EQ(shell::WavLengthMs(c.bytes, &ms), c.ok) << c.what;
    if (c.ok) {
      EXPECT_EQ(ms, c.ms) << c.what;
    }
  }
}

class Sounds : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Start(ShellProgramMain);
    s.WaitIdle();
    DeviceLock lock;
    std::ofstream(files::HostPath(u"\\Windows\\beep.wav"), std::ios::binary) << Wav(8000, 1, 8, 2400);
  }

  // Plays on the program's thread; returns the call's result and the virtual
  // time it took.
  std::pair<BOOL, uint32_t> Play(const char16_t* name, DWORD flags) {
    BOOL ok = FALSE;
    uint32_t took = 0;
    OnUi(s, [&] {
      DWORD before = GetTickCount();
      ok = PlaySoundW(name, nullptr, flags);
      took = GetTickCount() - before;
    });
    return {ok, took};
  }

  Session s{"screen 240 x 320\ndpi 96\nfile \"\\Windows\\notify.wav\"\n"};
};

TEST_F(Sounds, SynchronousPlayLastsTheSoundsLength) {
  EXPECT_EQ(Play(u"\\Windows\\beep.wav", SND_FILENAME | SND_SYNC), std::make_pair(TRUE, 300u));
  EXPECT_TRUE(s.HasEvent("sound \\Windows\\beep.wav"));
  // The cleanup's call: no type flag, SND_SYNC | SND_NODEFAULT, the device's
  // own notify.wav (a quarter-second tone when the profile gives no bytes).
  EXPECT_EQ(Play(u"\\Windows\\notify.wav", SND_SYNC | SND_NODEFAULT), std::make_pair(TRUE, 250u));
  EXPECT_EQ(s.Events().back(), "sound \\Windows\\notify.wav");
}

TEST_F(Sounds, AsynchronousPlayReturnsAtOnceAndEnds) {
  EXPECT_EQ(Play(u"beep.wav", SND_ASYNC), std::make_pair(TRUE, 0u)) << "a bare name is looked for in \\Windows";
  {
    DeviceLock lock;
    EXPECT_EQ(ToUtf8(shell::PlayingSound()), "\\Windows\\beep.wav");
  }
  EXPECT_EQ(Play(u"\\Windows\\beep.wav", SND_ASYNC | SND_NOSTOP).first, FALSE) << "one is still playing";
  s.Advance(300);
  DeviceLock lock;
  EXPECT_EQ(shell::PlayingSound(), u"");
}

TEST_F(Sounds, MissingFile) {
  s.ClearEvents();
  EXPECT_EQ(Play(u"\\Windows\\nothing.wav", SND_FILENAME | SND_SYNC | SND_NODEFAULT), std::make_pair(FALSE, 0u));
  EXPECT_TRUE(s.Events().empty());
  EXPECT_TRUE(Play(u"\\Windows\\nothing.wav", SND_FILENAME | SND_SYNC).first) << "the default sound plays instead";
  EXPECT_EQ(s.Events(), (std::vector<std::string>{"sound default"}));
}

}  // namespace
}  // namespace dev
