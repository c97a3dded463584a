#pragma once

namespace tarvo {

class TKVR;
class TKVRList;

// The KVR editor windows as the working-list commands see them. The GUI plugs one in;
// headless front ends have no editors and need none.
class IEditorHost {
 public:
  virtual ~IEditorHost() = default;
  // Closes the first editor window (in child order) showing kvr, if any.
  virtual void CloseFirstEditorOf(const TKVR& kvr) = 0;
  // Closes every editor window whose KVR is no longer in list.
  virtual void CloseEditorsNotIn(const TKVRList& list) = 0;
};

}  // namespace tarvo
