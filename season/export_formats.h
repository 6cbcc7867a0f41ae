// The export formats, one row each: what the command line, the settings file,
// the help and the messages call a format, and what it writes. The renderers
// (publish/exports.cpp) follow this table row by row, checked when built.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace qm {

struct ExportFormatInfo {
  std::string_view name;  // as -f and [export] formats name it
  std::string_view what;  // in the program's usage: "write it as ..."
  // The names of the files it writes, separated by spaces; empty when they
  // follow the views (the text reports: one per view with a report, and
  // SUMMARY.TXT).
  std::string_view files;
};

// Every format, in the order its files are written.
inline constexpr std::array<ExportFormatInfo, 5> kExportFormats = {{
    {"txt", "text reports", ""},
    {"csv", "CSV", "standings.csv results.csv"},
    {"json", "JSON", "season.json"},
    {"html", "an HTML page", "season.html"},
    {"xlsx", "a spreadsheet", "season.xlsx"},
}};

// Whether `name` names a format.
constexpr bool IsExportFormat(std::string_view name) {
  for (const ExportFormatInfo& format : kExportFormats) {
    if (format.name == name) return true;
  }
  return false;
}

// The names joined by `separator`, the last two by `last`:
// "txt, csv, json, html, xlsx".
std::string ExportFormatNames(std::string_view separator = ", ", std::string_view last = ", ");
// The formats' `what` as a list: "text reports, CSV, ... or a spreadsheet".
std::string ExportFormatWhats();

}  // namespace qm
