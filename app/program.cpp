#include "app/program.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/flow.h"
#include "app/options.h"
#include "host/headless/scripted_host.h"
#include "host/sdl/sdl_host.h"

namespace qm {

namespace {

int RunFlow(Host& host) {
  Console console(host);
  ProgramFlow flow(console, QM_MAINTAINER_CONTACT);
  return flow.Run();
}

int BadScriptLine(const std::string& path, const ScriptError& error) {
  std::fprintf(stderr, "quillmark: %s:%d: %s\n", path.c_str(), error.line, error.message.c_str());
  return kExitUsage;
}

int RunScript(const std::string& path) {
  std::error_code stat_error;
  std::ifstream in(path, std::ios::binary);
  // A directory opens as a stream that reads as empty.
  if (!in || std::filesystem::is_directory(path, stat_error)) {
    std::fprintf(stderr, "quillmark: cannot read script '%s'\n", path.c_str());
    return kExitUsage;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<ScriptStep> steps;
  try {
    steps = ParseScript(text.str());
  } catch (const ScriptError& error) {
    return BadScriptLine(path, error);
  }
  ScriptedHost host(std::move(steps));
  try {
    return RunFlow(host);
  } catch (const ScriptExhausted&) {
    return kExitScriptDone;
  } catch (const ScriptError& error) {
    // A shot or grid step whose file cannot be written is a bad script line.
    return BadScriptLine(path, error);
  }
}

int RunInteractive() {
  std::unique_ptr<Host> host;
  try {
    host = CreateSdlHost();
  } catch (const NoDisplayError& error) {
    std::fprintf(stderr, "quillmark: no display available (%s); try --script FILE\n",
                 error.what());
    return kExitUsage;
  }
  return RunFlow(*host);
}

}  // namespace

int RunProgram(const std::vector<std::string>& args) {
  Options options = ParseOptions(args);
  switch (options.mode) {
    case Options::Mode::kHelp:
      std::cout << UsageText();
      return 0;
    case Options::Mode::kVersion:
      std::cout << "quillmark " << QM_VERSION << "\n";
      return 0;
    case Options::Mode::kUsageError:
      std::fprintf(stderr, "quillmark: %s\n%s", options.error.c_str(), UsageText().c_str());
      return kExitUsage;
    case Options::Mode::kScript:
      return RunScript(options.script_path);
    case Options::Mode::kInteractive:
      break;
  }
  return RunInteractive();
}

}  // namespace qm
