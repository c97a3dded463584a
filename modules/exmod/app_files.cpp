/*
 * Derives the exchange module's file locations from the host program path. Host hands out the
 * list's host services and throws when the list has none.
 */
#include "modules/exmod/app_files.h"

#include "core/app_paths.h"
#include "core/errors.h"

namespace tarvo::exmod {

std::string AppFolder(const TKVRList& list) {
  std::string program = list.Application ? list.Application->ProgramPath() : CurrentProgramPath();
  std::string folder = FolderOf(program);
  // Adds '/' only when it is missing, so AppFile can append a bare file name.
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string AppFile(const TKVRList& list, std::string_view name) {
  return AppFolder(list) + std::string(name);
}

std::string ReportPath(const TKVRList& list) {
  return AppFolder(list) + SafeFileName(list.Get(0).Name) + ".txt";
}

IHostServices& Host(const TKVRList& list) {
  if (list.Application == nullptr) throw TarvoError("The working list has no host services");
  return *list.Application;
}

}  // namespace tarvo::exmod
