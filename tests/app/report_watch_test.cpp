// `quillmark report --watch` as a league runs it beside a sim: a real child
// process publishing again as files arrive, change and go, never reading a
// file still being written, surviving bad files and ending cleanly on a stop
// signal. Outcomes are waited for by polling the outputs.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <thread>

#include "tests/app/season_dir.h"

namespace qm::testing {
namespace {

namespace fs = std::filesystem;

std::string Race(const std::string& winner, int cars = 2) {
  std::vector<Car> field = {{1, 2, winner, 200, 120}};
  for (int i = 2; i <= cars; ++i) field.push_back({i, 1, "Car " + std::to_string(i), 199, 80});
  return StandingsFile(field);
}

// A watch running in its own season folder; killed at the end if a test left
// it running.
class Watch {
 public:
  // `output` is "" for the season folder itself.
  Watch(const std::string& output, const std::vector<std::string>& races = {}) : output_(output) {
    std::vector<std::string> args = {"report", "--watch", "-v", "-f", "json"};
    if (!output.empty()) args.insert(args.end(), {"-o", output});
    args.insert(args.end(), races.begin(), races.end());
    args_ = args;
  }
  ~Watch() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      SeasonDir::WaitForExit(pid_);
    }
  }
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

  const SeasonDir& dir() const { return dir_; }

  // Starts it and waits for its first publish.
  void Start() {
    pid_ = dir_.Start(args_);
    ASSERT_GT(pid_, 0);
    ASSERT_TRUE(WaitForPublish(1)) << Errors();
  }

