// The translation file shipped in the application folder covers every function of the
// modules of the system, so operators never see bare export names in the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/ini_file.h"
#include "core/text_codec.h"
#include "modhost/app_folder.h"
#include "modhost/export_listing.h"
#include "modhost/module_menu.h"

namespace tarvo {
namespace {

using Names = std::vector<std::string>;

// Because ReadSection is compared with exports, the file must list each section's keys in this
// sorted order.
struct ShippedModule {
  std::string file;
  Names exports;  // sorted, as the export listing gives them
};

const ShippedModule kModules[] = {
    {"pairops.dll",
     {"EBChangeData", "EBMidInterv", "EBReplaceAttrib", "EBReplaceData", "EBReplaceHeader",
      "EFAppend", "EFAppendWC", "EFClasses", "EFDiv", "EFFillFromKVR", "EFFiltr", "EFFurieOBR",
      "EFMaximPoints", "EFMinimPoints", "EFMovePoints", "EFMultiply", "EFPower", "EFSumm",
      "EFSummPoints", "EFVyrezka", "EFVyrezkaX"}},
    {"exmod.dll",
     {"AFCalibr", "AFCompact", "AFEtalon", "AFExpand", "AFExportCSV", "AFExportTitle",
      "AFExportTxt", "AFGrad", "AFImportCSV", "AFImportTxt", "AFPrint", "AFPrintEtalon",
      "AFPrintInklData", "AFPrintInklTitle", "AFPrintKVR", "AFPrintTitle", "AFPrintZaglk",
      "AFSave", "AFSaveProtokol", "AFUniteKar", "AFUnitePKVR", "AFUniteRKVR"}},
    {"las.dll", {"AFExportLAS", "AFImportLAS"}},
};

// Points at the build tree's file itself, so these tests check what is shipped, not a generated
// copy.
const std::string kShipped = std::string(TARVO_APP_BUILD_DIR) + "/Languages/Modules.ini";

TEST(ShippedTranslations, CaptionAndHintForEveryExport) {
  ASSERT_TRUE(std::filesystem::exists(kShipped)) << kShipped;
  const TIniFile ini(kShipped);
  EXPECT_EQ(ini.ReadString("Info", "Modules", ""), "Модули");
  for (const ShippedModule& module : kModules) {
    EXPECT_FALSE(ini.ReadString("Info", module.file, "").empty()) << module.file;
    EXPECT_FALSE(ini.ReadString("Info", module.file + "_Hint", "").empty()) << module.file;
    EXPECT_EQ(ini.ReadSection(module.file), module.exports) << module.file;
    EXPECT_EQ(ini.ReadSection(module.file + "_Hint"), module.exports) << module.file;
    for (const std::string& name : module.exports) {
      const std::string caption = ini.ReadString(module.file, name, "");
      // "Null" would hide the function and a caption equal to the name would show the bare export,
      // so both count as missing.
      EXPECT_FALSE(caption.empty() || caption == name || caption == "Null") << name;
      EXPECT_FALSE(ini.ReadString(module.file + "_Hint", name, "").empty()) << name;
    }
  }
}

TEST(ShippedTranslations, ShippedAsWindows1251WithCrLf) {
  std::ifstream in(kShipped, std::ios::binary);
  // Read as raw bytes, so no line-ending or encoding conversion hides what is on disk.
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(bytes.find("Modules=\xCC\xEE\xE4\xF3\xEB\xE8\r\n"), std::string::npos);  // "Модули"
  EXPECT_FALSE(IsValidUtf8(bytes));
  // Each LF must follow a CR; the i > 0 check also rejects an LF as the very first byte.
  for (size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1))
    ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at " << i;
}

// The module libraries of the build export exactly the names the file translates.
TEST(ShippedTranslations, MatchTheBuiltModules) {
  for (const ShippedModule& module : kModules) {
    const std::string path = std::string(TARVO_APP_BUILD_DIR) + "/Modules/" + module.file;
    // ListExportedNames reads the library built from this tree, tying the file's key list to the
    // actual exports.
    EXPECT_EQ(ListExportedNames(path), module.exports) << path << " (build the module targets)";
  }
}

// The menu built over the shipped file and the built modules finds an entry for every
// item, so the file stays as shipped and no export shows under its bare name.
TEST(ShippedTranslations, MenuOverTheBuiltModulesIsFullyTranslated) {
  testing::TempAppFolder app;
  app.AddFolder("Languages");
  app.AddFolder("Modules");
  // Copies only the shipped file and the built modules into a fresh folder, so Build sees exactly
  // what a station gets.
  std::filesystem::copy_file(kShipped, app / "Languages/Modules.ini");
  for (const ShippedModule& module : kModules)
    std::filesystem::copy_file(std::string(TARVO_APP_BUILD_DIR) + "/Modules/" + module.file,
                               app / ("Modules/" + module.file));
  TModuleMenu menu(app.Path());
  menu.Build();

  std::ifstream in(kShipped, std::ios::binary);
  // A byte-identical file shows Build found every entry and appended no defaults.
  EXPECT_EQ(app.Read("Languages/Modules.ini"), std::string(std::istreambuf_iterator<char>(in), {}));
  EXPECT_EQ(menu.Root().Caption, "Модули");
  ASSERT_EQ(menu.Root().Items.size(), std::size(kModules));
  for (const TModuleMenuItem& module : menu.Root().Items) {
    EXPECT_EQ(module.Caption.find(".dll"), std::string::npos) << module.Name;
    size_t exports = 0;
    for (const ShippedModule& shipped : kModules)
      if (shipped.file == module.Name) exports = shipped.exports.size();
    EXPECT_EQ(module.Items.size(), exports) << module.Name;
    for (const TModuleMenuItem& function : module.Items) {
      EXPECT_NE(function.Caption, function.Name) << module.Name;
      // A hint equal to the caption would mean the hint key was missing and fell back.
      EXPECT_NE(function.Hint, function.Caption) << function.Name;
    }
  }
}

}  // namespace
}  // namespace tarvo
