// A league's rules: the points and bonuses of a race row, the races that
// count more or less, the results each driver drops, the tie-break of the
// standings, the drivers' aliases, adjustments, teams and classes, and the
// export formats. They are read from quillmark.toml in the season folder;
// every key that file leaves out keeps the fixed rules, and without the file
// the fixed rules apply throughout.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/files.h"

namespace qm {

constexpr std::string_view kRulesFile = "quillmark.toml";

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

// The export formats a setting may name.
inline constexpr std::string_view kExportFormats[] = {"txt", "csv", "json", "html", "xlsx"};

struct Rules {
  PointsRules points;
  int drop_worst = 0;  // each driver's lowest race scores left out
  TieBreak tie_break = TieBreak::kFirstAppearance;
  std::vector<RaceRule> races;      // in key order
  std::vector<DriverRule> drivers;  // in key order
  std::vector<std::string> export_formats;

  // The multiplier of a race file ("WEEK12.STN"), matched in any case; a
  // setting without an extension names the .STN file. 1 when not listed.
  int MultiplierOf(std::string_view race_file) const;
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
// wrong type or range and bad aliases are refused with a RulesError.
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