  // Polls until `done` holds, with a deadline far beyond any machine's need.
  static bool Eventually(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  // The -v lines so far, one per publish.
  size_t Publishes() const {
    const std::string out = dir_.Read("stdout.txt");
    size_t lines = 0;
    for (size_t at = out.find(" published "); at != std::string::npos;
         at = out.find(" published ", at + 1)) {
      ++lines;
    }
    return lines;
  }
  std::string Errors() const { return dir_.Read("stderr.txt"); }

  // The published season.json ("null" before the first publish).
  nlohmann::json Season() const {
    return nlohmann::json::parse(dir_.Read(Out("season.json")), nullptr, false);
  }
  // The race files of the published season, in order.
  std::vector<std::string> Races() const {
    std::vector<std::string> files;
    const nlohmann::json season = Season();
    if (season.is_object()) {
      for (const auto& race : season["races"]) files.push_back(race["file"]);
    }
    return files;
  }
  // Waits for the `count`th publish.
  bool WaitForPublish(size_t count) const {
    return Eventually([&] { return Publishes() >= count; });
  }

  // Sends `signal` and returns the exit status.
  int Stop(int signal) {
    ::kill(pid_, signal);
    const int status = SeasonDir::WaitForExit(pid_);
    pid_ = -1;
    return status;
  }

 private:
  std::string Out(const std::string& name) const {
    return output_.empty() ? name : output_ + "/" + name;
  }

  SeasonDir dir_;
  std::string output_;
  std::vector<std::string> args_;
  pid_t pid_ = -1;
};

TEST(ReportWatch, PublishesAgainAsRacesArriveAndGo) {
  // Into the season folder itself: its own outputs must not set it off again.
  Watch watch("");
  const SeasonDir& dir = watch.dir();
  dir.Write("WEEK01.STN", Race("Avery Ashgrove"));
  fs::create_directory(dir.File("staging"));
  watch.Start();
  ASSERT_EQ(watch.Races(), std::vector<std::string>{"WEEK01.STN"});

  struct Arrival {
    std::string how, name, shown;
    std::function<void(const std::string& from, const std::string& to)> bring;
  };
  const std::vector<Arrival> arrivals = {
      {"renamed in", "WEEK02.STN", "WEEK02.STN",
       [](auto& from, auto& to) { fs::rename(from, to); }},
      {"linked in", "week03.stn", "WEEK03.STN",
       [](auto& from, auto& to) { fs::create_hard_link(from, to); }},
      {"symbolic link", "WEEK04.STN", "WEEK04.STN",
       [](auto& from, auto& to) { fs::create_symlink(from, to); }},
      {"written in place", "WEEK05.STN", "WEEK05.STN",
       [](auto& from, auto& to) { fs::copy_file(from, to); }},
  };
  std::vector<std::string> races = {"WEEK01.STN"};
  size_t publishes = 1;
  for (const Arrival& arrival : arrivals) {
    SCOPED_TRACE(arrival.how);
    const std::string staged = dir.File("staging/" + arrival.name);
    dir.Write("staging/" + arrival.name, Race("Brook Brackenridge"));
    arrival.bring(staged, dir.File(arrival.name));
    races.push_back(arrival.shown);
    EXPECT_TRUE(watch.WaitForPublish(++publishes)) << watch.Errors();
    EXPECT_EQ(watch.Races(), races);
  }
  fs::remove(dir.File("WEEK02.STN"));
  races.erase(races.begin() + 1);
  EXPECT_TRUE(watch.WaitForPublish(++publishes));
  EXPECT_EQ(watch.Races(), races);

  dir.Write("notes.txt", "not a race\n");
  dir.Write("quillmark.toml", "[points]\nper_start = 1000\n");
  EXPECT_TRUE(watch.WaitForPublish(++publishes));
  EXPECT_GT(watch.Season()["standings"][0]["points"].get<int>(), 4000);
  // One more change, so that a publish set off by the note or by the outputs
  // would have shown by the time this one does.
  fs::remove(dir.File("WEEK05.STN"));
  EXPECT_TRUE(watch.WaitForPublish(++publishes));
  EXPECT_EQ(watch.Publishes(), publishes);
  EXPECT_EQ(watch.Errors(), "");
  EXPECT_EQ(watch.Stop(SIGTERM), 0);
}

TEST(ReportWatch, AFileIsReadOnlyOnceItsWriterClosesIt) {
  for (const bool new_file : {true, false}) {
    SCOPED_TRACE(new_file ? "a new file" : "a file rewritten in place");
    Watch watch("out");
    const SeasonDir& dir = watch.dir();
    dir.Write("WEEK01.STN", Race("Avery Ashgrove"));
    if (!new_file) dir.Write("WEEK02.STN", Race("Brook Brackenridge"));
    watch.Start();

    const std::string full = Race("Brook Brackenridge", 6);
    const size_t half = full.size() / 2;
    std::ofstream slow(dir.File("WEEK02.STN"), std::ios::binary);
    slow << full.substr(0, half) << std::flush;
    // Another race completed meanwhile waits with it; a publish now would
    // read half a file.
    dir.Write("incoming", Race("Casey Cordwainer"));
    fs::rename(dir.File("incoming"), dir.File("WEEK03.STN"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    slow << full.substr(half);
    slow.close();

    ASSERT_TRUE(watch.WaitForPublish(2)) << watch.Errors();
    EXPECT_EQ(watch.Races(), (std::vector<std::string>{"WEEK01.STN", "WEEK02.STN", "WEEK03.STN"}));
    EXPECT_EQ(watch.Season()["races"][1]["entries"], 6);
    EXPECT_EQ(watch.Publishes(), 2u);
    EXPECT_EQ(watch.Errors(), "");
  }
}

TEST(ReportWatch, ABadFileKeepsWhatWasPublishedUntilItIsFixed) {
  const std::string bad_laps =
      Race("Avery Ashgrove") +
      "3   3   12   Brook Brackenridge        40000    0    1000       Running\r\n";
  struct BadCase {
    std::string name, file, bad, fixed, message;
  };
  const std::vector<BadCase> cases = {
      {"standings file", "WEEK02.STN", bad_laps, Race("Brook Brackenridge"),
       "WEEK02.STN line 7: laps run 40000"},
      {"settings file", "quillmark.toml", "[points\n", "[points]\nper_start = 1\n",
       "quillmark.toml line 1"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    Watch watch("out");
    const SeasonDir& dir = watch.dir();
    dir.Write("WEEK01.STN", Race("Avery Ashgrove"));
    watch.Start();
    const std::string published = dir.Read("out/season.json");

    dir.Write(c.file, c.bad);
    EXPECT_TRUE(Watch::Eventually(
        [&] { return watch.Errors().find("not published") != std::string::npos; }));
    EXPECT_NE(watch.Errors().find(c.message), std::string::npos) << watch.Errors();
    EXPECT_EQ(dir.Read("out/season.json"), published);

    dir.Write(c.file, c.fixed);
    EXPECT_TRUE(watch.WaitForPublish(2)) << watch.Errors();
    EXPECT_NE(dir.Read("out/season.json"), published);
    EXPECT_EQ(watch.Stop(SIGINT), 0);
  }
}

TEST(ReportWatch, ARaceNamedThatGoesIsLeftOutWithAWarning) {
  Watch watch("out", {"week02", "WEEK01"});
  const SeasonDir& dir = watch.dir();
  dir.Write("WEEK01.STN", Race("Avery Ashgrove"));
  dir.Write("WEEK02.STN", Race("Brook Brackenridge"));
  watch.Start();
  EXPECT_EQ(watch.Races(), (std::vector<std::string>{"WEEK02.STN", "WEEK01.STN"}));

  fs::remove(dir.File("WEEK02.STN"));
  EXPECT_TRUE(watch.WaitForPublish(2));
  EXPECT_EQ(watch.Races(), std::vector<std::string>{"WEEK01.STN"});
  EXPECT_NE(watch.Errors().find("warning: race 'week02' is no longer in "), std::string::npos)
      << watch.Errors();
  fs::remove(dir.File("WEEK01.STN"));
  EXPECT_TRUE(Watch::Eventually(
      [&] { return watch.Errors().find("none of the races given is left") != std::string::npos; }));
  EXPECT_EQ(watch.Races(), std::vector<std::string>{"WEEK01.STN"});
}

// A sim's race named on the command line stays in every publish while its
// file is there, and goes with a warning when the file goes.
TEST(ReportWatch, ANamedSimRaceStaysUntilItsFileGoes) {
  Watch watch("out", {"race_weekend race2", "WEEK01"});
  const SeasonDir& dir = watch.dir();
  std::ifstream fixture(std::string(QM_TEST_DATA) + "/readers/rfactor2/race_weekend.xml",
                        std::ios::binary);
  dir.Write("race_weekend.xml", std::string(std::istreambuf_iterator<char>(fixture), {}));
  dir.Write("WEEK01.STN", Race("Avery Ashgrove"));
  watch.Start();
  const std::vector<std::string> both = {"race_weekend Race2", "WEEK01.STN"};
  EXPECT_EQ(watch.Races(), both);

  dir.Write("WEEK01.STN", Race("Brook Brackenridge"));
  EXPECT_TRUE(watch.WaitForPublish(2));
  EXPECT_EQ(watch.Races(), both);
  EXPECT_EQ(watch.Errors(), "");
  fs::remove(dir.File("race_weekend.xml"));
  EXPECT_TRUE(watch.WaitForPublish(3));
  EXPECT_EQ(watch.Races(), std::vector<std::string>{"WEEK01.STN"});
  EXPECT_NE(watch.Errors().find("warning: race 'race_weekend race2' is no longer in "),
            std::string::npos)
      << watch.Errors();
}

TEST(ReportWatch, AStopSignalEndsItWithNoTemporaryFileLeft) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    Watch watch("");
    const SeasonDir& dir = watch.dir();
    dir.Write("WEEK01.STN", Race("Avery Ashgrove", 40));
    watch.Start();
    // The stop may come while the change is being published.
    dir.Write("WEEK02.STN", Race("Brook Brackenridge", 40));
    EXPECT_EQ(watch.Stop(signal), 0);
    for (const std::string& name : dir.Names()) EXPECT_FALSE(name.starts_with("~QM")) << name;
  }
}

TEST(ReportWatch, BadUsageEndsAtOnce) {
  SeasonDir dir;
  dir.Write("WEEK01.STN", Race("Avery Ashgrove"));
  const SeasonDir::Outcome run = dir.Run("report --watch WEEK09");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("'WEEK09' is not a standings file"), std::string::npos) << run.err;
  EXPECT_EQ(dir.Run("report --watch -C no-such-folder").status, 1);
}

}  // namespace
}  // namespace qm::testing
