/*
 * Turns the text of the league's settings into a Rules value and prints a Rules value back as such
 * text. Both ways run through two constant tables: kSettingTables describes the tables and their
 * named entries, kSettings each key with its type, range, comment and the accessors that move a
 * SettingValue in and out of its member. ParseRules first bounds the nesting, then parses, reads
 * the tables through ReadTable and ReadKey, checks the aliases and last builds the name index for
 * the lookups. RulesText, ScoresAsFixed and ShownInExports work from the same rows, so a new
 * setting reaches them through its row.
 */
#include "season/rules.h"

#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <type_traits>
#include <unordered_set>

#include "base/ascii.h"
#include "season/season.h"
#include "season/settings_syntax.h"
#include "text/code_page.h"

namespace qm {

namespace {

// Upper bounds for the reader. They also guard the narrowing in FromSetting: a number is checked
// as int64_t and then cast to the member's type, so a bound must fit that member.
constexpr int64_t kMaxPoints = 32767;
constexpr int64_t kMaxMultiplier = 10;
constexpr int64_t kMaxDropWorst = 499;
constexpr int64_t kMaxPercent = 100;
constexpr int64_t kMaxPlaces = 500;  // a race holds at most that many rows
constexpr int64_t kMaxPenaltySeconds = 86400;
constexpr int64_t kMaxBestPerRace = kMaxRows;
// The tie-breaks as the settings file names them, in the order of TieBreak.
constexpr std::string_view kTieBreaks[] = {"first-appearance", "countback"};
// The class scorings as the settings file names them, in the order of
// ClassScoring.
constexpr std::string_view kClassScorings[] = {"overall", "class-position"};

// Takes a bare line number for a caller that holds no toml++ node: the nesting scan runs before
// the parse.
[[noreturn]] void ThrowRulesErrorAt(size_t line, std::string_view what) {
  throw RulesError(std::string(kRulesFile) + " line " + std::to_string(line) + ": " +
                   std::string(what));
}

[[noreturn]] void ThrowRulesError(const toml::source_region& where, std::string_view what) {
  ThrowRulesErrorAt(where.begin.line, what);
}

// The parser descends once for every part of a dotted key and for every list
// or inline table inside another, and the toml++ of Debian bounds only the
// lists and tables: a header of thousands of key parts overflows the stack.
// So the text is measured before it is parsed. This pass knows the strings,
// comments, brackets and table headers of TOML and nothing else of it: it
// has to agree with the parser only up to the parser's first error, and
// counts a decimal point as a key part, which only ever adds a level.
class NestingScan {
 public:
  explicit NestingScan(std::string_view text) : text_(text) {}

  // Refuses the text at the first line where it nests too deep.
  void Check() {
    // Each turn moves pos_ ahead by at least one character, here or in Step, so the scan ends with
    // the text.
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '\n') {
        ++line_;
        // A newline ends a key, so the next one counts its parts from 0. The open brackets stay,
        // as a list may run over several lines.
        key_parts_ = 0;
        line_start_ = true;
        ++pos_;
        continue;
      }
      // Blanks leave line_start_ as it is, so an indented "[a.b]" is still taken for a table
      // header.
      if (c == ' ' || c == '\t' || c == '\r') {
        ++pos_;
        continue;
      }
      Step(c);
      line_start_ = false;
    }
  }

 private:
  void Step(char c) {
    if (c == '#') {
      // Stops at the newline instead of passing it, so that Check counts the line.
      pos_ = std::min(text_.find('\n', pos_), text_.size());
    } else if (c == '"' || c == '\'') {
      SkipString(c);
    } else if (c == '[' || c == '{') {
      // A '[' opens a header only as the first character of a line with no bracket open; inside a
      // list that runs over lines, such a '[' is an element.
      Open(c == '[' && line_start_ && open_.empty());
    } else if (c == ']' || c == '}') {
      Close();
    } else {
      if (c == '.') {
        // "a.b.c" holds two dots, so it counts as 2 levels below its table. The limit is tested at
        // each dot because a long key alone can exceed it.
        ++key_parts_;
        Limit(Depth());
      } else if (c == ',') {
        // After a comma the next key or element starts over: in { a.b = 1, c = 2 } the dot of a.b
        // does not weigh on c.
        key_parts_ = 0;
      }
      ++pos_;
    }
  }

  // The depth at this point: that of the open list, inline table or header
  // (else of the last table header), plus the key parts since a separator.
  int Depth() const { return (open_.empty() ? table_depth_ : open_.back()) + key_parts_; }

  void Limit(int depth) const {
    if (depth > kMaxSettingsNesting) {
      ThrowRulesErrorAt(line_, "tables, keys and lists nest more than " +
                                   std::to_string(kMaxSettingsNesting) + " levels deep");
    }
  }

  // A table header ("[a.b]", "[[a.b]]") starts the depth afresh; a list or
  // inline table goes one level below the key it belongs to.
  void Open(bool header) {
    ++pos_;
    // The second bracket of "[[" is taken here, so the pair counts as one level, and Close takes
    // both of its closing ones.
    if (header && pos_ < text_.size() && text_[pos_] == '[') ++pos_;
    // For "a.b = [[" ahead of any header: the dot makes the key 1 deep, the first list is 2 and
    // the second 3. The dots are part of the pushed depth, which is why key_parts_ restarts at 0
    // below.
    const int depth = header ? 1 : Depth() + 1;
    Limit(depth);
    if (header) in_header_ = true;
    open_.push_back(depth);
    key_parts_ = 0;
  }

  void Close() {
    ++pos_;
    // A closing bracket without an opening one is left for the parser to report.
    if (open_.empty()) return;
    if (in_header_ && open_.size() == 1) {
      // Taken before the pop, while Depth() still reads the header's own level: "[a.b]" opens at 1
      // and its dot adds 1, so the keys under it start at 2.
      table_depth_ = Depth();
      in_header_ = false;
      if (pos_ < text_.size() && text_[pos_] == ']') ++pos_;
    }
    open_.pop_back();
    key_parts_ = 0;
  }

  // From a quote to the end of its string. A one-line string ends at the
  // line's end as well; a multi-line one ends at the first run of three or
  // more quotes, all of which close it (up to two may belong to the text).
  void SkipString(char quote) {
    // Three quotes open a multi-line string. An empty "" does not match, and the loop ends it at
    // its second quote.
    const bool multi_line = text_.compare(pos_, 3, std::string(3, quote)) == 0;
    pos_ += multi_line ? 3 : 1;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '\n') {
        // The newline is not consumed: Check has to see it to count the line and to start a new
        // key.
        if (!multi_line) return;
        ++line_;
      } else if (c == '\\' && quote == '"') {
        // Steps over the escaped character, so that \" does not end the string; a newline after
        // the backslash is still counted. Strings in single quotes have no escapes.
        ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '\n') ++line_;
      } else if (c == quote) {
        const size_t run = std::min(text_.find_first_not_of(quote, pos_), text_.size()) - pos_;
        if (!multi_line) {
          ++pos_;
          return;
        }
        if (run >= 3) {
          pos_ += run;
          return;
        }
        pos_ += run;
        // Skips the step below, which would pass over the character after the quotes, perhaps a
        // newline that has to be counted.
        continue;
      }
      ++pos_;
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
  size_t line_ = 1;
  std::vector<int> open_;  // the depth inside each open bracket, outermost first
  int table_depth_ = 0;    // the depth of the last table header's keys
  int key_parts_ = 0;      // dots since the last separator
  bool line_start_ = true;
  bool in_header_ = false;  // open_ holds a table header alone
};

// The empty key is not bare: TOML needs it quoted.
bool IsBareKey(std::string_view key) {
  return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

// A control character (C0, DEL or C1) of UTF-8 text: its code point and its
// length in bytes, 0 where the text has none.
struct ControlCharacter {
  unsigned code = 0;
  size_t bytes = 0;
};
// UTF-8 writes U+0080 to U+009F as 0xC2 with the code point itself as second byte, so C2 85 gives
// {0x85, 2}. A 0xC2 at the text's end sees `next` as 0 and counts as no control character.
ControlCharacter ControlCharacterAt(std::string_view text, size_t i) {
  const unsigned byte = static_cast<unsigned char>(text[i]);
  if (byte < 0x20 || byte == 0x7F) return {byte, 1};
  const unsigned next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
  if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) return {next, 2};  // U+0080..U+009F
  return {};
}

