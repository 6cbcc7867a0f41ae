#include "host/headless/scripted_host.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/ascii.h"
#include "files/files.h"
#include "files/stop_signals.h"
#include "host/keys.h"

namespace qm {

namespace {

// Where a mouse driver puts the pointer on reset: the middle of the screen.
constexpr int16_t kResetX = kScreenWidthPx / 2;
constexpr int16_t kResetY = kScreenHeightPx / 2;
constexpr int kMaxPresses = INT16_MAX;  // a poll reports a 16-bit count
// No script is anywhere near this; a bigger file (or an endless device) is
// refused instead of being read on.
constexpr size_t kMaxScriptBytes = size_t{4} << 20;
// Script text quoted back in a message is cut to this many bytes.
constexpr size_t kMaxQuotedBytes = 60;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::vector<std::string_view> SplitWords(std::string_view text) {
  std::vector<std::string_view> words;
  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    const size_t start = pos;
    while (pos < text.size() && !IsBlank(text[pos])) ++pos;
    if (pos > start) words.push_back(text.substr(start, pos - start));
  }
  return words;
}

struct VerbRule {
  std::string_view verb;
  ScriptStep::Kind kind;
  // The numbers after the verb, in order: x, y, b (button state),
  // p (left presses), n (polls, milliseconds) or w (wheel notches, signed).
  std::string_view numbers;
  bool takes_text;            // the rest of the line is the step's text
  std::string_view synopsis;  // the step as the usage shows it
};

// Every step, in the order the usage lists them.
constexpr VerbRule kVerbs[] = {
    {"click", ScriptStep::Kind::kClick, "xy", false, "click X Y"},
    {"clicks", ScriptStep::Kind::kClick, "xyp", false, "clicks X Y N"},
    {"move", ScriptStep::Kind::kMove, "xy", false, "move X Y"},
    {"hold", ScriptStep::Kind::kHold, "xybn", false, "hold X Y B N"},
    {"idle", ScriptStep::Kind::kIdle, "n", false, "idle N"},
    {"key", ScriptStep::Kind::kKey, "", true, "key K"},
    {"sleep", ScriptStep::Kind::kSleep, "n", false, "sleep MS"},
    {"shot", ScriptStep::Kind::kShot, "", true, "shot FILE.png"},
    {"grid", ScriptStep::Kind::kGrid, "", true, "grid FILE"},
    {"wheel", ScriptStep::Kind::kWheel, "xyw", false, "wheel X Y N"},
    {"clipboard", ScriptStep::Kind::kClipboard, "", true, "clipboard FILE"},
};

// A synopsis is the verb and a word per number, or one for the text.
constexpr bool SynopsesFitTheirSteps() {
  for (const VerbRule& rule : kVerbs) {
    const size_t words =
        static_cast<size_t>(std::count(rule.synopsis.begin(), rule.synopsis.end(), ' '));
    if (!rule.synopsis.starts_with(rule.verb) ||
        words != (rule.takes_text ? 1 : rule.numbers.size())) {
      return false;
    }
  }
  return true;
}
static_assert(SynopsesFitTheirSteps(), "a step's synopsis names other arguments than it takes");

void AppendEscaped(std::string& text, unsigned char byte) {
  constexpr char kHex[] = "0123456789ABCDEF";
  text += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
}

// Script text as a message quotes it: at most kMaxQuotedBytes bytes, then
// "..."; control bytes (NUL too, and the UTF-8 form of the C1 controls) as
// \xNN, so that a message neither drives the terminal nor ends early.
std::string ScriptTextQuoted(std::string_view text) {
  const std::string_view shown = text.substr(0, kMaxQuotedBytes);
  std::string quoted;
  for (size_t i = 0; i < shown.size(); ++i) {
    const auto byte = static_cast<unsigned char>(shown[i]);
    const auto next = i + 1 < shown.size() ? static_cast<unsigned char>(shown[i + 1])
                                           : static_cast<unsigned char>(0);
    if (byte == 0xC2 && next >= 0x80 && next < 0xA0) {
      AppendEscaped(quoted, byte);
      AppendEscaped(quoted, next);
      ++i;
    } else if (byte < 0x20 || byte == 0x7F) {
      AppendEscaped(quoted, byte);
    } else {
      quoted += shown[i];
    }
  }
  if (shown.size() < text.size()) quoted += "...";
  return quoted;
}

class LineParser {
 public:
  LineParser(int line, std::string_view text) : line_(line), text_(text) {}

