// Small seasons for the report and results tests: a temporary data directory
// with a SEASON.TXT written from an in-memory table.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "console/format.h"
#include "season/season.h"

namespace qm::testing {

class DataDir {
 public:
  DataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-results-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~DataDir() { std::filesystem::remove_all(path_); }
  DataDir(const DataDir&) = delete;
  DataDir& operator=(const DataDir&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(File(name), std::ios::binary) << bytes;
  }
  // Writes SEASON.TXT as the season accumulation does.
  void WriteSeason(const SeasonTable& table) const { Write("SEASON.TXT", SeasonText(table)); }

  static std::string SeasonText(const SeasonTable& table) {
    std::string text;
    auto number = [&](int n) { text += NumberText(n) + "\r\n"; };
    number(table.total_races);
    number(table.total_laps);
    for (const SeasonRow& r : table.rows) {
      text += r.driver_name + "\r\n";
      for (int n : {r.starts, r.start_sum, r.poles, r.wins, r.top5s, r.top10s, r.best_start,
                    r.worst_start, r.finish_sum, r.best_finish, r.worst_finish, r.dnfs, r.points,
                    r.bonus_points, r.laps_run, r.laps_led}) {
        number(n);
      }
    }
    return text;
  }

 private:
  std::string path_;
};

// Lines joined with CR LF after each, as the report files hold them.
inline std::string CrLfLines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace qm::testing