// Text on one line: its control characters escaped as in a TOML string
// (\t, \uXXXX), and with `quotes_too` its quotes and backslashes as well.
std::string Escaped(std::string_view text, bool quotes_too) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const ControlCharacter control = ControlCharacterAt(text, i);
    if (quotes_too && (c == '"' || c == '\\')) {
      out += '\\';
      out += c;
    } else if (c == '\t') {
      out += "\\t";
    } else if (control.bytes != 0) {
      // Room for six characters and the terminating null: the code is at most 0x9F, so four digits
      // hold it.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", control.code);
      out += escaped;
      // The loop steps over one byte itself; of a two-byte C1 character this passes the other.
      i += control.bytes - 1;
    } else {
      out += c;
    }
  }
  return out;
}

// A TOML basic string.
std::string TomlQuoted(std::string_view text) { return "\"" + Escaped(text, true) + "\""; }

}  // namespace

// FromSetting compares with the same element 1, so the order of kTieBreaks has to stay that of the
// enum's two values.
std::string_view TieBreakName(TieBreak tie_break) {
  return kTieBreaks[tie_break == TieBreak::kCountback ? 1 : 0];
}

std::string_view ClassScoringName(ClassScoring scoring) {
  return kClassScorings[scoring == ClassScoring::kClassPosition ? 1 : 0];
}

namespace {

// A member of the rules as a setting's value, and back. The reader has
// checked the value's type and range.
SettingValue ToSetting(int16_t value) { return int64_t{value}; }
SettingValue ToSetting(int value) { return int64_t{value}; }
SettingValue ToSetting(const std::vector<std::string>& value) { return value; }
SettingValue ToSetting(TieBreak value) { return std::string(TieBreakName(value)); }
// An unset optional becomes the empty value, which differs from an empty string: the printers
// write it as a comment or leave it out.
SettingValue ToSetting(const std::optional<std::string>& value) {
  return value ? SettingValue(*value) : SettingValue();
}
SettingValue ToSetting(const std::vector<int16_t>& value) {
  return std::vector<int64_t>(value.begin(), value.end());
}
SettingValue ToSetting(const std::vector<Penalty>& value) { return value; }
SettingValue ToSetting(ClassScoring value) { return std::string(ClassScoringName(value)); }
SettingValue ToSetting(const std::optional<std::vector<int16_t>>& value) {
  return value ? ToSetting(*value) : SettingValue();
}

template <class Number>
requires std::is_integral_v<Number>
void FromSetting(const SettingValue& value, Number& member) {
  // The cast does not check: ReadValue has held the number to the setting's least and most.
  // std::get throws if the setting's type does not match its member.
  member = static_cast<Number>(std::get<int64_t>(value));
}
void FromSetting(const SettingValue& value, std::vector<std::string>& member) {
  member = std::get<std::vector<std::string>>(value);
}
void FromSetting(const SettingValue& value, TieBreak& member) {
  // A text other than the second name means the first; the reader has refused unknown names before
  // this.
  member = std::get<std::string>(value) == kTieBreaks[1] ? TieBreak::kCountback
                                                         : TieBreak::kFirstAppearance;
}
void FromSetting(const SettingValue& value, std::optional<std::string>& member) {
  member = std::get<std::string>(value);
}
void FromSetting(const SettingValue& value, std::vector<Penalty>& member) {
  member = std::get<std::vector<Penalty>>(value);
}
void FromSetting(const SettingValue& value, std::vector<int16_t>& member) {
  const auto& numbers = std::get<std::vector<int64_t>>(value);
  member.assign(numbers.size(), 0);
  std::transform(numbers.begin(), numbers.end(), member.begin(),
                 [](int64_t n) { return static_cast<int16_t>(n); });
}
void FromSetting(const SettingValue& value, ClassScoring& member) {
  member = std::get<std::string>(value) == kClassScorings[1] ? ClassScoring::kClassPosition
                                                             : ClassScoring::kOverall;
}
void FromSetting(const SettingValue& value, std::optional<std::vector<int16_t>>& member) {
  // emplace makes the list present before it is filled, so a given [] stays different from a list
  // that was left out.
  FromSetting(value, member.emplace());
}

// A driver's team: a name for the whole season, or a table of the races
// from which each team holds.
constexpr SettingAccess kTeamAccess = {[](const Rules& rules, size_t entry) -> SettingValue {
                                         const DriverRule& rule = rules.drivers[entry];
                                         // Races win over the single name when both are there; the
                                         // setter below keeps just one of them.
                                         if (rule.team_from.empty()) return ToSetting(rule.team);
                                         NamesByKey teams;
                                         for (const TeamFrom& from : rule.team_from)
                                           teams.emplace_back(from.race_file, from.team);
                                         return teams;
                                       },
                                       [](Rules& rules, size_t entry, const SettingValue& value) {
                                         DriverRule& rule = rules.drivers[entry];
                                         // Each form replaces the other: a name clears the races
                                         // here, and a table of races resets the name further
                                         // down.
                                         rule.team_from.clear();
                                         const auto* teams = std::get_if<NamesByKey>(&value);
                                         if (teams == nullptr) return FromSetting(value, rule.team);
                                         rule.team.reset();
                                         for (const auto& [race, team] : *teams)
                                           rule.team_from.push_back({race, team});
                                       }};

// The member a setting is held in: `kPart` of the rules, or its member
// `kMember`; of a list of entries, that of entry `entry`.
template <auto kPart, auto kMember, class AnyRules>
auto& MemberOf(AnyRules& rules, size_t entry) {
  auto& part = rules.*kPart;
  // Three shapes, chosen at compile time: &Rules::drop_worst alone is the setting itself;
  // &Rules::races with &RaceRule::multiplier is indexed by `entry`; &Rules::points with
  // &PointsRules::pole is a plain member, and `entry` is ignored.
  if constexpr (std::is_null_pointer_v<decltype(kMember)>) {
    return part;
  } else if constexpr (requires { part[entry].*kMember; }) {
    return part[entry].*kMember;
  } else {
    return part.*kMember;
  }
}

template <auto kPart, auto kMember = nullptr>
constexpr SettingAccess Field() {
  // The lambdas capture nothing, as kPart and kMember are template arguments, so the pair can be a
  // constant in a row of kSettings.
  return {[](const Rules& rules, size_t entry) -> SettingValue {
            return ToSetting(MemberOf<kPart, kMember>(rules, entry));
          },
          [](Rules& rules, size_t entry, const SettingValue& value) {
            FromSetting(value, MemberOf<kPart, kMember>(rules, entry));
          }};
}

// The entries of a table kept in the list `kList`, each named by `kName`.
template <auto kList>
size_t EntryCount(const Rules& rules) {
  return (rules.*kList).size();
}
template <auto kList, auto kName>
const std::string& EntryName(const Rules& rules, size_t entry) {
  return (rules.*kList)[entry].*kName;
}
// Appends, so the new entry's index is the count before the call; ReadTable takes that count as
// the entry's place. The other members keep their defaults.
template <auto kList, auto kName>
void AddEntry(Rules& rules, std::string name) {
  (rules.*kList).emplace_back().*kName = std::move(name);
}

// For settings held as whole numbers; std::get throws for another kind of value.
int64_t Number(const SettingValue& value) { return std::get<int64_t>(value); }

std::string JoinedNumbers(const SettingValue& value) {
  std::string text;
  for (const int64_t n : std::get<std::vector<int64_t>>(value))
    text += (text.empty() ? "" : ", ") + std::to_string(n);
  return text;
}

std::string Times(int64_t count, std::string_view one, std::string_view more) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : more);
}

