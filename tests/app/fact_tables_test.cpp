// The facts that one table of the program holds (the export formats, the
// script steps, the statistics, the settings) and what else shows them: the
// JSON Schema, the files written, the user guide and the manual page follow
// the table, so that a new row cannot be forgotten elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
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

// The points of season.json's rules hold the list and every number of
// [points], in the order of the table.
TEST(PointsSettings, TheSchemaDescribesEveryPointsSetting) {
  const nlohmann::json schema = Schema();
  const nlohmann::json& points = schema["properties"]["rules"]["properties"]["points"];
  std::vector<std::string> required = {"positions"};
  for (const PointsSetting& setting : PointsSettings()) {
    required.emplace_back(setting.key);
    const nlohmann::json& property = points["properties"][std::string(setting.key)];
    EXPECT_EQ(property["type"], "integer") << setting.key;
    EXPECT_EQ(property["minimum"], 0) << setting.key;
    EXPECT_EQ(property["maximum"], setting.most) << setting.key;
  }
  EXPECT_EQ(points["required"].get<std::vector<std::string>>(), required);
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

TEST(Documents, ListThePointsSettingsOfTheReader) {
  std::string keys = "positions";
  for (const PointsSetting& setting : PointsSettings()) keys += ", " + std::string(setting.key);
  // The manual names them in a sentence, the guide's example sets each.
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

}  // namespace
}  // namespace qm::testing
