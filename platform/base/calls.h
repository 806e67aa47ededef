// How often each of the device's entry points of interest has been called:
// the toolhelp walk, messages sent and posted, and the disk flushes. Tests
// and scripts read these to hold what an action costs in calls, exactly, with
// no clock involved. Counted with the device lock held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace dev {

enum class CallKind : uint8_t {
  CreateToolhelp32Snapshot,
  CloseToolhelp32Snapshot,
  Process32First,
  Process32Next,
  Thread32First,
  Thread32Next,
  Module32First,
  Module32Next,
  Heap32ListFirst,
  Heap32ListNext,
  Heap32First,
  Heap32Next,
  Send,        // SendMessageW
  SendTimeout, // SendMessageTimeoutW
  SendNotify,  // SendNotifyMessageW
  Post,        // PostMessageW
  Fsync,
  Count
};
inline constexpr size_t kCallKinds = static_cast<size_t>(CallKind::Count);

struct CallCounts {
  uint64_t n[kCallKinds] = {};
  uint64_t operator[](CallKind c) const { return n[static_cast<size_t>(c)]; }
};

// The counts themselves; one increment per call, so that counting costs the
// walk it counts next to nothing. A floor may keep a count of its own for
// its most frequent call and add it in when asked (SetCallFlush).
extern CallCounts gCallCounts;
inline void CountCall(CallKind c) { ++gCallCounts.n[static_cast<size_t>(c)]; }
inline void CountCalls(CallKind c, uint64_t n) { gCallCounts.n[static_cast<size_t>(c)] += n; }

// Every count, up to date.
const CallCounts& Calls();
// The function that adds the counts a floor holds back into gCallCounts.
void SetCallFlush(void (*flush)());

// The entry point's own name ("Heap32Next", "SendMessageW", "fsync").
const char* CallName(CallKind c);
// Every kind, one "name count" line each, in the order of CallKind.
std::string DumpCalls(const CallCounts& counts);
// Sets every count to zero (at boot, and for a test before what it measures).
void ClearCalls();

}  // namespace dev