// The names alone, in the order of kExportFormats: a setting's choices are a span of names, which
// needs an array that lives as long as the program.
constexpr std::array kFormatNames = [] {
  std::array<std::string_view, kExportFormats.size()> names{};
  for (size_t i = 0; i < names.size(); ++i) names[i] = kExportFormats[i].name;
  return names;
}();

// The order here is the order in which RulesText prints the tables and the messages list them. A
// table with add_entry takes keys it does not know as names of entries; one without it refuses
// them. RaceFileKey as same_entry makes "week03" and "WEEK03.STN" one race, and entry_key = kName
// holds driver and class keys to the rules for names.
constexpr SettingTable kSettingTables[] = {
    {.name = "points"},
    {.name = "season", .summed_up_last = true},
    {.name = "races",
     .entry_noun = "race",
     .entry_count = EntryCount<&Rules::races>,
     .entry_name = EntryName<&Rules::races, &RaceRule::race_file>,
     .add_entry = AddEntry<&Rules::races, &RaceRule::race_file>,
     .same_entry = RaceFileKey,
     .entries_comment =
         "# A race's points and bonus count N times (0: the race counts for nothing);\n"
         "# penalties: the stewards' decisions, applied in order, each a driver with\n"
         "# exactly one of points (after the multiplier), positions (places dropped),\n"
         "# seconds (added to the total race time) or disqualified = true, and a reason;\n"
         "# label names the race on the page and the spreadsheet\n",
     .entries_example =
         "# \"WEEK12.STN\" = { multiplier = 2, label = \"Round 12, Brands Hatch\" }\n"
         "# \"WEEK03.STN\" = { penalties = [{ driver = \"Keaton Kestrelwood\", positions = 3, "
         "reason = \"Causing a collision\" }] }\n",
     .entry_example = "{ multiplier = 2 }"},
    {.name = "drivers",
     .entry_noun = "driver",
     .entry_count = EntryCount<&Rules::drivers>,
     .entry_name = EntryName<&Rules::drivers, &DriverRule::driver_name>,
     .add_entry = AddEntry<&Rules::drivers, &DriverRule::driver_name>,
     .entry_key = SettingType::kName,
     .entries_comment =
         "# same_as: one driver raced under two names; adjustment: season points added\n"
         "# or taken away, reason: why; team and class label the driver in the exports;\n"
         "# a team that changes is a table of the races from which each team holds\n",
     .entries_example =
         "# \"J. Kestrelwood\" = { same_as = \"Keaton Kestrelwood\" }\n"
         "# \"Keaton Kestrelwood\" = { adjustment = -25, team = \"Harrow Motorsport\", class = "
         "\"Pro\" }\n"
         "# \"Orrin Oakhollow\" = { adjustment = -10, reason = \"Unsafe release, race 4\" }\n"
         "# \"Ada Lin\" = { team = { \"WEEK01.STN\" = \"Harrow\", \"WEEK07.STN\" = "
         "\"Vance\" } }\n",
     .entry_example = "{ adjustment = -25 }"},
    {.name = "teams", .shown_when_set = true},
    {.name = "classes",
     .entry_noun = "class",
     .entry_count = EntryCount<&Rules::classes>,
     .entry_name = EntryName<&Rules::classes, &ClassRule::class_name>,
     .add_entry = AddEntry<&Rules::classes, &ClassRule::class_name>,
     .entry_key = SettingType::kName,
     .entries_comment = "# A class's own points for finishing 1st, 2nd, 3rd, ... in its class\n",
     .entries_example = "# Pro = { positions = [25, 18, 15, 12, 10] }\n",
     .entry_example = "{ positions = [25, 18, 15] }",
     .shown_when_set = true},
    {.name = "export"},
};

