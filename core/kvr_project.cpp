// The project folder of the working list: "kvrcount" (the number of KVRs, one CR LF
// line) and one file per KVR named after its index (0.kvr, 1.kvr, ...).

#include <filesystem>
#include <string_view>

#include "core/errors.h"
#include "core/host_services.h"
#include "core/kvr_list.h"
#include "core/number_format.h"
#include "core/text_codec.h"

namespace fs = std::filesystem;

namespace tarvo {
namespace {

constexpr const char* kCountFile = "kvrcount";
// New files are written here first and moved into the project folder only when all of
// them were written, so a failed save leaves the previous project as it was.
constexpr const char* kStagingFolder = ".saving";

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
  if (!fs::create_directory(staging, ec))
    throw FileError("Cannot create folder \"" + staging.string() + "\". " + ec.message());

  const int count = Count();
  try {
    for (int i = 0; i < count; ++i) Get(i).SaveToFile((staging / KvrFileName(i)).string());
    WriteTextLines((staging / kCountFile).string(), {IntToStr(count)});
  } catch (...) {
    fs::remove_all(staging, ec);
    throw;
  }

  // Swap in: the KVR files, then the count that makes them the project.
  for (int i = 0; i < count; ++i) Rename(staging / KvrFileName(i), folder / KvrFileName(i));
  Rename(staging / kCountFile, folder / kCountFile);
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
  const int count = StrToInt(Trimmed(lines.empty() ? std::string() : lines[0]));

  for (int k = count - 1; k >= 0; --k) {
    AddNew("", "");
    const fs::path file = folder / KvrFileName(k);
    if (!fs::exists(file, ec)) {  // an incomplete project is dropped as a whole
      Clear();
      return;
    }
    int result;
    try {
      result = Get(0).LoadFromFile(file.string());
    } catch (...) {
      Delete(0);  // a half-read KVR does not stay; those loaded before it do
      throw;
    }
    if (result != 0) {
      if (Application)
        Application->ShowMessage("Файл " + KvrFileName(k) +
                                 " содержит не корректные данные! Файл не загружен!");
      Delete(0);
    }
  }
}

}  // namespace tarvo
