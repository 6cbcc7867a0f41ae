/*
 * Turns the command line into one Options value: a mode and the data that mode needs. ParseOptions
 * builds a Parser, whose constructor binds the CLI11 options to the parser's own fields, lets
 * CLI11 fill them and then picks the mode from what was parsed. CLI11's parse errors are caught
 * there and come back as kUsageError with a message and a help text. The help texts take their
 * lists of formats and script steps from the tables that define them, so a new entry appears
 * without an edit here.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "discovery/validation.h"
#include "files/files.h"
#include "host/headless/scripted_host.h"
#include "publish/exports.h"
#include "season/export_formats.h"

namespace qm {

namespace {

constexpr char kReportDescription[] =
    "Computes the season of a folder's standings files and sims' result files\n"
    "exactly as Calculate Points does in the window and writes it in the chosen\n"
    "formats, touching no working file. Exit status: 0 everything written, 1 the season could not "
    "be computed\n"
    "or an output could not be written, 2 bad usage.";

constexpr char kRulesDescription[] =
    "Prints the rules the season folder's quillmark.toml sets (the fixed rules\n"
    "when it has none) as a complete settings file, every key with a comment:\n"
    "'quillmark rules > quillmark.toml' starts a league's file. Exit status: 0\n"
    "printed, 1 the settings file cannot be used, 2 bad usage.";

constexpr char kRacesDescription[] =
    "Lists the races of the sims' result files in the season folder, one line\n"
    "each: the name that chooses it (in 'quillmark report RACE' and the [races]\n"
    "of quillmark.toml), its format, session, cars, track and date where the\n"
    "file has them; then every file left out, with the reason. Exit status: 0\n"
    "listed, 1 the folder cannot be read, 2 bad usage.";

constexpr char kOutputHelp[] =
    "where the outputs go (default: the season folder;\n"
    "created when missing)";
// `text` broken into lines of at most `width` characters, each but the first
// after `indent`.
std::string Wrapped(std::string_view text, size_t width, std::string_view indent = "") {
  // The indent comes on top of `width`, so a caller has to leave room for both. The first line
  // gets none, because it continues text that already stands in the column.
  std::string out;
  for (const std::string& line : WrapText(text, width)) {
    out += (out.empty() ? "" : "\n" + std::string(indent)) + line;
  }
  return out;
}

// The help of -f, in the column of the options' help.
std::string FormatsHelp() {
  // No indent is passed: CLI11 itself moves the later lines of an option's description to its help
  // column.
  constexpr size_t kHelpWidth = 45;
  return Wrapped("comma-separated list of " + ExportFormatNames() +
                     " (default: txt and the formats of the settings file; -f may be repeated)",
                 kHelpWidth);
}

constexpr char kWatchHelp[] =
    "keep running and publish again whenever a\n"
    "standings file, sim result file or quillmark.toml\n"
    "of the season folder is written, renamed or\n"
    "removed; SIGINT or SIGTERM ends it with status 0\n"
    "(-v: one line per publish)";

constexpr char kRacesHelp[] =
    "the races in the order they are scored, each a\n"
    "standings file of the season folder (any case;\n"
    ".STN may be left out) or a sim's race by the\n"
    "name 'quillmark races' prints; default: every\n"
    "standings file and sim race in name order, as\n"
    "Select All chooses them (the first 500)";

// The options write into the fields of this object through references taken in the constructor, so
// a Parser has to stay in place from its construction until the last field is read. The three App
// pointers belong to `app` and live as long as it does.
struct Parser {
  CLI::App app{"Racing season standings and statistics", "quillmark"};
  CLI::App* report = nullptr;
  CLI::App* rules = nullptr;
  std::string rules_dir;
  CLI::App* races = nullptr;
  std::string races_dir;
  int help = 0;
  int version = 0;
  std::vector<std::string> script;
  ReportOptions report_options;

  Parser() {
    // The program's own --help text; -h is no option.
    app.set_help_flag();
    // Stray words are collected instead of raising an error, so that ParseOptions can fetch them
    // with remaining() and word the message itself. The subcommands refuse them, which arrives as
    // an ExtrasError.
    app.allow_extras();
    // An int field makes CLI11 count the flag: --help given twice leaves 2 here, which
    // ParseOptions then rejects as more than one mode.
    app.add_flag("--help", help);
    app.add_flag("--version", version);
    app.add_option("--script", script)->expected(1);

    report = Subcommand("report", "Write the season's standings and statistics", kReportDescription,
                        report_options.season_dir);
    report->add_option("-o", report_options.output_dir, kOutputHelp)->option_text("DIR");
    // Each -f takes one word, its list split at the commas, so that the races
    // after it stay races; the lists of a repeated -f add up.
    report->add_option("-f", report_options.formats, FormatsHelp())
        ->option_text("FORMATS")
        ->delimiter(',')
        ->allow_extra_args(false)
        ->check(CLI::IsMember(ReportFormats()));
    report->add_flag("-v", report_options.verbose, "one line per file written");
    report->add_flag("--watch", report_options.watch, kWatchHelp);
    report->add_option("RACE", report_options.races, kRacesHelp)->option_text(" ");

    rules = Subcommand("rules", "Print the league rules of a folder", kRulesDescription, rules_dir);
    races = Subcommand("races", "List the races of the sims' result files", kRacesDescription,
                       races_dir);
  }

  // A subcommand with its own help and the season folder as -C.
  CLI::App* Subcommand(const std::string& name, const std::string& summary, const char* footer,
                       std::string& season_dir) {
    // `season_dir` is bound by reference, so it must be a field that lives as long as the command.
    CLI::App* command = app.add_subcommand(name, summary);
    // With an empty description the help opens with the usage line; the long text follows the
    // options as the footer.
    command->description("");
    command->footer(footer);
    command->allow_extras(false);
    command->set_help_flag("-h,--help", "show this text");
    // A subcommand inherits the formatter of its parent, so this width holds for all of them, not
    // for this command alone.
    command->get_formatter()->column_width(14);
    command->add_option("-C", season_dir, "the season folder (default: .)")->option_text("DIR");
    return command;
  }
};

// CLI11 names a subcommand alone in its usage line.
std::string SubcommandHelp(const CLI::App& command) {
  std::string help = command.help();
  const std::string usage = "Usage: " + command.get_name();
  // Turns "Usage: report" into "Usage: quillmark report". If CLI11 words the line differently,
  // nothing is found and its help is returned unchanged.
  const size_t at = help.find(usage);
  if (at != std::string::npos) {
    help.replace(at, usage.size(), "Usage: quillmark " + command.get_name());
  }
  return help;
}

std::string ReportHelp(const Parser& parser) { return SubcommandHelp(*parser.report); }

// The help of the subcommand the arguments name.
std::string HelpOf(const Parser& parser) {
  // The report help is the fallback, so a new subcommand needs its own test here or its help
  // request shows the report's text.
  if (parser.races->parsed()) return SubcommandHelp(*parser.races);
  return parser.rules->parsed() ? SubcommandHelp(*parser.rules) : ReportHelp(parser);
}

// After a usage error of a subcommand: its usage line and where the rest is
// explained.
std::string UsageHint(const std::string& command, const std::string& synopsis) {
  const std::string name = "quillmark " + command;
  return "Usage: " + name + " " + synopsis + "\nTry '" + name + " --help' for more.\n";
}
std::string UsageHint(const CLI::App& command, const std::string& synopsis) {
  return UsageHint(command.get_name(), synopsis);
}
constexpr char kReportSynopsis[] = "[-C DIR] [-o DIR] [-f FORMATS] [-v] [--watch] [RACE ...]";
// Serves `races` as well, which also takes just the season folder.
constexpr char kRulesSynopsis[] = "[-C DIR]";

// A parse error in the program's words: an option given without its value,
// words that the command does not take; any other as CLI11 says it.
std::string UsageMessage(const CLI::ParseError& error) {
  const std::string what = error.what();
  const auto code = static_cast<CLI::ExitCodes>(error.get_exit_code());
  // CLI11 begins this message with the option's name and a colon, so the text before the first
  // colon tells which option lacks its value. An option not listed here falls through to CLI11's
  // own wording at the end.
  if (code == CLI::ExitCodes::ArgumentMismatch) {
    const std::string option = what.substr(0, what.find(':'));
    if (option == "-C") return "-C needs the season folder";
    if (option == "-o") return "-o needs the folder the outputs go to";
    if (option == "-f") return "-f needs a comma-separated list of " + ExportFormatNames();
  }
  if (code == CLI::ExitCodes::ExtrasError) {
    // CLI11 lists the words last to first (it is given them reversed, see
    // ParseOptions): the last word is the first one given.
    return "unknown argument '" + what.substr(what.find_last_of(' ') + 1) + "'";
  }
  return what;
}

// Without `help` the usage of the whole program goes with the message; errors of a subcommand pass
// its short hint instead.
Options UsageError(std::string error, std::string help = UsageText()) {
  Options options;
  options.mode = Options::Mode::kUsageError;
  options.error = std::move(error);
  options.help = std::move(help);
  return options;
}

// Each format once, in the order first given; none without -f (the report
// then writes txt and the formats of the league's rules).
std::vector<std::string> ChosenFormats(const std::vector<std::string>& given) {
  std::vector<std::string> formats;
  for (const std::string& format : given) {
    // The search keeps the order of first mention, which a sort would lose: x, y, x becomes x, y.
    if (std::find(formats.begin(), formats.end(), format) == formats.end()) {
      formats.push_back(format);
    }
  }
  return formats;
}

// Adds the check CLI11 does not make: a race is a name within the season folder, so the first one
// holding a path separator ends in a usage error. Whether the race exists is not looked at here.
Options ReportUsage(const Parser& parser) {
  for (const std::string& race : parser.report_options.races) {
    if (race.find_first_of(kPathSeparators) != std::string::npos) {
      return UsageError(
          "report: race '" + race + "' is a path; give the folder with -C and the race by its name",
          UsageHint(*parser.report, kReportSynopsis));
    }
  }
  Options options;
  options.mode = Options::Mode::kReport;
  options.report = parser.report_options;
  // The copied options still hold repeats from -f, so their list is replaced by the one without
  // them.
  options.report.formats = ChosenFormats(parser.report_options.formats);
  return options;
}

}  // namespace

const std::vector<std::string>& ReportFormats() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid. The parser checks -f against this same list.
  static const std::vector<std::string> kFormats = [] {
    std::vector<std::string> names;
    for (const ExportFormatInfo& format : kExportFormats) names.emplace_back(format.name);
    return names;
  }();
  return kFormats;
}

Options ParseOptions(const std::vector<std::string>& args) {
  Options options;
  // A fresh Options is in the interactive mode, so an empty command line needs no parser.
  if (args.empty()) return options;
  Parser parser;
  // CLI11 takes the arguments last to first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    // CLI11 consumes the vector it is given; `args` itself stays whole for the messages below.
    parser.app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // Only the help flag of a subcommand gets here, since the program's own --help is a plain
    // counted flag. The one mode serves all the subcommands, told apart by the text in `help`.
    options.mode = Options::Mode::kReportHelp;
    options.help = HelpOf(parser);
    return options;
  } catch (const CLI::ParseError& error) {
    // A subcommand counts as parsed once its name has been met, even when its own arguments then
    // fail, so the error can be laid to the right command.
    if (parser.report->parsed())
      return UsageError("report: " + UsageMessage(error),
                        UsageHint(*parser.report, kReportSynopsis));
    if (parser.rules->parsed()) {
      return UsageError("rules: " + UsageMessage(error), UsageHint(*parser.rules, kRulesSynopsis));
    }
    if (parser.races->parsed()) {
      return UsageError("races: " + UsageMessage(error), UsageHint(*parser.races, kRulesSynopsis));
    }
    // No subcommand was met, so with --script among the words the failure is put down to its
    // value, as when it stands last with no file after it.
    if (std::find(args.begin(), args.end(), "--script") != args.end()) {
      return UsageError("--script needs exactly one FILE");
    }
    return UsageError(error.what());
  }

  const std::vector<std::string> extras = parser.app.remaining();
  // Counts the modes asked for, so that combinations can be refused. "--help --version" gives 1 +
  // 1 = 2 and ends as unknown argument '--help', the first word given.
  const int modes = parser.help + parser.version + static_cast<int>(parser.script.size()) +
                    (parser.report->parsed() ? 1 : 0) + (parser.rules->parsed() ? 1 : 0) +
                    (parser.races->parsed() ? 1 : 0);
  // Tested before the general cases, so that "--script FILE --help", where `modes` is 2, gets the
  // message about the script and not one about an unknown argument.
  if (!parser.script.empty() && (!extras.empty() || modes > 1)) {
    return UsageError("--script needs exactly one FILE");
  }
  if (!extras.empty()) return UsageError("unknown argument '" + extras.front() + "'");
  if (modes > 1) return UsageError("unknown argument '" + args.front() + "'");
  if (parser.report->parsed()) return ReportUsage(parser);
  if (parser.rules->parsed()) {
    options.mode = Options::Mode::kRules;
    options.rules_dir = parser.rules_dir;
    return options;
  }
  if (parser.races->parsed()) {
    options.mode = Options::Mode::kRaces;
    options.rules_dir = parser.races_dir;
    return options;
  }
  if (parser.help == 1) {
    options.mode = Options::Mode::kHelp;
  } else if (parser.version == 1) {
    options.mode = Options::Mode::kVersion;
  } else {
    options.mode = Options::Mode::kScript;
    options.script_path = parser.script.front();
  }
  return options;
}

// The entry of the report command in the program's usage, from its column.
std::string ReportEntry() {
  // The indent is as wide as the "  report         " before the entry in UsageText, 17 characters,
  // so full lines end at column 72. A change of that column has to be made in both places.
  constexpr size_t kEntryWidth = 55;
  return Wrapped("compute the season without a window and write it as " + ExportFormatWhats() +
                     "; 'quillmark report --help' explains its options",
                 kEntryWidth, "                 ");
}

// The script steps of the usage, separated by bars, as lines of at most
// kStepsWidth characters after their indent.
std::string ScriptStepLines() {
  constexpr size_t kStepsWidth = 56;
  constexpr std::string_view kIndent = "                   ";
  std::string out;
  std::string line;
  for (const std::string_view step : ScriptStepSynopses()) {
    // The 3 is the " | " between steps: after 50 characters a step of 3 still fits (56), one of 4
    // starts a new line. A step longer than the limit is never split and gets a line of its own.
    // The test for an empty line keeps a blank one from being written before it.
    if (!line.empty() && line.size() + 3 + step.size() > kStepsWidth) {
      out += std::string(kIndent) + line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " | ") + std::string(step);
  }
  return out + std::string(kIndent) + line + "\n";
}

// The synopses and exit statuses are written out by hand: a change to kReportSynopsis,
// kRulesSynopsis or the constants in app/exit_status.h needs the same change here.
std::string UsageText() {
  return "Usage: quillmark [--script FILE | --help | --version]\n"
         "       quillmark report [-C DIR] [-o DIR] [-f FORMATS] [-v] [--watch] [RACE ...]\n"
         "       quillmark rules [-C DIR]\n"
         "       quillmark races [-C DIR]\n"
         "\n"
         "Quillmark reads the standings files (*.STN) and the sims' result files of\n"
         "the directory it is started in, lets you choose the races of a season,\n"
         "scores them and shows the standings, eleven statistic rankings and a page\n"
         "per driver. Reports are written as text files into the same directory.\n"
         "\n"
         "  --script FILE  run without a window, taking the pointer and keyboard\n"
         "                 input from FILE, one step per line:\n" +
         ScriptStepLines() +
         "  --help         show this text\n"
         "  --version      show the version\n"
         "  report         " +
         ReportEntry() +
         "\n"
         "  rules          print the league rules of the folder (quillmark.toml, or\n"
         "                 the fixed rules) as a complete, commented settings file\n"
         "  races          list the races of the sims' result files in the folder\n"
         "                 and the files left out, with the reason\n"
         "\n"
         "Exit status: 0 ended through the clean-up, 1 ended through the error\n"
         "screen, 2 bad usage or bad script line (or no display), 3 the script ran\n"
         "out. The report command: 0 written, 1 not computed or not written, 2 bad\n"
         "usage.\n";
}

// Takes the command by its plain name because no Parser exists any more at this point; the text
// equals the hint ParseOptions gives for the report command.
std::string ReportUsageHint() { return UsageHint("report", kReportSynopsis); }

}  // namespace qm