// One row per key, printed in this order within its table. A key is read and printed by what its
// row says, so `type`, the bounds and the member named in `access` have to agree. Rows of one
// table may share a key only if of_entry differs, since SettingOf returns the first match. A
// summary is a piece of a sentence with its own leading blank or punctuation, so that a setting
// without effect can return "".
constexpr Setting kSettings[] = {
    {.table = "points",
     .key = "positions",
     .type = SettingType::kNumberList,
     .most = kMaxPoints,
     .example = "[25, 18, 15]",
     .comment = "# Race points for finishing 1st, 2nd, 3rd, ...\n",
     .summary =
         [](const SettingValue& value, std::string_view) {
           return "Race points by finishing position: " + JoinedNumbers(value);
         },
     .access = Field<&Rules::points, &PointsRules::positions>()},
    {.table = "points",
     .key = "other_positions",
     .most = INT16_MAX,
     .comment = "# Race points for a finishing position past the list (and for 0 or below)\n",
     .summary =
         [](const SettingValue& value, std::string_view) {
           return "; " + std::to_string(Number(value)) + " past the list";
         },
     .access = Field<&Rules::points, &PointsRules::other_positions>()},
    {.table = "points",
     .key = "per_start",
     .most = INT16_MAX,
     .comment = "# Race points for every race row, whatever its position\n",
     .summary = [](const SettingValue& value, std::string_view) -> std::string {
       if (Number(value) == 0) return "";
       return ", and " + std::to_string(Number(value)) + " for every start";
     },
     .access = Field<&Rules::points, &PointsRules::per_start>()},
    {.table = "points",
     .key = "led_a_lap",
     .most = INT16_MAX,
     .comment = "# Bonus for each race row with laps led above 0\n",
     .bonus = true,
     .bonus_phrase = "for leading a lap",
     .access = Field<&Rules::points, &PointsRules::led_a_lap>()},
    {.table = "points",
     .key = "led_most_laps",
     .most = INT16_MAX,
     .comment = "# Bonus for the row that led the most laps (the first of equals; the first\n"
                "# row when nobody led)\n",
     .bonus = true,
     .bonus_phrase = "for leading the most laps",
     .access = Field<&Rules::points, &PointsRules::led_most_laps>()},
    {.table = "points",
     .key = "pole",
     .most = INT16_MAX,
     .comment = "# Bonus for each race row with starting position 1\n",
     .bonus = true,
     .bonus_phrase = "for the pole",
     .access = Field<&Rules::points, &PointsRules::pole>()},
    {.table = "points",
     .key = "fastest_lap",
     .most = INT16_MAX,
     .comment = "# Bonus for the row with the race's lowest best lap time (the first of equals\n"
                "# in finishing order); a race without lap times awards none\n",
     .bonus = true,
     .bonus_phrase = "for the fastest lap",
     .shown_when_set = true,
     .access = Field<&Rules::points, &PointsRules::fastest_lap>()},
    {.table = "points",
     .key = "fastest_lap_top",
     .most = kMaxPlaces,
     .comment =
         "# The fastest lap's bonus only for a row that finishes in the top N (0: any place)\n",
     .summary = [](const SettingValue& value, std::string_view) -> std::string {
       if (Number(value) == 0) return "";
       return "; the fastest lap's bonus only in the top " + std::to_string(Number(value));
     },
     .shown_when_set = true,
     .access = Field<&Rules::points, &PointsRules::fastest_lap_top>()},
    {.table = "season",
     .key = "drop_worst",
     .most = kMaxDropWorst,
     .comment = "# Each driver's N lowest race scores do not count (a missed race scores 0)\n",
     .summary = [](const SettingValue& value, std::string_view) -> std::string {
       if (Number(value) == 0) return "";
       // Times picks the verb with the noun: 1 gives " Each driver's 1 lowest race score does not
       // count.", 2 gives "2 lowest race scores do not count."
       return " Each driver's " +
              Times(Number(value), "lowest race score does", "lowest race scores do") +
              " not count.";
     },
     .excludes = "count_best",
     .access = Field<&Rules::drop_worst>()},
    {.table = "season",
     .key = "count_best",
     .most = kMaxDropWorst,
     .comment = "# Or: only each driver's N best race scores count (not with drop_worst)\n",
     .summary = [](const SettingValue& value, std::string_view) -> std::string {
       if (Number(value) == 0) return "";
       return " Only each driver's " +
              Times(Number(value), "best race score counts.", "best race scores count.");
     },
     .shown_when_set = true,
     .excludes = "drop_worst",
     .access = Field<&Rules::count_best>()},
    {.table = "season",
     .key = "classified_percent",
     .most = kMaxPercent,
     .comment =
         "# A row whose laps run are below N % of the winner's laps (rounded down) is\n"
         "# not classified: below every classified row, scoring only per_start (0: all are)\n",
     .summary = [](const SettingValue& value, std::string_view) -> std::string {
       if (Number(value) == 0) return "";
       return " A car is classified when it runs " + std::to_string(Number(value)) +
              "% of the winner's laps.";
     },
     .shown_when_set = true,
     .access = Field<&Rules::classified_percent>()},
    {.table = "season",
     .key = "tie_break",
     .type = SettingType::kChoice,
     .choices = kTieBreaks,
     .comment = "# Equal season totals: \"first-appearance\", or \"countback\" (more wins, then\n"
                "# more second places, and so on)\n",
     .summary = [](const SettingValue& value, std::string_view) -> std::string {
       return std::get<std::string>(value) == kTieBreaks[1]
                  ? " Equal totals are parted by count-back of finishing positions."
                  : " Equal totals stand in order of first appearance.";
     },
     .access = Field<&Rules::tie_break>()},
    {.table = "season",
     .key = "name",
     .type = SettingType::kName,
     .comment = "# The league's name: the title of the page and the spreadsheet\n",
     .scoring = false,
     .shown_when_set = true,
     .access = Field<&Rules::league_name>()},
    {.table = "races",
     .key = "multiplier",
     .of_entry = true,
     .most = kMaxMultiplier,
     .summary = [](const SettingValue& value, std::string_view race) -> std::string {
       // A race listed for its penalties alone counts once, as every race does.
       if (Number(value) == 1) return "";
       return " " + std::string(race) + " counts " + Times(Number(value), "time.", "times.");
     },
     .always_printed = true,
     .access = Field<&Rules::races, &RaceRule::multiplier>()},
    {.table = "races",
     .key = "penalties",
     .of_entry = true,
     .type = SettingType::kPenaltyList,
     .example = "[{ driver = \"Keaton Kestrelwood\", seconds = 5 }]",
     .shown_when_set = true,
     .access = Field<&Rules::races, &RaceRule::penalties>()},
    {.table = "races",
     .key = "label",
     .of_entry = true,
     .type = SettingType::kName,
     .scoring = false,
     .shown_when_set = true,
     .access = Field<&Rules::races, &RaceRule::label>()},
    {.table = "drivers",
     .key = "same_as",
     .of_entry = true,
     .type = SettingType::kName,
     .alone = true,
     .access = Field<&Rules::drivers, &DriverRule::same_as>()},
    {.table = "drivers",
     .key = "adjustment",
     .of_entry = true,
     .least = INT16_MIN,
     .most = INT16_MAX,
     .access = Field<&Rules::drivers, &DriverRule::adjustment>()},
    {.table = "drivers",
     .key = "reason",
     .of_entry = true,
     .type = SettingType::kText,
     .scoring = false,
     .shown_when_set = true,
     .access = Field<&Rules::drivers, &DriverRule::adjustment_reason>()},
    {.table = "drivers",
     .key = "team",
     .of_entry = true,
     .type = SettingType::kNameByRace,
     .access = kTeamAccess},
    {.table = "drivers",
     .key = "class",
     .of_entry = true,
     .type = SettingType::kName,
     .access = Field<&Rules::drivers, &DriverRule::class_name>()},
    {.table = "teams",
     .key = "best_per_race",
     .most = kMaxBestPerRace,
     .comment = "# A team's score in a race is the sum of its best N cars' race scores (0: the\n"
                "# team totals its drivers' season totals, unless a driver's team changes)\n",
     .summary = [](const SettingValue& value, std::string_view) -> std::string {
       if (Number(value) == 0) return "";
       return " A team scores its best " + Times(Number(value), "car", "cars") + " in each race.";
     },
     .access = Field<&Rules::best_per_race>()},
    {.table = "classes",
     .key = "scoring",
     .type = SettingType::kChoice,
     .choices = kClassScorings,
     .comment = "# The class standings: \"overall\" ranks the season totals of the class's\n"
                "# drivers; \"class-position\" scores each car by its place among the cars of\n"
                "# its class (a class's own positions, else those of [points]), plus\n"
                "# per_start and its bonus, times the race's multiplier\n",
     .summary = [](const SettingValue& value, std::string_view) -> std::string {
       if (std::get<std::string>(value) != kClassScorings[1]) return "";
       return " A class scores its cars by their places in the class.";
     },
     .access = Field<&Rules::class_scoring>()},
    {.table = "classes",
     .key = "positions",
     .of_entry = true,
     .type = SettingType::kNumberList,
     .most = kMaxPoints,
     .example = "[25, 18, 15]",
     .shown_when_set = true,
     .access = Field<&Rules::classes, &ClassRule::positions>()},
    {.table = "export",
     .key = "formats",
     .type = SettingType::kChoiceList,
     .choices = kFormatNames,
     .example = "[\"html\", \"csv\"]",
     .comment = "# Written by Save All besides the text reports, and the default of\n"
                "# `quillmark report` besides txt: any of <choices>\n",
     .scoring = false,
     .access = Field<&Rules::export_formats>()},
};

}  // namespace

std::span<const SettingTable> SettingTables() { return kSettingTables; }

std::span<const Setting> Settings() { return kSettings; }

// The pointers lead into kSettings, so they stay valid for the whole run and in its order.
// PrintedAsComment compares such addresses, so a copy of a Setting must not stand in for the row.
std::vector<const Setting*> SettingsOf(std::string_view table, bool of_entry) {
  std::vector<const Setting*> settings;
  for (const Setting& setting : kSettings) {
    if (setting.table == table && setting.of_entry == of_entry) settings.push_back(&setting);
  }
  return settings;
}

// The accessors read from Rules, so the points go into one that is otherwise default. Bonuses of 5
// for leading a lap, 10 for the most laps, 3 for the pole and 1 for the fastest lap make 19; a new
// bonus row in kSettings joins the sum by its flag.
int BonusPerRace(const PointsRules& points) {
  Rules rules;
  rules.points = points;
  int bonus = 0;
  for (const Setting& setting : kSettings) {
    if (setting.bonus) bonus += static_cast<int>(Number(setting.access.get(rules, 0)));
  }
  return bonus;
}

// Pro stays bare; WEEK03.STN is quoted, because its dot would otherwise split it into two keys.
std::string SettingKeyText(std::string_view key) {
  return IsBareKey(key) ? std::string(key) : TomlQuoted(key);
}

