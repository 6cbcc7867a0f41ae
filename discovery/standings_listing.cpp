#include "discovery/standings_listing.h"

#include <algorithm>
#include <cstring>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "base/ascii.h"
#include "base/gcc12_restrict.h"

namespace qm {

namespace {

constexpr size_t kMaxShownChars = 8;
constexpr size_t kAliasStemChars = 6;

// An upper-cased byte that a DOS file name can hold and a button can show.
bool IsShowableNameByte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         (c != '\0' && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr);
}

// One standings file while its shown name is being chosen.
struct StandingsEntry {
  std::string disk_name;
  std::string upper_base;  // base name without ".STN", upper-cased
  bool fits = false;       // upper_base can be shown as it stands
  bool exact = false;      // the base on disk is already upper case
  std::string shown;
  size_t order = 0;  // its place among the names given
};

// The part of an alias before "~": the bytes a name can hold, others dropped
// (blanks, dots) or replaced by "_", at most six.
std::string AliasStem(const std::string& upper_base) {
  std::string stem;
  for (char c : upper_base) {
    if (stem.size() == kAliasStemChars) break;
    if (IsShowableNameByte(c)) {
      stem += c;
    } else if (c != ' ' && c != '.') {
      stem += '_';
    }
  }
  if (stem.empty()) stem = "_";
  return stem;
}

// "stem ~ number", the stem shortened so the alias stays 8 long.
QM_FALSE_RESTRICT_BEGIN  // "~" + std::to_string(...) at -O3
std::string AliasFor(const std::string& stem, int number) {
  std::string suffix = std::to_string(number);
  suffix.insert(suffix.begin(), '~');
  const size_t stem_chars =
      std::min(stem.size(), suffix.size() < kMaxShownChars ? kMaxShownChars - suffix.size() : 1);
  return stem.substr(0, stem_chars) + suffix;
}
QM_FALSE_RESTRICT_END

StandingsEntry EntryFor(std::string_view base, std::string disk_name) {
  StandingsEntry entry;
  entry.upper_base = AsciiUpper(base);
  entry.fits = !base.empty() && base.size() <= kMaxShownChars &&
               std::all_of(entry.upper_base.begin(), entry.upper_base.end(), IsShowableNameByte);
  entry.exact = base == entry.upper_base;
  entry.disk_name = std::move(disk_name);
  return entry;
}

// Gives every entry a unique shown name: names that fit keep themselves
// (the one already in upper case first), then the rest get aliases that
// avoid every name in use, in name order or, when `in_given_order`, in the
// entries' order. Each stem counts on from its last alias, so many long
// names sharing a stem are numbered in one pass.
void AssignShownNames(std::vector<StandingsEntry>& entries, std::unordered_set<std::string> taken,
                      bool in_given_order) {
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return std::tie(a.upper_base, b.exact, a.disk_name) <
           std::tie(b.upper_base, a.exact, b.disk_name);
  });
  for (auto& entry : entries) {
    if (entry.fits && taken.insert(entry.upper_base).second) entry.shown = entry.upper_base;
  }
  if (in_given_order) {
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.order < b.order; });
  }
  std::unordered_map<std::string, int> last_number;  // per stem
  for (auto& entry : entries) {
    if (!entry.shown.empty()) continue;
    const std::string stem = AliasStem(entry.upper_base);
    int& number = last_number[stem];
    for (;;) {
      std::string alias = AliasFor(stem, ++number);
      if (taken.insert(alias).second) {
        entry.shown = std::move(alias);
        break;
      }
    }
  }
}
class StandingsRule final : public ShownNameRule {
 public:
  bool Holds(std::string_view name) const override { return HasStandingsExtension(name); }

  std::vector<std::string> ShownNames(const std::vector<std::string>& disk_names) const override {
    std::vector<StandingsEntry> entries;
    entries.reserve(disk_names.size());
    for (const std::string& name : disk_names) {
      entries.push_back(EntryFor(
          std::string_view(name).substr(0, name.size() - kStandingsExtension.size()), name));
      entries.back().order = entries.size() - 1;
    }
    AssignShownNames(entries, {}, false);
    std::vector<std::string> shown(entries.size());
    for (StandingsEntry& entry : entries) {
      shown[entry.order] = std::move(entry.shown) + std::string(kStandingsExtension);
    }
    return shown;
  }
};

std::string WithoutExtension(const std::string& file_name) {
  return file_name.substr(0, file_name.size() - kStandingsExtension.size());
}

}  // namespace

const ShownNameRule& StandingsFiles() {
  static const StandingsRule kRule;
  return kRule;
}

std::vector<std::string> ShownNamesBeside(const std::vector<std::string>& names,
                                          const std::vector<std::string>& taken) {
  std::vector<StandingsEntry> entries;
  entries.reserve(names.size());
  for (const std::string& name : names) {
    entries.push_back(EntryFor(name, name));
    entries.back().order = entries.size() - 1;
  }
  AssignShownNames(entries, {taken.begin(), taken.end()}, true);
  std::vector<std::string> shown(names.size());
  for (StandingsEntry& entry : entries) shown[entry.order] = std::move(entry.shown);
  return shown;
}

std::vector<std::string> ListStandingsFiles(DataFiles& files, size_t max_count) {
  std::vector<std::string> shown;
  for (const std::string& file_name : files.ListShownFiles()) {
    shown.push_back(WithoutExtension(file_name));
  }
  std::sort(shown.begin(), shown.end());
  if (shown.size() > max_count) shown.resize(max_count);
  return shown;
}

std::string ShownStandingsName(const DataFiles& files, const std::string& name) {
  const std::string file_name =
      HasStandingsExtension(name) ? name : name + std::string(kStandingsExtension);
  const std::unordered_map<std::string, std::string>& listed = files.ShownFiles();
  if (listed.contains(AsciiUpper(file_name))) return WithoutExtension(AsciiUpper(file_name));
  // A name on disk: the exact one, else the first in any case byte by byte.
  std::string match_key, match_disk;
  for (const auto& [key, disk_name] : listed) {
    if (disk_name == file_name) return WithoutExtension(key);
    if (EqualsNoCase(disk_name, file_name) && (match_disk.empty() || disk_name < match_disk)) {
      match_key = key;
      match_disk = disk_name;
    }
  }
  return match_key.empty() ? std::string() : WithoutExtension(match_key);
}

std::string StandingsDiskName(const DataFiles& files, const std::string& shown_name) {
  return files.UsersDiskName(shown_name + std::string(kStandingsExtension));
}

size_t StandingsFileCount(const DataFiles& files) { return files.ShownFiles().size(); }

}  // namespace qm