  ScriptStep Parse() {
    const std::vector<std::string_view> words = SplitWords(text_);
    const VerbRule* rule = nullptr;
    for (const VerbRule& candidate : kVerbs) {
      if (candidate.verb == words[0]) rule = &candidate;
    }
    if (rule == nullptr) ThrowScriptError("unknown step \"" + ScriptTextQuoted(words[0]) + "\"");

    ScriptStep step;
    step.kind = rule->kind;
    step.line = line_;
    if (rule->takes_text) {
      step.text = RestAfterVerb(rule->verb, step.kind == ScriptStep::Kind::kKey);
      return step;
    }
    if (words.size() != rule->numbers.size() + 1) {
      ThrowScriptError(std::string(rule->verb) + " takes " + std::to_string(rule->numbers.size()) +
                       (rule->numbers.size() == 1 ? " number" : " numbers"));
    }
    for (size_t i = 0; i < rule->numbers.size(); ++i) {
      const std::string_view word = words[i + 1];
      switch (rule->numbers[i]) {
        case 'x':
          step.x_px = Number(word, kScreenWidthPx - 1, "X");
          break;
        case 'y':
          step.y_px = Number(word, kScreenHeightPx - 1, "Y");
          break;
        case 'b':
          step.buttons = Number(word, 7, "button state");
          break;
        case 'p':
          step.count = Number(word, kMaxPresses, "press count");
          break;
        case 'w':
          step.count = SignedNumber(word, kMaxPresses, "notch count");
          break;
        default:
          step.count = Number(word, INT_MAX, "count");
          break;
      }
    }
    return step;
  }

 private:
  [[noreturn]] void ThrowScriptError(const std::string& message) const {
    throw ScriptError{line_, message};
  }

  int Number(std::string_view word, int max, const char* what) const {
    long long value = 0;
    for (char c : word) {
      if (c < '0' || c > '9') {
        ThrowScriptError(std::string(what) + " is not a number 0.." + std::to_string(max) + ": " +
                         ScriptTextQuoted(word));
      }
      value = value * 10 + (c - '0');
      if (value > max) break;
    }
    if (value > max) {
      ThrowScriptError(std::string(what) + " out of range 0.." + std::to_string(max) + ": " +
                       ScriptTextQuoted(word));
    }
    return static_cast<int>(value);
  }

  int SignedNumber(std::string_view word, int max, const char* what) const {
    const bool negative = !word.empty() && word.front() == '-';
    if (!word.empty() && (word.front() == '-' || word.front() == '+')) word.remove_prefix(1);
    const int magnitude = Number(word, max, what);
    return negative ? -magnitude : magnitude;
  }

  // The text after the verb and its separator. Trailing blanks are dropped,
  // except that a key line holding only blanks is the space bar.
  std::string RestAfterVerb(std::string_view verb, bool is_key) const {
    std::string_view rest = text_;
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    rest.remove_prefix(verb.size());
    if (!rest.empty() && !IsBlank(rest.front()))
      ThrowScriptError("unknown step \"" + ScriptTextQuoted(text_) + "\"");
    const bool had_blanks = rest.size() > 1;
    if (!rest.empty()) rest.remove_prefix(1);
    if (!is_key) rest = TrimBlanks(rest);
    while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
    if (rest.empty() && is_key && had_blanks) return " ";
    if (rest.empty())
      ThrowScriptError(std::string(verb) + (is_key ? " needs a key" : " needs a file name"));
    return std::string(rest);
  }

