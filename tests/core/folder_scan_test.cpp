/*
 * Checks ScanFolderTree, which reads a folder tree into TFolderEntry values with folders before
 * files and each group sorted by name. Hidden entries are those whose names start with a dot or
 * appear in the folder's .hidden file. They are left out unless SkipHidden is turned off, and .svn
 * folders are never listed. A Keep filter can prune entries after their content is read, a link
 * back to an ancestor is listed without being entered, and a broken link is skipped.
 */
#include "core/folder_scan.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "temp_folder.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::WriteBytes;
using Names = std::vector<std::string>;

// Gives the names of one level, in the order the scan returned them.
Names NamesOf(const std::vector<TFolderEntry>& entries) {
  Names out;
  for (const auto& e : entries) out.push_back(e.Name);
  return out;
}

// Finds an entry by name, and throws if there is none, so a missing entry fails the test instead
// of reading past the end.
const TFolderEntry& Entry(const std::vector<TFolderEntry>& entries, const std::string& name) {
  for (const auto& e : entries)
    if (e.Name == name) return e;
  throw std::runtime_error("no entry " + name);
}

class FolderScan : public ::testing::Test {
 protected:
  // Creates a file under the temporary folder, making any missing parent folders first.
  void Make(const std::string& relative, const std::string& bytes = "") {
    const fs::path path = folder.Path() / relative;
    fs::create_directories(path.parent_path());
    WriteBytes(path.string(), bytes);
  }
  void MakeFolder(const std::string& relative) { fs::create_directories(folder.Path() / relative); }
  TempFolder folder;
};

// .hidden in UTF-8 with a byte-order mark and every line end, one name in Windows-1251.
TEST_F(FolderScan, ListsFoldersFirstByNameAndHidesListedNames) {
  // The files mix letter cases and Cyrillic names whose order depends on Ё, and they include every
  // name the .hidden file lists.
  for (const char* file : {"b.txt", "Ёлка", "ель", "A.txt", "secret", "cr", "crlf", "last", ".dot", "Елка"})
    Make(file);
  for (const char* inFolder : {"ящик/x", "Яма/x", "абв/x", ".svn/entries", "svn-only/.svn/entries"})
    Make(inFolder);
  MakeFolder("Empty");
  Make(".hidden", "\xEF\xBB\xBF" "secret\r\ncr\rcrlf\r\n\nlast\n\xC5\xEB\xEA\xE0\n");  // "Елка"

  const std::vector<TFolderEntry> shown = ScanFolderTree(folder.Path().string());
  // The order ignores letter case, as "абв" before "Яма" shows, and puts "Ёлка" after "ель". Dot
  // names, the listed names and .svn are absent.
  EXPECT_EQ(NamesOf(shown), (Names{"Empty", "svn-only", "абв", "Яма", "ящик", "A.txt", "b.txt", "ель", "Ёлка"}));
  EXPECT_TRUE(Entry(shown, "Яма").HasEntries);
  // HasEntries counts only what would be shown: svn-only holds nothing but a .svn folder, so it
  // reads as empty while hidden entries are skipped.
  EXPECT_FALSE(Entry(shown, "Empty").HasEntries);
  EXPECT_FALSE(Entry(shown, "svn-only").HasEntries);

  // With SkipHidden off, dot names and the names listed in .hidden appear among the others and
  // carry the Hidden flag.
  const std::vector<TFolderEntry> all = ScanFolderTree(folder.Path().string(), {.SkipHidden = false, .Keep = {}});
  EXPECT_EQ(NamesOf(all), (Names{"Empty", "svn-only", "абв", "Яма", "ящик", ".dot", ".hidden", "A.txt", "b.txt",
                                 "cr", "crlf", "last", "secret", "Елка", "ель", "Ёлка"}));
  for (const char* name : {".dot", "cr", "crlf", "last", "secret", "Елка"})
    EXPECT_TRUE(Entry(all, name).Hidden) << name;
  // "ель" is not listed in .hidden, so it is not flagged.
  EXPECT_FALSE(Entry(all, "ель").Hidden);
  // A .svn folder is never listed, but it is an entry of its folder when hidden ones count.
  EXPECT_TRUE(Entry(all, "svn-only").HasEntries);
  EXPECT_TRUE(Entry(all, "svn-only").Children.empty());
}

// The filter is asked after a folder's content is read, so it can keep folders by it.
TEST_F(FolderScan, KeepSeesTheContentOfFolders) {
  Make("full/a.mrs");
  Make("full/note.txt");
  Make("only-notes/note.txt");
  Make("top.mrs");
  TFolderScanOptions options;
  // Folders are kept only if something survived inside them, and files only if they end in .mrs.
  // So "only-notes" is dropped once its one file is filtered out.
  options.Keep = [](const TFolderEntry& e) {
    return e.IsFolder ? !e.Children.empty() : e.Name.ends_with(".mrs");
  };
  const std::vector<TFolderEntry> tree = ScanFolderTree(folder.Path().string(), options);
  EXPECT_EQ(NamesOf(tree), (Names{"full", "top.mrs"}));
  EXPECT_EQ(NamesOf(tree[0].Children), (Names{"a.mrs"}));
}

// A link back to an ancestor is listed but not entered; links elsewhere are followed.
TEST_F(FolderScan, LinkToAnAncestorIsNotEnteredAgain) {
  Make("a/b/x.mrs");
  Make("other/y.mrs");
  // to-root and to-a point back to ancestors of b, while to-other points to a folder outside the
  // chain.
  fs::create_directory_symlink(folder.Path(), folder.Path() / "a" / "b" / "to-root");
  fs::create_directory_symlink(folder.Path() / "a", folder.Path() / "a" / "b" / "to-a");
  fs::create_directory_symlink(folder.Path() / "other", folder.Path() / "a" / "to-other");

  const std::vector<TFolderEntry> tree = ScanFolderTree(folder.Path().string());
  const TFolderEntry& a = Entry(tree, "a");
  const TFolderEntry& b = Entry(a.Children, "b");
  EXPECT_EQ(NamesOf(b.Children), (Names{"to-a", "to-root", "x.mrs"}));
  for (const char* loop : {"to-a", "to-root"}) {
    // A loop link still shows as a folder, but no children are read through it.
    EXPECT_TRUE(Entry(b.Children, loop).IsFolder) << loop;
    EXPECT_TRUE(Entry(b.Children, loop).Children.empty()) << loop;
  }
  // A link that leads elsewhere is entered like a real folder.
  EXPECT_EQ(NamesOf(Entry(a.Children, "to-other").Children), (Names{"y.mrs"}));
}

TEST_F(FolderScan, BrokenLinksAreSkippedAndMissingFoldersReadEmpty) {
  Make("real.mrs");
  // Links whose targets do not exist are left out, even with hidden entries shown.
  fs::create_symlink(folder.Path() / "gone.mrs", folder.Path() / "broken.mrs");
  fs::create_directory_symlink(folder.Path() / "gone", folder.Path() / "broken-folder");
  EXPECT_EQ(NamesOf(ScanFolderTree(folder.Path().string(), {.SkipHidden = false, .Keep = {}})), (Names{"real.mrs"}));
  // A folder that does not exist gives an empty list rather than an error.
  EXPECT_TRUE(ScanFolderTree((folder.Path() / "missing").string()).empty());
}

}  // namespace
}  // namespace tarvo
