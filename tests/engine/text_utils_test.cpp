/*
 * Checks two text helpers. PlainMenuCaption drops the first ampersand, so "&&" keeps one, and
 * trims the blanks. CanCreateInFolder tells whether a name can be created in a folder, leaving no
 * new file behind and keeping a file already there.
 */
#include "engine/text_utils.h"
#include "engine_fixture.h"

namespace tarvo::testing {
namespace {

TEST(TextUtils, MenuCaptionLosesTheFirstAmpersandAndBlanks) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"&Файл", "Файл"}, {" Сохранить && выйти ", "Сохранить & выйти"}, {"  & ", ""}, {"x", "x"}};
  for (const auto& [caption, plain] : cases) EXPECT_EQ(PlainMenuCaption(caption), plain) << caption;
}

TEST(TextUtils, FileCanBeCreatedInFolder) {
  TempAppFolder app;
  EXPECT_TRUE(CanCreateInFolder(app.Path(), "ok name.txt"));
  EXPECT_FALSE(std::filesystem::exists(app.File("ok name.txt")));
  EXPECT_FALSE(CanCreateInFolder(app.Path(), "no/such/folder.txt"));
  app.Write("kept.txt", "data");
  EXPECT_TRUE(CanCreateInFolder(app.Path(), "kept.txt"));
  EXPECT_TRUE(std::filesystem::exists(app.File("kept.txt")));
  EXPECT_EQ(SystemTempFolder().back(), '/');
}

}  // namespace
}  // namespace tarvo::testing
