// The module translation reader: the menu of a small module tree translated through
// any Languages/Modules.ini; the build never throws.

#include <filesystem>

#include "fuzz_support.h"
#include "modhost/module_menu.h"

using namespace tarvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string app = [] {
    const std::string folder = fuzz::CleanScratchFolder("app");
    std::filesystem::create_directories(folder + "/Modules/Group/Inner");
    std::filesystem::create_directories(folder + "/Languages");
    fuzz::WriteScratchFile("app/Modules/a.dll", "not a library");
    fuzz::WriteScratchFile("app/Modules/Group/b.dll", "");
    fuzz::WriteScratchFile("app/Modules/Group/Inner/c.mrs", "");
    return folder;
  }();
  fuzz::WriteScratchFile("app/Languages/Modules.ini", data, size);
  TModuleMenu menu(app);
  menu.Build();
  return 0;
}
