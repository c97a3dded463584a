/*
 * Backs the fuzz targets with one scratch folder per process. The folder is made on first use
 * under /dev/shm when that directory exists, otherwise under the system temp directory, and an
 * exit handler removes it. WriteScratchFile and CleanScratchFolder build every path from
 * ScratchFolder(), so whichever helper runs first creates the folder. ListImporting reuses one
 * static host and list across calls: it empties both and appends the freshly written input to the
 * host's files.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "support/fake_host.h"

namespace tarvo::fuzz {

namespace fs = std::filesystem;

const std::string& ScratchFolder() {
  // Kept on the heap for good: the removal at exit runs after static objects are gone.
  static const std::string& folder = *new std::string([] {
    std::error_code ec;
    const std::string base = fs::is_directory("/dev/shm", ec) ? "/dev/shm" : fs::temp_directory_path().string();
    std::string pattern = base + "/tarvo-fuzz-XXXXXX";
    // mkdtemp rewrites the six X characters in place, which is why the buffer of pattern is passed
    // and the edited pattern is returned.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
    // The handler calls ScratchFolder() again at exit; by then the static is initialised, so it
    // returns this same folder.
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(ScratchFolder(), ignored);
    });
    return pattern;
  }());
  return folder;
}

std::string WriteScratchFile(const std::string& name, std::string_view bytes) {
  const std::string path = ScratchFolder() + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) throw std::runtime_error("cannot write " + path);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path;
}

std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size) {
  return WriteScratchFile(name, std::string_view(reinterpret_cast<const char*>(data), size));
}

std::string CleanScratchFolder(const std::string& name) {
  const fs::path folder = fs::path(ScratchFolder()) / name;
  std::error_code ec;
  // A missing folder is not an error here; create_directories, given no error_code, throws when it
  // fails.
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  return folder.string();
}

TKVRList& ListImporting(const std::string& name, const uint8_t* data, size_t size) {
  static testing::FakeHost host(ScratchFolder() + "/TarvoKVR");
  static TKVRList list(ScratchFolder() + "/Projects/");
  list.Application = &host;
  // Clearing the list and the shown messages drops everything left by the previous input.
  list.Clear();
  host.shown.clear();
  host.files.push_back(WriteScratchFile(name, data, size));
  return list;
}

void AbortUnlessFinite(const TKVR& kvr) {
  for (int32_t i = 0; i < kvr.Count(); ++i)
    if (!std::isfinite(kvr.Point(i).x) || !std::isfinite(kvr.Point(i).y)) std::abort();
}

}  // namespace tarvo::fuzz
