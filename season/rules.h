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
#include <utility>
#include <variant>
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
  int16_t fastest_lap = 0;      // the row of the race's lowest best lap time
  // The fastest lap's bonus goes to that row only when it finishes in the
  // top fastest_lap_top places; 0: in any place.
  int16_t fastest_lap_top = 0;

  static std::vector<int16_t> FixedPositions();
  bool operator==(const PointsRules&) const = default;
};

// What a stewards' decision does to a driver's row of one race.
enum class PenaltyKind : uint8_t {
  kPoints,        // race points added after the multiplier (taken away when negative)
  kPositions,     // the row drops `amount` places
  kSeconds,       // `amount` seconds added to the row's total race time
  kDisqualified,  // the row goes below every other and scores nothing
};

// One stewards' decision of a race, in the order the settings file writes it.
struct Penalty {
  std::string driver;  // as the settings file spells it (UTF-8)
  PenaltyKind kind = PenaltyKind::kPoints;
  int amount = 0;  // points, places or seconds; 0 for a disqualification
  std::optional<std::string> reason;
  size_t line = 0;  // of the entry in the settings file, for the messages about it

  // Where the entry stands makes no other penalty: the line is left out.
  bool operator==(const Penalty& other) const {
    return driver == other.driver && kind == other.kind && amount == other.amount &&
           reason == other.reason;
  }
};

// The kind as the settings file and the exports name it: "points",
// "positions", "seconds" or "disqualified".
std::string_view PenaltyKindName(PenaltyKind kind);

// A race whose points and bonus count `multiplier` times, with the
// stewards' decisions on it.
struct RaceRule {
  std::string race_file;  // as the settings file spells it
  int multiplier = 1;
  std::vector<Penalty> penalties = {};
  // The race's name on the page and the spreadsheet, and its label in
  // season.json; unset: the race file's name.
  std::optional<std::string> label = std::nullopt;
  bool operator==(const RaceRule&) const = default;
};

// A driver's team from a race on: it holds from `race_file` until the next
// race of the driver's table, in the order the races are scored.
struct TeamFrom {
  std::string race_file;  // as the settings file spells it
  std::string team;
  bool operator==(const TeamFrom&) const = default;
};

// What the settings file says of one driver name.
struct DriverRule {
  std::string driver_name;
  std::optional<std::string> same_as;  // read as this driver instead
  int16_t adjustment = 0;              // season points added (or taken away)
  std::optional<std::string> team;     // the driver's team all season
  // Or the team from each race on, in key order; before the first race
  // scored of them, no team.
  std::vector<TeamFrom> team_from = {};
  std::optional<std::string> class_name;
  std::optional<std::string> adjustment_reason = {};  // why, as the exports show it
  bool operator==(const DriverRule&) const = default;
};

// How the class standings score a driver.
enum class ClassScoring {
  kOverall,        // by the driver's season total
  kClassPosition,  // by the car's place among the cars of its class, race by race
};

// The points a class gives for finishing 1st, 2nd, ... among its class.
struct ClassRule {
  std::string class_name;
  std::optional<std::vector<int16_t>> positions;  // unset: those of [points]
  bool operator==(const ClassRule&) const = default;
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
  int count_best = 0;  // only each driver's best race scores count; 0: every one
  // A row whose laps run are below this share (in per cent, of the winner's
  // laps) is not classified; 0: every row is.
  int classified_percent = 0;
  TieBreak tie_break = TieBreak::kFirstAppearance;
  std::optional<std::string> league_name;  // titles the page and the spreadsheet
  std::vector<RaceRule> races;             // in key order
  std::vector<DriverRule> drivers;         // in key order
  // A team's score in a race is that of its best N cars; 0: of every car.
  int best_per_race = 0;
  ClassScoring class_scoring = ClassScoring::kOverall;
  std::vector<ClassRule> classes;  // in key order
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
  // rules do, whatever export formats, league name and race labels they name.
  bool ScoresAsFixed() const;
  // True when a team scores race by race (best_per_race, or a driver whose
  // team changes); else a team totals its drivers' season totals.
  bool TeamsScoreByRace() const;
  // The rule of a class as the season spells it (StandingsSpelling), or
  // nullptr.
  const ClassRule* ClassRuleOf(std::string_view class_name) const;

  bool operator==(const Rules&) const = default;
};

// The settings, one row each in the table of the settings file: how the
// reader takes a key, how `quillmark rules` writes it, how season.json and
// the page show it, and whether it makes the bonus a race allows. A new key
// is a row of kSettings (season/rules.cpp) and the member that holds it.

// What a key holds.
enum class SettingType {
  kWholeNumber,  // from `least` to `most`
  kNumberList,   // a list of whole numbers from `least` to `most`
  kChoice,       // one of `choices`, in quotes
  kChoiceList,   // a list of `choices`
  kName,         // a name a standings file could hold (a driver, team, class)
  kText,         // any text
  kPenaltyList,  // a list of penalties, each a table (Penalty)
  // A name, or a table of names by race, each holding from that race on in
  // scoring order (a team that changes): { "WEEK01.STN" = "Harrow" }
  kNameByRace,
};

// A table of names by key, in key order: a team by the race it holds from.
using NamesByKey = std::vector<std::pair<std::string, std::string>>;