namespace {

std::string Joined(const std::string& path, const toml::key& key) {
  return path + "." + SettingKeyText(key.str());
}

[[noreturn]] void UnknownKey(const toml::key& key, const std::string& name) {
  ThrowRulesError(key.source(), name + " is not a known setting");
}

// Both bounds are allowed values. as_integer gives null for another TOML type, so 5.0 and "5" are
// refused with the same message as a number out of range.
int64_t WholeNumber(const toml::node& node, const std::string& name, int64_t low, int64_t high) {
  const toml::value<int64_t>* value = node.as_integer();
  if (value == nullptr || value->get() < low || value->get() > high) {
    ThrowRulesError(node.source(), name + " must be a whole number from " + std::to_string(low) +
                                       " to " + std::to_string(high));
  }
  return value->get();
}

std::string Text(const toml::node& node, const std::string& name) {
  const toml::value<std::string>* value = node.as_string();
  if (value == nullptr) ThrowRulesError(node.source(), name + " must be a string in quotes");
  return value->get();
}

// What keeps a name of the settings file from being one a standings file
// could hold: nothing but blanks, a control character (C0, DEL or C1), a
// blank at either end. Empty when it is a name.
std::string NameFault(std::string_view name) {
  // Tested first, since front() and back() below need a name that is not empty.
  if (name.find_first_not_of(' ') == std::string_view::npos) {
    return "must be a name, not empty or blank";
  }
  for (size_t i = 0; i < name.size(); ++i) {
    const ControlCharacter control = ControlCharacterAt(name, i);
    if (control.bytes != 0) {
      char holds[16];
      std::snprintf(holds, sizeof holds, "U+%04X", control.code);
      return "must be a name without control characters (it holds " + std::string(holds) + ")";
    }
  }
  if (name.front() == ' ' || name.back() == ' ') {
    return "must be a name without blanks at its start or end";
  }
  return {};
}

// Takes text and position apart, because the keys of [drivers] and [classes] are names too and
// come with a key's position instead of a value node.
void CheckName(std::string_view text, const toml::source_region& where, const std::string& name) {
  const std::string fault = NameFault(text);
  if (!fault.empty()) ThrowRulesError(where, name + " " + fault);
}

// A driver's, team's or class name.
std::string Name(const toml::node& node, const std::string& name) {
  std::string text = Text(node, name);
  CheckName(text, node.source(), name);
  return text;
}

const toml::table& TableOf(const toml::node& node, const std::string& name,
                           std::string_view example) {
  // The reference leads into the parsed tree, so it holds while ParseRules keeps its root.
  const toml::table* table = node.as_table();
  if (table == nullptr)
    ThrowRulesError(node.source(), name + " must be a table such as " + std::string(example));
  return *table;
}

const toml::array& ArrayOf(const toml::node& node, const std::string& name,
                           std::string_view example) {
  const toml::array* array = node.as_array();
  if (array == nullptr)
    ThrowRulesError(node.source(), name + " must be a list such as " + std::string(example));
  return *array;
}

// Counts from 0: the third number of the list is points.positions[2].
std::string Element(const std::string& name, size_t index) {
  return name + "[" + std::to_string(index) + "]";
}

// "a" or "b"; "a", "b" or "c".
std::string QuotedChoices(std::span<const std::string_view> choices) {
  std::string text;
  for (size_t i = 0; i < choices.size(); ++i) {
    // The nested choice gives nothing before the first, " or " before the last and ", " between. A
    // sole choice stays without " or ", as i == 0 is tested first.
    text += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + TomlQuoted(choices[i]);
  }
  return text;
}

// Unquoted and without an "or": used in the message on an element of a list and for the choices
// mark in a setting's comment.
std::string Choices(std::span<const std::string_view> choices) {
  std::string text;
  for (const std::string_view choice : choices)
    text += (text.empty() ? "" : ", ") + std::string(choice);
  return text;
}

// False also for a value that is not a string, so ReadValue can use as_string() afterwards without
// a test of its own.
bool IsChoice(const Setting& setting, const toml::node& node) {
  const toml::value<std::string>* value = node.as_string();
  return value != nullptr && std::find(setting.choices.begin(), setting.choices.end(),
                                       value->get()) != setting.choices.end();
}

// The kinds of penalty, by the key that gives each and the amounts it takes.
struct PenaltySetting {
  std::string_view key;
  PenaltyKind kind;
  int64_t least;
  int64_t most;
};
// One list for both ways: ReadPenaltyKind looks up the key, PenaltyKindName the kind. Points run
// below 0, as a penalty may take them away. The bounds of disqualified are not consulted, since it
// is read as a boolean.
constexpr PenaltySetting kPenaltySettings[] = {
    {"points", PenaltyKind::kPoints, INT16_MIN, INT16_MAX},
    {"positions", PenaltyKind::kPositions, 0, kMaxPlaces},
    {"seconds", PenaltyKind::kSeconds, 0, kMaxPenaltySeconds},
    {"disqualified", PenaltyKind::kDisqualified, 0, 0},
};

}  // namespace

std::string_view PenaltyKindName(PenaltyKind kind) {
  for (const PenaltySetting& setting : kPenaltySettings) {
    if (setting.kind == kind) return setting.key;
  }
  return {};
}

