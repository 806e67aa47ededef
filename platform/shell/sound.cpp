// PlaySoundW: the device has no speaker, so a sound that would play is
// written to the event log ("sound \Windows\notify.wav") and lasts as long as
// its WAV data says, in virtual time. A synchronous play returns when the
// sound has ended; an asynchronous one returns at once and stops when the next
// sound starts or PlaySoundW(NULL) is called.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "kernel/files.h"
#include "shell/shell_state.h"
#include "mmsystem.h"
#include "shellapi.h"

namespace dev::shell {
namespace {

struct Playing {
  std::u16string name;
  uint64_t endsAt = 0;
  bool loop = false;
};

Playing& Current() {
  static Playing* playing = new Playing;
  return *playing;
}

uint32_t ReadLe(std::string_view b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
  return v;
}

bool ReadHostFile(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  *out = s.str();
  return true;
}

// A name without a folder is looked for in \Windows, as the platform does.
std::u16string DevicePathOf(std::u16string_view name) {
  if (!name.empty() && name[0] == u'\\') return std::u16string(name);
  return u"\\Windows\\" + std::u16string(name);
}

}  // namespace

bool WavLengthMs(std::string_view b, uint32_t* ms) {
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return false;
  uint32_t byteRate = 0;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    std::string_view id = b.substr(at, 4);
    uint32_t size = ReadLe(b, at + 4, 4);
    size_t body = at + 8;
    if (id == "fmt ") {
      if (size < 16 || body + 16 > b.size()) return false;
      byteRate = ReadLe(b, body + 8, 4);
      haveFormat = byteRate != 0;
    } else if (id == "data") {
      if (!haveFormat) return false;
      // A data chunk cut short by the end of the file plays what is there.
      uint64_t bytes = std::min<uint64_t>(size, b.size() - body);
      *ms = static_cast<uint32_t>((bytes * 1000 + byteRate - 1) / byteRate);
      return true;
    }
    at = body + size + (size & 1);  // chunks are padded to an even length
  }
  return false;
}

std::u16string PlayingSound() {
  Playing& p = Current();
  if (p.name.empty() || (!p.loop && ClockReached(p.endsAt))) return u"";
  return p.name;
}

}  // namespace dev::shell

using namespace dev;
using namespace dev::shell;

// SND_FILENAME names a file; SND_MEMORY passes the WAV bytes in pszSound;
// SND_ALIAS names a system sound, of which the device has none, as SND_RESOURCE
// names a module's WAVE resource. Without a type
// flag the name is tried as an alias and then as a file. When nothing can be
// played the default sound plays instead; with SND_NODEFAULT nothing plays and
// the call fails.
BOOL PlaySoundW(LPCWSTR pszSound, HMODULE, DWORD fdwSound) {
  Playing& playing = Current();
  if (!pszSound) {
    playing = Playing{};
    return TRUE;
  }
  if ((fdwSound & SND_NOSTOP) && !PlayingSound().empty()) return FALSE;

  std::u16string name;
  std::string bytes;
  bool found = false;
  if ((fdwSound & SND_RESOURCE) == SND_RESOURCE) {
    name = u"<resource>";  // the device's modules carry no WAVE resources
  } else if (fdwSound & SND_MEMORY) {
    name = u"<memory>";
    // The WAV image's length is in its RIFF header; read the header first.
    const char* p = reinterpret_cast<const char*>(pszSound);
    uint32_t riffSize = ReadLe(std::string_view(p, 8), 4, 4);
    bytes.assign(p, std::min<uint32_t>(riffSize, 64u * 1024 * 1024) + 8);
    found = true;
  } else if ((fdwSound & SND_ALIAS) != SND_ALIAS || (fdwSound & SND_FILENAME)) {
    name = DevicePathOf(pszSound);
    std::string host = files::HostPath(name);
    found = !host.empty() && ReadHostFile(host, &bytes);
  }
  uint32_t ms = 0;
  if (!found || !WavLengthMs(bytes, &ms)) {
    if (fdwSound & SND_NODEFAULT) return FALSE;
    name = u"default";
    ms = 200;
  }
  LogEvent("sound " + ToUtf8(name));
  playing.name = name;
  playing.endsAt = ClockMs() + ms;
  playing.loop = (fdwSound & SND_LOOP) && (fdwSound & SND_ASYNC);
  if (!(fdwSound & SND_ASYNC) && IsUiThread()) {
    uint64_t deadline = playing.endsAt;
    UiWait([] { return false; }, deadline, WaitKind::Busy, "PlaySoundW(" + ToUtf8(name) + ")");
    playing = Playing{};
  }
  return TRUE;
}
