/*
 * Runs the backup and restore command line over the KVR storage. RunStbak picks RunBackup or
 * RunRestore from the first argument and reports any exception as code 1. It prints the usage text
 * after an argument error. Both commands connect through Connect with settings from TarvoKVR.ini
 * in the program folder. Restore first checks that the folder holds a backup log and that
 * confirmation can be given, then connects, and asks for a yes at the terminal unless --yes was
 * given.
 */
#include "stbak/stbak_flow.h"

#include <filesystem>
#include <istream>
#include <ostream>

#include "core/ini_file.h"
#include "core/storage_settings.h"
#include "storage/kvr_storage.h"

namespace tarvo {

// Printed on a help request and after every argument error, and its exit codes match the constants
// below.
const char* const kStbakUsage =
    "Использование:\n"
    "  stbak -backup [КАТАЛОГ]        резервная копия хранилища в КАТАЛОГ (без него\n"
    "                                 каталог спрашивается)\n"
    "  stbak -restore КАТАЛОГ [--yes] восстановить хранилище из резервной копии в КАТАЛОГ;\n"
    "                                 на терминале задается вопрос, без терминала нужен --yes\n"
    "  stbak --help                   эта справка\n"
    "\n"
    "Подключение к хранилищу берется из раздела [StorageDB] файла TarvoKVR.ini рядом с\n"
    "программой. Код завершения: 0 выполнено, 1 ошибка, 2 неверные аргументы.\n";

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kBadUsage = 2;
// The file whose presence marks a folder as a storage backup before a restore is allowed.
constexpr const char* kBackupLog = "backup_log.txt";
constexpr const char* kRestoreQuestion =
    "Восстановить хранилище из резервной копии? Все текущие данные будут заменены.";

// Returns an empty line at end of input, and drops a trailing carriage return so CRLF input
// compares equal.
std::string ReadLine(std::istream& in) {
  std::string line;
  if (!std::getline(in, line)) return {};
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Connects with the settings file beside the program, reporting progress and failure.
bool Connect(TKVRStorage& storage, const std::string& programFolder, const TStbakConsole& console) {
  console.out << "Подключаюсь к СУБД MySQL." << std::endl;
  TIniFile ini(programFolder + "/TarvoKVR.ini");
  // Without a Port key the client library's default port is used.
  TStorageSettings defaults;
  // Passed as defaults to ReadStorageSettings. Port 0 selects the client library's default port.
  defaults.Name = "KVRST_NEW";
  defaults.Port = 0;
  const TStorageSettings s = ReadStorageSettings(ini, defaults);
  storage.Connect(s.Host, s.Login, s.Password, s.Name, s.Port);
  if (!storage.Connected()) {
    console.out << "Подключиться к СУБД не удалось!" << std::endl;
    console.err << storage.LastConnectError() << std::endl;
    return false;
  }
  console.out << "Подключился к СУБД MySQL!" << std::endl;
  return true;
}

int RunBackup(const std::vector<std::string>& args, const std::string& programFolder,
              const TStbakConsole& console) {
  // args[0] is "-backup", so at most one folder argument is accepted.
  if (args.size() > 2) return kBadUsage;
  TKVRStorage storage;
  // Connects before asking for the folder, so a failed connection ends the run before any prompt.
  if (!Connect(storage, programFolder, console)) return kFailed;
  std::string dir;
  if (args.size() > 1) {
    dir = args[1];
  } else {
    console.out << "Укажите каталог:" << std::endl;
    dir = ReadLine(console.in);
  }
  // An empty folder, typed or left at end of input, ends with code 0 and no backup.
  if (dir.empty()) return kDone;
  console.out << "Создаю BackUp в: " << dir << std::endl;
  // Only kBackupFolderError counts as a failure; any other result is reported as done.
  if (storage.Backup(dir) == kBackupFolderError) {
    console.err << "Не удалось создать каталог: " << dir << std::endl;
    return kFailed;
  }
  console.out << "BackUp создан!" << std::endl;
  return kDone;
}

// Yes only for an explicit yes typed at the terminal.
bool Confirmed(const TStbakConsole& console) {
  // Flushing makes the question appear before the answer is read.
  console.out << kRestoreQuestion << " (да/нет): " << std::flush;
  const std::string answer = ReadLine(console.in);
  // The answer must match one of these exactly, with no trimming of spaces.
  for (const char* yes : {"да", "Да", "ДА", "д", "Д", "y", "Y", "yes", "Yes", "YES"})
    if (answer == yes) return true;
  return false;
}

int RunRestore(const std::vector<std::string>& args, const std::string& programFolder,
               const TStbakConsole& console) {
  std::string dir;
  bool yes = false;
  // --yes may appear anywhere. The first non-empty argument that does not start with a dash
  // becomes the folder, and a second folder or any other dash argument gives code 2.
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--yes") yes = true;
    else if (dir.empty() && !args[i].empty() && args[i][0] != '-') dir = args[i];
    else return kBadUsage;
  }
  if (dir.empty()) return kBadUsage;
  std::error_code ec;
  // The error_code form makes an unreadable folder count as missing instead of throwing.
  if (!std::filesystem::is_regular_file(std::filesystem::path(dir) / kBackupLog, ec)) {
    console.err << "В каталоге " << dir << " нет файла " << kBackupLog
                << ": это не резервная копия хранилища. Хранилище не изменено." << std::endl;
    return kFailed;
  }
  // This is checked before connecting, so a run without a terminal fails with no contact to the
  // storage.
  if (!yes && !console.terminal) {
    console.err << kRestoreQuestion << "\nБез терминала восстановление выполняется только с ключом --yes. "
                << "Хранилище не изменено." << std::endl;
    return kFailed;
  }
  TKVRStorage storage;
  if (!Connect(storage, programFolder, console)) return kFailed;
  // The question is asked only after a successful connection.
  if (!yes && !Confirmed(console)) {
    console.out << "Восстановление отменено. Хранилище не изменено." << std::endl;
    return kFailed;
  }
  console.out << "Восстановление резервной копии хранилища из: " << dir << std::endl;
  const int result = storage.Restore(dir);
  // Only kRestoreFailed counts as a failure. Any other result is printed with its text and ends
  // with 0.
  if (result == kRestoreFailed) {
    console.err << RestoreResultText(result) << "\nХранилище оставлено таким, каким было до восстановления."
                << std::endl;
    return kFailed;
  }
  console.out << RestoreResultText(result) << std::endl;
  return kDone;
}

}  // namespace

int RunStbak(const std::vector<std::string>& args, const std::string& programFolder,
             TStbakConsole console) {
  // Empty arguments print the usage text and count as success.
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    console.out << kStbakUsage;
    return kDone;
  }
  // An unknown first argument keeps this value and leads to the usage text below.
  int status = kBadUsage;
  try {
    if (args[0] == "-backup") status = RunBackup(args, programFolder, console);
    else if (args[0] == "-restore") status = RunRestore(args, programFolder, console);
  } catch (const std::exception& e) {
    console.err << e.what() << std::endl;
    return kFailed;
  }
  // Argument errors from either command also reach this point and print the usage text.
  if (status == kBadUsage) console.err << "stbak: неверные аргументы\n\n" << kStbakUsage;
  return status;
}

}  // namespace tarvo
