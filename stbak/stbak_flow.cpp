#include "stbak/stbak_flow.h"

#include <istream>
#include <ostream>

#include "core/ini_file.h"
#include "core/number_format.h"
#include "core/storage_settings.h"
#include "storage/kvr_storage.h"

namespace tarvo {

namespace {

// The folder of the backup: the second argument, else a line read after the prompt.
std::string ChooseFolder(const std::vector<std::string>& args, std::istream& in, std::ostream& out) {
  if (args.size() > 1) return args[1];
  out << "Укажите каталог:" << std::endl;
  std::string line;
  if (!std::getline(in, line)) return {};
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

int RunStbak(const std::vector<std::string>& args, const std::string& programFolder,
             std::istream& in, std::ostream& out, std::ostream& err) {
  if (args.empty() || args[0] != "-backup") return 0;

  TKVRStorage storage;
  out << "Подключаюсь к СУБД MySQL." << std::endl;
  TIniFile ini(programFolder + "/TarvoKVR.ini");
  // Without a Port key the client library's default port is used.
  const TStorageSettings s = ReadStorageSettings(ini, {.Name = "KVRST_NEW", .Port = 0});
  storage.Connect(s.Host, s.Login, s.Password, s.Name, s.Port);
  if (!storage.Connected()) {
    out << "Подключиться к СУБД не удалось!" << std::endl;
    return 0;
  }
  out << "Подключился к СУБД MySQL!" << std::endl;
  std::string dir = ChooseFolder(args, in, out);
  if (dir.empty()) return 0;
  out << "Создаю BackUp в: " << dir << std::endl;
  try {
    if (storage.Backup(dir) == kBackupFolderError) {
      err << "Не удалось создать каталог: " << dir << std::endl;
      return 1;
    }
  } catch (const std::exception& e) {
    err << e.what() << std::endl;
    return 1;
  }
  out << "BackUp создан!" << std::endl;
  return 0;
}

}  // namespace tarvo