namespace {

// The key of a penalty entry that gives its kind, read into `penalty`; false
// for another key.
bool ReadPenaltyKind(const toml::key& key, const toml::node& node, const std::string& name,
                     Penalty& penalty) {
  const auto* kind = std::find_if(std::begin(kPenaltySettings), std::end(kPenaltySettings),
                                  [&](const PenaltySetting& k) { return k.key == key.str(); });
  if (kind == std::end(kPenaltySettings)) return false;
  penalty.kind = kind->kind;
  if (kind->kind == PenaltyKind::kDisqualified) {
    const toml::value<bool>* value = node.as_boolean();
    // Accepting false here would still leave the kind set above and so disqualify the driver.
    if (value == nullptr || !value->get()) {
      ThrowRulesError(node.source(), name + " must be true (leave it out otherwise)");
    }
  } else {
    penalty.amount = static_cast<int>(WholeNumber(node, name, kind->least, kind->most));
  }
  return true;
}

// One entry of a race's penalties: a driver, exactly one kind, a reason.
Penalty ReadPenalty(const toml::node& node, const std::string& name) {
  const toml::table& table =
      TableOf(node, name, "[[races.\"WEEK03.STN\".penalties]] with driver and seconds");
  Penalty penalty;
  // Kept because a penalty can also prove wrong later, when ClassifyRace has the race's rows: its
  // RulesError names this line.
  penalty.line = table.source().begin.line;
  // The first kind found. It tells a second kind from the first and lets the message name both
  // keys.
  const toml::key* kind_key = nullptr;
  for (auto&& [key, value] : table) {
    const std::string value_name = Joined(name, key);
    if (key.str() == "driver") {
      penalty.driver = Name(value, value_name);
    } else if (key.str() == "reason") {
      penalty.reason = Text(value, value_name);
    } else if (ReadPenaltyKind(key, value, value_name, penalty)) {
      if (kind_key != nullptr) {
        ThrowRulesError(key.source(), name + " gives both " + std::string(kind_key->str()) +
                                          " and " + std::string(key.str()) +
                                          "; each penalty is an entry of its own");
      }
      kind_key = &key;
    } else {
      UnknownKey(key, value_name);
    }
  }
  if (kind_key == nullptr) {
    ThrowRulesError(table.source(),
                    name + " needs one of points, positions, seconds or disqualified");
  }
  // Name refuses an empty text, so an empty driver here means that the key is absent.
  if (penalty.driver.empty()) ThrowRulesError(table.source(), name + " needs a driver");
  return penalty;
}

// A table of names by race, no two keys naming one race.
NamesByKey NamesByRace(const toml::table& table, const std::string& name) {
  // An empty table would leave team_from empty, and the driver would read back as having no team
  // instead of raising an error.
  if (table.empty()) {
    ThrowRulesError(table.source(),
                    name +
                        " must name a race from which the team holds, such as { \"WEEK01.STN\" "
                        "= \"Harrow\" }");
  }
  NamesByKey names;
  std::unordered_map<std::string, std::string> races;  // RaceFileKey -> key
  for (auto&& [key, value] : table) {
    const std::string value_name = Joined(name, key);
    // emplace keeps the earlier key, so the message can show how that one was spelled: "week03"
    // and "WEEK03.STN" both become WEEK03.STN.
    const auto [same, added] = races.emplace(RaceFileKey(key.str()), key.str());
    if (!added) {
      ThrowRulesError(key.source(), value_name + " names the same race as " + name + "." +
                                        SettingKeyText(same->second));
    }
    names.emplace_back(key.str(), Name(value, value_name));
  }
  return names;
}

// The value of a key, checked against its row; `name` is the key's path.
SettingValue ReadValue(const Setting& setting, const toml::node& node, const std::string& name) {
  // The kind of value returned per type has to be the one the member's FromSetting takes with
  // std::get. No rule is changed here; a fault throws before the setter runs.
  switch (setting.type) {
    case SettingType::kNameByRace:
      // A table gives the races; anything else goes to Name, which refuses what is not a string.
      if (const toml::table* table = node.as_table()) return NamesByRace(*table, name);
      return Name(node, name);
    case SettingType::kWholeNumber:
      return WholeNumber(node, name, setting.least, setting.most);
    case SettingType::kChoice:
      if (!IsChoice(setting, node))
        ThrowRulesError(node.source(), name + " must be " + QuotedChoices(setting.choices));
      return Text(node, name);
    case SettingType::kName:
      return Name(node, name);
    case SettingType::kText:
      return Text(node, name);
    case SettingType::kNumberList: {
      std::vector<int64_t> numbers;
      const toml::array& list = ArrayOf(node, name, setting.example);
      for (size_t i = 0; i < list.size(); ++i)
        numbers.push_back(WholeNumber(list[i], Element(name, i), setting.least, setting.most));
      return numbers;
    }
    case SettingType::kChoiceList: {
      std::vector<std::string> texts;
      const toml::array& list = ArrayOf(node, name, setting.example);
      for (size_t i = 0; i < list.size(); ++i) {
        if (!IsChoice(setting, list[i])) {
          ThrowRulesError(list[i].source(),
                          Element(name, i) + " must be one of " + Choices(setting.choices));
        }
        texts.push_back(list[i].as_string()->get());
      }
      return texts;
    }
    case SettingType::kPenaltyList: {
      std::vector<Penalty> penalties;
      const toml::array& list = ArrayOf(node, name, setting.example);
      for (size_t i = 0; i < list.size(); ++i)
        penalties.push_back(ReadPenalty(list[i], Element(name, i)));
      return penalties;
    }
  }
  return {};
}

// of_entry keeps the two levels apart. In [classes], `scoring` is a key of the table while
// `positions` belongs to an entry, so `positions` straight under [classes] is not found and is
// read as a class of that name.
const Setting* SettingOf(std::string_view table, const toml::key& key, bool of_entry) {
  const auto* found =
      std::find_if(std::begin(kSettings), std::end(kSettings), [&](const Setting& s) {
        return s.table == table && s.key == key.str() && s.of_entry == of_entry;
      });
  return found == std::end(kSettings) ? nullptr : found;
}

// Reads one key of a table, or of its entry `entry`, into the rules.
void ReadKey(const SettingTable& table, const toml::key& key, const toml::node& node,
             const std::string& name, Rules& rules, std::optional<size_t> entry) {
  const Setting* setting = SettingOf(table.name, key, entry.has_value());
  if (setting == nullptr) UnknownKey(key, name);
  // For a key of the table itself the index 0 is a filler that its accessor ignores.
  setting->access.set(rules, entry.value_or(0), ReadValue(*setting, node, name));
}

// Two keys that exclude each other are refused at the later one.
void CheckExclusions(const SettingTable& table, const toml::table& keys) {
  // Being given counts, not the value: drop_worst = 0 beside count_best = 8 is refused as well,
  // which is why PrintedAsComment hides the one at 0.
  for (const Setting* setting : SettingsOf(table.name, false)) {
    if (setting->excludes.empty() || !keys.contains(setting->key) ||
        !keys.contains(setting->excludes)) {
      continue;
    }
    const toml::node& one = *keys.get(setting->key);
    const toml::node& other = *keys.get(setting->excludes);
    // Looked up by name, the two keys come without an order, so their source positions decide
    // which line to report.
    const toml::node& later = one.source().begin < other.source().begin ? other : one;
    const std::string table_name(table.name);
    // Sorted by name, so the message is the same whichever row of the pair is met first:
    // season.count_best and season.drop_worst.
    const auto [first, second] = std::minmax(setting->key, setting->excludes);
    ThrowRulesError(later.source(), table_name + "." + std::string(first) + " and " + table_name +
                                        "." + std::string(second) +
                                        " cannot both be given; give one of them");
  }
}

// Reads a table: its own keys, and an entry for each other key it names.
void ReadTable(const SettingTable& table, const toml::table& keys, Rules& rules) {
  CheckExclusions(table, keys);
  const std::string table_name(table.name);
  std::unordered_map<std::string, size_t> same;  // same_entry form -> entry
  // toml++ keeps the keys of a table sorted, so the entries arrive in key order, not in the order
  // of the file.
  for (auto&& [key, node] : keys) {
    const std::string name = Joined(table_name, key);
    // The table's own keys come first, so they cannot serve as entry names: `scoring` under
    // [classes] is the setting. Without add_entry an unknown key goes to ReadKey too, which
    // refuses it.
    if (table.add_entry == nullptr || SettingOf(table.name, key, false) != nullptr) {
      ReadKey(table, key, node, name, rules, std::nullopt);
      continue;
    }
    if (table.entry_key == SettingType::kName) CheckName(key.str(), key.source(), name);
    const toml::table& entry = TableOf(node, name, table.entry_example);
    // Taken before the entry is added, so it is the index the entry will have.
    const size_t place = table.entry_count(rules);
    if (table.same_entry != nullptr) {
      // The form from same_entry maps to the first entry's index, from which the message recovers
      // that entry's spelling.
      const auto [first, added] = same.emplace(table.same_entry(key.str()), place);
      if (!added) {
        ThrowRulesError(key.source(), name + " names the same " + std::string(table.entry_noun) +
                                          " as " + table_name + "." +
                                          SettingKeyText(table.entry_name(rules, first->second)));
      }
    }
    table.add_entry(rules, std::string(key.str()));
    for (auto&& [entry_key, value] : entry)
      ReadKey(table, entry_key, value, Joined(name, entry_key), rules, place);
  }
}

// An alias renames a name to a driver that keeps its own name; the labels and
// the adjustment belong to that driver.
void CheckAlias(const toml::table& drivers_table, const std::unordered_set<std::string>& renamed,
                const DriverRule& rule) {
  const std::string name = "drivers." + SettingKeyText(rule.driver_name);
  // Both lookups succeed: driver_name is the key as it stands in the file, and ReadTable has
  // accepted its value as a table.
  const toml::table& table = *drivers_table.get(rule.driver_name)->as_table();
  const toml::source_region& where = table.get("same_as")->source();
  const std::string& target = *rule.same_as;
  if (target == rule.driver_name)
    ThrowRulesError(where, name + ".same_as renames the driver to itself");
  // Chains are refused, so SeasonNameOf needs a single step: with A renamed to B, B may not be
  // renamed to C.
  if (renamed.contains(target)) {
    ThrowRulesError(where, name + ".same_as names " + TomlQuoted(target) +
                               ", which is itself renamed; name the driver it becomes");
  }
  // same_as is one key, so a size above 1 means that another stands beside it, a reason included.
  if (table.size() > 1) {
    ThrowRulesError(where, name + " is renamed, so its adjustment, team and class belong to " +
                               TomlQuoted(target));
  }
}

void CheckAliases(const toml::table& drivers_table, const Rules& rules) {
  // Collected in full before any check, so that the order of the entries does not matter.
  std::unordered_set<std::string> renamed;
  for (const DriverRule& rule : rules.drivers) {
    if (rule.same_as) renamed.insert(rule.driver_name);
  }
  for (const DriverRule& rule : rules.drivers) {
    if (rule.same_as) CheckAlias(drivers_table, renamed, rule);
  }
}

// "[points], [season] and [export]".
std::string TableNames() {
  std::string text;
  for (size_t i = 0; i < std::size(kSettingTables); ++i) {
    text += (i == 0                               ? ""
             : i + 1 == std::size(kSettingTables) ? " and "
                                                  : ", ") +
            std::string("[") + std::string(kSettingTables[i].name) + "]";
  }
  return text;
}

const SettingTable* TableOfName(std::string_view name) {
  const auto* found = std::find_if(std::begin(kSettingTables), std::end(kSettingTables),
                                   [&](const SettingTable& table) { return table.name == name; });
  return found == std::end(kSettingTables) ? nullptr : found;
}

}  // namespace

