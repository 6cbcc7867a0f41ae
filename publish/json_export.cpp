// season.json: the whole season for programs, its layout described by
// docs/season.schema.json. Written as a stream, member after member, in the
// layout of a two-blank indent, straight into the file's bytes: the season's
// tens of thousands of result rows are never held as a tree.
#include <algorithm>
#include <charconv>
#include <concepts>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>

#include "publish/exports.h"
#include "publish/text_encoding.h"
#include "season/standings.h"
#include "season/statistics.h"

namespace qm {

namespace {

// Appends JSON values to a text: objects and arrays opened and closed in
// turn, a member's key before its value, every value on a line of its own,
// indented two blanks per level, an empty container as "{}" or "[]".
class JsonStream {
 public:
  explicit JsonStream(std::string& out) : out_(out) {}

  void OpenObject() { Open('{', '}'); }
  void OpenArray() { Open('[', ']'); }
  void Close() {
    const char bracket = closing_.back();
    closing_.pop_back();
    if (!empty_) NewLine();
    out_ += bracket;
    empty_ = false;
  }
  // The next value is the member `key` of the open object.
  void Key(std::string_view key) {
    BeforeValue();
    AppendString(key);
    out_ += ": ";
    after_key_ = true;
  }

  void Put(std::nullptr_t) { Raw("null"); }
  void Put(bool value) { Raw(value ? "true" : "false"); }
  void Put(const char* utf8) { Put(std::string_view(utf8)); }
  void Put(const std::string& utf8) { Put(std::string_view(utf8)); }
  void Put(std::string_view utf8) {
    BeforeValue();
    AppendString(utf8);
  }
  void Put(const std::optional<std::string>& utf8) {
    if (utf8) {
      Put(std::string_view(*utf8));
    } else {
      Put(nullptr);
    }
  }
  template <std::integral T>
  requires(!std::same_as<T, bool>) void Put(T number) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    Raw(std::string_view(digits, static_cast<size_t>(end - digits)));
  }
  // A real number as the JSON library writes it (the shortest text that
  // reads back the same, "12.5", "3.0").
  void Put(double number) { Raw(nlohmann::json(number).dump()); }

  template <class T>
  void Member(std::string_view key, const T& value) {
    Key(key);
    Put(value);
  }

 private:
  void Open(char bracket, char closing) {
    BeforeValue();
    out_ += bracket;
    closing_.push_back(closing);
    empty_ = true;
  }
  void Raw(std::string_view text) {
    BeforeValue();
    out_ += text;
  }
  // The separator and the line of a value, unless its key is just written.
  void BeforeValue() {
    if (after_key_) {
      after_key_ = false;
      return;
    }
    if (closing_.empty()) return;
    if (!empty_) out_ += ',';
    NewLine();
    empty_ = false;
  }
  void NewLine() {
    out_ += '\n';
    out_.append(2 * closing_.size(), ' ');
  }
  // A valid UTF-8 text, quoted: '"' and '\' escaped, and the control
  // characters below U+0020 by their short escape or as \u00xx.
  void AppendString(std::string_view utf8) {
    constexpr std::string_view kShortEscaped = "\"\\\b\f\n\r\t";
    constexpr std::string_view kShortEscapes = "\"\\bfnrt";
    constexpr char kHex[] = "0123456789abcdef";
    out_ += '"';
    size_t plain = 0;  // the start of the characters not yet written
    for (size_t i = 0; i < utf8.size(); ++i) {
      const char c = utf8[i];
      if (static_cast<unsigned char>(c) >= 0x20 && c != '"' && c != '\\') continue;
      out_.append(utf8, plain, i - plain);
      plain = i + 1;
      const size_t short_escape = kShortEscaped.find(c);
      if (short_escape != std::string_view::npos) {
        out_ += '\\';
        out_ += kShortEscapes[short_escape];
      } else {
        out_ += "\\u00";
        out_ += kHex[(c >> 4) & 0xF];
        out_ += kHex[c & 0xF];
      }
    }
    out_.append(utf8, plain);
    out_ += '"';
  }

