#include "app/program.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>

#include "app/exit_status.h"
#include "app/flow.h"
#include "app/host_factory.h"
#include "app/options.h"
#include "app/report_command.h"
#include "app/result_races.h"
#include "app/shortcuts.h"
#include "host/headless/scripted_host.h"

namespace qm {

namespace {

int RunFlow(Host& host, bool echo_messages) {
  Console console(host);
  ProgramFlow flow(console, QM_MAINTAINER_CONTACT, echo_messages);
  try {
    return flow.Run();
  } catch (const ScriptExhausted&) {
    return flow.ReportWaitingError() ? kExitErrorScreen : kExitScriptDone;
  }
}

int BadScript(const std::string& path, const ScriptError& error) {
  if (error.line == 0) {
    std::fprintf(stderr, "quillmark: %s: '%s'\n", error.message.c_str(), path.c_str());
  } else {
    std::fprintf(stderr, "quillmark: %s:%d: %s\n", path.c_str(), error.line, error.message.c_str());
  }
  return kExitUsage;
}

// Runs the flow on the host the options choose: the automation mode with a
// script, the window without.
int RunHosted(const Options& options) {
  const bool scripted = options.mode == Options::Mode::kScript;
  std::unique_ptr<Host> host;
  try {
    host = CreateHost(scripted ? std::optional(options.script_path) : std::nullopt);
  } catch (const ScriptError& error) {
    return BadScript(options.script_path, error);
  } catch (const NoDisplayError& error) {
    std::fprintf(stderr, "quillmark: no display available (%s); try --script FILE\n", error.what());
    return kExitUsage;
  }
  PadTheHeapsForOneRun();
  try {
    return RunFlow(*host, scripted);
  } catch (const ScriptError& error) {
    // A shot or grid step whose file cannot be written is a bad script line.
    return BadScript(options.script_path, error);
  }
}

// Prints the text of --help or --version; a standard output that cannot take
// it (a full disk) fails the run.
int PrintOut(const std::string& text) {
  std::cout << text << std::flush;
  if (std::cout) return 0;
  std::fprintf(stderr, "quillmark: cannot write to standard output\n");
  return 1;
}

}  // namespace

int RunProgram(const std::vector<std::string>& args) {
  Options options = ParseOptions(args);
  switch (options.mode) {
    case Options::Mode::kHelp:
      return PrintOut(UsageText() + "\n" + ShortcutHelpText());
    case Options::Mode::kVersion:
      return PrintOut(std::string("quillmark ") + QM_VERSION + "\n");
    case Options::Mode::kReportHelp:
      return PrintOut(options.help);
    case Options::Mode::kUsageError:
      std::fprintf(stderr, "quillmark: %s\n%s", options.error.c_str(), options.help.c_str());
      return kExitUsage;
    case Options::Mode::kReport:
      return RunReport(options.report);
    case Options::Mode::kRules:
      return RunRules(options.rules_dir);
    case Options::Mode::kRaces:
      return RunRaces(options.rules_dir);
    case Options::Mode::kScript:
    case Options::Mode::kInteractive:
      break;
  }
  return RunHosted(options);
}

}  // namespace qm
