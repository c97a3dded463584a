#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kvr_attr.h"
#include "kvrcore_global.h"

namespace tarvo {

struct TKVRPoint {
  double x;
  double y;
  bool operator==(const TKVRPoint&) const = default;
};

// Exchange form of a KVR's points (copy out, copy in, append).
using TKVRValues = std::vector<TKVRPoint>;

// Largest number of points a KVR holds; points beyond it are dropped silently.
inline constexpr int32_t kMaxKVRPoints = 143999;

// An allocator whose resize() leaves new points uninitialised, so a KVR can grow to
// the size of a block that is about to be read or computed into without zero-filling it.
template <typename T>
struct TUninitialisedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = TUninitialisedAllocator<U>;
  };
  TUninitialisedAllocator() = default;
  template <typename U>
  TUninitialisedAllocator(const TUninitialisedAllocator<U>&) noexcept {}
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

class TKVRList;

// One named curve: header texts, typed attributes and up to kMaxKVRPoints points.
// The points live in a vector sized to the points held (memory follows Count, not
// the capacity); copying points in and out is still one block move.
class KVRCORE_EXPORT TKVR {
 public:
  // Creates the KVR; when folder is not empty it is created with all missing parents.
  TKVR(std::string name, int32_t serial, std::string folder, std::string comment);
  TKVR(const TKVR&) = delete;
  TKVR& operator=(const TKVR&) = delete;

  int32_t Count() const { return static_cast<int32_t>(points_.size()); }
  bool Marked() const { return marked_; }  // changed only through TKVRList::SetMarked

  // Points 0 .. Count-1. Index checks are the caller's.
  const TKVRPoint* Points() const { return points_.data(); }
  TKVRPoint* Points() { return points_.data(); }
  const TKVRPoint& Point(int32_t i) const { return points_[static_cast<size_t>(i)]; }
  TKVRPoint& Point(int32_t i) { return points_[static_cast<size_t>(i)]; }

  int GetValues(TKVRValues& v) const;
  int SetValues(const TKVRValues& v);
  int SetValues(const TKVRPoint* data, size_t n);  // keeps at most kMaxKVRPoints
  int AppendValues(const TKVRValues& v);
  int AppendValues(const TKVRPoint* data, size_t n);
  void ClearValues();
  int AddValue(const TKVRPoint& p);
  int AddXY(double x, double y);
  void SetSingleValue(const TKVRPoint& p);
  // Stable ascending order by x (equal x keep their order).
  void SortByX();

  // Copies the six axis texts (XName, XDim, XComment, YName, YDim, YComment).
  void CopyAxisTexts(const TKVR& source);
  // Appends a copy of every attribute of source, in order.
  void CopyAttributes(const TKVR& source);

  // .kvr file of this one KVR. SaveToFile writes the file with WriteFileAtomic (a
  // failed save leaves the previous file intact); throws FileError on I/O failure. LoadFromFile returns 0, or -1 when a point
  // coordinate is infinite (the data read are kept); throws FileError / FormatError
  // on a bad file, and then leaves the KVR exactly as it was.
  void SaveToFile(const std::string& path) const;
  int LoadFromFile(const std::string& path);

  int32_t Serial;
  std::string Folder;
  std::string Name;
  std::string Comment;
  std::string XName = "X";
  std::string XDim;
  std::string XComment;
  std::string YName = "Y";
  std::string YDim;
  std::string YComment;
  uint8_t RelType = 0;
  TKVRAttrList Attrs;

 private:
  friend class TKVRList;
  bool marked_ = false;
  std::vector<TKVRPoint, TUninitialisedAllocator<TKVRPoint>> points_;
};

}  // namespace tarvo
