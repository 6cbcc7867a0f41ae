// The readers of the sims whose dedicated servers write JSON results:
// Assetto Corsa, Assetto Corsa Competizione, RaceRoom and Automobilista 2.
#pragma once

#include "readers/result_file.h"

namespace qm {

extern const ResultReader kAssettoCorsaReader;
extern const ResultReader kAccReader;
extern const ResultReader kRaceRoomReader;
extern const ResultReader kAms2Reader;

}  // namespace qm
