/*
 * Runs the built program and other command-line tools as child processes for the tests, and makes
 * the text those tests feed in or compare with. Two routes lead to the program: a shell command
 * that blocks until it ends, and a fork and exec that hands back a pid to pass to WaitForExit. On
 * both, the program works inside the test's folder, finds its input already ended, and writes its
 * output to files there.
 */
#include "tests/app/season_dir.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace qm::testing {

namespace {

// The program's standard input in a shell command: an empty pipe, so a read
// ends at once and nothing outside the folder is opened.
constexpr char kNoInput[] = ": | ";

}  // namespace

SeasonDir::Outcome SeasonDir::Run(const std::string& args) const {
  // The pipe binds tighter than &&, so a failed cd skips the program, and otherwise the pipeline's
  // status is that of its last command, the program.
  const std::string command = "cd '" + path() + "' && " + kNoInput + "'" + QM_BINARY + "' " + args +
                              " >run-stdout.txt 2>run-stderr.txt";
  const int status = std::system(command.c_str());
  Outcome run;
  // This is the shell's status: a program killed by a signal normally shows up here as a number
  // above 128, not as -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = Read("run-stdout.txt");
  run.err = Read("run-stderr.txt");
  // Removed once read, so the folder keeps only what the program itself left.
  std::filesystem::remove(File("run-stdout.txt"));
  std::filesystem::remove(File("run-stderr.txt"));
  return run;
}

int SeasonDir::RunScript(const std::string& script, std::string* stderr_text) const {
  Write("steps.script", script);
  std::string command = "cd '" + path() + "' && " + kNoInput + "'" + QM_BINARY +
                        "' --script steps.script >stdout.txt 2>stderr.txt";
  int status = std::system(command.c_str());
  // Unlike after Run, both output files stay in the folder.
  if (stderr_text) *stderr_text = Read("stderr.txt");
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

pid_t SeasonDir::StartScript(const std::string& script) const {
  Write("steps.script", script);
  return Start({"--script", "steps.script"});
}

pid_t SeasonDir::Start(const std::vector<std::string>& args) const {
  // The pointers borrow from `args`, and the vector is filled before the fork because allocating
  // in the child would not be async-signal-safe.
  std::vector<char*> argv = {const_cast<char*>("quillmark")};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // No input: the read end of a pipe whose write end is closed.
  int input[2];
  if (::pipe(input) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Only async-signal-safe calls until the exec.
    const int in = input[0];
    ::close(input[1]);
    // The folder must change first, since the output names below are relative.
    if (::chdir(path().c_str()) != 0) ::_exit(127);
    const int out = ::open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    // The signals as a program started from a terminal finds them.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) ::signal(signal, SIG_DFL);
    // Blocked and ignored signals survive an exec, so without these resets the program might never
    // react to a signal the test sends.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execv(QM_BINARY, argv.data());
    ::_exit(127);
  }
  ::close(input[0]);
  ::close(input[1]);
  return pid;
}

int SeasonDir::WaitForExit(pid_t pid) {
  int status = 0;
  // This also reaps the child, so a pid can be waited for only once.
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> SeasonDir::GridLines(const std::string& name) const {
  std::vector<std::string> lines;
  std::stringstream text(Read(name));
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

std::string Shell(const std::string& command, int* status) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    if (status) *status = -1;
    return output;
  }
  char buffer[4096];
  // Reading to the end before pclose keeps a command with much output from blocking on a full
  // pipe.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int ended = ::pclose(pipe);
  if (status) *status = WIFEXITED(ended) ? WEXITSTATUS(ended) : -1;
  return output;
}

bool Runs(const std::string& command) {
  int status = -1;
  Shell(command + " 2>&1", &status);
  return status == 0;
}

void CopySample(const std::string& folder) {
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(QM_SOURCE_DIR) + "/data/sample")) {
    if (entry.path().extension() == ".STN") {
      std::filesystem::copy_file(entry.path(),
                                 std::filesystem::path(folder) / entry.path().filename());
    }
  }
}

std::string Chromium(const ScratchDir& dir, const std::string& args) {
  const std::string profile = dir.File("chromium");
  // Its home too is in the test's folder: it keeps a crash folder and a
  // settings cache there. As root it runs only without its sandbox.
  return Shell("HOME='" + dir.path() + "' XDG_CONFIG_HOME='" + profile + "' XDG_CACHE_HOME='" +
               profile + "' timeout 120 chromium --headless " +
               (::geteuid() == 0 ? "--no-sandbox " : "") + "--disable-gpu --user-data-dir='" +
               profile + "' " + args + " 2>>'" + dir.File("chromium.log") + "'");
}

std::string StandingsFile(const std::vector<Car>& cars) {
  std::string file =
      "Test Series\r\nTest Raceway\r\n\r\n"
      "Fin Str      Driver                     Laps  Led     Prize      Status\r\n";
  for (const Car& car : cars) {
    // A UTF-8 name is lined up by its characters, as an editor saves it.
    const auto characters = static_cast<size_t>(
        std::count_if(car.name.begin(), car.name.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    // "José" is 5 bytes but 4 characters, so it gets 20 blanks; the min keeps the unsigned
    // subtraction from wrapping on names over 24.
    const std::string name = car.name + std::string(24 - std::min<size_t>(characters, 24), ' ');
    char line[200];
    std::snprintf(line, sizeof line, "%2d  %2d  12   %s %6d%5d%8d%7s%s\r\n", car.finish, car.start,
                  name.c_str(), car.laps_run, car.laps_led, 1000, "", car.status.c_str());
    file += line;
  }
  return file;
}

std::vector<std::string> ExpectedGrid(const std::vector<GridText>& texts) {
  std::vector<std::string> grid(25, std::string(80, ' '));
  for (const GridText& text : texts) {
    // Rows and columns count from 1, and later texts overwrite earlier ones. A text must end by
    // column 80: four characters at column 79 would replace two and stretch the line to 82.
    grid[text.row - 1].replace(text.col - 1, text.text.size(), text.text);
  }
  return grid;
}

}  // namespace qm::testing
