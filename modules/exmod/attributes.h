#pragma once

// Attribute and KVR lookups of the exchange module.

#include <string>
#include <string_view>

#include "core/kvr.h"
#include "core/kvr_list.h"

namespace tarvo::exmod {

// The first attribute of kvr named name exactly, or nullptr (also when kvr is null).
const TKVRAttr* FindAttr(const TKVR* kvr, std::string_view name);
// The value as text: a string unchanged, a number or date-time in its default form.
std::string AttrText(const TKVRAttr& attr);
// The value as a number; throws ConvertError when it is not one.
double AttrNumber(const TKVRAttr& attr);

// Required inputs: the KVR / attribute, or a TarvoError naming what is missing.
TKVR& RequireKVR(const TKVRList& list, const std::string& name);
const TKVRAttr& RequireAttr(const TKVR& kvr, std::string_view name);

}  // namespace tarvo::exmod
