// The commands that the user guide and the manual page show run as written:
// each block of commands that calls quillmark is taken from the documents
// themselves, so a new example is run as soon as it is written down, and run
// on a copy of the sample season, inside a scratch folder that stands in for
// the whole file system.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/app/season_dir.h"

namespace qm::testing {
namespace {

namespace fs = std::filesystem;

struct CommandBlock {
  std::string document;
  std::string text;  // the block's lines, as a shell reads them
};

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The indented blocks of a Markdown text, without their indent.
std::vector<std::string> MarkdownBlocks(const std::vector<std::string>& lines) {
  std::vector<std::string> blocks;
  bool in_block = false;
  bool after_blank = true;
  for (const std::string& line : lines) {
    if (line.starts_with("    ") && (in_block || after_blank)) {
      if (!in_block) blocks.emplace_back();
      in_block = true;
      blocks.back() += line.substr(4) + "\n";
    } else if (!line.empty()) {
      in_block = false;
    }
    after_blank = line.empty();
  }
  return blocks;
}

// The text of a roff line as the reader sees it.
std::string RoffText(std::string line) {
  static const std::vector<std::pair<std::string, std::string>> kEscapes = {
      {"\\-", "-"}, {"\\&", ""}, {"\\e", "\\"}, {"\\(aq", "'"}, {"\\(dq", "\""}};
  for (const auto& [escape, text] : kEscapes) {
    for (size_t at = 0; (at = line.find(escape, at)) != std::string::npos; at += text.size()) {
      line.replace(at, escape.size(), text);
    }
  }
  return line;
}

// The unfilled (.nf ... .fi) blocks of a manual page.
std::vector<std::string> ManualBlocks(const std::vector<std::string>& lines) {
  std::vector<std::string> blocks;
  bool inside = false;
  for (const std::string& line : lines) {
    if (line == ".nf") {
      blocks.emplace_back();
      inside = true;
    } else if (line == ".fi") {
      inside = false;
    } else if (inside) {
      blocks.back() += RoffText(line) + "\n";
    }
  }
  return blocks;
}

// A crontab line's schedule, which cron reads and the shell never sees.
const std::regex kCronSchedule(R"(^([0-9*/,-]+[ \t]+){5})");
// quillmark as a command: at the start of a line or after && ; | (.
const std::regex kCallsQuillmark(R"((^|&&|;|\||\()[ \t]*quillmark([ \t]|$))");

// The blocks of both documents that call quillmark, cron lines without
// their schedule.
std::vector<CommandBlock> DocumentedCommands() {
  const std::string source = QM_SOURCE_DIR;
  std::vector<CommandBlock> commands;
  const auto take = [&](const std::string& document, const std::vector<std::string>& blocks) {
    for (const std::string& block : blocks) {
      std::string text;
      std::istringstream lines(block);
      for (std::string line; std::getline(lines, line);) {
        text += std::regex_replace(line, kCronSchedule, "") + "\n";
      }
      std::istringstream check(text);
      bool calls = false;
      for (std::string line; std::getline(check, line);) {
        calls |= std::regex_search(line, kCallsQuillmark);
      }
      if (calls) commands.push_back({document, text});
    }
  };
  take("README.md", MarkdownBlocks(Lines(source + "/README.md")));
  take("dist/quillmark.1", ManualBlocks(Lines(source + "/dist/quillmark.1")));
  return commands;
}

// Why a block is not run, or empty. A usage line shows the options in
// brackets; a quillmark with nothing after it opens the window.
std::string ReasonToSkip(const std::string& text) {
  if (text.find(" [-") != std::string::npos) return "a usage line, not a command";
  if (std::regex_search(text, std::regex(R"(quillmark[ \t]*($|\n|;|&&|\|))"))) {
    return "opens the window";
  }
  return {};
}

// Every absolute path of the block moved into `root`, which stands for /.
std::string InsideRoot(const std::string& text, const std::string& root) {
  return std::regex_replace(text, std::regex(R"((^|[ \t"'=])/)"), "$1" + root + "/");
}

TEST(DocumentedCommands, RunAsWrittenOnTheSampleSeason) {
  const std::vector<CommandBlock> commands = DocumentedCommands();
  for (const char* document : {"README.md", "dist/quillmark.1"}) {
    EXPECT_TRUE(std::any_of(commands.begin(), commands.end(),
                            [&](const CommandBlock& c) { return c.document == document; }))
        << "no command found in " << document;
  }
  const fs::path sample = fs::path(QM_SOURCE_DIR) / "data/sample";
  for (const CommandBlock& command : commands) {
    SCOPED_TRACE(command.document + ":\n" + command.text);
    const std::string skip = ReasonToSkip(command.text);
    if (!skip.empty()) {
      std::cout << "not run (" << skip << "), from " << command.document << ":\n" << command.text;
      continue;
    }
    // A root of its own: the home folder holds the season, the installed
    // examples are the sample season, and quillmark on the PATH is this build.
    SeasonDir root;
    const std::string home = root.File("home/league");
    fs::create_directories(home);
    fs::create_directories(root.File("tmp"));
    fs::create_directories(root.File("bin"));
    fs::copy(sample, home + "/WEEKS2026");
    fs::create_directories(root.File("usr/share/doc/quillmark"));
    fs::copy(sample, root.File("usr/share/doc/quillmark/examples"));
    fs::create_symlink(QM_BINARY, root.File("bin/quillmark"));
    root.Write("block.sh", "set -e\n" + InsideRoot(command.text, root.path()));
    int status = -1;
    const std::string err =
        Shell("cd '" + home + "/WEEKS2026' && : | env -i HOME='" + home + "' PATH='" +
                  root.File("bin") + ":/usr/bin:/bin' /bin/sh '" + root.File("block.sh") +
                  "' 2>&1 >'" + root.File("stdout.txt") + "'",
              &status);
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(err, "");
  }
}

// The guide's example settings file is one a league of the sample season can
// use as written: it names the sample's drivers and races.
TEST(DocumentedCommands, TheGuidesSettingsExampleScoresTheSampleSeason) {
  std::ifstream in(std::string(QM_SOURCE_DIR) + "/README.md");
  const std::string guide{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const size_t begin = guide.find("```toml\n");
  ASSERT_NE(begin, std::string::npos);
  const size_t end = guide.find("```\n", begin + 8);
  SeasonDir dir;
  CopySample(dir.path());
  dir.Write("quillmark.toml", guide.substr(begin + 8, end - begin - 8));
  const SeasonDir::Outcome run = dir.Run("report -f txt");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace qm::testing
