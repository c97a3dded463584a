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
  // Closes every editor window whose KVR is no longer in list. Such an editor never
  // touches its KVR again (no closing question, no Apply).
  virtual void CloseEditorsNotIn(const TKVRList& list) = 0;
  // The number of open editor windows.
  virtual int EditorCount() const { return 0; }
  // Runs the Refresh action of every editor window of kvr.
  virtual void RefreshEditorsOf(const TKVR& kvr) {}
  // Opens an editor of kvr as a modal window and returns when it is closed.
  virtual void EditModal(TKVR& kvr) {}
};

}  // namespace tarvo
