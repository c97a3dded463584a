// The project folder of the working list: "kvrcount" (the number of KVRs, one CR LF
// line) and one file per KVR named after its index (0.kvr, 1.kvr, ...).

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "core/file_io.h"
#include "core/host_services.h"
#include "core/kvr_list.h"
#include "core/number_text.h"
#include "core/text_codec.h"

namespace fs = std::filesystem;

namespace tarvo {
namespace {

constexpr const char* kCountFile = "kvrcount";
// New files are written here first and moved into the project folder only when all of
// them were written, so a failed save leaves the previous project as it was.
constexpr const char* kStagingFolder = ".saving";
// The files a save replaces stay here until all new files are in place.
constexpr const char* kBackupFolder = ".replaced";

std::string KvrFileName(int index) { return IntToStr(index) + ".kvr"; }

// True for "<decimal index>.kvr" with index < count.
bool IsCurrentKvrFile(const std::string& name, int count) {
  if (name.size() < 5 || name.compare(name.size() - 4, 4, ".kvr") != 0) return false;
  int32_t index;
  return TryStrToInt(std::string_view(name).substr(0, name.size() - 4), index) && index >= 0 &&
         index < count && KvrFileName(index) == name;
}

bool IsKvrFile(const fs::directory_entry& e) {
  std::error_code ec;
  return e.path().extension() == ".kvr" && !e.is_directory(ec);
}

void Rename(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) throw FileError("Cannot rename \"" + from.string() + "\" to \"" + to.string() + "\". " + ec.message());
}

std::string Trimmed(std::string s) {
  const size_t first = s.find_first_not_of(" \t");
  const size_t last = s.find_last_not_of(" \t");
  return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

// The indexes of the files "<index>.kvr" in folder, ascending.
std::vector<int> NumberedKvrFiles(const fs::path& folder) {
  std::vector<int> indexes;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    if (IsKvrFile(e) && IsCurrentKvrFile(name, INT32_MAX)) indexes.push_back(StrToInt(name.substr(0, name.size() - 4)));
  }
  std::sort(indexes.begin(), indexes.end());
  return indexes;
}

// Moves the staged files of a save into the project folder. The files they replace
// are kept as hard links in backup until all are in, so a failure puts them back.
void SwapIn(const fs::path& staging, const fs::path& folder, const fs::path& backup,
            const std::vector<std::string>& names) {
  std::error_code ec;
  fs::remove_all(backup, ec);
  fs::create_directory(backup, ec);
  std::vector<std::string> replaced;
  try {
    for (const std::string& name : names) {
      if (fs::exists(folder / name, ec)) {
        fs::create_hard_link(folder / name, backup / name, ec);
        if (ec) throw FileError("Cannot keep \"" + (folder / name).string() + "\". " + ec.message());
      }
      replaced.push_back(name);
      Rename(staging / name, folder / name);
    }
    SyncFolder(folder.string());
  } catch (...) {
    for (const std::string& name : replaced) {
      if (fs::exists(backup / name, ec)) fs::rename(backup / name, folder / name, ec);
      else fs::remove(folder / name, ec);
    }
    fs::remove_all(backup, ec);
    throw;
  }
  fs::remove_all(backup, ec);
}

// Loads file into a new KVR at index 0; a file with an infinite coordinate is
// reported and dropped.
void LoadProjectFile(TKVRList& list, const fs::path& file) {
  list.AddNew("", "");
  int result;
  try {
    result = list.Get(0).LoadFromFile(file.string());
  } catch (...) {
    list.Delete(0);  // a half-read KVR does not stay; those loaded before it do
    throw;
  }
  if (result != 0) {
    if (list.Application)
      list.Application->ShowMessage("Файл " + file.filename().string() +
                               " содержит не корректные данные! Файл не загружен!");
    list.Delete(0);
  }
}

// A count file that is empty or no number: the numbered files there are loaded in
// the order of their numbers, and the user is told.
void LoadDamagedProject(TKVRList& list, const fs::path& folder) {
  const std::vector<int> indexes = NumberedKvrFiles(folder);
  for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) LoadProjectFile(list, folder / KvrFileName(*it));
  if (list.Application)
    list.Application->ShowMessage("Файл kvrcount в папке проекта повреждён! Загружено KVR: " + IntToStr(list.Count()) +
                             " из " + IntToStr(static_cast<int64_t>(indexes.size())) + " файлов.");
}

// Files "*.v" are left-overs of earlier runs that a project load removes.
void RemoveStaleFiles(const fs::path& folder) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec) && entry.path().extension() == ".v") fs::remove(entry.path(), ec);
}

}  // namespace

void TKVRList::SaveProject() {
  const fs::path folder = ProjectFolder.empty() ? fs::path(".") : fs::path(ProjectFolder);
  const fs::path staging = folder / kStagingFolder;
  std::error_code ec;
  fs::create_directories(folder, ec);
  fs::remove_all(staging, ec);  // left over from an interrupted save
  CreateFolder(staging.string());

  // Every file is written and flushed aside first; the count comes last, as it makes
  // the files a project.
  const int count = Count();
  std::vector<std::string> names;
  try {
    for (int i = 0; i < count; ++i) {
      names.push_back(KvrFileName(i));
      Get(i).SaveToFile((staging / names.back()).string());
    }
    WriteTextLines((staging / kCountFile).string(), {IntToStr(count)});
    names.push_back(kCountFile);
    SwapIn(staging, folder, folder / kBackupFolder, names);
  } catch (...) {
    fs::remove_all(staging, ec);
    throw;
  }
  fs::remove_all(staging, ec);

  std::vector<fs::path> stale;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (IsKvrFile(e) && !IsCurrentKvrFile(e.path().filename().string(), count)) stale.push_back(e.path());
  for (const fs::path& p : stale) fs::remove(p, ec);
}

void TKVRList::LoadProject() {
  Clear();
  const fs::path folder = ProjectFolder.empty() ? fs::path(".") : fs::path(ProjectFolder);
  std::error_code ec;
  if (!ProjectFolder.empty()) {
    fs::create_directories(folder, ec);
    RemoveStaleFiles(folder);
  }
  if (!fs::exists(folder / kCountFile, ec)) return;

  const std::vector<std::string> lines = ReadTextLines((folder / kCountFile).string());
  int32_t count = 0;
  if (!TryStrToInt(Trimmed(lines.empty() ? std::string() : lines[0]), count) || count < 0) {
    LoadDamagedProject(*this, folder);
    return;
  }

  for (int k = count - 1; k >= 0; --k) {
    const fs::path file = folder / KvrFileName(k);
    if (!fs::exists(file, ec)) {  // an incomplete project is dropped as a whole
      Clear();
      return;
    }
    LoadProjectFile(*this, file);
  }
}

}  // namespace tarvo
