// Handles of the device: a checked index with a generation and a kind, never
// a raw pointer. A stale handle, or one of another kind, fails to resolve as
// the platform fails it. Values are even (bit 0 stays free: the platform sets
// it on a window handle to mean "with its owned pop-ups") and fit in 31 bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dev {

// Kinds of handle. Each table uses one; the kind is part of the value.
enum class HandleKind : uint32_t {
  Window = 1,
  Process = 2,
  Thread = 3,
  Snapshot = 4,
  Module = 5,
  Key = 6,
  Gdi = 7,
  Icon = 8,
  Menu = 9,
  ImageList = 10,
  Resource = 11,
  File = 12,
  Event = 13,
  Dc = 14,
  Other = 15,
};

// value = kind << 26 | generation << 17 | index << 1 (index < 65536, generation < 512).
inline uint32_t MakeHandleValue(HandleKind kind, uint32_t index, uint32_t generation) {
  return (static_cast<uint32_t>(kind) << 26) | ((generation & 0x1FF) << 17) | ((index & 0xFFFF) << 1);
}
inline HandleKind HandleKindOf(uint32_t value) { return static_cast<HandleKind>((value >> 26) & 0x1F); }

template <class T>
class HandleTable {
 public:
  explicit HandleTable(HandleKind kind) : kind_(kind) {}

  uint32_t Add(T item) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.push_back(Slot{});
    }
    Slot& s = slots_[index];
    s.live = true;
    s.item = std::move(item);
    ++live_;
    return MakeHandleValue(kind_, index, s.generation);
  }

  T* Get(uint32_t value) {
    Slot* s = Find(value);
    return s ? &s->item : nullptr;
  }

  bool Remove(uint32_t value) {
    Slot* s = Find(value);
    if (!s) return false;
    s->live = false;
    s->item = T{};
    s->generation = (s->generation + 1) & 0x1FF;
    if (s->generation == 0) s->generation = 1;
    free_.push_back(IndexOf(value));
    --live_;
    return true;
  }

  size_t LiveCount() const { return live_; }
  // Slots ever made: live handles and those free to be given out again.
  size_t SlotCount() const { return slots_.size(); }

  // A handle this table gave out and has since let go. A slot's generations
  // are given out one after another, so those below its current one are
  // all gone (until the generation comes round again after 511 uses).
  bool Retired(uint32_t value) const {
    if ((value & 1) || HandleKindOf(value) != kind_) return false;
    uint32_t index = IndexOf(value);
    if (index >= slots_.size()) return false;
    uint32_t generation = (value >> 17) & 0x1FF;
    return generation >= 1 && generation < slots_[index].generation;
  }

  template <class F>
  void ForEach(F&& f) {
    for (uint32_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].live) f(MakeHandleValue(kind_, i, slots_[i].generation), slots_[i].item);
  }

  void Clear() {
    slots_.clear();
    free_.clear();
    live_ = 0;
  }

 private:
  struct Slot {
    bool live = false;
    uint32_t generation = 1;
    T item{};
  };
  static uint32_t IndexOf(uint32_t value) { return (value >> 1) & 0xFFFF; }
  Slot* Find(uint32_t value) {
    if ((value & 1) || HandleKindOf(value) != kind_) return nullptr;
    uint32_t index = IndexOf(value);
    if (index >= slots_.size()) return nullptr;
    Slot& s = slots_[index];
    if (!s.live || s.generation != ((value >> 17) & 0x1FF)) return nullptr;
    return &s;
  }

  HandleKind kind_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  size_t live_ = 0;
};

template <class H>
inline uint32_t HandleValue(H h) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(h));
}
template <class H>
inline H FromHandleValue(uint32_t v) {
  return reinterpret_cast<H>(static_cast<uintptr_t>(v));
}

}  // namespace dev

namespace dev {
// The program's own module handle (its HINSTANCE): what GetModuleHandleW(NULL)
// returns and what FindResourceW takes for the program's resources. Kind 0 is
// never used by a table, so it cannot collide with another handle.
constexpr uint32_t kProgramInstance = 0x00010000;
}  // namespace dev
