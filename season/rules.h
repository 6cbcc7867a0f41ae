// A league's rules: the points and bonuses of a race row, the races that
// count more or less, the results each driver drops, the tie-break of the
// standings, the drivers' aliases, adjustments, teams and classes, and the
// export formats. They are read from quillmark.toml in the season folder;
// every key that file leaves out keeps the fixed rules, and without the file
// the fixed rules apply throughout.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "files/files.h"
#include "season/export_formats.h"

namespace qm {

constexpr std::string_view kRulesFile = "quillmark.toml";
// How deep the tables, dotted keys, lists and inline tables of a settings file
// may nest; the settings themselves need three levels.
constexpr int kMaxSettingsNesting = 16;

// How drivers of equal season total are ordered in the standings.
enum class TieBreak {
  kFirstAppearance,  // in order of first appearance in the season
  kCountback,        // more wins, then more second places, ..., then first appearance
};

// What a race row scores before its race's multiplier.
struct PointsRules {
  // Race points for finishing 1st, 2nd, 3rd, ...; the fixed table by default.
  std::vector<int16_t> positions = FixedPositions();
  int16_t other_positions = 0;  // a finishing position past the list, 0 or below
  int16_t per_start = 0;        // every race row
  int16_t led_a_lap = 5;        // every row with laps led above 0
  int16_t led_most_laps = 5;    // the first row with the most laps led
  int16_t pole = 0;             // every row with starting position 1

  static std::vector<int16_t> FixedPositions();
  bool operator==(const PointsRules&) const = default;
};

// The settings of [points] that hold one number each, one row each: how the
// reader takes them, how `quillmark rules` writes them, how season.json and
// the page show them, and whether they make the bonus a race allows.
struct PointsSetting {
  std::string_view key;
  int16_t PointsRules::*member;
  int16_t most;              // the largest value it takes, from 0
  std::string_view comment;  // above the key in the printed rules; ends in a newline
  bool bonus;                // counts toward the bonus each race allows
  std::string_view summary;  // of a bonus, on the page: "5 for leading a lap"
};

// Every one, in the order of the printed rules and of season.json.
std::span<const PointsSetting> PointsSettings();

// The bonus one race allows before its multiplier: the bonuses of the
// settings that count toward it.
int BonusPerRace(const PointsRules& points);

// A race whose points and bonus count `multiplier` times.
struct RaceRule {
  std::string race_file;  // as the settings file spells it
  int multiplier = 1;
  bool operator==(const RaceRule&) const = default;
};

// What the settings file says of one driver name.
struct DriverRule {
  std::string driver_name;
  std::optional<std::string> same_as;  // read as this driver instead
  int16_t adjustment = 0;              // season points added (or taken away)
  std::optional<std::string> team;
  std::optional<std::string> class_name;
  bool operator==(const DriverRule&) const = default;
};

// The look-ups of a league's rules by name, made once from their lists so
// that a race row finds its rule in one step. They follow from the lists, so
// they never make two rules differ.
struct RulesIndex {
  // Looks a name up without copying it.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  using Names = std::unordered_map<std::string, size_t, NameHash, std::equal_to<>>;

  // RaceFileKey of a race setting -> its place in Rules::races.
  Names races;
  // A driver key as the standings files spell it -> its place in
  // Rules::drivers; of keys spelt alike, the first.
  Names drivers;
  // The lists' lengths when they were indexed; other lengths (rules built
  // otherwise than by ParseRules) are looked up in the lists themselves.
  size_t race_count = 0;
  size_t driver_count = 0;

  bool operator==(const RulesIndex&) const { return true; }
};

struct Rules {
  PointsRules points;
  int drop_worst = 0;  // each driver's lowest race scores left out
  TieBreak tie_break = TieBreak::kFirstAppearance;
  std::vector<RaceRule> races;      // in key order
  std::vector<DriverRule> drivers;  // in key order
  std::vector<std::string> export_formats;
  RulesIndex index;  // of races and drivers, by IndexNames

  // Makes the index of the races and drivers; ParseRules calls it.
  void IndexNames();
  // The rule of a race, matched in any case by either of its names: the
  // standings file's name as the listing shows it ("RIVERS~1.STN") or its
  // name on disk ("Riverside500.STN"); a setting without an extension names
  // the .STN file. nullptr when none is listed; two settings that name one
  // race: a RulesError.
  const RaceRule* RaceRuleOf(std::string_view race_file, std::string_view disk_name = {}) const;
  // The multiplier of that rule; 1 when none is listed.
  int MultiplierOf(std::string_view race_file, std::string_view disk_name = {}) const;
  // The name a driver's race rows are read under: the `same_as` target, or
  // the name itself (compared exactly, in the standings files' spelling).
  std::string SeasonNameOf(const std::string& driver_name) const;
  // The rule of a driver name as the standings files spell it, or nullptr.
  const DriverRule* RuleOf(std::string_view driver_name) const;
  // True when the rules score, order and label the drivers as the fixed
  // rules do, whatever export formats they name.
  bool ScoresAsFixed() const;

  bool operator==(const Rules&) const = default;
};

// A settings file that cannot be used. The message is one line naming the
// file, the line and the key: "quillmark.toml line 7: points.positions[3]
// must be a whole number from 0 to 32767".
class RulesError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the text of a settings file. Unknown tables and keys, values of the
// wrong type or range, bad aliases, names that no standings file could hold
// (empty or blank, blanks at either end, control characters) and tables,
// keys and lists nested more than kMaxSettingsNesting deep are refused with a
// RulesError.
Rules ParseRules(std::string_view text);

// The rules of the season folder: its quillmark.toml (any case), or the fixed
// rules when it has none. A file that cannot be read: its RunError.
Rules LoadRules(const DataFiles& files);

// The rules as a complete settings file, every key with a comment, so that
// the fixed rules print as a file to start from.
std::string RulesText(const Rules& rules);

// The tie-break as the settings file names it: "first-appearance" or
// "countback".
std::string_view TieBreakName(TieBreak tie_break);

// A name of the settings file (UTF-8) as the standings files spell it, in
// code page 437. Names, teams and classes stay as written in the rules.
std::string StandingsSpelling(std::string_view name);

// A key as the settings file writes it: bare when it can be, else quoted.
std::string SettingKeyText(std::string_view key);

// The race file a setting names, as the file layer shows it: upper case, with
// ".STN" added when the name has no extension.
std::string RaceFileKey(std::string_view race_file);

}  // namespace qm