// A setting's value: unset (a name left out), a number, a text, a list, or a
// table of names.
using SettingValue = std::variant<std::monostate, int64_t, std::string, std::vector<int64_t>,
                                  std::vector<std::string>, std::vector<Penalty>, NamesByKey>;

// How a row reaches its member in the rules: `entry` is the place of the
// race or driver in its list, for a key of an entry.
struct SettingAccess {
  SettingValue (*get)(const Rules& rules, size_t entry);
  void (*set)(Rules& rules, size_t entry, const SettingValue& value);
};

struct Setting {
  std::string_view table;  // the table that holds it: "points"
  std::string_view key;
  // A key of each entry of the table ("WEEK12.STN" = { multiplier = 2 }),
  // not of the table itself.
  bool of_entry = false;
  SettingType type = SettingType::kWholeNumber;
  int64_t least = 0;  // numbers: the range
  int64_t most = 0;
  std::span<const std::string_view> choices = {};
  // Of a list, in the message for a value that is none: "[25, 18, 15]".
  std::string_view example = {};
  // Above a key of a table in the printed rules, ending in a newline;
  // kChoicesMark stands for the choices.
  std::string_view comment = {};
  bool bonus = false;  // counts toward the bonus each race allows
  // Of a bonus, on the page: "for leading a lap".
  std::string_view bonus_phrase = {};
  // What the page's rules summary says of the value, joined to the words
  // before it ("; 0 past the list"); `entry` is the entry's name as the page
  // shows it. nullptr: the page says nothing of it.
  std::string (*summary)(const SettingValue& value, std::string_view entry) = nullptr;
  // Changes a figure or a label of the drivers (which makes the exports
  // show the league's rules); false for what only chooses the exports.
  bool scoring = true;
  // Of a key of an entry: printed in every entry even at its fixed value
  // (else left out when unset or 0).
  bool always_printed = false;
  // Of a key of an entry: when given, it stands alone in season.json (a
  // renamed driver has nothing else); when not, season.json leaves it out.
  bool alone = false;
  // season.json's rules, the page's rules summary and the printed entries
  // give it only when it is not at its fixed value (0, unset, an empty
  // list), so that a league that leaves it out keeps its exports' bytes.
  bool shown_when_set = false;
  // A key of the same table that cannot stand beside this one in a file
  // (whatever their values): the reader refuses both, and the printed rules
  // give this one as a comment while it is 0 and the other is set, or comes
  // first.
  std::string_view excludes = {};
  SettingAccess access = {};
};

// A table of the settings file. A table of entries holds, besides its own
// keys, one entry per key it names (a race, a driver), each a table of the
// keys marked of_entry.
struct SettingTable {
  std::string_view name;
  // The page's rules summary gives its sentences after those of the other
  // tables: the season's rules follow the races'.
  bool summed_up_last = false;
  // What an entry's key names, in messages: "race".
  std::string_view entry_noun = {};
  // Of a table of entries (else nullptr): how many it holds, the name of
  // each, and how one is added.
  size_t (*entry_count)(const Rules& rules) = nullptr;
  const std::string& (*entry_name)(const Rules& rules, size_t entry) = nullptr;
  void (*add_entry)(Rules& rules, std::string name) = nullptr;
  // What an entry's key must be: kName (checked as a driver name) or kText.
  SettingType entry_key = SettingType::kText;
  // The form under which two keys name the same entry (nullptr: only the
  // same key does).
  std::string (*same_entry)(std::string_view key) = nullptr;
  // Above the entries in the printed rules, and the example printed in their
  // place when there are none; each ends in a newline.
  std::string_view entries_comment = {};
  std::string_view entries_example = {};
  // Of one entry, in the message for an entry that is no table.
  std::string_view entry_example = {};
  // season.json's rules give it only when the rules set one of its keys to
  // other than its fixed value or name an entry of it, so that a league that
  // leaves it out keeps its exports' bytes.
  bool shown_when_set = false;
};

constexpr std::string_view kChoicesMark = "<choices>";

// Every table, in the order of the printed rules and of season.json.
std::span<const SettingTable> SettingTables();
// Every setting, table by table, in the order of the printed rules and of
// season.json.
std::span<const Setting> Settings();
// The settings of one table: of the table itself, or of each of its entries.
std::vector<const Setting*> SettingsOf(std::string_view table, bool of_entry);

// False for a shown_when_set table that season.json's rules leave out: no
// entry, and every key of its own at its fixed value.
bool ShownInExports(const SettingTable& table, const Rules& rules);

// The bonus one race allows before its multiplier: the bonuses of the
// settings that count toward it, of the points rules of that race.
int BonusPerRace(const PointsRules& points);

// A value as the settings file writes it: 7, "countback", [1, 2].
std::string SettingText(const SettingValue& value);

// False for a value that season.json's rules and the page leave out: one of
// a shown_when_set row at its fixed value (0, unset, an empty list).
bool ShownInExports(const Setting& setting, const SettingValue& value);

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

// True when the setting `race_file` names the race listed as `listed`
// ("RIVERS~1.STN") whose file on disk is `disk_name` ("Riverside500.STN";
// may be empty), as Rules::RaceRuleOf matches them.
bool NamesRace(std::string_view race_file, std::string_view listed, std::string_view disk_name);

// The class scoring as the settings file names it: "overall" or
// "class-position".
std::string_view ClassScoringName(ClassScoring scoring);

}  // namespace qm
