// The facts that one table of the program holds (the export formats, the
// script steps, the statistics, the settings) and what else shows them: the
// JSON Schema, the files written, the user guide and the manual page follow
// the table, so that a new row cannot be forgotten elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "host/headless/scripted_host.h"
#include "season/export_formats.h"
#include "season/rules.h"
#include "season/statistics.h"
#include "tests/app/season_dir.h"

namespace qm::testing {
namespace {

std::string SourceFile(const std::string& path) {
  std::ifstream in(std::string(QM_SOURCE_DIR) + "/" + path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

nlohmann::json Schema() { return nlohmann::json::parse(SourceFile("docs/season.schema.json")); }

std::vector<std::string> FormatNames() {
  std::vector<std::string> names;
  for (const ExportFormatInfo& format : kExportFormats) names.emplace_back(format.name);
  return names;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A row of a Markdown table: its cells, trimmed, without the backquotes of
// the first.
std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  std::istringstream in(row.substr(1));
  for (std::string cell; std::getline(in, cell, '|');) {
    const size_t first = cell.find_first_not_of(' '), last = cell.find_last_not_of(' ');
    cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
  }
  if (!cells.empty() && cells[0].size() > 1 && cells[0].front() == '`') {
    cells[0] = cells[0].substr(1, cells[0].size() - 2);
  }
  return cells;
}

// The rows of the guide's table whose heading row is `heading`.
std::vector<std::vector<std::string>> GuideTable(const std::string& heading) {
  const std::vector<std::string> lines = Lines(SourceFile("README.md"));
  std::vector<std::vector<std::string>> rows;
  auto line = std::find(lines.begin(), lines.end(), heading);
  if (line == lines.end()) return rows;
  for (line += 2; line != lines.end() && line->starts_with("| "); ++line)
    rows.push_back(Cells(*line));
  return rows;
}

// The tagged paragraphs of the manual page after the line `after`, up to the
// line `until`: each tag line (".B txt", ".BI click \" X Y\"") as the tag's
// words, with the paragraph's text.
std::vector<std::pair<std::string, std::string>> ManualTags(const std::string& after,
                                                            const std::string& until) {
  const std::vector<std::string> lines = Lines(SourceFile("dist/quillmark.1"));
  std::vector<std::pair<std::string, std::string>> tags;
  auto line = std::find(lines.begin(), lines.end(), after);
  for (; line != lines.end() && *line != until; ++line) {
    if (*line != ".TP" || lines.end() - line < 2) continue;
    std::string tag = line[1].substr(line[1].find(' ') + 1);
    tag.erase(std::remove(tag.begin(), tag.end(), '"'), tag.end());
    tag = std::regex_replace(tag, std::regex("  +"), " ");
    tags.emplace_back(tag, "");
    for (auto text = line + 2; text != lines.end() && *text != ".TP" && *text != until; ++text) {
      tags.back().second += *text + "\n";
    }
  }
  return tags;
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TEST(ExportFormats, TheSchemaAllowsEveryFormatAndNoOther) {
  const nlohmann::json schema = Schema();
  const nlohmann::json& formats =
      schema["properties"]["rules"]["properties"]["export"]["properties"]["formats"];
  EXPECT_EQ(formats["items"]["enum"].get<std::vector<std::string>>(), FormatNames());
}

// Each format writes the files its row names, in that order, and nothing else.
TEST(ExportFormats, EachWritesTheFilesOfItsRow) {
  SeasonDir dir;
  CopySample(dir.path());
  for (const ExportFormatInfo& format : kExportFormats) {
    if (format.files.empty()) continue;
    const SeasonDir::Outcome run = dir.Run("report -o out -v -f " + std::string(format.name));
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> written;
    for (const std::string& path : Words(run.out)) {
      if (path.find("/out/") != std::string::npos)
        written.push_back(path.substr(path.rfind('/') + 1));
    }
    EXPECT_EQ(written, Words(format.files)) << format.name;
  }
}

// A driver of season.json holds every statistic, as a 16-bit integer, in the
// order of the table, and no other figure.
TEST(Statistics, TheSchemaDescribesEveryStatisticOfADriver) {
  const nlohmann::json schema = Schema();
  const nlohmann::json& driver = schema["properties"]["drivers"]["items"];
  std::vector<std::string> required = {"driver"};
  for (const Statistic& statistic : kStatistics) {
    required.emplace_back(statistic.key);
    const nlohmann::json& property = driver["properties"][std::string(statistic.key)];
    EXPECT_EQ(property["type"], "integer") << statistic.key;
    EXPECT_EQ(property["minimum"], INT16_MIN) << statistic.key;
    EXPECT_EQ(property["maximum"], INT16_MAX) << statistic.key;
  }
  required.emplace_back("results");
  EXPECT_EQ(driver["required"].get<std::vector<std::string>>(), required);
}

// What the schema says of one setting's value follows its row.
void ExpectSchemaOf(const Setting& setting, const nlohmann::json& property) {
  const std::string where = std::string(setting.table) + "." + std::string(setting.key);
  std::vector<std::string> choices(setting.choices.begin(), setting.choices.end());
  switch (setting.type) {
    case SettingType::kWholeNumber:
      EXPECT_EQ(property["type"], "integer") << where;
      EXPECT_EQ(property["minimum"], setting.least) << where;
      EXPECT_EQ(property["maximum"], setting.most) << where;
      break;
    case SettingType::kNumberList:
      EXPECT_EQ(property["type"], "array") << where;
      EXPECT_EQ(property["items"]["type"], "integer") << where;
      EXPECT_EQ(property["items"]["minimum"], setting.least) << where;
      EXPECT_EQ(property["items"]["maximum"], setting.most) << where;
      break;
    case SettingType::kChoice:
      EXPECT_EQ(property["enum"].get<std::vector<std::string>>(), choices) << where;
      break;
    case SettingType::kChoiceList:
      EXPECT_EQ(property["type"], "array") << where;
      EXPECT_EQ(property["items"]["enum"].get<std::vector<std::string>>(), choices) << where;
      break;
    case SettingType::kName:
    case SettingType::kText:
      EXPECT_NE(property["type"].dump().find("\"string\""), std::string::npos) << where;
      break;
    case SettingType::kPenaltyList:
      EXPECT_EQ(property["type"], "array") << where;
      EXPECT_EQ(property["items"]["type"], "object") << where;
      break;
    case SettingType::kNameByRace:
      EXPECT_NE(property.dump().find("\"string\""), std::string::npos) << where;
      EXPECT_NE(property.dump().find("\"object\""), std::string::npos) << where;
      break;
  }
}

// The rules of season.json hold every table, each every key of its own in the
// order of the table and, for each entry, the keys of an entry: a key that
// stands alone in a form of its own. A key shown only when set is described
// but not required.
TEST(Settings, TheSchemaDescribesEverySetting) {
  const nlohmann::json schema = Schema();
  const nlohmann::json& rules = schema["properties"]["rules"];
  // What season.json gives only when set is described but not required.
  std::vector<std::string> tables;
  for (const SettingTable& table : SettingTables()) {
    if (!table.shown_when_set) tables.emplace_back(table.name);
    const nlohmann::json& of_table = rules["properties"][std::string(table.name)];
    std::vector<std::string> keys, required;
    for (const Setting* setting : SettingsOf(table.name, false)) {
      if (!setting->shown_when_set) keys.emplace_back(setting->key);
      ExpectSchemaOf(*setting, of_table["properties"][std::string(setting->key)]);
    }
    if (of_table.contains("required"))
      required = of_table["required"].get<std::vector<std::string>>();
    EXPECT_EQ(required, keys) << table.name;
    if (table.entry_count == nullptr) continue;
    const nlohmann::json& entry = of_table["additionalProperties"];
    const nlohmann::json forms = entry.contains("oneOf") ? entry["oneOf"] : nlohmann::json{entry};
    std::vector<std::string> entry_keys, entry_required;
    for (const nlohmann::json& form : forms) {
      for (const auto& key : form["required"]) entry_required.push_back(key);
    }
    for (const Setting* setting : SettingsOf(table.name, true)) {
      if (!setting->shown_when_set) entry_keys.emplace_back(setting->key);
      bool described = false;
      for (const nlohmann::json& form : forms) {
        if (form["properties"].contains(std::string(setting->key))) {
          described = true;
          ExpectSchemaOf(*setting, form["properties"][std::string(setting->key)]);
          EXPECT_EQ(forms.size() > 1 && form["required"].size() == 1, setting->alone)
              << setting->key;
        }
      }
      EXPECT_TRUE(described) << table.name << "." << setting->key;
    }
    EXPECT_EQ(entry_required, entry_keys) << table.name;
  }
  EXPECT_EQ(rules["required"].get<std::vector<std::string>>(), tables);
}

// The guide's and the manual page's lists of formats, script steps and
// [points] settings are those of the tables, in their order.
TEST(Documents, ListTheFormatsOfTheRegistry) {
  const std::vector<std::vector<std::string>> guide = GuideTable("| Format | Files |");
  const auto manual = ManualTags("The formats and their files:", ".PP");
  ASSERT_EQ(guide.size(), kExportFormats.size());
  ASSERT_EQ(manual.size(), kExportFormats.size());
  for (size_t i = 0; i < kExportFormats.size(); ++i) {
    const ExportFormatInfo& format = kExportFormats[i];
    EXPECT_EQ(guide[i][0], format.name);
    EXPECT_EQ(manual[i].first, format.name);
    for (const std::string& file : Words(format.files)) {
      EXPECT_NE(guide[i][1].find(file), std::string::npos) << format.name << ": " << file;
      EXPECT_NE(manual[i].second.find(file), std::string::npos) << format.name << ": " << file;
    }
  }
  EXPECT_NE(SourceFile("README.md")
                .find("a comma-separated list of `" + ExportFormatNames("`, `", "`, `") + "`"),
            std::string::npos);
  EXPECT_NE(SourceFile("dist/quillmark.1").find("formats (of " + ExportFormatNames() + ")"),
            std::string::npos);
}

TEST(Documents, ListTheScriptStepsOfTheParser) {
  std::vector<std::string> synopses;
  for (const std::string_view step : ScriptStepSynopses()) synopses.emplace_back(step);
  std::vector<std::string> guide, manual;
  for (const std::vector<std::string>& row : GuideTable("| Step | Meaning |"))
    guide.push_back(row[0]);
  for (const auto& [tag, text] : ManualTags(".BI \\-\\-script \" FILE\"", ".RE")) {
    manual.push_back(tag);
  }
  EXPECT_EQ(guide, synopses);
  EXPECT_EQ(manual, synopses);
}

// The manual names the [points] settings in one sentence, the guide's example
// sets each on a line of its own, in the order of the table.
TEST(Documents, ListThePointsSettingsOfTheReader) {
  std::string keys;
  for (const Setting* setting : SettingsOf("points", false))
    keys += (keys.empty() ? "" : ", ") + std::string(setting->key);
  const std::string manual = SourceFile("dist/quillmark.1");
  std::string sentence;
  const std::string heading = ".B [points]\n";
  const size_t at = manual.find(heading) + heading.size();
  ASSERT_NE(at, std::string::npos + heading.size());
  for (const std::string& line : Lines(manual.substr(at, manual.find(";\n", at) - at))) {
    sentence += (sentence.empty() ? "" : " ") + line;
  }
  EXPECT_EQ(std::regex_replace(sentence, std::regex(R"( \([^)]*\))"), ""), keys);
  std::string example;
  const std::string guide = SourceFile("README.md");
  const std::string start = "```toml\n[points]\n";
  const size_t from = guide.find(start) + start.size();
  ASSERT_NE(from, std::string::npos + start.size());
  for (const std::string& line : Lines(guide.substr(from, guide.find("\n\n", from) - from))) {
    example += (example.empty() ? "" : ", ") + line.substr(0, line.find(' '));
  }
  EXPECT_EQ(example, keys);
}

// The keys of a table of the settings, those of the table first, then those
// of each entry.
std::vector<std::string> KeysOf(const SettingTable& table) {
  std::vector<std::string> keys;
  for (const bool of_entry : {false, true}) {
    for (const Setting* setting : SettingsOf(table.name, of_entry)) keys.emplace_back(setting->key);
  }
  return keys;
}

// The manual page names the tables in turn (".B [points]") and, after each,
// every key of that table in the table's order; the words with an underscore
// there are keys of that table.
TEST(Documents, TheManualNamesEverySetting) {
  const std::vector<std::string> lines = Lines(SourceFile("dist/quillmark.1"));
  auto line = std::find(std::find(lines.begin(), lines.end(), ".SH FILES"), lines.end(),
                        ".I quillmark.toml");
  ASSERT_NE(line, lines.end());
  std::vector<std::string> tables;
  std::map<std::string, std::string> text;  // of each table, without remarks in brackets
  for (++line; line != lines.end() && *line != ".TP"; ++line) {
    if (line->starts_with(".B [")) {
      tables.push_back(line->substr(4, line->size() - 5));
    } else if (!tables.empty()) {
      text[tables.back()] += *line + " ";
    }
  }
  std::vector<std::string> expected;
  for (const SettingTable& table : SettingTables()) {
    expected.emplace_back(table.name);
    const std::string said =
        std::regex_replace(text[std::string(table.name)], std::regex(R"( \([^)]*\))"), "");
    const std::vector<std::string> keys = KeysOf(table);
    size_t from = 0;
    for (const std::string& key : keys) {
      std::smatch found;
      const std::string rest = said.substr(from);
      ASSERT_TRUE(std::regex_search(rest, found, std::regex("\\b" + key + "\\b")))
          << table.name << "." << key << " in: " << said;
      from += static_cast<size_t>(found.position(0) + found.length(0));
    }
    const std::regex word(R"(\b[a-z]+_[a-z_]+\b)");
    for (auto w = std::sregex_iterator(said.begin(), said.end(), word); w != std::sregex_iterator();
         ++w) {
      EXPECT_NE(std::find(keys.begin(), keys.end(), w->str()), keys.end())
          << table.name << ": " << w->str();
    }
  }
  EXPECT_EQ(tables, expected);
}

// The guide's example file sets every key, table by table, in the order of
// the table (the keys of an entry in the order they first appear).
TEST(Documents, TheGuidesExampleSetsEverySetting) {
  const std::string guide = SourceFile("README.md");
  const std::string start = "```toml\n[points]\n";
  const size_t from = guide.find(start);
  ASSERT_NE(from, std::string::npos);
  const size_t end = guide.find("```\n", from + 3);
  std::vector<std::string> tables;
  std::map<std::string, std::vector<std::string>> keys;
  const std::regex entry_key(R"(([a-z_]+) = )");
  for (const std::string& line : Lines(guide.substr(from + 8, end - from - 8))) {
    if (line.starts_with("[")) {
      tables.push_back(line.substr(1, line.size() - 2));
      continue;
    }
    if (tables.empty() || line.empty()) continue;
    std::vector<std::string>& table = keys[tables.back()];
    // A key that excludes another stands as a comment beside it.
    if (std::regex_search(line, std::regex("^# [a-z_]+ = "))) {
      table.push_back(line.substr(2, line.find(' ', 2) - 2));
      continue;
    }
    const size_t inline_table = line.find("{");
    const std::string said = line.substr(0, line.find('#'));
    if (inline_table == std::string::npos) {
      table.push_back(said.substr(0, said.find(' ')));
      continue;
    }
    // The keys of a list of tables inside an entry belong to that list.
    const std::string inside =
        std::regex_replace(said.substr(inline_table), std::regex(R"(\[\{.*\}\])"), "[]");
    for (auto k = std::sregex_iterator(inside.begin(), inside.end(), entry_key);
         k != std::sregex_iterator(); ++k) {
      if (std::find(table.begin(), table.end(), (*k)[1].str()) == table.end())
        table.push_back((*k)[1].str());
    }
  }
  std::vector<std::string> expected;
  for (const SettingTable& table : SettingTables()) {
    expected.emplace_back(table.name);
    EXPECT_EQ(keys[std::string(table.name)], KeysOf(table)) << table.name;
  }
  EXPECT_EQ(tables, expected);
}

}  // namespace
}  // namespace qm::testing