  int line_;
  std::string_view text_;
};

}  // namespace

std::vector<std::string_view> ScriptStepSynopses() {
  std::vector<std::string_view> synopses;
  for (const VerbRule& rule : kVerbs) synopses.push_back(rule.synopsis);
  return synopses;
}

std::vector<ScriptStep> ParseScript(std::string_view text) {
  std::vector<ScriptStep> steps;
  int line_number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view content = TrimBlanks(line);
    if (content.empty() || content.front() == '#') continue;
    steps.push_back(LineParser(line_number, line).Parse());
  }
  return steps;
}

std::vector<ScriptStep> LoadScript(const std::string& path) {
  std::FILE* file = OpenPath(path, "rb");
  if (file == nullptr) throw ScriptError{0, "cannot read script"};
  std::string text;
  char buffer[4096];
  size_t count;
  while (text.size() <= kMaxScriptBytes &&
         (count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    text.append(buffer, count);
  }
  // A directory opens, and its first read fails.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) throw ScriptError{0, "cannot read script"};
  if (text.size() > kMaxScriptBytes) {
    throw ScriptError{0, "script larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB"};
  }
  return ParseScript(text);
}

std::string GridText(const Display& display) {
  std::string text;
  text.reserve(kTextRows * (kTextCols + 1));
  for (int row = 1; row <= kTextRows; ++row) {
    for (int col = 1; col <= kTextCols; ++col) {
      const char c = display.Cell(row, col);
      text += c == '\0' ? ' ' : c;  // a cell never written since start-up
    }
    text += '\n';
  }
  return text;
}

bool WritePng(const Display& display, const std::string& path) {
  std::vector<png_byte> rgb(kScreenWidthPx * kScreenHeightPx * 3);
  for (size_t i = 0; i < display.pixels.size(); ++i) {
    const Rgb color = ShownColor(display, display.pixels[i]);
    rgb[i * 3] = color.r;
    rgb[i * 3 + 1] = color.g;
    rgb[i * 3 + 2] = color.b;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = kScreenWidthPx;
  image.height = kScreenHeightPx;
  image.format = PNG_FORMAT_RGB;
  // Sized first, then written into memory; a failed write leaves whatever
  // had the name as it was.
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), kScreenWidthPx * 3,
                                 nullptr)) {
    png_image_free(&image);
    return false;
  }
  std::string png(size, '\0');
  const bool encoded = png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(),
                                                 kScreenWidthPx * 3, nullptr) != 0;
  png_image_free(&image);
  png.resize(size);
  return encoded && ReplacePath(path, png);
}

