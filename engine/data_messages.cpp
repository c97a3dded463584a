/*
 * Applies the numbered data messages to the KVR list, reading WParam as a KVR pointer and LParam
 * as a point record or a KVR cell. Each handler takes ownership of what LParam carries before
 * checking the target, so every early return still frees it.
 */
#include "engine/data_messages.h"

#include <memory>

#include "core/kvr_list.h"
#include "core/number_text.h"

namespace tarvo {

namespace {

// The KVR wParam names when it is one of the list, else nullptr.
TKVR* ListedKVR(const TKVRList& list, intptr_t wParam) {
  // A pointer IndexOf does not find gives nullptr, so an unknown WParam is dropped.
  auto* kvr = reinterpret_cast<TKVR*>(wParam);
  return kvr != nullptr && list.IndexOf(kvr) >= 0 ? kvr : nullptr;
}

bool ApplyPoint(TKVRList& list, uint32_t message, intptr_t wParam, intptr_t lParam) {
  const std::unique_ptr<TKVRPoint> point(reinterpret_cast<TKVRPoint*>(lParam));
  TKVR* kvr = ListedKVR(list, wParam);
  if (kvr == nullptr || point == nullptr) return false;
  if (message == kSetPointMessage) {
    kvr->SetSingleValue(*point);
    return true;
  }
  // Adding to a full KVR leaves Count unchanged, which is how a refused point reports no change.
  const int32_t before = kvr->Count();
  kvr->AddValue(*point);
  return kvr->Count() != before;
}

void CopyHeader(TKVR& to, const TKVR& from) {
  to.Name = from.Name;
  to.Comment = from.Comment;
  to.CopyAxisTexts(from);
  to.Attrs.Clear();
  to.CopyAttributes(from);
}

bool ApplyCopyHeader(TKVRList& list, intptr_t wParam, intptr_t lParam) {
  auto** cell = reinterpret_cast<TKVR**>(lParam);
  // A null cell is treated like a null source.
  TKVR* source = cell != nullptr ? *cell : nullptr;
  // A KVR of the list stays the list's; any other source is ours to delete.
  std::unique_ptr<TKVR> owned(source != nullptr && list.IndexOf(source) < 0 ? source : nullptr);
  TKVR* target = ListedKVR(list, wParam);
  // A KVR copied onto itself is refused; being in the list, it is not owned either, so nothing is
  // deleted.
  if (target == nullptr || source == nullptr || source == target) return false;
  CopyHeader(*target, *source);
  return true;
}

bool ApplyLastMark(TKVRList& list) {
  TKVR* init = list.FindByName("Init");
  const TKVR* rdm = list.FindByName("RDM");
  if (init == nullptr || rdm == nullptr || rdm->Count() == 0) return false;
  TKVRAttr* mark = init->Attrs.Find("LastMark");
  if (mark == nullptr) return false;
  const double x = rdm->Point(rdm->Count() - 1).x;
  double rounded = x;  // an infinite or NaN x is kept as it is
  // Rounds by formatting to two decimals and reading the text back, so 3.14159 becomes 3.14; when
  // the text does not read back as a number, x stays.
  if (!TryStrToFloat(FloatToStrF(x, 2), rounded)) rounded = x;
  mark->SetValue(TVariant::Double(rounded));
  return true;
}

}  // namespace

bool IsDataMessage(uint32_t message) {
  // The range is 1524 to 1529, so 1526 and the ignored 1528 pass here, while ApplyDataMessage's
  // default returns false for them.
  return message >= kFirstUserMessage + 500 && message <= kFirstUserMessage + 505;
}

bool ApplyDataMessage(TKVRList& list, uint32_t message, intptr_t wParam, intptr_t lParam) {
  switch (message) {
    case kSetPointMessage:
    case kAddPointMessage: return ApplyPoint(list, message, wParam, lParam);
    case kCopyHeaderMessage: return ApplyCopyHeader(list, wParam, lParam);
    case kLastMarkMessage: return ApplyLastMark(list);
    default: return false;
  }
}

}  // namespace tarvo
