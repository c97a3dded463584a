/*
 * Implements the working list of owned KVRs, where index 0 is the top. AddNew and Insert0 both
 * push at index 0, shifting the existing items down. markedCount_ mirrors the marked_ flags of the
 * held KVRs. It is adjusted by every path that changes a flag or adds or removes a KVR, so
 * MarkedCount stays in step without a scan.
 */
#include "core/kvr_list.h"

#include <algorithm>

#include "core/errors.h"

namespace tarvo {

TKVRList::TKVRList(std::string projectFolder) : ProjectFolder(std::move(projectFolder)) {}

TKVRList::~TKVRList() = default;

int TKVRList::AddNew(const std::string& name, const std::string& comment) {
  // The counter is incremented before use, so the first KVR created gets serial 1.
  ++SerialCounter;
  // This is captured before the insert. The new KVR itself is always at index 0, so callers reach
  // it through Get(0).
  const int appendedAt = Count();
  items_.insert(items_.begin(), std::make_unique<TKVR>(name, SerialCounter, ProjectFolder, comment));
  return appendedAt;
}

void TKVRList::Insert0(std::unique_ptr<TKVR> kvr) {
  if (kvr->marked_) ++markedCount_;
  items_.insert(items_.begin(), std::move(kvr));
}

void TKVRList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) throw ListIndexError(index);
}

TKVR& TKVRList::Get(int index) {
  CheckIndex(index);
  return *items_[static_cast<size_t>(index)];
}

const TKVR& TKVRList::Get(int index) const {
  CheckIndex(index);
  return *items_[static_cast<size_t>(index)];
}

int TKVRList::IndexOf(const TKVR* kvr) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == kvr) return static_cast<int>(i);
  return -1;
}

TKVR* TKVRList::FindByName(const std::string& name) const {
  for (const auto& k : items_)
    if (k->Name == name) return k.get();
  return nullptr;
}

void TKVRList::Remove(const TKVR* kvr) {
  const int index = IndexOf(kvr);
  // A KVR that is not in the list is ignored.
  if (index >= 0) Delete(index);
}

void TKVRList::Delete(int index) {
  CheckIndex(index);
  // The count is adjusted before the KVR is destroyed, while its flag can still be read.
  if (items_[static_cast<size_t>(index)]->marked_) --markedCount_;
  items_.erase(items_.begin() + index);
}

void TKVRList::Move(int from, int to) {
  if (from == to) return;
  CheckIndex(from);
  CheckIndex(to);
  auto first = items_.begin();
  // The rotation shifts the items between from and to by one place. For example, on A B C D,
  // moving from 1 to 3 gives A C D B, and moving from 3 to 1 gives A D B C.
  if (from < to)
    std::rotate(first + from, first + from + 1, first + to + 1);
  else
    std::rotate(first + to, first + from, first + from + 1);
}

void TKVRList::Clear() {
  items_.clear();
  markedCount_ = 0;
}

bool TKVRList::IsMarked(int index) const { return Get(index).marked_; }

void TKVRList::SetMarked(int index, bool flag) {
  TKVR& k = Get(index);
  // Setting the flag to the value it already has leaves the count unchanged, so repeated calls
  // cannot make it drift.
  if (k.marked_ == flag) return;
  k.marked_ = flag;
  markedCount_ += flag ? 1 : -1;
}

TKVR* TKVRList::GetMarked(int n) const {
  TKVR* last = nullptr;
  int seen = 0;
  for (const auto& k : items_) {
    if (!k->marked_) continue;
    last = k.get();
    // seen is compared before it is incremented, so n = 0 returns the first marked KVR. A negative
    // n never matches and yields the last marked one.
    if (seen++ == n) return last;
  }
  return last;
}

}  // namespace tarvo
