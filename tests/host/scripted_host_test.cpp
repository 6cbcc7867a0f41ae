/*
 * Takes scripts from text to effect through the headless host. ParseScript or LoadScript turns the
 * text into steps, HostFor hands them to a ScriptedHost, and the tests read what each Poll reports
 * and which files are left behind. Polls use up the input steps, while grid, shot and clipboard
 * steps write their files on the way to the next input, so a step's place in the script decides
 * what it records. Pictures are read back with libpng, and malformed scripts are judged by the
 * line and message of the ScriptError.
 */
#include "host/headless/scripted_host.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <tuple>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace qm {
namespace {

using Kind = ScriptStep::Kind;
using testing::ScratchDir;

// What one script line should parse to. A key row shows the values of unused fields: 0 for
// position and buttons, 1 for count. For hold, idle and sleep, count carries the step's last
// number, so idle 0 expects 0.
struct GoodLine {
  std::string line;
  Kind kind;
  int x_px, y_px, buttons, count;
  std::string text;
};

TEST(ParseScript, ReadsEveryKindOfStep) {
  const GoodLine cases[] = {
      {"click 10 20", Kind::kClick, 10, 20, 0, 1, ""},
      {"clicks 639 349 3", Kind::kClick, 639, 349, 0, 3, ""},
      {"move 0 0", Kind::kMove, 0, 0, 0, 1, ""},
      {"hold 5 6 3 10", Kind::kHold, 5, 6, 3, 10, ""},
      {"idle 0", Kind::kIdle, 0, 0, 0, 0, ""},
      {"sleep 250", Kind::kSleep, 0, 0, 0, 250, ""},
      {"  click\t1  2 \r", Kind::kClick, 1, 2, 0, 1, ""},
      {"key a", Kind::kKey, 0, 0, 0, 1, "a"},
      {"key Enter ", Kind::kKey, 0, 0, 0, 1, "Enter"},
      {"key  ", Kind::kKey, 0, 0, 0, 1, " "},  // the space bar
      {"key a b", Kind::kKey, 0, 0, 0, 1, "a b"},
      {"shot out/screen 1.png", Kind::kShot, 0, 0, 0, 1, "out/screen 1.png"},
      {"grid  g.txt  ", Kind::kGrid, 0, 0, 0, 1, "g.txt"},
  };
  for (const GoodLine& c : cases) {
    const auto steps = ParseScript("# comment\n\n" + c.line + "\n");
    ASSERT_EQ(steps.size(), 1u) << c.line;
    const ScriptStep& step = steps[0];
    EXPECT_EQ(step.kind, c.kind) << c.line;
    EXPECT_EQ(step.x_px, c.x_px) << c.line;
    EXPECT_EQ(step.y_px, c.y_px) << c.line;
    EXPECT_EQ(step.buttons, c.buttons) << c.line;
    EXPECT_EQ(step.count, c.count) << c.line;
    EXPECT_EQ(step.text, c.text) << c.line;
    EXPECT_EQ(step.line, 3) << c.line;
  }
  EXPECT_TRUE(ParseScript("").empty());
  EXPECT_EQ(ParseScript("idle 1\r\n  # note\r\nmove 1 1").at(1).line, 3);
}

// Each step of the usage, its arguments filled in, is a step the parser takes;
// one word more is refused, so the usage shows each step's real arguments.
TEST(ParseScript, TakesEveryStepAsTheUsageShowsIt) {
  // The first word names the step and each space after it stands for one argument, so a synopsis
  // with two spaces becomes the word followed by two values.
  for (const std::string_view synopsis : ScriptStepSynopses()) {
    std::string line(synopsis.substr(0, synopsis.find(' ')));
    const bool text =
        synopsis.ends_with("FILE") || synopsis.ends_with(".png") || synopsis.ends_with(" K");
    for (size_t at = synopsis.find(' '); at != std::string_view::npos;
         at = synopsis.find(' ', at + 1)) {
      line += text ? " a.png" : " 1";
    }
    EXPECT_EQ(ParseScript(line).size(), 1U) << line;
    // A text argument takes the rest of the line, blanks included, so an extra word would just
    // lengthen it; a numeric step has to refuse it.
    if (!text) {
      EXPECT_THROW(ParseScript(line + " 1"), ScriptError) << line;
    }
  }
}

TEST(ParseScript, NamesTheLineOfAMalformedStep) {
  // Some rows sit just outside a limit: 639 and 349 are accepted above, 640 and 350 are not. One
  // blank after key is a separator with nothing behind it, while two blanks, accepted above, mean
  // the space bar.
  const std::pair<std::string, int> cases[] = {
      {"jump 1 2", 1},
      {"Click 1 2", 1},
      {"idle 1\n# c\n\nclick 1\n", 4},
      {"click 1 2 3", 1},
      {"click 640 0", 1},
      {"click 0 350", 1},
      {"click -1 0", 1},
      {"move 1x 2", 1},
      {"clicks 1 2 +3", 1},
      {"clicks 1 2 40000", 1},
      {"hold 1 2 8 1", 1},
      {"hold 1 2 2", 1},
      {"idle", 1},
      {"idle 1 2", 1},
      {"sleep 99999999999", 1},
      {"key", 1},
      {"key ", 1},
      {"shot", 1},
      {"grid   ", 1},
      {"idle 1\r\nidle x\r\n", 2},
  };
  for (const auto& [script, line] : cases) {
    try {
      ParseScript(script);
      ADD_FAILURE() << "accepted: " << script;
    } catch (const ScriptError& error) {
      EXPECT_EQ(error.line, line) << script;
      EXPECT_FALSE(error.message.empty()) << script;
    }
  }
}

// The message of a malformed script, or "" when it parses.
std::string MessageOf(const std::string& script) {
  try {
    ParseScript(script);
  } catch (const ScriptError& error) {
    return error.message;
  }
  return "";
}

TEST(ParseScript, QuotesAMalformedLineClippedWithItsControlBytesEscaped) {
  // The explicit length 9 keeps the NUL byte and what follows it; a plain literal would end at
  // "ju". The 2 is appended apart because it would otherwise be read as one more digit of the \x9b
  // escape. C2 9B is valid UTF-8 but encodes a control character, so it is escaped where the
  // letter C3 A9 stays.
  const std::pair<std::string, std::string> cases[] = {
      {std::string("ju\0mp\x1b[2J", 9), "unknown step \"ju\\x00mp\\x1B[2J\""},
      {std::string("move 1 \x7f\xc2\x9b") + "2", "Y is not a number 0..349: \\x7F\\xC2\\x9B2"},
      {"click 1 Jos\xc3\xa9", "Y is not a number 0..349: Jos\xc3\xa9"},  // UTF-8 stays
      {std::string(1'000'000, 'x'), "unknown step \"" + std::string(60, 'x') + "...\""},
  };
  for (const auto& [script, message] : cases) EXPECT_EQ(MessageOf(script), message);
}

TEST(LoadScript, RefusesAScriptAboveItsSizeLimit) {
  ScratchDir dir;
  // The loop stops at the first size above 4 MiB (4194304 bytes): 599187 steps of 7 bytes, 4194309
  // in all.
  std::string steps;
  while (steps.size() <= (size_t{4} << 20)) steps += "idle 1\n";
  dir.Write("big.script", steps);
  try {
    LoadScript(dir.File("big.script"));
    ADD_FAILURE() << "accepted";
  } catch (const ScriptError& error) {
    EXPECT_EQ(error.line, 0);
    EXPECT_EQ(error.message, "script larger than 4 MiB");
  }
  // Rounds down to 599186 steps, 4194302 bytes, the most whole steps that fit.
  const size_t fitting_steps = (size_t{4} << 20) / 7;  // of 7 bytes each
  dir.Write("fits.script", steps.substr(0, fitting_steps * 7));
  EXPECT_EQ(LoadScript(dir.File("fits.script")).size(), fitting_steps);
}

ScriptedHost HostFor(const std::string& script) { return ScriptedHost(ParseScript(script)); }

TEST(ScriptedHost, EachPollTakesOneInputStep) {
  // Nine polls: one each for click, clicks, move and key, two for idle 2, two for the first hold
  // and one for the last idle. The hold with count 0 does not even move the pointer, so the ninth
  // poll still shows 50, 60, now with no button down.
  ScriptedHost host = HostFor(
      "click 100 200\n"
      "clicks 10 20 2\n"
      "move 30 40\n"
      "key q\n"
      "idle 2\n"
      "hold 50 60 2 2\n"
      "hold 1 1 3 0\n"  // takes no poll
      "idle 1\n");
  struct Expected {
    int x_px, y_px, buttons, left_presses;
    std::string key;
  };
  const Expected polls[] = {
      {100, 200, 0, 1, ""}, {10, 20, 0, 2, ""}, {30, 40, 0, 0, ""},
      {30, 40, 0, 0, "Q"},  {30, 40, 0, 0, ""}, {30, 40, 0, 0, ""},
      {50, 60, 2, 0, ""},   {50, 60, 2, 0, ""}, {50, 60, 0, 0, ""},
  };
  Display display;
  for (const Expected& e : polls) {
    const PointerPoll poll = host.Poll(display, true);
    EXPECT_EQ(poll.x_px, e.x_px) << host.poll_count();
    EXPECT_EQ(poll.y_px, e.y_px) << host.poll_count();
    EXPECT_EQ(poll.buttons, e.buttons) << host.poll_count();
    EXPECT_EQ(poll.left_presses, e.left_presses) << host.poll_count();
    EXPECT_EQ(poll.key, e.key) << host.poll_count();
  }
  EXPECT_TRUE(host.finished());
  EXPECT_THROW(host.Poll(display, true), ScriptExhausted);
  EXPECT_EQ(host.poll_count(), 9);
}

TEST(ScriptedHost, StartsWithThePointerAtItsResetPosition) {
  ScriptedHost host = HostFor("move 1 2\nidle 1\n");
  Display display;
  host.Poll(display, false);
  host.ResetPointer();
  const PointerPoll poll = host.Poll(display, false);
  EXPECT_EQ(poll.x_px, 320);
  EXPECT_EQ(poll.y_px, 175);
  host.SetPointerRatio(4, 8);
  EXPECT_EQ(host.pointer_ratio_h(), 4);
  EXPECT_EQ(host.pointer_ratio_v(), 8);
}

// Fills the text grid with one character, so the first byte of a grid file tells which poll's
// display was written.
Display DisplayShowing(char c) {
  Display display;
  display.grid.fill(c);
  return display;
}

TEST(ScriptedHost, OutputStepsRunAtTheNextPollBeforeItsInput) {
  ScratchDir dir;
  ScriptedHost host = HostFor("hold 1 1 2 2\ngrid " + (dir.File("g1")) + "\nclick 5 5\ngrid " +
                              (dir.File("g2")) + "\nshot " + (dir.File("s.png")) + "\n");
  // These two polls belong to the hold, so the grid step behind it stays pending. The poll showing
  // C writes g1 and takes the click in the same call; the poll showing D writes g2 and s.png, then
  // finds no input left and throws.
  host.Poll(DisplayShowing('A'), true);
  host.Poll(DisplayShowing('B'), true);
  EXPECT_FALSE(std::filesystem::exists(dir.File("g1")));  // the hold is not over yet
  EXPECT_EQ(host.Poll(DisplayShowing('C'), true).left_presses, 1);
  EXPECT_EQ(dir.Read("g1")[0], 'C');
  EXPECT_FALSE(std::filesystem::exists(dir.File("g2")));
  // The last outputs still run when the script ends at a poll.
  EXPECT_THROW(host.Poll(DisplayShowing('D'), true), ScriptExhausted);
  EXPECT_EQ(dir.Read("g2")[0], 'D');
  EXPECT_TRUE(std::filesystem::exists(dir.File("s.png")));
}

TEST(ScriptedHost, AWaitForAKeyConsumesStepsUpToTheKey) {
  ScratchDir dir;
  ScriptedHost host = HostFor("hold 1 1 2 5\nclick 5 6\ngrid " + (dir.File("g")) +
                              "\nidle 3\nkey x\nmove 7 8\nclick 9 9\n");
  Display display = DisplayShowing('W');
  host.Poll(display, true);  // the first of the hold's five polls
  // It also passes over the click and the idle and uses up the key itself, so the next poll starts
  // at the move and reports no key.
  host.WaitForKey(display);  // drops the rest of the hold, runs the grid
  EXPECT_EQ(dir.Read("g")[0], 'W');

  PointerPoll poll = host.Poll(display, true);
  EXPECT_EQ(poll.x_px, 7);
  EXPECT_EQ(poll.left_presses, 0);  // the click made while waiting is not counted
  EXPECT_EQ(poll.key, "");
  EXPECT_THROW(host.WaitForKey(display), ScriptExhausted);
}

TEST(ScriptedHost, TimedPausesTakeNoStep) {
  ScriptedHost host = HostFor("key a\n");
  Display display;
  host.PauseSeconds(display, 5);
  host.PauseSeconds(display, 1);
  EXPECT_EQ(host.paused_seconds(), 6);
  EXPECT_FALSE(host.finished());
  host.SoundBell();
  EXPECT_EQ(host.bell_count(), 1);
  EXPECT_EQ(host.Poll(display, false).key, "A");
}

TEST(ScriptedHost, AnOutputFileThatCannotBeWrittenNamesItsLine) {
  // The blank line makes the grid the second step but the third line, so the error must carry the
  // script's line, not the step's index.
  ScriptedHost host = HostFor("idle 1\n\ngrid /nonexistent/dir/g.txt\nidle 1\n");
  Display display;
  host.Poll(display, true);
  try {
    host.Poll(display, true);
    ADD_FAILURE() << "no error";
  } catch (const ScriptError& error) {
    EXPECT_EQ(error.line, 3);
  }
}

TEST(GridText, WritesTwentyFiveLinesOfEightyBytes) {
  Display display;  // never cleared: unwritten cells are blanks
  display.Cell(1, 1) = 'Q';
  display.Cell(2, 29) = '\xe9';  // any byte stays as written
  display.Cell(25, 80) = 'Z';
  // A row is 80 cells and a newline, and cells count from 1, so Cell(2, 29) lands at 81 + 28 = 109
  // and Cell(25, 80) at 24 * 81 + 79 = 2023.
  const std::string text = GridText(display);
  ASSERT_EQ(text.size(), 25u * 81u);
  for (int row = 0; row < 25; ++row) EXPECT_EQ(text[row * 81 + 80], '\n');
  EXPECT_EQ(text[0], 'Q');
  EXPECT_EQ(text[1], ' ');
  EXPECT_EQ(text[81 + 28], '\xe9');
  EXPECT_EQ(text[24 * 81 + 79], 'Z');
}

// Reads a PNG back as RGB bytes; empty when it is not a 640 x 350 image.
std::vector<png_byte> ReadRgbPng(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  // Must come after the header is read and before the buffer is sized: PNG_IMAGE_SIZE depends on
  // the format, giving 640 * 350 * 3 = 672000 bytes here.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  const bool read = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
  if (!read || image.width != 640 || image.height != 350) return {};
  return rgb;
}

// Pixels lie row by row, three bytes each, so (639, 349) starts at (349 * 640 + 639) * 3 = 671997,
// the last triple. The picture must not be empty, which callers assert first.
Rgb PixelAt(const std::vector<png_byte>& rgb, int x_px, int y_px) {
  const size_t at = (static_cast<size_t>(y_px) * 640 + x_px) * 3;
  return Rgb{rgb[at], rgb[at + 1], rgb[at + 2]};
}

TEST(WritePng, WritesTheShownColours) {
  ScratchDir dir;
  Display display;
  display.text_mode = false;
  // In graphics mode index 0 takes its colour from this value, so untouched pixels are expected
  // blue, not black. The corner pixels would expose swapped axes.
  display.color0_value = 9;
  display.Pixel(639, 0) = 1;
  display.Pixel(0, 349) = 7;
  display.Pixel(639, 349) = 8;
  display.Pixel(320, 175) = 15;
  ASSERT_TRUE(WritePng(display, dir.File("g.png")));
  const auto rgb = ReadRgbPng(dir.File("g.png"));
  ASSERT_FALSE(rgb.empty());
  EXPECT_EQ(PixelAt(rgb, 0, 0), (Rgb{0, 0, 255}));
  EXPECT_EQ(PixelAt(rgb, 639, 0), (Rgb{0, 0, 170}));
  EXPECT_EQ(PixelAt(rgb, 0, 349), (Rgb{170, 170, 170}));
  EXPECT_EQ(PixelAt(rgb, 639, 349), (Rgb{85, 85, 85}));
  EXPECT_EQ(PixelAt(rgb, 320, 175), (Rgb{255, 255, 255}));

  display.text_mode = true;  // index 0 is black in text mode
  display.Pixel(1, 0) = 4;
  ASSERT_TRUE(WritePng(display, dir.File("t.png")));
  const auto text_rgb = ReadRgbPng(dir.File("t.png"));
  ASSERT_FALSE(text_rgb.empty());
  EXPECT_EQ(PixelAt(text_rgb, 0, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(PixelAt(text_rgb, 1, 0), (Rgb{170, 0, 0}));

  EXPECT_FALSE(WritePng(display, dir.File("missing/x.png")));
}

TEST(Palette, ShowsTheStandardColoursAndTheBackgroundValue) {
  // The low three bits add 170 to blue, green and red in that order, and the next three add 85 to
  // the same channels. So 9 is 1 + 8, blue 170 + 85 = 255, and 0x14 is 4 + 16, red 170 with green
  // 85.
  const std::pair<uint8_t, Rgb> palette_values[] = {
      {0, {0, 0, 0}},       {9, {0, 0, 255}},     {1, {0, 0, 170}},      {4, {170, 0, 0}},
      {0x14, {170, 85, 0}}, {0x38, {85, 85, 85}}, {63, {255, 255, 255}},
  };
  for (const auto& [value, rgb] : palette_values) EXPECT_EQ(PaletteValueRgb(value), rgb) << +value;

  Display display;
  display.text_mode = false;
  display.color0_value = 9;
  const Rgb standard[16] = {
      {0, 0, 255},   {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
      {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
      {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
      {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255},
  };
  // Index 0 follows color0_value, and index 6 has green 85 where the pattern of its neighbours
  // would give 170. The plus sign prints the index as a number.
  for (uint8_t i = 0; i < 16; ++i) EXPECT_EQ(ShownColor(display, i), standard[i]) << +i;
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// A key step presses the key it names, with its modifiers in their fixed
// order; a single character and text that names no key are typed text only,
// as they always were.
TEST(ScriptedHost, KeyStepsNameTheirKeys) {
  // Case does not matter, Ctrl comes before Shift whatever order was typed, and Esc and Return
  // turn into Escape and Enter. In Ctrl++ the last plus is the key itself. Digit0 names a key
  // where a bare 2 does not, because one character alone is typed text.
  const std::pair<std::string, std::string> cases[] = {
      {"key Tab", "Tab"},
      {"key ctrl+s", "Ctrl+S"},
      {"key Shift+Ctrl+s", "Ctrl+Shift+S"},
      {"key PAGEDOWN", "PageDown"},
      {"key Esc", "Escape"},
      {"key Return", "Enter"},
      {"key Alt+F4", "Alt+F4"},
      {"key Ctrl++", "Ctrl++"},
      {"key Digit0", "0"},
      {"key Space", "Space"},
      {"key 2", ""},
      {"key a", ""},
      {"key  ", ""},
      {"key Tabb", ""},
      {"key Hyper+A", ""},
      {"key a b", ""},
  };
  for (const auto& [line, name] : cases) {
    ScriptedHost host = HostFor(line);
    Display display;
    const PointerPoll poll = host.Poll(display, true);
    EXPECT_EQ(poll.key_name, name) << line;
  }
  Display display;
  EXPECT_EQ(HostFor("key ctrl+s\n").Poll(display, true).key, "CTRL+S");  // the text as it was
}

TEST(ScriptedHost, AWheelStepTakesOnePollANotch) {
  // Two notches make two polls of 1 each, a count of 0 makes none, and -1 makes one poll of -1.
  // The idle then reports 0, so no notch carries over.
  ScriptedHost host = HostFor("wheel 10 20 2\nwheel 1 2 0\nwheel 30 40 -1\nidle 1\n");
  Display display;
  const std::tuple<int, int, int> polls[] = {{10, 20, 1}, {10, 20, 1}, {30, 40, -1}, {30, 40, 0}};
  for (const auto& [x, y, wheel] : polls) {
    const PointerPoll poll = host.Poll(display, true);
    EXPECT_EQ(std::tuple(poll.x_px, poll.y_px, poll.wheel), std::tuple(x, y, wheel));
  }
  for (const char* bad : {"wheel 1 2", "wheel 1 2 x", "wheel 1 2 --1", "wheel 1 2 40000"}) {
    EXPECT_THROW(ParseScript(bad), ScriptError) << bad;
  }
}

TEST(ScriptedHost, AClipboardStepWritesWhatTheProgramLastCopied) {
  ScratchDir dir;
  ScriptedHost host = HostFor("clipboard " + (dir.File("empty")) + "\nidle 1\nclipboard " +
                              (dir.File("copied")) + "\nidle 1\n");
  Display display;
  // Runs the first clipboard step before anything was copied, so its file is empty; the second
  // waits for the next poll and sees the text set in between.
  host.Poll(display, true);
  host.SetClipboardText("Total Races: 3\nd\xc3\xa9j\xc3\xa0\n");
  host.Poll(display, true);
  EXPECT_EQ(dir.Read("empty"), "");
  EXPECT_EQ(dir.Read("copied"), "Total Races: 3\nd\xc3\xa9j\xc3\xa0\n");
}

}  // namespace
}  // namespace qm
