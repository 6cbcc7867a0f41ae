// The races of the sims' result files in a season folder, beside its
// standings files: read through the file layer, assembled over the folder,
// and given to the one calculation as races whose rows are already read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/files.h"
#include "readers/result_folder.h"
#include "season/calculation.h"

namespace qm {

// True for a file the program writes itself (working files, text reports,
// exports, the settings file, temporary files): never a sim's result file.
bool IsProgramsOwnFile(std::string_view name);

// Every file of the folder that is neither a standings file nor the
// program's own, offered to the readers by its content; each is read up to
// the readers' size limit.
FolderResults ReadSeasonResults(const DataFiles& files);

// A race of a result file as the calculation takes it: named by its full
// name (which the settings file's [races] keys take too), its rows those the
// reader gave.
RaceSource ResultRaceSource(FolderRace race);

// A race that the selection screen and the report can choose: a standings
// file by its shown name, or a race of a sim's result file.
struct OfferedRace {
  std::string name;
  FolderRace* result = nullptr;  // its rows are moved out when it is scored
};

// The standings files (`listed`, their shown names) and the result races in
// name order, the races of one file as they ran: the first kMaxOfferedFiles,
// which is as many races as a season holds.
std::vector<OfferedRace> OfferedRaces(const std::vector<std::string>& listed,
                                      FolderResults& results);

// The line that says a folder holds more races than are offered: more
// standings files than a listing takes (`standings_found` of them), or as
// many races in all beside the result races; empty when all are offered.
std::string OfferedLimitMessage(size_t standings_found, const FolderResults& results);

// The chosen races as the calculation takes them, in order of choice,
// drivers of the result races named by their ids; standings files without
// the heading are added to `left_out`.
std::vector<RaceSource> ChosenSources(const DataFiles& season_files,
                                      const std::vector<OfferedRace>& chosen,
                                      std::vector<std::string>& left_out);

// `quillmark races` lines: "NAME: FORMAT, SESSION, N cars, TRACK, DATE"
// (track and date where the file has them), and "left out: FILE: REASON".
std::string RaceLine(const FolderRace& race);
std::string LeftOutLine(const LeftOutResult& left_out);

// `quillmark races`: prints the folder's races, then the files left out.
// Returns 0, or 1 with the message on stderr when the folder cannot be read.
int RunRaces(const std::string& season_dir);

}  // namespace qm