  std::string& out_;
  std::string closing_;     // the brackets that close the open containers
  bool empty_ = true;       // the innermost open container has no value yet
  bool after_key_ = false;  // a key is written, its value not yet
};

// Bytes of a standings file, in UTF-8.
void PutText(JsonStream& json, std::string_view bytes) {
  const bool plain =
      std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
  if (plain) {
    json.Put(bytes);
  } else {
    json.Put(std::string_view(Utf8FromStandings(bytes)));
  }
}

void MemberText(JsonStream& json, std::string_view key, std::string_view bytes) {
  json.Key(key);
  PutText(json, bytes);
}

void PutPlace(JsonStream& json, int16_t position, std::string_view driver,
              std::string_view status) {
  json.OpenObject();
  json.Member("position", position);
  MemberText(json, "driver", driver);
  MemberText(json, "status", status);
  json.Close();
}

// A race the classification changed: its order in the file, and as scored.
void PutClassification(JsonStream& json, const ScoredRace& race) {
  json.OpenObject();
  json.Key("before");
  json.OpenArray();
  for (const FilePlace& place : race.decisions.before) {
    PutPlace(json, place.finish_pos, place.driver_name, place.status);
  }
  json.Close();
  json.Key("after");
  json.OpenArray();
  for (const RaceRow& row : race.rows) PutPlace(json, row.finish_pos, row.driver_name, row.status);
  json.Close();
  json.Close();
}

// The race's lowest best lap time and whether its row earned the bonus.
void PutFastestLap(JsonStream& json, const SeasonModel& model, const ScoredRace& race) {
  const std::optional<size_t> fastest = FastestLapRow(race.rows);
  if (!fastest) {
    json.Put(nullptr);
    return;
  }
  const RaceRow& row = race.rows[*fastest];
  json.OpenObject();
  MemberText(json, "driver", row.driver_name);
  json.Member("time_ms", row.best_lap_ms);
  json.Member("awarded", EarnsFastestLap(row, model.rules.points));
  json.Close();
}

void PutRaces(JsonStream& json, const SeasonModel& model) {
  json.OpenArray();
  for (size_t r = 0; r < model.season.races.size(); ++r) {
    const ScoredRace& race = model.season.races[r];
    json.OpenObject();
    json.Member("number", r + 1);
    MemberText(json, "file", race.file);
    if (model.race_labels[r]) json.Member("label", *model.race_labels[r]);
    json.Member("entries", race.rows.size());
    json.Key("winner");
    const auto winner = std::find_if(race.rows.begin(), race.rows.end(),
                                     [](const RaceRow& row) { return row.finish_pos == 1; });
    if (winner == race.rows.end()) {
      json.Put(nullptr);
    } else {
      PutText(json, winner->driver_name);
    }
    json.Member("laps", race.laps);
    if (model.FastestLaps()) {
      json.Key("fastest_lap");
      PutFastestLap(json, model, race);
    }
    if (race.decisions.Reclassified()) {
      json.Key("classification");
      PutClassification(json, race);
    }
    json.Close();
  }
  json.Close();
}

// A penalty as the settings file writes it.
void PutPenaltyRule(JsonStream& json, const Penalty& penalty) {
  json.OpenObject();
  json.Member("driver", penalty.driver);
  json.Key(PenaltyKindName(penalty.kind));
  if (penalty.kind == PenaltyKind::kDisqualified) {
    json.Put(true);
  } else {
    json.Put(penalty.amount);
  }
  if (penalty.reason) json.Member("reason", *penalty.reason);
  json.Close();
}

void PutSetting(JsonStream& json, const SettingValue& value) {
  std::visit(
      [&](const auto& held) {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, std::monostate>) {
          json.Put(nullptr);
        } else if constexpr (std::is_same_v<Held, int64_t> || std::is_same_v<Held, std::string>) {
          json.Put(held);
        } else if constexpr (std::is_same_v<Held, std::vector<Penalty>>) {
          json.OpenArray();
          for (const Penalty& penalty : held) PutPenaltyRule(json, penalty);
          json.Close();
        } else if constexpr (std::is_same_v<Held, NamesByKey>) {
          json.OpenObject();
          for (const auto& [key, name] : held) json.Member(key, name);
          json.Close();
        } else {
          json.OpenArray();
          for (const auto& item : held) json.Put(item);
          json.Close();
        }
      },
      value);
}

