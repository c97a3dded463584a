/*
 * Looks up KVRs and attributes by name. FindAttr returns null for a null KVR or a missing name,
 * while the Require functions throw a TarvoError naming the missing KVR or attribute.
 */
#include "modules/exmod/attributes.h"

#include "core/errors.h"

namespace tarvo::exmod {

const TKVRAttr* FindAttr(const TKVR* kvr, std::string_view name) {
  return kvr ? kvr->Attrs.Find(std::string(name)) : nullptr;
}

std::string AttrText(const TKVRAttr& attr) { return attr.Value.ToText(); }

double AttrNumber(const TKVRAttr& attr) { return attr.Value.ToDouble(); }

TKVR& RequireKVR(const TKVRList& list, const std::string& name) {
  TKVR* kvr = list.FindByName(name);
  // The message carries the name that was asked for, so the operator sees which input is missing.
  if (kvr == nullptr) throw TarvoError("KVR \"" + name + "\" not found");
  return *kvr;
}

const TKVRAttr& RequireAttr(const TKVR& kvr, std::string_view name) {
  const TKVRAttr* attr = FindAttr(&kvr, name);
  if (attr == nullptr)
    throw TarvoError("KVR \"" + kvr.Name + "\" has no attribute \"" + std::string(name) + "\"");
  return *attr;
}

}  // namespace tarvo::exmod
