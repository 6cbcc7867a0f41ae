#include "season/rules.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "base/ascii.h"
#include "text/code_page.h"

namespace qm {

namespace {

constexpr int64_t kMaxPoints = 32767;
constexpr int64_t kMaxMultiplier = 10;
constexpr int64_t kMaxDropWorst = 499;
constexpr std::string_view kFirstAppearance = "first-appearance";
constexpr std::string_view kCountback = "countback";

constexpr PointsSetting kPointsSettings[] = {
    {"other_positions", &PointsRules::other_positions, INT16_MAX,
     "# Race points for a finishing position past the list (and for 0 or below)\n", false, ""},
    {"per_start", &PointsRules::per_start, INT16_MAX,
     "# Race points for every race row, whatever its position\n", false, ""},
    {"led_a_lap", &PointsRules::led_a_lap, INT16_MAX,
     "# Bonus for each race row with laps led above 0\n", true, "for leading a lap"},
    {"led_most_laps", &PointsRules::led_most_laps, INT16_MAX,
     "# Bonus for the row that led the most laps (the first of equals; the first\n"
     "# row when nobody led)\n",
     true, "for leading the most laps"},
    {"pole", &PointsRules::pole, INT16_MAX, "# Bonus for each race row with starting position 1\n",
     true, "for the pole"},
};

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
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '\n') {
        ++line_;
        key_parts_ = 0;
        line_start_ = true;
        ++pos_;
        continue;
      }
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
      pos_ = std::min(text_.find('\n', pos_), text_.size());
    } else if (c == '"' || c == '\'') {
      SkipString(c);
    } else if (c == '[' || c == '{') {
      Open(c == '[' && line_start_ && open_.empty());
    } else if (c == ']' || c == '}') {
      Close();
    } else {
      if (c == '.') {
        ++key_parts_;
        Limit(Depth());
      } else if (c == ',') {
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
    if (header && pos_ < text_.size() && text_[pos_] == '[') ++pos_;
    const int depth = header ? 1 : Depth() + 1;
    Limit(depth);
    if (header) in_header_ = true;
    open_.push_back(depth);
    key_parts_ = 0;
  }

  void Close() {
    ++pos_;
    if (open_.empty()) return;
    if (in_header_ && open_.size() == 1) {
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
    const bool multi_line = text_.compare(pos_, 3, std::string(3, quote)) == 0;
    pos_ += multi_line ? 3 : 1;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '\n') {
        if (!multi_line) return;
        ++line_;
      } else if (c == '\\' && quote == '"') {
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
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", control.code);
      out += escaped;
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

std::span<const PointsSetting> PointsSettings() { return kPointsSettings; }

int BonusPerRace(const PointsRules& points) {
  int bonus = 0;
  for (const PointsSetting& setting : kPointsSettings) {
    if (setting.bonus) bonus += points.*setting.member;
  }
  return bonus;
}

std::string_view TieBreakName(TieBreak tie_break) {
  return tie_break == TieBreak::kCountback ? kCountback : kFirstAppearance;
}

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

int64_t WholeNumber(const toml::node& node, const std::string& name, int64_t low, int64_t high) {
  const toml::value<int64_t>* value = node.as_integer();
  if (value == nullptr || value->get() < low || value->get() > high) {
    ThrowRulesError(node.source(), name + " must be a whole number from " + std::to_string(low) +
                                       " to " + std::to_string(high));
  }
  return value->get();
}

int16_t Points(const toml::node& node, const std::string& name) {
  return static_cast<int16_t>(WholeNumber(node, name, 0, kMaxPoints));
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

std::string Element(const std::string& name, size_t index) {
  return name + "[" + std::to_string(index) + "]";
}

void ReadPoints(const toml::table& table, PointsRules& points) {
  for (auto&& [key, node] : table) {
    const std::string name = Joined("points", key);
    if (key.str() == "positions") {
      points.positions.clear();
      const toml::array& list = ArrayOf(node, name, "[25, 18, 15]");
      for (size_t i = 0; i < list.size(); ++i) {
        points.positions.push_back(Points(list[i], Element(name, i)));
      }
      continue;
    }
    const std::string_view setting = key.str();
    const auto* found = std::find_if(std::begin(kPointsSettings), std::end(kPointsSettings),
                                     [&](const PointsSetting& k) { return k.key == setting; });
    if (found == std::end(kPointsSettings)) UnknownKey(key, name);
    points.*found->member = static_cast<int16_t>(WholeNumber(node, name, 0, found->most));
  }
}

void ReadSeason(const toml::table& table, Rules& rules) {
  for (auto&& [key, node] : table) {
    const std::string name = Joined("season", key);
    if (key.str() == "drop_worst") {
      rules.drop_worst = static_cast<int>(WholeNumber(node, name, 0, kMaxDropWorst));
    } else if (key.str() == "tie_break") {
      const toml::value<std::string>* value = node.as_string();
      if (value != nullptr && value->get() == kFirstAppearance) {
        rules.tie_break = TieBreak::kFirstAppearance;
      } else if (value != nullptr && value->get() == kCountback) {
        rules.tie_break = TieBreak::kCountback;
      } else {
        ThrowRulesError(node.source(), name + " must be \"first-appearance\" or \"countback\"");
      }
    } else {
      UnknownKey(key, name);
    }
  }
}

void ReadRaces(const toml::table& table, Rules& rules) {
  std::unordered_map<std::string, size_t> keys;  // RaceFileKey -> rules.races[i]
  for (auto&& [key, node] : table) {
    const std::string name = Joined("races", key);
    const toml::table& race = TableOf(node, name, "{ multiplier = 2 }");
    const auto [same, added] = keys.emplace(RaceFileKey(key.str()), rules.races.size());
    if (!added) {
      ThrowRulesError(key.source(), name + " names the same race as races." +
                                        SettingKeyText(rules.races[same->second].race_file));
    }
    RaceRule rule;
    rule.race_file = key.str();
    for (auto&& [race_key, value] : race) {
      const std::string value_name = Joined(name, race_key);
      if (race_key.str() != "multiplier") UnknownKey(race_key, value_name);
      rule.multiplier = static_cast<int>(WholeNumber(value, value_name, 0, kMaxMultiplier));
    }
    rules.races.push_back(std::move(rule));
  }
}

void ReadDriver(const toml::table& table, const std::string& name, DriverRule& rule) {
  for (auto&& [key, node] : table) {
    const std::string value_name = Joined(name, key);
    if (key.str() == "same_as") {
      rule.same_as = Name(node, value_name);
    } else if (key.str() == "adjustment") {
      rule.adjustment = static_cast<int16_t>(WholeNumber(node, value_name, INT16_MIN, INT16_MAX));
    } else if (key.str() == "team") {
      rule.team = Name(node, value_name);
    } else if (key.str() == "class") {
      rule.class_name = Name(node, value_name);
    } else {
      UnknownKey(key, value_name);
    }
  }
}

// An alias renames a name to a driver that keeps its own name; the labels and
// the adjustment belong to that driver.
void CheckAlias(const toml::table& drivers_table, const std::unordered_set<std::string>& renamed,
                const DriverRule& rule) {
  const std::string name = "drivers." + SettingKeyText(rule.driver_name);
  const toml::table& table = *drivers_table.get(rule.driver_name)->as_table();
  const toml::source_region& where = table.get("same_as")->source();
  const std::string& target = *rule.same_as;
  if (target == rule.driver_name)
    ThrowRulesError(where, name + ".same_as renames the driver to itself");
  if (renamed.contains(target)) {
    ThrowRulesError(where, name + ".same_as names " + TomlQuoted(target) +
                               ", which is itself renamed; name the driver it becomes");
  }
  if (table.size() > 1) {
    ThrowRulesError(where, name + " is renamed, so its adjustment, team and class belong to " +
                               TomlQuoted(target));
  }
}

void ReadDrivers(const toml::table& table, Rules& rules) {
  for (auto&& [key, node] : table) {
    const std::string name = Joined("drivers", key);
    CheckName(key.str(), key.source(), name);
    DriverRule rule;
    rule.driver_name = key.str();
    ReadDriver(TableOf(node, name, "{ adjustment = -25 }"), name, rule);
    rules.drivers.push_back(std::move(rule));
  }
  std::unordered_set<std::string> renamed;
  for (const DriverRule& rule : rules.drivers) {
    if (rule.same_as) renamed.insert(rule.driver_name);
  }
  for (const DriverRule& rule : rules.drivers) {
    if (rule.same_as) CheckAlias(table, renamed, rule);
  }
}

void ReadExport(const toml::table& table, Rules& rules) {
  for (auto&& [key, node] : table) {
    const std::string name = Joined("export", key);
    if (key.str() != "formats") UnknownKey(key, name);
    rules.export_formats.clear();
    const toml::array& list = ArrayOf(node, name, "[\"html\", \"csv\"]");
    for (size_t i = 0; i < list.size(); ++i) {
      const toml::value<std::string>* value = list[i].as_string();
      if (value == nullptr || !IsExportFormat(value->get())) {
        ThrowRulesError(list[i].source(),
                        Element(name, i) + " must be one of " + ExportFormatNames());
      }
      rules.export_formats.push_back(value->get());
    }
  }
}

}  // namespace

std::vector<int16_t> PointsRules::FixedPositions() {
  return {175, 170, 165, 160, 155, 150, 146, 142, 138, 134,  // 1-10
          130, 127, 124, 121, 118, 115, 112, 109, 106, 103,  // 11-20
          100, 97,  94,  91,  88,  85,  82,  79,  76,  73,   // 21-30
          70,  67,  64,  61,  58,  55,  52,  49,  46,  43};  // 31-40
}

std::string RaceFileKey(std::string_view race_file) {
  std::string key = AsciiUpper(race_file);
  if (key.find('.') == std::string::npos) key += ".STN";
  return key;
}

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

const RaceRule* Rules::RaceRuleOf(std::string_view race_file, std::string_view disk_name) const {
  const RaceRule* by_name = RaceRuleByKey(*this, RaceFileKey(race_file));
  const RaceRule* on_disk =
      disk_name.empty() ? nullptr : RaceRuleByKey(*this, RaceFileKey(disk_name));
  if (by_name != nullptr && on_disk != nullptr && by_name != on_disk) {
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

std::string StandingsSpelling(std::string_view name) { return ComposedText(name); }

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

std::string Rules::SeasonNameOf(const std::string& driver_name) const {
  const DriverRule* rule = RuleOf(driver_name);
  return rule != nullptr && rule->same_as ? StandingsSpelling(*rule->same_as) : driver_name;
}

// A race counted once and a driver given nothing change no figure, so they
// are left out of the comparison.
bool Rules::ScoresAsFixed() const {
  const auto counts_once = [](const RaceRule& race) { return race.multiplier == 1; };
  const auto gives_nothing = [](const DriverRule& rule) {
    return !rule.same_as && rule.adjustment == 0 && !rule.team && !rule.class_name;
  };
  return points == PointsRules{} && drop_worst == 0 && tie_break == TieBreak::kFirstAppearance &&
         std::all_of(races.begin(), races.end(), counts_once) &&
         std::all_of(drivers.begin(), drivers.end(), gives_nothing);
}

Rules ParseRules(std::string_view text) {
  NestingScan(text).Check();
  toml::table root;
  try {
    root = toml::parse(text);
  } catch (const toml::parse_error& error) {
    // The parser's own account of the fault, placed like every other message
    // and kept on its line: it may quote what it saw.
    ThrowRulesError(error.source(), Escaped(error.description(), false));
  }
  Rules rules;
  for (auto&& [key, node] : root) {
    const std::string name = SettingKeyText(key.str());
    using Reader = void (*)(const toml::table&, Rules&);
    Reader reader = nullptr;
    if (key.str() == "points") {
      reader = [](const toml::table& t, Rules& r) { ReadPoints(t, r.points); };
    } else if (key.str() == "season") {
      reader = ReadSeason;
    } else if (key.str() == "races") {
      reader = ReadRaces;
    } else if (key.str() == "drivers") {
      reader = ReadDrivers;
    } else if (key.str() == "export") {
      reader = ReadExport;
    }
    if (reader == nullptr) {
      ThrowRulesError(key.source(), name +
                                        " is not a known setting; the settings stand in the tables "
                                        "[points], [season], [races], [drivers] and [export]");
    }
    reader(TableOf(node, name, "[" + name + "]"), rules);
  }
  rules.IndexNames();
  return rules;
}

Rules LoadRules(const DataFiles& files) {
  const std::string name(kRulesFile);
  if (!files.UsersFileExists(name)) return {};
  return ParseRules(files.ReadUsersFile(name));
}

namespace {

std::string PositionsText(const std::vector<int16_t>& positions) {
  constexpr size_t kPerLine = 10;
  if (positions.empty()) return "[]";
  std::string out = "[";
  for (size_t i = 0; i < positions.size(); ++i) {
    out += i % kPerLine == 0 ? "\n  " : " ";
    out += std::to_string(positions[i]);
    if (i + 1 < positions.size()) out += ",";
  }
  return out + "\n]";
}

std::string DriverText(const DriverRule& rule) {
  std::vector<std::string> parts;
  if (rule.same_as) parts.push_back("same_as = " + TomlQuoted(*rule.same_as));
  if (rule.adjustment != 0) parts.push_back("adjustment = " + std::to_string(rule.adjustment));
  if (rule.team) parts.push_back("team = " + TomlQuoted(*rule.team));
  if (rule.class_name) parts.push_back("class = " + TomlQuoted(*rule.class_name));
  std::string out = SettingKeyText(rule.driver_name) + " = {";
  for (size_t i = 0; i < parts.size(); ++i) out += (i == 0 ? " " : ", ") + parts[i];
  return out + (parts.empty() ? "}" : " }");
}

}  // namespace

namespace {

// A key of the settings file under its comment; `comment` ends in a newline.
std::string Setting(std::string_view comment, std::string_view key, const std::string& value) {
  return std::string(comment) + std::string(key) + " = " + value + "\n";
}

}  // namespace

std::string RulesText(const Rules& rules) {
  const PointsRules& p = rules.points;
  std::string out =
      "# League rules of this season folder (quillmark.toml). Every key may be left\n"
      "# out; a missing key keeps the fixed rules.\n"
      "\n"
      "[points]\n";
  out += Setting("# Race points for finishing 1st, 2nd, 3rd, ...\n", "positions",
                 PositionsText(p.positions));
  for (const PointsSetting& setting : kPointsSettings) {
    out += Setting(setting.comment, setting.key, std::to_string(p.*setting.member));
  }
  out += "\n[season]\n";
  out += Setting("# Each driver's N lowest race scores do not count (a missed race scores 0)\n",
                 "drop_worst", std::to_string(rules.drop_worst));
  out += Setting(
      "# Equal season totals: \"first-appearance\", or \"countback\" (more wins, then\n"
      "# more second places, and so on)\n",
      "tie_break", TomlQuoted(TieBreakName(rules.tie_break)));
  out +=
      "\n"
      "[races]\n"
      "# A race's points and bonus count N times (0: the race counts for nothing)\n";
  if (rules.races.empty()) out += "# \"WEEK12.STN\" = { multiplier = 2 }\n";
  for (const RaceRule& race : rules.races) {
    out += SettingKeyText(race.race_file) + " = { multiplier = " + std::to_string(race.multiplier) +
           " }\n";
  }
  out +=
      "\n"
      "[drivers]\n"
      "# same_as: one driver raced under two names; adjustment: season points added\n"
      "# or taken away; team and class label the driver in the exports\n";
  if (rules.drivers.empty()) {
    out +=
        "# \"J. Kestrelwood\" = { same_as = \"Keaton Kestrelwood\" }\n"
        "# \"Keaton Kestrelwood\" = { adjustment = -25, team = \"Harrow Motorsport\", class = "
        "\"Pro\" }\n";
  }
  for (const DriverRule& rule : rules.drivers) out += DriverText(rule) + "\n";
  out +=
      "\n"
      "[export]\n"
      "# Written by Save All besides the text reports, and the default of\n"
      "# `quillmark report` besides txt: any of " +
      ExportFormatNames() +
      "\n"
      "formats = [";
  for (size_t i = 0; i < rules.export_formats.size(); ++i) {
    out += (i == 0 ? "" : ", ") + TomlQuoted(rules.export_formats[i]);
  }
  return out + "]\n";
}

}  // namespace qm