// One entry of a table: the key that stands alone when it is given, else
// every other key (null when unset).
void PutEntry(JsonStream& json, const Rules& rules, const std::vector<const Setting*>& keys,
              size_t entry) {
  json.OpenObject();
  const auto alone = std::find_if(keys.begin(), keys.end(), [&](const Setting* setting) {
    return setting->alone &&
           !std::holds_alternative<std::monostate>(setting->access.get(rules, entry));
  });
  for (const Setting* setting : keys) {
    if (alone != keys.end() ? setting != *alone : setting->alone) continue;
    const SettingValue value = setting->access.get(rules, entry);
    if (!ShownInExports(*setting, value)) continue;
    json.Key(setting->key);
    PutSetting(json, value);
  }
  json.Close();
}

// The rules as the settings file lays them out, every key given but those
// that season.json gives only when set.
void PutRules(JsonStream& json, const Rules& rules) {
  json.OpenObject();
  for (const SettingTable& table : SettingTables()) {
    if (!ShownInExports(table, rules)) continue;
    json.Key(table.name);
    json.OpenObject();
    for (const Setting* setting : SettingsOf(table.name, false)) {
      const SettingValue value = setting->access.get(rules, 0);
      if (!ShownInExports(*setting, value)) continue;
      json.Key(setting->key);
      PutSetting(json, value);
    }
    const size_t entries = table.entry_count != nullptr ? table.entry_count(rules) : 0;
    const std::vector<const Setting*> keys = SettingsOf(table.name, true);
    for (size_t entry = 0; entry < entries; ++entry) {
      json.Key(table.entry_name(rules, entry));
      PutEntry(json, rules, keys, entry);
    }
    json.Close();
  }
  json.Close();
}

// The scores of a team or a class standing race by race, where it has them.
void PutRaceScores(JsonStream& json, const std::vector<std::optional<int>>& scores) {
  if (scores.empty()) return;
  json.Key("race_scores");
  json.OpenArray();
  for (const std::optional<int>& score : scores) {
    if (score) {
      json.Put(*score);
    } else {
      json.Put(nullptr);
    }
  }
  json.Close();
}

void PutTeams(JsonStream& json, const SeasonModel& model) {
  json.OpenArray();
  for (const TeamStanding& team : model.teams) {
    json.OpenObject();
    json.Member("position", team.position);
    json.Member("team", team.team);
    json.Member("total_points", team.total_points);
    json.Key("drivers");
    json.OpenArray();
    for (const std::string& driver : team.drivers) PutText(json, driver);
    json.Close();
    PutRaceScores(json, team.race_scores);
    json.Close();
  }
  json.Close();
}

void PutClasses(JsonStream& json, const SeasonModel& model) {
  json.OpenObject();
  for (const ClassStandings& standings : model.classes) {
    json.Key(standings.class_name);
    json.OpenArray();
    for (const ClassStanding& place : standings.standings) {
      json.OpenObject();
      json.Member("position", place.position);
      MemberText(json, "driver", place.driver);
      json.Member("total_points", place.total_points);
      PutRaceScores(json, place.race_scores);
      json.Close();
    }
    json.Close();
  }
  json.Close();
}

// The keys of the league's figures are left out when the season is scored by
// the fixed rules, so that such a season keeps its layout.
void PutStandings(JsonStream& json, const SeasonModel& model) {
  json.OpenArray();
  for (const StandingsPlace& place : model.standings) {
    const SeasonRow& d = *place.row;
    json.OpenObject();
    json.Member("position", place.position);
    MemberText(json, "driver", d.driver_name);
    json.Member("points", d.points);
    json.Member("bonus_points", d.bonus_points);
    json.Member("total_points", d.SeasonTotal());
    json.Member("behind_leader", place.behind_leader);
    json.Member("to_next", place.to_next);
    if (model.league) json.Member("adjustment", model.Adjustment(model.DriverIndex(d.driver_name)));
    if (model.AdjustmentReasons()) {
      json.Member("adjustment_reason", model.AdjustmentReasonOf(d.driver_name));
    }
    json.Close();
  }
  json.Close();
}

// The stewards' decisions of every race, in race order and then in the
// order applied.
void PutPenalties(JsonStream& json, const SeasonModel& model) {
  json.OpenArray();
  for (size_t r = 0; r < model.season.races.size(); ++r) {
    for (const Penalty& penalty : model.season.races[r].decisions.penalties) {
      json.OpenObject();
      json.Member("race", r + 1);
      MemberText(json, "driver", penalty.driver);
      json.Member("kind", PenaltyKindName(penalty.kind));
      json.Key("amount");
      if (penalty.kind == PenaltyKind::kDisqualified) {
        json.Put(nullptr);
      } else {
        json.Put(penalty.amount);
      }
      json.Member("reason", penalty.reason);
      json.Close();
    }
  }
  json.Close();
}

