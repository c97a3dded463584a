/*
 * Keeps the attributes as separately allocated items in the order they were added. Indexed access
 * goes through CheckIndex, which throws ListIndexError for an index outside the list. Lookup by
 * name scans from the front and stops at the first match.
 */
#include "core/kvr_attr.h"

#include "core/errors.h"

namespace tarvo {

TKVRAttr::TKVRAttr(std::string name, std::string comment, TVariant value, uint8_t attrType)
    : Name(std::move(name)), AttrType(attrType), Value(std::move(value)), Comment(std::move(comment)) {}

int TKVRAttrList::Add(const std::string& name, uint8_t attrType, const std::string& comment,
                      const TVariant& value) {
  items_.push_back(std::make_unique<TKVRAttr>(name, comment, value, attrType));
  // Returns the index of the item just pushed; for example, 3 when the list held 3 items before.
  return Count() - 1;
}

void TKVRAttrList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) throw ListIndexError(index);
}

TKVRAttr& TKVRAttrList::Get(int index) {
  CheckIndex(index);
  return *items_[static_cast<size_t>(index)];
}

const TKVRAttr& TKVRAttrList::Get(int index) const {
  CheckIndex(index);
  return *items_[static_cast<size_t>(index)];
}

void TKVRAttrList::Delete(int index) {
  CheckIndex(index);
  // Later items move down by one, so any index a caller holds past this one now points one item
  // further on.
  items_.erase(items_.begin() + index);
}

TKVRAttr* TKVRAttrList::Find(const std::string& name) {
  for (auto& a : items_)
    if (a->Name == name) return a.get();
  return nullptr;
}

const TKVRAttr* TKVRAttrList::Find(const std::string& name) const {
  // Reuses the non-const search; nothing is modified through the cast.
  return const_cast<TKVRAttrList*>(this)->Find(name);
}

}  // namespace tarvo
