#include "app/options.h"

namespace qm {

Options ParseOptions(const std::vector<std::string>& args) {
  Options options;
  if (args.empty()) return options;
  const std::string& first = args[0];
  if (args.size() == 1 && first == "--help") {
    options.mode = Options::Mode::kHelp;
  } else if (args.size() == 1 && first == "--version") {
    options.mode = Options::Mode::kVersion;
  } else if (args.size() == 2 && first == "--script") {
    options.mode = Options::Mode::kScript;
    options.script_path = args[1];
  } else {
    options.mode = Options::Mode::kUsageError;
    options.error = first == "--script" ? "--script needs exactly one FILE"
                                        : "unknown argument '" + first + "'";
  }
  return options;
}

std::string UsageText() {
  return "Usage: quillmark [--script FILE | --help | --version]\n"
         "\n"
         "Quillmark reads the race result files (*.STN) of the directory it is\n"
         "started in, lets you choose the races of a season, scores them and shows\n"
         "the standings, eleven statistic rankings and a page per driver. Reports\n"
         "are written as text files into the same directory.\n"
         "\n"
         "  --script FILE  run without a window, taking the pointer and keyboard\n"
         "                 input from FILE, one step per line:\n"
         "                   click X Y | clicks X Y N | move X Y | hold X Y B N\n"
         "                   idle N | key K | sleep MS | shot FILE.png | grid FILE\n"
         "  --help         show this text\n"
         "  --version      show the version\n"
         "\n"
         "Exit status: 0 ended through the clean-up, 1 ended through the error\n"
         "screen, 2 bad usage or bad script line (or no display), 3 the script ran\n"
         "out.\n";
}

}  // namespace qm
