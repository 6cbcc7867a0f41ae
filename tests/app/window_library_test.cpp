// The window library is loaded only for a window: the automation mode and the
// report command start without SDL; the spreadsheet library only for a
// spreadsheet. The dynamic loader's own trace (LD_DEBUG=files) names every
// object a run loads.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/app/season_dir.h"

namespace qm::testing {
namespace {

// The loader's trace of `args` run in `dir` without a display, and its status.
struct Traced {
  int status;
  std::string trace;
};
Traced RunTraced(const SeasonDir& dir, const std::string& args) {
  const std::string command = "cd '" + dir.path() +
                              "' && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "
                              "LD_DEBUG=files '" +
                              QM_BINARY + "' " + args + " </dev/null >stdout.txt 2>trace.txt";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, dir.Read("trace.txt")};
}

bool Mentions(const std::string& trace, const std::string& what) {
  return trace.find(what) != std::string::npos;
}

TEST(WindowLibrary, OnlyAWindowLoadsIt) {
  SeasonDir dir;
  dir.Write("R01.STN", StandingsFile({{1, 1, "Avery Ashgrove", 200, 100}}));
  dir.Write("empty.script", "");

  // Without a display the window fails, but only after opening its module.
  const Traced window = RunTraced(dir, "");
  EXPECT_EQ(window.status, 2);
  ASSERT_TRUE(Mentions(window.trace, "quillmark-window.so")) << "no loader trace";
  EXPECT_TRUE(Mentions(window.trace, "libSDL2"));

  for (const char* args : {"--script empty.script", "report -f txt,csv,json,html,xlsx -o out"}) {
    SCOPED_TRACE(args);
    const Traced run = RunTraced(dir, args);
    EXPECT_EQ(run.status, std::string(args).starts_with("report") ? 0 : 3);
    EXPECT_FALSE(Mentions(run.trace, "quillmark-window.so"));
    EXPECT_FALSE(Mentions(run.trace, "libSDL2"));
  }
}

TEST(SpreadsheetLibrary, OnlyASpreadsheetLoadsIt) {
  SeasonDir dir;
  dir.Write("R01.STN", StandingsFile({{1, 1, "Avery Ashgrove", 200, 100}}));
  dir.Write("empty.script", "");
  const struct {
    const char* args;
    int status;
    bool loads;
  } cases[] = {{"--script empty.script", 3, false},
               {"report -f txt,csv,json,html -o out", 0, false},
               {"report -f xlsx -o out", 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const Traced run = RunTraced(dir, c.args);
    EXPECT_EQ(run.status, c.status);
    ASSERT_TRUE(Mentions(run.trace, "libc.so")) << "no loader trace";
    EXPECT_EQ(Mentions(run.trace, "quillmark-xlsx.so"), c.loads);
    EXPECT_EQ(Mentions(run.trace, "libxlsxwriter"), c.loads);
    EXPECT_EQ(Mentions(run.trace, "libcrypto"), c.loads);
  }
  EXPECT_TRUE(dir.Exists("out/season.xlsx"));
}

}  // namespace
}  // namespace qm::testing
