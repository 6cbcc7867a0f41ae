// Settings files that cannot be used, one of each kind of fault, with the
// message that refuses each: as the window's message screen shows it, broken
// into rows of 80 columns at a blank.
#pragma once

#include <string>
#include <vector>

namespace qm::testing {

// Pairs the text of a settings file that must be refused with the message expected for it, so that
// tests can walk one shared table. The message is stored once, as screen rows, and the one-line
// form is joined from those rows on request, so the two forms cannot drift apart.
struct BadRules {
  // Not owned: it points at a string literal or into a static string, so the text must outlive the
  // case.
  const char* rules;
  std::vector<std::string> rows;  // the message, row by row
  // The message on one line, as stderr gets it.
  std::string Message() const {
    std::string line;
    // The blank at which a row was broken is put back here, so rows must not carry it themselves:
    // "from 0 to" and "32767" give "from 0 to 32767".
    for (const std::string& row : rows) line += (line.empty() ? "" : " ") + row;
    return line;
  }
};

inline const std::vector<BadRules>& BadRulesCases() {
  // One table header of 40,000 key parts (80 KB).
  static const std::string kDeepHeader = [] {
    std::string header = "[a";
    // Starts at 1 because "[a" already holds the first part; 39,999 more make 40,000.
    for (int i = 1; i < 40000; ++i) header += ".a";
    return header + "]\n";
  }();
  // Must stay below kDeepHeader, whose buffer the last case points into. Lines count from 1 but
  // list items from 0, so positions[3] is the fourth number, -1. That message breaks after 75
  // columns because " 32767" would make 81.
  static const std::vector<BadRules> kCases = {
      {"[points\n", {"quillmark.toml line 1: the table header [points must end in ] on its line"}},
      {"[pointz]\npole = 1\n",
       {"quillmark.toml line 1: pointz is not a known setting; the settings stand in the",
        "tables [points], [season], [races], [drivers], [teams], [classes] and [export]"}},
      {"[points]\nled_a_lapp = 5\n",
       {"quillmark.toml line 2: points.led_a_lapp is not a known setting"}},
      {"[points]\npositions = 10\n",
       {"quillmark.toml line 2: points.positions must be a list such as [25, 18, 15]"}},
      {"[points]\npositions = [10, 8, 6, -1]\n",
       {"quillmark.toml line 2: points.positions[3] must be a whole number from 0 to", "32767"}},
      {"[points]\nper_start = \"2\"\n",
       {"quillmark.toml line 2: points.per_start must be a whole number from 0 to 32767"}},
      {"[drivers]\n\"Avery Ashgrove\" = { adjustment = -32769 }\n",
       {"quillmark.toml line 2: drivers.\"Avery Ashgrove\".adjustment must be a whole",
        "number from -32768 to 32767"}},
      {"[races]\nR01 = { multiplier = 11 }\n",
       {"quillmark.toml line 2: races.R01.multiplier must be a whole number from 0 to 10"}},
      {"[season]\ndrop_worst = 500\n",
       {"quillmark.toml line 2: season.drop_worst must be a whole number from 0 to 499"}},
      {"[season]\ntie_break = \"coin\"\n",
       {"quillmark.toml line 2: season.tie_break must be \"first-appearance\" or",
        "\"countback\""}},
      {"[export]\nformats = [\"html\", \"pdf\"]\n",
       {"quillmark.toml line 2: export.formats[1] must be one of txt, csv, json, html,", "xlsx"}},
      {"[drivers]\n\"Avery Ashgrove\" = { same_as = \"Avery Ashgrove\" }\n",
       {"quillmark.toml line 2: drivers.\"Avery Ashgrove\".same_as renames the driver to",
        "itself"}},
      {"\n[drivers]\n\"Avery Ashgrove\" = { same_as = \"A. Ashgrove\" }\n"
       "\"A. Ashgrove\" = { same_as = \"Avery\" }\n",
       {"quillmark.toml line 3: drivers.\"Avery Ashgrove\".same_as names \"A. Ashgrove\",",
        "which is itself renamed; name the driver it becomes"}},
      {"[drivers]\n\"A. Ashgrove\" = { same_as = \"Avery\\nAshgrove\" }\n",
       {"quillmark.toml line 2: drivers.\"A. Ashgrove\".same_as must be a name without",
        "control characters (it holds U+000A)"}},
      {kDeepHeader.c_str(),
       {"quillmark.toml line 1: tables, keys and lists nest more than 16 levels deep"}},
  };
  return kCases;
}

}  // namespace qm::testing
