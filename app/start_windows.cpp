// A start on Windows. quillmark.exe is a console program: started from a
// console it behaves as on Linux. Started from Explorer or the Start menu the
// system made a console for it alone, which would only stand empty behind
// the window: it is let go, and the season folder comes from the desktop.
#include "app/start.h"

#include <windows.h>
// After windows.h, which they need.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <shobjidl.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/run_error.h"
#include "files/files.h"
#include "files/wide_text.h"

namespace qm {

namespace {

// Where the last folder chosen is kept: %APPDATA%\Quillmark\last-folder.txt.
constexpr char kLastFolderFile[] = "last-folder.txt";

std::vector<std::string> CommandLineArguments() {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; wide != nullptr && i < count; ++i) args.push_back(Utf8FromWide(wide[i]));
  ::LocalFree(wide);
  return args;
}

// True when the system made the console for this program alone (a start
// from the desktop) and it shows there; a run whose output goes to a file or
// pipe, or shares its console with a shell, is a command-line run.
// Under Wine the console is the terminal it was started in, whose shell is no
// process of the system's: the count cannot tell, and the start is taken as
// one from the terminal.
bool StartedFromDesktop() {
  DWORD processes[2];
  DWORD mode = 0;
  const HMODULE system = ::GetModuleHandleW(L"ntdll.dll");
  const bool under_wine =
      system != nullptr && ::GetProcAddress(system, "wine_get_version") != nullptr;
  return !under_wine && ::GetConsoleProcessList(processes, 2) == 1 &&
         ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode);
}

bool IsFolder(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The folder of the program's own settings, made when missing; empty when
// the system has no application data folder.
std::string SettingsFolder() {
  const DWORD size = ::GetEnvironmentVariableW(L"APPDATA", nullptr, 0);
  if (size == 0) return {};
  std::wstring app_data(size, L'\0');
  app_data.resize(::GetEnvironmentVariableW(L"APPDATA", app_data.data(), size));
  const std::string folder = Utf8FromWide(app_data) + "\\Quillmark";
  DataFiles::CreateFolders(folder);
  return folder;
}

// The folder chosen last time, empty when there is none to offer. Nothing
// here stops a start: an unreadable note only offers no folder.
std::string LastFolder() {
  try {
    const std::string settings = SettingsFolder();
    if (settings.empty()) return {};
    const DataFiles files(settings);
    if (!files.Exists(kLastFolderFile)) return {};
    const std::string folder = files.ReadAll(kLastFolderFile);
    return IsFolder(folder) ? folder : std::string();
  } catch (const RunError&) {
    return {};
  }
}

void RememberFolder(const std::string& folder) {
  try {
    const std::string settings = SettingsFolder();
    if (settings.empty()) return;
    const DataFiles files(settings);
    std::unique_ptr<OutputFile> note = files.CreateReplacing(kLastFolderFile);
    note->Write(folder);
    note->Close();
  } catch (const RunError&) {
    // Not remembered: the next start offers the folder before it.
  }
}

// Releases a COM interface on every way out of a scope.
template <typename Interface>
struct Released {
  Interface* pointer = nullptr;
  ~Released() {
    if (pointer != nullptr) pointer->Release();
  }
};

// The folder the user picks in the system's folder dialog, `offered` shown
// first; empty when the dialog was cancelled or cannot open.
std::string PickFolder(const std::string& offered) {
  if (FAILED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {
    return {};
  }
  std::string chosen;
  {
    Released<IFileOpenDialog> dialog;
    if (FAILED(::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_PPV_ARGS(&dialog.pointer)))) {
      ::CoUninitialize();
      return {};
    }
    FILEOPENDIALOGOPTIONS options = 0;
    dialog.pointer->GetOptions(&options);
    dialog.pointer->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    dialog.pointer->SetTitle(L"Quillmark: choose the season folder");
    Released<IShellItem> start;
    if (!offered.empty() &&
        SUCCEEDED(::SHCreateItemFromParsingName(WideFromUtf8(offered).c_str(), nullptr,
                                                IID_PPV_ARGS(&start.pointer)))) {
      dialog.pointer->SetFolder(start.pointer);
    }
    Released<IShellItem> result;
    wchar_t* path = nullptr;
    if (SUCCEEDED(dialog.pointer->Show(nullptr)) &&
        SUCCEEDED(dialog.pointer->GetResult(&result.pointer)) &&
        SUCCEEDED(result.pointer->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
      chosen = Utf8FromWide(path);
      ::CoTaskMemFree(path);
    }
  }
  ::CoUninitialize();
  return chosen;
}

}  // namespace

std::optional<std::vector<std::string>> StartArguments(int /*argc*/, char** /*argv*/) {
  // UTF-8 on the console; the bytes as on Linux where the output goes to a
  // file or pipe, a line ended by LF alone.
  ::SetConsoleOutputCP(CP_UTF8);
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
  std::vector<std::string> args = CommandLineArguments();
  const bool folder_dropped = args.size() == 1 && IsFolder(args[0]);
  if (!StartedFromDesktop() || !(args.empty() || folder_dropped)) return args;

  ::FreeConsole();
  const std::string folder = folder_dropped ? args[0] : PickFolder(LastFolder());
  if (folder.empty() || !::SetCurrentDirectoryW(WideFromUtf8(folder).c_str())) {
    return std::nullopt;
  }
  if (!folder_dropped) RememberFolder(folder);
  return std::vector<std::string>{};
}

}  // namespace qm
