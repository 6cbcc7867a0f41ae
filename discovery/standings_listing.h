// The standings files of a season folder as a listing shows them: files whose
// extension is .STN in any case, each under a name an eight-character button
// can show. The file layer keeps the listing (files/files.h, ShownNameRule),
// so that reading a shown name + ".STN" reads its file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/files.h"
#include "season/season.h"  // HasStandingsExtension

namespace qm {

// The rule that a season folder's DataFiles lists its standings files by.
const ShownNameRule& StandingsFiles();

// The names that eight-character buttons show for `names`, as a listing
// shows standings files: a name that fits upper-cased, else a unique alias
// (first six characters, "~", a number), the aliases of one stem numbered
// in the order of `names`; none equal to a name in `taken`.
std::vector<std::string> ShownNamesBeside(const std::vector<std::string>& names,
                                          const std::vector<std::string>& taken);

// The shown base names of the standings files of `files` (opened with
// StandingsFiles()), sorted byte by byte, at most `max_count`. A name longer
// than 8 characters, or one that DOS could not show, gets a unique alias
// (first six characters, "~", a number); reading alias + ".STN" reads that
// file. Refreshes the folder's index of standings files.
std::vector<std::string> ListStandingsFiles(DataFiles& files, size_t max_count);

// The shown name of the standings file that a user's `name` stands for: a
// shown name or a name on disk, in any case, ".STN" given or not. Empty when
// the last listing has no such file.
std::string ShownStandingsName(const DataFiles& files, const std::string& name);

// The name on disk of the standings file that the listing shows as
// `shown_name` (its alias for a long name), extension included.
std::string StandingsDiskName(const DataFiles& files, const std::string& shown_name);

// How many standings files the last listing found, `max_count` or not.
size_t StandingsFileCount(const DataFiles& files);

}  // namespace qm
