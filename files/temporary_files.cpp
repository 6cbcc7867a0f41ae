#include "files/temporary_files.h"

#include <array>
#include <atomic>
#include <cerrno>

#include "base/run_error.h"
#include "files/files_platform.h"

namespace qm {

namespace {

// A slot holds a name while `state` is kHeld. A signal handler that reads a
// slot while it changes hands may remove a name of this process's own form
// that is no longer or not yet there, which does no harm.
struct Slot {
  std::atomic<int> state{0};
  std::atomic<TemporaryFolder> folder{};
  std::atomic<unsigned long> serial{0};
};
constexpr int kFree = 0;
constexpr int kTaken = 1;  // being filled in
constexpr int kHeld = 2;

static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<TemporaryFolder>::is_always_lock_free);
static_assert(std::atomic<unsigned long>::is_always_lock_free);

std::array<Slot, kMaxHeldTemporaryFiles> g_slots;
std::atomic<unsigned long> g_last_serial{0};

// Room for the prefix, two numbers of up to 20 digits, "_" and the suffix.
constexpr size_t kNameBytes = 64;

char* AppendText(char* at, std::string_view text) {
  for (const char c : text) *at++ = c;
  return at;
}

char* AppendNumber(char* at, unsigned long number) {
  char digits[24];
  size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  while (count > 0) *at++ = digits[--count];
  return at;
}

// "~QM<pid>_<serial>.TMP" into `name`, ended by a NUL; async-signal-safe.
void FormatName(std::array<char, kNameBytes>& name, unsigned long serial) {
  char* at = AppendText(name.data(), kTemporaryPrefix);
  at = AppendNumber(at, ThisProcessNumber());
  *at++ = '_';
  at = AppendNumber(at, serial);
  at = AppendText(at, kTemporarySuffix);
  *at = '\0';
}

}  // namespace

HeldTemporaryName::HeldTemporaryName(TemporaryFolder folder, const std::string& target) {
  const unsigned long serial = ++g_last_serial;
  for (slot_ = 0; slot_ < g_slots.size(); ++slot_) {
    int expected = kFree;
    if (g_slots[slot_].state.compare_exchange_strong(expected, kTaken)) break;
  }
  if (slot_ == g_slots.size()) {
    throw RunError(kTooManyFiles, "writing " + target,
                   "more than " + std::to_string(kMaxHeldTemporaryFiles) + " files at once");
  }
  Slot& slot = g_slots[slot_];
  slot.folder = folder;
  slot.serial = serial;
  slot.state = kHeld;
  std::array<char, kNameBytes> name;
  FormatName(name, serial);
  name_ = name.data();
}

HeldTemporaryName::~HeldTemporaryName() { g_slots[slot_].state = kFree; }

void RemoveHeldTemporaryFiles() noexcept {
  const int saved_errno = errno;
  for (const Slot& slot : g_slots) {
    if (slot.state != kHeld) continue;
    std::array<char, kNameBytes> name;
    FormatName(name, slot.serial);
    RemoveFileIn(slot.folder, name.data());
  }
  errno = saved_errno;
}

}  // namespace qm