ScriptedHost::ScriptedHost(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {
  ResetPointer();
}

namespace {

// Writes `text` to the file of an output step. Throws ScriptError naming
// the step's line.
void WriteTextFile(const ScriptStep& step, const std::string& text) {
  std::FILE* out = OpenPath(step.text, "wb");
  const bool written =
      out != nullptr && std::fwrite(text.data(), 1, text.size(), out) == text.size();
  if ((out == nullptr || std::fclose(out) != 0) || !written) {
    throw ScriptError{step.line, "cannot write " + ScriptTextQuoted(step.text)};
  }
}

// The name of the key a key step presses. A single character is typed text,
// as it always was, which no control answers ("Digit2" presses the key 2).
std::string KeyNameOfStep(const std::string& text) {
  if (text.size() <= 1) return {};
  return ParseKeyName(text).value_or(std::string());
}

}  // namespace

void ScriptedHost::RunOutputSteps(const Display& display) {
  while (next_ < steps_.size()) {
    const ScriptStep& step = steps_[next_];
    switch (step.kind) {
      case ScriptStep::Kind::kShot:
        if (!WritePng(display, step.text)) {
          throw ScriptError{step.line, "cannot write " + ScriptTextQuoted(step.text)};
        }
        break;
      case ScriptStep::Kind::kGrid:
        WriteTextFile(step, GridText(display));
        break;
      case ScriptStep::Kind::kClipboard:
        WriteTextFile(step, clipboard_);
        break;
      case ScriptStep::Kind::kSleep:
        SleepUnlessStopped(step.count);
        break;
      default:
        return;
    }
    ++next_;
  }
}

PointerPoll ScriptedHost::Poll(const Display& display, bool /*pointer_visible*/) {
  PointerPoll poll;
  if (repeat_left_ == 0) {
    // Steps that take no poll (hold or idle of 0) are passed over.
    for (;;) {
      RunOutputSteps(display);
      if (StopRequested()) throw QuitRequest{};
      if (finished()) throw ScriptExhausted{};
      const ScriptStep& step = steps_[next_++];
      if (step.kind == ScriptStep::Kind::kKey) {
        pending_key_ = step.text;
        break;
      }
      if (step.kind == ScriptStep::Kind::kWheel) {
        repeat_left_ = std::abs(step.count);
        if (repeat_left_ > 0) break;
        continue;
      }
      if (step.kind == ScriptStep::Kind::kClick || step.kind == ScriptStep::Kind::kMove) {
        x_px_ = static_cast<int16_t>(step.x_px);
        y_px_ = static_cast<int16_t>(step.y_px);
        if (step.kind == ScriptStep::Kind::kClick)
          poll.left_presses = static_cast<int16_t>(step.count);
        break;
      }
      if (step.count > 0) {  // hold or idle
        repeat_left_ = step.count;
        break;
      }
    }
  }
  if (repeat_left_ > 0) {
    // A stop ends a long hold or idle at once, as it ends a sleep.
    if (StopRequested()) {
      repeat_left_ = 0;
      throw QuitRequest{};
    }
    --repeat_left_;
    const ScriptStep& step = steps_[next_ - 1];
    if (step.kind == ScriptStep::Kind::kHold || step.kind == ScriptStep::Kind::kWheel) {
      x_px_ = static_cast<int16_t>(step.x_px);
      y_px_ = static_cast<int16_t>(step.y_px);
    }
    if (step.kind == ScriptStep::Kind::kHold) poll.buttons = static_cast<int16_t>(step.buttons);
    if (step.kind == ScriptStep::Kind::kWheel) poll.wheel = step.count > 0 ? 1 : -1;
  }
  poll.x_px = x_px_;
  poll.y_px = y_px_;
  poll.key_name = KeyNameOfStep(pending_key_);
  poll.key = AsciiUpper(pending_key_);
  pending_key_.clear();
  ++poll_count_;
  return poll;
}

void ScriptedHost::PauseSeconds(const Display& /*display*/, int seconds) {
  paused_seconds_ += seconds;
}

void ScriptedHost::WaitForKey(const Display& display) {
  // The rest of a hold or idle in progress is cut short by the wait; presses
  // made while waiting are not counted, but the pointer does move.
  repeat_left_ = 0;
  pending_key_.clear();
  for (;;) {
    RunOutputSteps(display);
    if (StopRequested()) throw QuitRequest{};
    if (finished()) throw ScriptExhausted{};
    const ScriptStep& step = steps_[next_++];
    if (step.kind == ScriptStep::Kind::kKey) return;
    if (step.kind != ScriptStep::Kind::kIdle) {
      x_px_ = static_cast<int16_t>(step.x_px);
      y_px_ = static_cast<int16_t>(step.y_px);
    }
  }
}

void ScriptedHost::ResetPointer() {
  x_px_ = kResetX;
  y_px_ = kResetY;
}

void ScriptedHost::SetPointerRatio(int horizontal, int vertical) {
  pointer_ratio_h_ = horizontal;
  pointer_ratio_v_ = vertical;
}

}  // namespace qm