void PutResult(JsonStream& json, const SeasonModel& model, const DriverResult& result) {
  const RaceRow& r = *result.row;
  json.OpenObject();
  json.Member("race", result.race);
  json.Member("start", r.start_pos);
  json.Member("finish", r.finish_pos);
  json.Member("laps_run", r.laps_run);
  json.Member("laps_led", r.laps_led);
  MemberText(json, "status", r.status);
  json.Member("points", r.race_points);
  json.Member("bonus", r.race_bonus);
  if (model.league) {
    json.Member("counted", result.counted);
    json.Member("multiplier", model.season.races[result.race - 1].multiplier);
  }
  json.Close();
}

void PutDriver(JsonStream& json, const SeasonModel& model, size_t driver) {
  const SeasonRow& d = model.Table().rows[driver];
  json.OpenObject();
  MemberText(json, "driver", d.driver_name);
  if (model.league) {
    json.Member("team", model.TeamOf(d.driver_name));
    json.Member("class", model.ClassOf(d.driver_name));
  }
  for (const Statistic& statistic : kStatistics) {
    json.Member(statistic.key, static_cast<long>(d.*statistic.member));
  }
  // Only where a sim's file did not know a start: the divisor of the
  // average start is starts less these.
  if (d.unknown_starts > 0) json.Member("starts_not_known", long{d.unknown_starts});
  json.Key("results");
  json.OpenArray();
  for (const DriverResult& result : model.results[driver]) PutResult(json, model, result);
  json.Close();
  json.Close();
}

void PutDrivers(JsonStream& json, const SeasonModel& model) {
  json.OpenArray();
  for (size_t i = 0; i < model.Table().rows.size(); ++i) PutDriver(json, model, i);
  json.Close();
}

void PutRankings(JsonStream& json, const SeasonModel& model) {
  json.OpenObject();
  for (const Ranking& ranking : model.rankings) {
    json.Key(ranking.view->key);
    json.OpenArray();
    for (const RankingRow& row : ranking.rows) {
      json.OpenObject();
      MemberText(json, "driver", row.row->driver_name);
      for (size_t i = 0; i < row.values.size(); ++i) {
        const RankingValue& value = row.values[i];
        json.Key(ranking.view->value_keys[i]);
        if (value.decimal) {
          json.Put(std::strtod(value.text.c_str(), nullptr));
        } else {
          json.Put(std::strtol(value.text.c_str(), nullptr, 10));
        }
      }
      json.Close();
    }
    json.Close();
  }
  json.Close();
}

// Room for the file at once: a result row takes some 250 bytes.
size_t ExpectedSize(const SeasonModel& model) {
  size_t rows = 0;
  for (const ScoredRace& race : model.season.races) rows += race.rows.size();
  return 64 * 1024 + 256 * rows + 1024 * model.Table().rows.size();
}

}  // namespace

std::vector<ExportFile> RenderJson(const SeasonModel& model) {
  std::string out;
  out.reserve(ExpectedSize(model));
  JsonStream json(out);
  json.OpenObject();
  json.Member("format", "quillmark-season");
  json.Member("version", 1);
  if (model.rules.league_name) json.Member("name", *model.rules.league_name);
  json.Member("total_races", model.Table().total_races);
  json.Member("total_laps", model.Table().total_laps);
  if (model.league) {
    json.Key("rules");
    PutRules(json, model.rules);
  }
  json.Key("races");
  PutRaces(json, model);
  if (model.Stewarded()) {
    json.Key("penalties");
    PutPenalties(json, model);
  }
  json.Key("standings");
  PutStandings(json, model);
  json.Key("drivers");
  PutDrivers(json, model);
  json.Key("rankings");
  PutRankings(json, model);
  if (model.league) {
    json.Key("teams");
    PutTeams(json, model);
    json.Key("classes");
    PutClasses(json, model);
  }
  json.Close();
  out += '\n';
  return {{"season.json", std::move(out)}};
}

}  // namespace qm
