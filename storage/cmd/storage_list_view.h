#pragma once

#include <string>
#include <vector>

namespace tarvo {

// One row of the storage browser's list: an item of the group shown.
struct TStorageViewItem {
  std::string Caption;                // kvrname
  int ImageIndex = 0;                 // 1 for a group, 0 for a KVR
  std::vector<std::string> SubItems;  // kvrcomment, xname, yname
};

// The storage browser's list view as the binding sees it; the GUI implements it over
// its table model, tests with a vector.
class IStorageListView {
 public:
  virtual ~IStorageListView() = default;
  // Repainting is held back between BeginUpdate and EndUpdate.
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  // Removes every row and what it holds.
  virtual void ClearItems() = 0;
  virtual void AddItem(TStorageViewItem item) = 0;
  virtual int ItemCount() const = 0;
  virtual const TStorageViewItem& Item(int index) const = 0;
  virtual bool Selected(int index) const = 0;
  // The browser's status line.
  virtual void SetStatusText(const std::string& text) = 0;
  // The group shown changed (the browser's group field follows it).
  virtual void GroupOpened(const std::string& path) = 0;
};

}  // namespace tarvo
