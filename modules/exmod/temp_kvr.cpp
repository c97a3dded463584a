/*
 * Adds the temporary KVR and keeps its address; the destructor removes it only if the list still
 * holds that address.
 */
#include "modules/exmod/temp_kvr.h"

namespace tarvo::exmod {

TempKVR::TempKVR(TKVRList& list) : list_(list) {
  list_.AddNew(kTempKVRName, kTempKVRComment);
  kvr_ = &list_.Get(0);
  kvr_->ClearValues();
}

TempKVR::~TempKVR() {
  // The KVR may already have left the list, and Remove is then not called.
  if (list_.IndexOf(kvr_) >= 0) list_.Remove(kvr_);
}

void TempKVR::SetDepthMarkHeader(const std::string& sensor, const std::string& receiver,
                                 const std::string& parameters) {
  kvr_->ClearValues();
  kvr_->XName = sensor;
  kvr_->YName = receiver;
  kvr_->XDim = parameters;
}

}  // namespace tarvo::exmod
