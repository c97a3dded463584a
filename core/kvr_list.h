#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kvr.h"
#include "kvrcore_global.h"

namespace tarvo {

class IHostServices;

// The working list: owns its KVRs, index 0 is the top (new KVRs go there), counts the
// marked ones and is kept in the project folder between runs. Module functions receive
// it, so its layout is part of the module contract: change it together with
// kModuleAbiVersion (core/module_abi.h).
class KVRCORE_EXPORT TKVRList {
 public:
  // Stores the folder (ending with a path separator); touches no file.
  explicit TKVRList(std::string projectFolder);
  TKVRList(const TKVRList&) = delete;
  TKVRList& operator=(const TKVRList&) = delete;
  ~TKVRList();

  int Count() const { return static_cast<int>(items_.size()); }

  // Creates a KVR with the next serial number and puts it at index 0. Returns the
  // former item count (the position it was appended at before the move).
  int AddNew(const std::string& name, const std::string& comment);
  // Takes ownership of an existing KVR and puts it at index 0.
  void Insert0(std::unique_ptr<TKVR> kvr);

  // Throw ListIndexError when index is outside the list.
  TKVR& Get(int index);
  const TKVR& Get(int index) const;
  TKVR& operator[](int index) { return Get(index); }

  int IndexOf(const TKVR* kvr) const;
  // First KVR (lowest index) whose name equals name exactly, or nullptr.
  TKVR* FindByName(const std::string& name) const;
  void Remove(const TKVR* kvr);
  void Delete(int index);
  void Move(int from, int to);
  // Destroys every KVR; MarkedCount becomes 0.
  void Clear();

  // The number of marked KVRs, kept by the list itself through SetMarked, Insert0,
  // Delete, Remove and Clear.
  int32_t MarkedCount() const { return markedCount_; }
  bool IsMarked(int index) const;
  void SetMarked(int index, bool flag);
  // N-th marked KVR counting from 0; the last marked one found when fewer are
  // marked; nullptr when none is.
  TKVR* GetMarked(int n) const;

  // Project folder: "kvrcount" and 0.kvr, 1.kvr, ...
  // SaveProject writes the new files into a staging subfolder first and moves them in
  // only when all were written, so a failed save (FileError) keeps the old project.
  void SaveProject();
  // Replaces the list by the project in ProjectFolder. Creates the folder when missing
  // and first removes the "*.v" files left over in it.
  void LoadProject();

  std::string ProjectFolder;
  int32_t SerialCounter = 0;
  std::string ProjectName;
  intptr_t MainWindow = 0;
  IHostServices* Application = nullptr;  // host services; modules take the program path here
  void* MainForm = nullptr;

 private:
  void CheckIndex(int index) const;
  int32_t markedCount_ = 0;
  std::vector<std::unique_ptr<TKVR>> items_;
};

}  // namespace tarvo
