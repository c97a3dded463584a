#pragma once

#include <string>

#include "core/kvr.h"
#include "core/kvr_list.h"

namespace tarvo::exmod {

// The KVR "TempKVR" ("Временная переменная") through which a caller hands
// ComputeDepthMarks its parameters. Construction pushes it at index 0 of the list
// with empty points; destruction removes and frees it, on every path, so a failed
// call never leaves it in the working list.
class TempKVR {
 public:
  explicit TempKVR(TKVRList& list);
  ~TempKVR();
  TempKVR(const TempKVR&) = delete;
  TempKVR& operator=(const TempKVR&) = delete;

  TKVR& Kvr() { return *kvr_; }
  // Clears the points and sets the header that tells ComputeDepthMarks its three
  // KVRs: XName the mark sensor, YName the receiver, XDim the depth parameters.
  void SetDepthMarkHeader(const std::string& sensor = "RDM", const std::string& receiver = "TempKVR",
                          const std::string& parameters = "RC1");

 private:
  TKVRList& list_;
  TKVR* kvr_;
};

inline constexpr const char* kTempKVRName = "TempKVR";
inline constexpr const char* kTempKVRComment = "Временная переменная";

}  // namespace tarvo::exmod