// The first element is for 1st place. The steps are 5 points down to 6th (150), 4 down to 11th
// (130) and 3 from there to 40th (43); a place past the list scores other_positions.
std::vector<int16_t> PointsRules::FixedPositions() {
  return {175, 170, 165, 160, 155, 150, 146, 142, 138, 134,  // 1-10
          130, 127, 124, 121, 118, 115, 112, 109, 106, 103,  // 11-20
          100, 97,  94,  91,  88,  85,  82,  79,  76,  73,   // 21-30
          70,  67,  64,  61,  58,  55,  52,  49,  46,  43};  // 31-40
}

std::string RaceFileKey(std::string_view race_file) {
  // The extension is added only to a name without a dot: week03 becomes WEEK03.STN, week03.txt
  // becomes WEEK03.TXT. Names that give one key are one race.
  std::string key = AsciiUpper(race_file);
  if (key.find('.') == std::string::npos) key += ".STN";
  return key;
}

bool NamesRace(std::string_view race_file, std::string_view listed, std::string_view disk_name) {
  const std::string key = RaceFileKey(race_file);
  // The test for empty matters: RaceFileKey("") is ".STN", a key like any other, which would match
  // an empty race_file.
  return key == RaceFileKey(listed) || (!disk_name.empty() && key == RaceFileKey(disk_name));
}

// emplace keeps the first of two entries with one key, as the linear searches do. The counts let a
// lookup notice that entries were added or removed since; a rename leaves them equal, so call this
// again after one.
void Rules::IndexNames() {
  index = {};
  for (size_t i = 0; i < races.size(); ++i) index.races.emplace(RaceFileKey(races[i].race_file), i);
  for (size_t i = 0; i < drivers.size(); ++i) {
    index.drivers.emplace(StandingsSpelling(drivers[i].driver_name), i);
  }
  index.race_count = races.size();
  index.driver_count = drivers.size();
}

namespace {

// The race setting whose RaceFileKey is `key`, or nullptr.
const RaceRule* RaceRuleByKey(const Rules& rules, const std::string& key) {
  // The index serves only while its count fits the list; rules filled in without IndexNames take
  // the search below and get the same answer.
  if (rules.index.race_count == rules.races.size()) {
    const auto found = rules.index.races.find(key);
    return found == rules.index.races.end() ? nullptr : &rules.races[found->second];
  }
  const auto found =
      std::find_if(rules.races.begin(), rules.races.end(),
                   [&](const RaceRule& race) { return RaceFileKey(race.race_file) == key; });
  return found == rules.races.end() ? nullptr : &*found;
}

}  // namespace

// The setting may go by either name, so both are looked up. A hit under each, in different
// entries, means two settings for one race, which ReadTable cannot notice because their keys
// differ; it comes out here, when the race's disk name is known.
const RaceRule* Rules::RaceRuleOf(std::string_view race_file, std::string_view disk_name) const {
  const RaceRule* by_name = RaceRuleByKey(*this, RaceFileKey(race_file));
  const RaceRule* on_disk =
      disk_name.empty() ? nullptr : RaceRuleByKey(*this, RaceFileKey(disk_name));
  if (by_name != nullptr && on_disk != nullptr && by_name != on_disk) {
    // Both pointers lead into `races`, so the smaller address is the earlier entry.
    const auto [first, second] = std::minmax(by_name, on_disk);
    throw RulesError(std::string(kRulesFile) + ": races." + SettingKeyText(second->race_file) +
                     " names the same race as races." + SettingKeyText(first->race_file));
  }
  return by_name != nullptr ? by_name : on_disk;
}

int Rules::MultiplierOf(std::string_view race_file, std::string_view disk_name) const {
  const RaceRule* race = RaceRuleOf(race_file, disk_name);
  return race != nullptr ? race->multiplier : 1;
}

// Both sides of a name comparison have to take this form, or one driver could look like two.
std::string StandingsSpelling(std::string_view name) { return ComposedText(name); }

// `driver_name` must already be in its StandingsSpelling: the rules' side is converted here and in
// IndexNames, the argument is not.
const DriverRule* Rules::RuleOf(std::string_view driver_name) const {
  if (drivers.empty()) return nullptr;
  if (index.driver_count == drivers.size()) {
    const auto found = index.drivers.find(driver_name);
    return found == index.drivers.end() ? nullptr : &drivers[found->second];
  }
  const auto found = std::find_if(drivers.begin(), drivers.end(), [&](const DriverRule& rule) {
    return StandingsSpelling(rule.driver_name) == driver_name;
  });
  return found != drivers.end() ? &*found : nullptr;
}

// A name without a same_as comes back unchanged, in whatever spelling it had; a target comes back
// in its StandingsSpelling.
std::string Rules::SeasonNameOf(const std::string& driver_name) const {
  const DriverRule* rule = RuleOf(driver_name);
  return rule != nullptr && rule->same_as ? StandingsSpelling(*rule->same_as) : driver_name;
}

namespace {

// The value a key has under the fixed rules; of a key of an entry, in an
// entry that gives nothing.
SettingValue NeutralValue(const Setting& setting) {
  Rules neutral;
  // The accessor of an entry's key indexes the list, so index 0 has to exist: an entry with an
  // empty name is added to read the defaults from.
  if (setting.of_entry) TableOfName(setting.table)->add_entry(neutral, "");
  return setting.access.get(neutral, 0);
}

}  // namespace

// A key at its fixed value changes no figure, nor does an entry whose keys
// are all at their fixed values (a race counted once, a driver given
// nothing).
bool Rules::ScoresAsFixed() const {
  for (const SettingTable& table : kSettingTables) {
    const size_t entries = table.entry_count != nullptr ? table.entry_count(*this) : 0;
    for (const Setting* setting : SettingsOf(table.name, false)) {
      // Names, labels, reasons and export formats have scoring = false, so a league that sets just
      // these still scores as fixed.
      if (setting->scoring && setting->access.get(*this, 0) != NeutralValue(*setting)) return false;
    }
    for (const Setting* setting : SettingsOf(table.name, true)) {
      const SettingValue none = NeutralValue(*setting);
      for (size_t entry = 0; entry < entries; ++entry) {
        if (setting->scoring && setting->access.get(*this, entry) != none) return false;
      }
    }
  }
  return true;
}

bool ShownInExports(const SettingTable& table, const Rules& rules) {
  if (!table.shown_when_set) return true;
  // One entry is enough to show the table, even one that gives nothing; without entries, a key
  // away from its fixed value is.
  if (table.entry_count != nullptr && table.entry_count(rules) > 0) return true;
  const std::vector<const Setting*> keys = SettingsOf(table.name, false);
  return std::any_of(keys.begin(), keys.end(), [&](const Setting* setting) {
    return setting->access.get(rules, 0) != NeutralValue(*setting);
  });
}

bool Rules::TeamsScoreByRace() const {
  // A driver who changes team has a season total that belongs to no single team, so the races have
  // to be shared out then, even with best_per_race at 0.
  return best_per_race > 0 || std::any_of(drivers.begin(), drivers.end(),
                                          [](const DriverRule& d) { return !d.team_from.empty(); });
}

const ClassRule* Rules::ClassRuleOf(std::string_view class_name) const {
  // No index here: IndexNames covers races and drivers alone. `class_name` must be in its
  // StandingsSpelling.
  const auto found = std::find_if(classes.begin(), classes.end(), [&](const ClassRule& rule) {
    return StandingsSpelling(rule.class_name) == class_name;
  });
  return found == classes.end() ? nullptr : &*found;
}

