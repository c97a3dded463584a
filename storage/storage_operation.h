#pragma once

#include "storage/db_connection.h"
#include "storage/kvr_storage.h"

namespace tarvo {

// Marks a public operation: the outermost one makes sure the link to the server is
// up (reconnecting a lost one) and removes what failed saves left before its first
// statement.
class TKVRStorage::TOperation {
 public:
  explicit TOperation(TKVRStorage& s) : s_(s) {
    if (s_.depth_++ == 0) {
      try {
        s_.conn_->EnsureOpen();
        s_.RemoveHalfWritten();
      } catch (...) {
        --s_.depth_;
        throw;
      }
    }
  }
  ~TOperation() { --s_.depth_; }
  TOperation(const TOperation&) = delete;
  TOperation& operator=(const TOperation&) = delete;

 private:
  TKVRStorage& s_;
};

}  // namespace tarvo
