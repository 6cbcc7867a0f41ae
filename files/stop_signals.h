// Requests from outside to stop: SIGTERM, SIGINT and SIGHUP (the terminal was
// closed); on Windows Ctrl+C, Ctrl+Break, the console closed, the user
// logging off and the system shutting down. The program answers the first
// one as the Exit button, through its clean-up; a second one of the same kind
// ends the process at once.
#pragma once

namespace qm {

// Installs the handlers; the first signal only sets a flag that the host reads
// at its next poll or wait.
void CatchStopSignals();
bool StopRequested();
#ifdef _WIN32
// An event (a HANDLE) that is set, and stays so, once a stop is requested,
// for a wait on handles; null before CatchStopSignals.
void* StopRequestEvent();
// What the console's control handler makes of `event` (CTRL_C_EVENT, ...):
// true when it is taken as the stop request, false when the system is to
// end the process as it does by default (the second event of a kind). After
// the console closed or the session ends the handler then holds the system's
// thread, so that the clean-up runs before the system ends the process.
bool AnswerStopEvent(unsigned long event);
// The same for a command without a clean-up stage (RemoveTemporaryFilesOnStop):
// the held temporary files are removed, and the system ends the process.
bool AnswerStopEventRemovingFiles(unsigned long event);
#else
// A descriptor that turns readable, and stays so, once a stop is requested,
// for a wait on descriptors; -1 before CatchStopSignals or when the system
// gave no pipe.
int StopRequestDescriptor();
#endif

// Sleeps `ms` milliseconds of real time, or less when a stop is requested.
void SleepUnlessStopped(int ms);

// For a command without a clean-up stage (the report): a stop request
// removes the temporary files the process holds (temporary_files.h) and then
// ends it as the signal does by default; one that was ignored when the
// program started (nohup) stays ignored. A file grown past the size limit
// (ulimit -f) fails its write as on a full disk instead of ending the
// process: SIGXFSZ is ignored.
void RemoveTemporaryFilesOnStop();

}  // namespace qm
