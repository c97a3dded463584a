#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kvrcore_global.h"
#include "variant.h"

namespace tarvo {

// Attribute types; the editor shows them as "String", "Integer", "Real", "Date".
enum TKVRAttrType : uint8_t { atString = 0, atInteger = 1, atReal = 2, atDate = 3 };

class KVRCORE_EXPORT TKVRAttr {
 public:
  TKVRAttr(std::string name, std::string comment, TVariant value, uint8_t attrType);

  void SetType(uint8_t attrType) { AttrType = attrType; }
  void SetValue(const TVariant& value) { Value = value; }

  std::string Name;
  uint8_t AttrType = atString;
  TVariant Value;
  std::string Comment;
};

// Ordered list of attributes; owns its items. Duplicate names are allowed and
// lookups return the first match.
class KVRCORE_EXPORT TKVRAttrList {
 public:
  // Appends a new attribute and returns its index.
  int Add(const std::string& name, uint8_t attrType, const std::string& comment,
          const TVariant& value);
  // Throws ListIndexError when index is outside the list.
  TKVRAttr& Get(int index);
  const TKVRAttr& Get(int index) const;
  void Delete(int index);
  // First attribute whose name equals name exactly (byte-wise), or nullptr.
  TKVRAttr* Find(const std::string& name);
  const TKVRAttr* Find(const std::string& name) const;
  void Clear() { items_.clear(); }
  int Count() const { return static_cast<int>(items_.size()); }

 private:
  void CheckIndex(int index) const;
  std::vector<std::unique_ptr<TKVRAttr>> items_;
};

}  // namespace tarvo
