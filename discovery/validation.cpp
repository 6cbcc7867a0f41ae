// The validation pass as the user sees it: the progress messages around the
// writing of HISTORY.TXT, and the message when no chosen file is valid.
#include "discovery/validation.h"

namespace qm {
namespace {

constexpr int kMessageRow = 16;

void ShowNotProperFormat(Console& console) {
  ShowBellMessage(console, {"The STN file(s) are not in the proper format."}, kMessageRow, 15);
}

}  // namespace

std::vector<std::string> WrapText(std::string_view text, size_t width) {
  std::vector<std::string> lines;
  std::string line;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t blank = text.find(' ', pos);
    std::string_view word =
        text.substr(pos, blank == std::string_view::npos ? text.npos : blank - pos);
    pos = blank == std::string_view::npos ? text.size() : blank + 1;
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(std::move(line));
      line.clear();
    }
    if (!line.empty()) line += ' ';
    // A word wider than a line is cut at the line's end.
    while (line.size() + word.size() > width) {
      const size_t room = width - line.size();
      lines.push_back(line + std::string(word.substr(0, room)));
      line.clear();
      word.remove_prefix(room);
    }
    line += word;
  }
  if (!line.empty() || lines.empty()) lines.push_back(std::move(line));
  return lines;
}

void ShowBadRules(Console& console, std::string_view message) {
  ShowBellMessage(console, WrapText(message, kTextCols), kMessageRow, 1);
}

int ValidateStandings(Console& console, const DataFiles& files,
                      const std::vector<std::string>& chosen_files, ReadStandings* read) {
  return ValidateRaces(console, [&] { return WriteHistory(files, chosen_files, read); });
}

int ValidateRaces(Console& console, const std::function<int()>& write_history) {
  console.SetTextCursor(12, 28);
  console.WriteText("  Analyzing Files.....  ", true);

  const int valid_races = write_history();
  if (valid_races == 0) {
    ShowNotProperFormat(console);
    return 0;
  }
  // Covers the previous message completely.
  console.SetTextCursor(12, 27);
  console.WriteText("Gathering Points Data.....", true);
  return valid_races;
}

}  // namespace qm
