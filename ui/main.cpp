// TarvoKVR: the GUI program.

#include <QApplication>
#include <filesystem>

#include "core/app_paths.h"
#include "ui/main_window.h"
#include "ui/qt_host.h"
#include "ui/single_instance.h"
#include "ui/tarvo_program.h"

int main(int argc, char** argv) {
  using namespace tarvo;
  using namespace tarvo::ui;
  // Arguments are copied before QApplication is built, because QApplication may remove the options
  // it consumes from argc and argv.
  const std::vector<std::string> args(argv + 1, argv + argc);
  QApplication app(argc, argv);

  TSingleInstance instance;
  if (!instance.Acquire()) return 0;  // the running program comes to the front instead

  const TStartupOptions options = ParseStartupOptions(args);
  SetUpApplication(app);

  const std::string programPath = CurrentProgramPath();
  TQtHost host(programPath);
  TTarvoProgram program(FolderOf(programPath), options, host);
  // Exits with 1 when startup fails.
  if (!program.Start()) return 1;
  // A later launch of the program raises this window.
  instance.OnActivate([&program] { program.Window().BringToFront(); });
  program.Window().showMaximized();
  return app.exec();
}
