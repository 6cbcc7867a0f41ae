#include "season/settings_syntax.h"

#include <algorithm>
#include <array>
#include <vector>

namespace qm {

namespace {

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool IsHeader(std::string_view line) { return Trimmed(line).starts_with('['); }

// The name a table header gives, as written: "drivers.\"Bob Smith\"".
std::string_view HeaderName(std::string_view line) {
  std::string_view name = Trimmed(line);
  name = name.substr(0, std::min(name.find(']'), name.size()));
  while (name.starts_with('[')) name.remove_prefix(1);
  return Trimmed(name);
}

// The key before the first '=' of a line, as written.
std::string_view KeyOfLine(std::string_view line) {
  const size_t equals = line.find('=');
  return equals == std::string_view::npos ? std::string_view() : Trimmed(line.substr(0, equals));
}

std::string Joined(std::string_view path, std::string_view key) {
  if (path.empty()) return std::string(key);
  if (key.empty()) return std::string(path);
  return std::string(path) + "." + std::string(key);
}

// The place of a fault in the file: its line, what comes before the column,
// and the key it belongs to, as written ("drivers.Bob.team").
struct Place {
  std::string_view line;
  std::string_view before;  // the line up to the fault's column
  char seen = '\n';         // the character at the column
  bool header = false;      // the line is a table header
  std::string_view table;   // of the header above, as written
  std::string key;
};

// The key of a key-value line up to `before`: the line's own key, and the
// key of an inline table it opens where `before` reaches into one.
std::string KeyUpTo(std::string_view line, std::string_view before) {
  const std::string_view outer = KeyOfLine(line);
  const size_t brace = before.find('{');
  const size_t equals = before.rfind('=');
  if (brace == std::string_view::npos || equals == std::string_view::npos || equals < brace)
    return std::string(outer);
  std::string_view inner = before.substr(0, equals);
  const size_t start = inner.find_last_of("{,");
  return Joined(outer, Trimmed(inner.substr(start + 1)));
}

Place PlaceOf(std::string_view text, const SyntaxFault& fault) {
  const std::vector<std::string_view> lines = Lines(text);
  Place place;
  const size_t at = std::clamp<size_t>(fault.line, 1, lines.size()) - 1;
  place.line = lines[at];
  const size_t column = std::min(fault.column - 1, place.line.size());
  place.before = place.line.substr(0, column);
  if (column < place.line.size()) place.seen = place.line[column];
  place.header = IsHeader(place.line);
  if (place.header) {
    place.key = std::string(HeaderName(place.line));
    return place;
  }
  // A value of several lines belongs to the key of the line that opens it.
  size_t key_line = at;
  while (key_line > 0 && KeyOfLine(lines[key_line]).empty() && !IsHeader(lines[key_line]))
    --key_line;
  for (size_t i = key_line + 1; i-- > 0;) {
    if (IsHeader(lines[i])) {
      place.table = HeaderName(lines[i]);
      break;
    }
  }
  const std::string key =
      key_line == at ? KeyUpTo(place.line, place.before) : std::string(KeyOfLine(lines[key_line]));
  place.key = Joined(place.table, key);
  return place;
}

// "points: " before what is wrong with a key of the table, or nothing above
// every table.
std::string TableSubject(const Place& place) {
  return place.table.empty() ? "" : std::string(place.table) + ": ";
}

// "points.pole: " before what is wrong, or nothing where no key is known.
std::string Subject(const Place& place) {
  if (place.key.empty()) return "";
  return (place.header ? "[" + place.key + "]" : place.key) + ": ";
}

// A quote that ends a text (or a name) and is followed by more of it.
bool AfterUnescapedQuote(const Place& place) {
  const std::string_view before = place.before;
  return !before.empty() && before.back() == '"' && place.seen != ' ' && place.seen != '\t' &&
         place.seen != '\n' && place.seen != ',' && place.seen != '}' && place.seen != ']';
}

std::string UnescapedQuote(const Place& place) {
  const std::string_view line = Trimmed(place.line);
  const bool in_key = place.before.find('=') == std::string_view::npos;
  constexpr std::string_view kWhat =
      " in quotes holds a quote that is not escaped: write \\\" inside the quotes";
  if (place.header) return Subject(place) + "a name" + std::string(kWhat);
  // A key in quotes that closes only after its = was not closed where it
  // ends; one cut short by a quote cannot be named, only its table.
  if (line.starts_with('"') && line.find('"', 1) > line.find('='))
    return TableSubject(place) + "a name in quotes must be closed before its =";
  if (in_key) return TableSubject(place) + "a name" + std::string(kWhat);
  return Subject(place) + "a text" + std::string(kWhat);
}

std::string GivenTwice(const Place& place) {
  return (place.header ? "[" + place.key + "]" : place.key) + " is given twice";
}

std::string MissingEquals(const Place& place) {
  const std::string_view key = Trimmed(place.line.substr(0, place.line.find('=')));
  if (place.line.find('=') != std::string_view::npos &&
      key.find_first_of(" \t") != std::string_view::npos) {
    return TableSubject(place) + "a name with blanks must be in quotes: \"" + std::string(key) +
           "\"";
  }
  const std::string_view word = Trimmed(place.before);
  return TableSubject(place) + (word.empty() ? "a key" : std::string(word)) +
         " must be followed by = and its value";
}

std::string ControlInText(const Place& place) {
  if (place.seen == '\n' || place.seen == '\r')
    return Subject(place) + "a text in quotes is not closed on its line";
  return Subject(place) + "a text in quotes holds a control character: write it as \\uXXXX";
}

// What the parser was reading when the file ended, from its description.
std::string EndedInside(const Place& place, std::string_view description) {
  const std::array<std::pair<std::string_view, std::string_view>, 4> kinds = {{
      {"array", "the list [ ... ] is not closed"},
      {"inline table", "the table { ... } is not closed"},
      {"string", "a text in quotes is not closed"},
      {"table header", "the table header [ ... ] is not closed"},
  }};
  for (const auto& [kind, what] : kinds) {
    if (description.find("parsing " + std::string(kind) + ":") != std::string_view::npos)
      return Subject(place) + "the file ends, but " + std::string(what);
  }
  return Subject(place) + "the file ends in the middle of a value";
}

// The fault by a phrase of the parser's description, the first that fits.
struct FaultWords {
  std::string_view phrase;
  std::string (*text)(const Place& place);
};

constexpr std::array<FaultWords, 13> kFaultWords = {{
    {"cannot redefine existing", GivenTwice},
    {"unescaped control characters", ControlInText},
    {"control characters other than TAB", ControlInText},
    {"dangling comma",
     [](const Place& place) { return Subject(place) + "a comma stands before the closing }"; }},
    {"expected key or closing '}'",
     [](const Place& place) {
       return Subject(place) + "a table { ... } must be closed on the line it opens";
     }},
    {"expected comma or closing '}'",
     [](const Place& place) {
       return Subject(place) + "the keys of a table { ... } are parted by commas";
     }},
    {"expected value or closing ']', saw comma",
     [](const Place& place) { return Subject(place) + "a list holds two commas with no value"; }},
    {"expected comma or closing ']'",
     [](const Place& place) {
       return Subject(place) + "the values of a list are parted by commas";
     }},
    {"expected ']'",
     [](const Place& place) {
       return "the table header " + std::string(Trimmed(place.line)) + " must end in ] on its line";
     }},
    {"expected '='", MissingEquals},
    {"expected value",
     [](const Place& place) { return Subject(place) + "= must be followed by a value"; }},
    {"expected a comment or whitespace",
     [](const Place& place) {
       return Subject(place) + (place.header ? "nothing but a comment may follow the ]"
                                             : "nothing but a comment may follow the value");
     }},
    {"tables with blank bare keys",
     [](const Place&) { return std::string("a table header must name a table"); }},
}};

}  // namespace

std::string SyntaxFaultText(std::string_view text, const SyntaxFault& fault) {
  const Place place = PlaceOf(text, fault);
  if (fault.description.find("invalid utf-8") != std::string_view::npos)
    return "the file must be UTF-8 text; this line is not";
  if (fault.description.find("end-of-file") != std::string_view::npos)
    return EndedInside(place, fault.description);
  if (fault.description.find("escape sequence") != std::string_view::npos) {
    return Subject(place) +
           "a text in quotes holds a \\ that starts no escape: write \\\\ for a backslash";
  }
  if (AfterUnescapedQuote(place)) return UnescapedQuote(place);
  for (const FaultWords& words : kFaultWords) {
    if (fault.description.find(words.phrase) != std::string_view::npos) return words.text(place);
  }
  if (fault.description.find("not representable") != std::string_view::npos)
    return Subject(place) + "the number is too large";
  // A fault of a value's form: the key, and the parser's words for the rest.
  std::string_view words = fault.description;
  if (const size_t colon = words.find(": ");
      words.starts_with("Error while parsing") && colon != std::string_view::npos)
    words.remove_prefix(colon + 2);
  return Subject(place) +
         "the value is none of a number, a text in quotes, a list [ ] or a table { } (" +
         std::string(words) + ")";
}

}  // namespace qm
