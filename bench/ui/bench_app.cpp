/*
 * Supplies the shared pieces of the GUI benchmarks. BenchAppFolder creates a per-process temporary
 * folder with a Macro subfolder and a settings file, and removes the folder in its destructor.
 * WriteMacroFolders fills a macro root with small macro files. RunUiBenchmarks creates the
 * QApplication first, then runs the benchmarks, and calls beforeExit while the application still
 * exists.
 */
#include "bench_app.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <fstream>

#include "ui/tarvo_program.h"

namespace fs = std::filesystem;

namespace tarvo::bench {

BenchAppFolder::BenchAppFolder(const std::string& name, const std::string& ini)
    : path(fs::temp_directory_path() / (name + "_bench_" + std::to_string(getpid()))) {
  // Clears anything left over from an earlier run that had the same process id.
  fs::remove_all(path);
  fs::create_directories(path / "Macro");
  // Without `ini`, the storage is pointed at port 1 on localhost.
  std::ofstream(path / "TarvoKVR.ini") << (ini.empty() ? "[StorageDB]\r\nHost=127.0.0.1\r\nPort=1\r\n" : ini);
}

BenchAppFolder::~BenchAppFolder() { fs::remove_all(path); }

void WriteMacroFolders(const fs::path& macroRoot, int folders, int perFolder) {
  for (int f = 0; f < folders; ++f) {
    const fs::path dir = macroRoot / ("Group" + std::to_string(f));
    fs::create_directories(dir);
    for (int m = 0; m < perFolder; ++m)
      std::ofstream(dir / ("macro" + std::to_string(m) + ".mrs")) << "Описание\r\n<--- Begin Macro --->\r\nIClone()\r\n";
  }
}

int RunUiBenchmarks(int argc, char** argv, const std::function<void()>& beforeExit) {
  // An offscreen platform is used unless one is already set.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ui::SetUpApplication(app);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // Runs before `app` is destroyed, so objects that need Qt are released while Qt is still up.
  if (beforeExit) beforeExit();
  benchmark::Shutdown();
  return 0;
}

}  // namespace tarvo::bench
