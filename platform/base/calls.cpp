#include "base/calls.h"

namespace dev {

CallCounts gCallCounts;

namespace {
void (*gFlush)() = nullptr;
}

void SetCallFlush(void (*flush)()) { gFlush = flush; }

const CallCounts& Calls() {
  if (gFlush) gFlush();
  return gCallCounts;
}

const char* CallName(CallKind c) {
  static const char* const kNames[kCallKinds] = {
      "CreateToolhelp32Snapshot", "CloseToolhelp32Snapshot", "Process32First", "Process32Next",
      "Thread32First",            "Thread32Next",            "Module32First",  "Module32Next",
      "Heap32ListFirst",          "Heap32ListNext",          "Heap32First",    "Heap32Next",
      "SendMessageW",             "SendMessageTimeoutW",     "SendNotifyMessageW", "PostMessageW",
      "fsync",
  };
  size_t i = static_cast<size_t>(c);
  return i < kCallKinds ? kNames[i] : "?";
}

std::string DumpCalls(const CallCounts& counts) {
  std::string out;
  for (size_t i = 0; i < kCallKinds; ++i) {
    out += CallName(static_cast<CallKind>(i));
    out += ' ';
    out += std::to_string(counts.n[i]);
    out += '\n';
  }
  return out;
}

void ClearCalls() {
  if (gFlush) gFlush();
  gCallCounts = CallCounts{};
}

}  // namespace dev
