// The races of a season folder's sim result files, pure logic over bytes the
// caller has read: every race session of every file is one race; the same
// race read twice is left out; a race without a grid takes its starting
// positions from qualifying; files no reader takes or that a reader refuses
// are listed with the reason.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "readers/reader_support.h"  // StartedFromFileName, the stamp of a file name
#include "readers/result_file.h"

namespace qm {

struct FolderFile {
  std::string name;  // the file's name in the folder, with its extension
  std::string bytes;
};

// One race of the folder: what `quillmark races` lists and the scoring reads.
struct FolderRace {
  // What chooses the race: the file's base name, and for a file of several
  // races a blank and the session's name ("iracing-result-52110 HEAT 1").
  std::string name;
  std::string file;
  std::string_view format;
  std::string_view id_scope;
  // Its rows with the grid filled in where the file had none; `started`
  // from the file's name where its contents have no time stamp.
  ResultSession session;
};

// A file, or one race session of it, that gives no race.
struct LeftOutResult {
  std::string file;
  std::string session;  // empty: the whole file
  std::string reason;
  // A file a reader refused (or too large to read): a bad file, which the
  // report warns of; not one that no reader takes, a duplicate or a file of
  // qualifying only.
  bool refused = false;
};

struct FolderResults {
  // By file name, the races of one file in the order they ran.
  std::vector<FolderRace> races;
  std::vector<LeftOutResult> left_out;
};

// Reads every file with the reader that takes it, then AssembleRaces.
FolderResults ReadResultFolder(std::span<const FolderFile> files);

// Puts the bytes of file `at` of the names given into `bytes`; returns why
// the file cannot be read, or an empty text.
using ReadFolderFile = std::function<std::string(size_t at, std::string& bytes)>;

// The same for the files `names`, each read by `read` when its turn comes
// and dropped once its reader is done, a few files at a time: a folder's
// bytes are never held all at once. A file that cannot be read is left out,
// refused, with the reason `read` gives.
FolderResults ReadResultFolder(std::span<const std::string> names, const ReadFolderFile& read);

// A file as its reader gave it.
struct NamedResultFile {
  std::string name;  // with its extension
  ResultFile result;
};

// The races of files already read, by file name: time stamps from the names
// where the contents have none, names, the same race once, grids.
FolderResults AssembleRaces(std::vector<NamedResultFile> files);

// Rows of the same driver id in the same sim are one driver: every such row
// takes the name of the last of `races` (in scoring order) that has the id.
// Rows without an id keep their names, and join a driver by name.
void NameDriversById(std::span<FolderRace> races);

}  // namespace qm
