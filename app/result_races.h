// The races of the sims' result files in a season folder, beside its
// standings files: read through the file layer, assembled over the folder,
// and given to the one calculation as races whose rows are already read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/files.h"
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

// `quillmark races` lines: "NAME: FORMAT, SESSION, N cars, TRACK, DATE"
// (track and date where the file has them), and "left out: FILE: REASON".
std::string RaceLine(const FolderRace& race);
std::string LeftOutLine(const LeftOutResult& left_out);

// `quillmark races`: prints the folder's races, then the files left out.
// Returns 0, or 1 with the message on stderr when the folder cannot be read.
int RunRaces(const std::string& season_dir);

}  // namespace qm