Rules ParseRules(std::string_view text) {
  NestingScan(text).Check();
  // Outlives the try block, because the keys, nodes and positions used below belong to it.
  toml::table root;
  try {
    root = toml::parse(text);
  } catch (const toml::parse_error& error) {
    // Kept on its line: it may quote what the parser saw.
    const toml::source_position& at = error.source().begin;
    ThrowRulesError(
        error.source(),
        Escaped(SyntaxFaultText(text, {at.line, at.column, error.description()}), false));
  }
  Rules rules;
  for (auto&& [key, node] : root) {
    const std::string name = SettingKeyText(key.str());
    const SettingTable* table = TableOfName(key.str());
    if (table == nullptr) {
      ThrowRulesError(
          key.source(),
          name + " is not a known setting; the settings stand in the tables " + TableNames());
    }
    const toml::table& keys = TableOf(node, name, "[" + name + "]");
    ReadTable(*table, keys, rules);
    // Needs the whole table in the rules, as an alias may name an entry read after it.
    if (table->name == "drivers") CheckAliases(keys, rules);
  }
  // Last, when the lists have their final length: indices and counts are taken now.
  rules.IndexNames();
  return rules;
}

Rules LoadRules(const DataFiles& files) {
  const std::string name(kRulesFile);
  // No file gives default Rules, the same as a file that sets nothing.
  if (!files.UsersFileExists(name)) return {};
  return ParseRules(files.ReadUsersFile(name));
}

namespace {

// A list of numbers ten a line.
std::string NumbersText(const std::vector<int64_t>& numbers) {
  constexpr size_t kPerLine = 10;
  // An empty list would otherwise print as a bracket, a newline and a bracket.
  if (numbers.empty()) return "[]";
  std::string out = "[";
  for (size_t i = 0; i < numbers.size(); ++i) {
    // A break before elements 0, 10, 20, so 25 numbers take three lines of 10, 10 and 5.
    out += i % kPerLine == 0 ? "\n  " : " ";
    out += std::to_string(numbers[i]);
    if (i + 1 < numbers.size()) out += ",";
  }
  return out + "\n]";
}

std::string TextsText(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (size_t i = 0; i < texts.size(); ++i) out += (i == 0 ? "" : ", ") + TomlQuoted(texts[i]);
  return out + "]";
}

// A key that another excludes is printed as a comment while it is 0 and the
// other is set or comes first, so that the printed rules read back.
bool PrintedAsComment(const Setting& setting, const Rules& rules) {
  // With both at 0, drop_worst comes first in kSettings and prints plainly, and count_best prints
  // as "# count_best = 0". With count_best = 8 it is drop_worst that turns into a comment. A value
  // other than 0 is printed plainly in either case.
  if (setting.excludes.empty() || setting.access.get(rules, 0) != SettingValue(int64_t{0}))
    return false;
  const auto* other =
      std::find_if(std::begin(kSettings), std::end(kSettings), [&](const Setting& s) {
        return s.table == setting.table && s.key == setting.excludes && !s.of_entry;
      });
  return other < &setting || other->access.get(rules, 0) != SettingValue(int64_t{0});
}

// A key of a table under its comment.
std::string KeyText(const Setting& setting, const SettingValue& value, bool as_comment) {
  std::string comment(setting.comment);
  // The mark stands for the list of choices, so the comment on the export formats follows
  // kExportFormats by itself.
  if (const size_t mark = comment.find(kChoicesMark); mark != std::string::npos)
    comment.replace(mark, kChoicesMark.size(), Choices(setting.choices));
  const std::string key = SettingKeyText(setting.key);
  // An unset name prints as a comment, since the reader refuses an empty one.
  if (std::holds_alternative<std::monostate>(value)) return comment + "# " + key + " = \"\"\n";
  return comment + (as_comment ? "# " : "") + key + " = " + SettingText(value) + "\n";
}

// A value that gives nothing: unset, or an empty list of penalties.
bool GivesNothing(const SettingValue& value) {
  if (const auto* penalties = std::get_if<std::vector<Penalty>>(&value)) return penalties->empty();
  return std::holds_alternative<std::monostate>(value);
}

// True for a value that the printed entries leave out.
bool LeftOutOfEntry(const Setting& setting, const SettingValue& value) {
  // A multiplier is printed even at 0, because 0 is not its neutral value and leaving it out would
  // read back as 1. An empty list of numbers does not count as giving nothing: it prints as [].
  return GivesNothing(value) || (!setting.always_printed && value == SettingValue(int64_t{0}));
}

// An entry on one line: its key and an inline table of the keys it gives.
std::string EntryText(const SettingTable& table, const Rules& rules, size_t entry) {
  // Builds "WEEK12.STN" = { multiplier = 2 }, or {} when each key is left out.
  std::string out = SettingKeyText(table.entry_name(rules, entry)) + " = {";
  bool empty = true;
  for (const Setting* setting : SettingsOf(table.name, true)) {
    const SettingValue value = setting->access.get(rules, entry);
    if (LeftOutOfEntry(*setting, value)) continue;
    // A list of numbers stays on the entry's line.
    const bool numbers = std::holds_alternative<std::vector<int64_t>>(value);
    out += (empty ? " " : ", ") + SettingKeyText(setting->key) + " = " +
           (numbers ? "[" + JoinedNumbers(value) + "]" : SettingText(value));
    empty = false;
  }
  return out + (empty ? "}" : " }");
}

std::string TableText(const SettingTable& table, const Rules& rules) {
  std::string out = "[" + std::string(table.name) + "]\n";
  for (const Setting* setting : SettingsOf(table.name, false))
    out += KeyText(*setting, setting->access.get(rules, 0), PrintedAsComment(*setting, rules));
  if (table.entry_count == nullptr) return out;
  out += table.entries_comment;
  const size_t entries = table.entry_count(rules);
  // The commented examples stand in only while the table has no entries.
  if (entries == 0) out += table.entries_example;
  for (size_t entry = 0; entry < entries; ++entry) out += EntryText(table, rules, entry) + "\n";
  return out;
}

}  // namespace

namespace {

// A penalty as an inline table: { driver = "A", seconds = 5, reason = "..." }.
std::string PenaltyText(const Penalty& penalty) {
  // The amount is written even at 0, since ReadPenalty refuses an entry without a kind, and
  // `disqualified` takes true in place of a number.
  std::string out = "{ driver = " + TomlQuoted(penalty.driver) + ", " +
                    std::string(PenaltyKindName(penalty.kind)) + " = " +
                    (penalty.kind == PenaltyKind::kDisqualified ? std::string("true")
                                                                : std::to_string(penalty.amount));
  if (penalty.reason) out += ", reason = " + TomlQuoted(*penalty.reason);
  return out + " }";
}

}  // namespace

bool ShownInExports(const Setting& setting, const SettingValue& value) {
  return !setting.shown_when_set || !LeftOutOfEntry(setting, value);
}

std::string SettingText(const SettingValue& value) {
  if (const auto* penalties = std::get_if<std::vector<Penalty>>(&value)) {
    std::string out = "[";
    for (const Penalty& penalty : *penalties)
      out += (out.size() == 1 ? "" : ", ") + PenaltyText(penalty);
    return out + "]";
  }
  if (const auto* names = std::get_if<NamesByKey>(&value)) {
    // The first pair brings the opening brace, so the table must hold one; NamesByRace refuses an
    // empty table, and the team's getter returns a table only from a non-empty team_from.
    std::string out;
    for (const auto& [key, name] : *names)
      out += (out.empty() ? "{ " : ", ") + SettingKeyText(key) + " = " + TomlQuoted(name);
    return out + " }";
  }
  if (const auto* number = std::get_if<int64_t>(&value)) return std::to_string(*number);
  if (const auto* text = std::get_if<std::string>(&value)) return TomlQuoted(*text);
  if (const auto* numbers = std::get_if<std::vector<int64_t>>(&value)) return NumbersText(*numbers);
  if (const auto* texts = std::get_if<std::vector<std::string>>(&value)) return TextsText(*texts);
  // Reached by the unset value, which is shown as an empty string.
  return "\"\"";
}

// The text is meant for ParseRules as well: examples, unset names and excluded keys stand as
// comments, and the values are written in TOML.
std::string RulesText(const Rules& rules) {
  std::string out =
      "# League rules of this season folder (quillmark.toml). Every key may be left\n"
      "# out; a missing key keeps the fixed rules.\n";
  for (const SettingTable& table : kSettingTables) out += "\n" + TableText(table, rules);
  return out;
}

}  // namespace qm
