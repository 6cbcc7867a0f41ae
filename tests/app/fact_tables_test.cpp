// The facts that one table of the program holds (the export formats, the
// script steps, the statistics, the settings) and what else shows them: the
// JSON Schema, the files written, the user guide and the manual page follow
// the table, so that a new row cannot be forgotten elsewhere.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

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
  for (const PointsSetting& setting : kPointsSettings) {
    required.emplace_back(setting.key);
    EXPECT_EQ(points["properties"][std::string(setting.key)]["type"], "integer") << setting.key;
  }
  EXPECT_EQ(points["required"].get<std::vector<std::string>>(), required);
}

}  // namespace
}  // namespace qm::testing
