// The .kvr file of one KVR: eight tagged header strings, the relation type, the
// attributes and the point count, followed by the raw points (x, y little-endian doubles).

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/errors.h"
#include "core/extended_float.h"
#include "core/file_io.h"
#include "core/kvr.h"
#include "core/text_codec.h"

namespace tarvo {
namespace {

static_assert(std::endian::native == std::endian::little,
              "points are stored as raw little-endian doubles");
static_assert(sizeof(TKVRPoint) == 16, "a point is two doubles without padding");

enum Tag : uint8_t {
  kNull = 0x00,
  kInt8 = 0x02,
  kInt16 = 0x03,
  kInt32 = 0x04,
  kExtended = 0x05,
  kShortString = 0x06,
  kFalse = 0x08,
  kTrue = 0x09,
  kLongString = 0x0C,
  kEmpty = 0x0D,
  kSingle = 0x0F,
  kCurrency = 0x10,
  kDate = 0x11,
  kWideString = 0x12,
  kInt64 = 0x13,
  kUtf8String = 0x14,
};

bool IsAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

bool FitsInt32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// Builds section 1 in memory; the caller writes it with the points in two block writes.
class KvrWriter {
 public:
  const std::string& Bytes() const { return buf_; }

  void String(std::string_view utf8) {
    if (!IsAscii(utf8)) {
      Tagged(kUtf8String, static_cast<uint32_t>(utf8.size()));
    } else if (utf8.size() <= 255) {
      Tagged(kShortString, static_cast<uint8_t>(utf8.size()));
    } else {
      Tagged(kLongString, static_cast<uint32_t>(utf8.size()));
    }
    buf_.append(utf8);
  }

  // The smallest of the 8/16/32-bit integer tags whose range holds v.
  void Integer(int32_t v) {
    if (v >= -128 && v <= 127) Tagged(kInt8, static_cast<int8_t>(v));
    else if (v >= -32768 && v <= 32767) Tagged(kInt16, static_cast<int16_t>(v));
    else Tagged(kInt32, v);
  }

  void Variant(const TVariant& v) {
    switch (v.Kind()) {
      case VariantKind::Empty: Tag(kEmpty); break;
      case VariantKind::Null: Tag(kNull); break;
      case VariantKind::Int8: case VariantKind::Int16: case VariantKind::Int32:
      case VariantKind::UInt8: case VariantKind::UInt16: case VariantKind::UInt32:
      case VariantKind::Int64:
        if (FitsInt32(v.IntValue())) Integer(static_cast<int32_t>(v.IntValue()));
        else Tagged(kInt64, v.IntValue());
        break;
      case VariantKind::Single: Tagged(kSingle, v.SingleValue()); break;
      case VariantKind::Double: {
        uint8_t ext[10];
        DoubleToExtended(v.DoubleValue(), ext);
        Tag(kExtended);
        buf_.append(reinterpret_cast<const char*>(ext), sizeof ext);
        break;
      }
      case VariantKind::Currency: Tagged(kCurrency, v.IntValue()); break;
      case VariantKind::DateTime: Tagged(kDate, v.DoubleValue()); break;
      case VariantKind::Boolean: Tag(v.BoolValue() ? kTrue : kFalse); break;
      case VariantKind::String: String(v.StringValue()); break;
      case VariantKind::WideString: WideString(v.WideValue()); break;
    }
  }

 private:
  void Tag(uint8_t tag) { buf_.push_back(static_cast<char>(tag)); }

  template <typename T>
  void Tagged(uint8_t tag, T value) {
    Tag(tag);
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    buf_.append(raw, sizeof(T));
  }

  // A wide text whose UTF-8 form is shorter than its UTF-16 form goes by the string
  // rule; its UTF-8 bytes are written as they are, so no character is lost on the way.
  void WideString(const std::u16string& text) {
    const std::string utf8 = Utf16ToUtf8(text);
    if (utf8.size() < 2 * text.size()) {
      String(utf8);
      return;
    }
    Tagged(kWideString, static_cast<uint32_t>(text.size()));
    for (char16_t unit : text) {
      buf_.push_back(static_cast<char>(unit & 0xFF));
      buf_.push_back(static_cast<char>(unit >> 8));
    }
  }

  std::string buf_;
};

// Buffered reading with the file size known, so that counts and lengths can be checked
// against what the file can still hold before anything is allocated.
class KvrReader {
 public:
  explicit KvrReader(const std::string& path) : path_(path), file_(path), size_(file_.Size().value_or(0)) {}

  uint64_t Remaining() const { return size_ > pos_ ? size_ - pos_ : 0; }

  void Read(void* dst, size_t n) {
    if (n > Remaining() || std::fread(dst, 1, n, file_.Stream()) != n) Fail("Read beyond end of file");
    pos_ += n;
  }

  template <typename T>
  T Value() {
    T v;
    Read(&v, sizeof v);
    return v;
  }

  uint8_t Tag() { return Value<uint8_t>(); }

  std::string String() { return StringWithTag(Tag()); }

  int32_t Integer() { return IntegerWithTag(Tag()); }

  // A count of items each taking at least minBytes in the rest of the file.
  int32_t Count(const char* what, uint64_t minBytes) {
    const int32_t n = Integer();
    if (n < 0) Fail(std::string("Invalid ") + what + " count " + std::to_string(n));
    if (static_cast<uint64_t>(n) * minBytes > Remaining()) Fail("Read beyond end of file");
    return n;
  }

  TVariant Variant() {
    const uint8_t tag = Tag();
    switch (tag) {
      case kNull: return TVariant::Null();
      case kEmpty: return TVariant();
      case kInt8: return TVariant::Int8(Value<int8_t>());
      case kInt16: return TVariant::Int16(Value<int16_t>());
      case kInt32: return TVariant::Int32(Value<int32_t>());
      case kInt64: return TVariant::Int64(Value<int64_t>());
      case kExtended: {
        uint8_t ext[10];
        Read(ext, sizeof ext);
        return TVariant::Double(ExtendedToDouble(ext));
      }
      case kSingle: return TVariant::Single(Value<float>());
      case kCurrency: return TVariant::CurrencyScaled(Value<int64_t>());
      case kDate: return TVariant::DateTime(Value<double>());
      case kFalse: return TVariant::Boolean(false);
      case kTrue: return TVariant::Boolean(true);
      case kWideString: return TVariant::WideString(WidePayload());
      case kShortString: case kLongString: case kUtf8String: return TVariant::String(StringWithTag(tag));
      default: BadTag(tag);
    }
  }

  [[noreturn]] void Fail(const std::string& what) const {
    throw FormatError(what + " \"" + path_ + "\"");
  }

 private:
  [[noreturn]] void BadTag(uint8_t tag) const {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", tag);
    Fail(std::string("Invalid value tag ") + hex + " at offset " + std::to_string(pos_ - 1) + " in file");
  }

  std::string Bytes(int64_t n) {
    if (n < 0 || static_cast<uint64_t>(n) > Remaining()) Fail("Read beyond end of file");
    std::string s(static_cast<size_t>(n), '\0');
    Read(s.data(), s.size());
    return s;
  }

  std::u16string WidePayload() {
    const int32_t units = Value<int32_t>();
    if (units < 0 || 2 * static_cast<uint64_t>(units) > Remaining()) Fail("Read beyond end of file");
    const std::string raw = Bytes(2 * static_cast<int64_t>(units));
    std::u16string text(static_cast<size_t>(units), u'\0');
    for (size_t i = 0; i < text.size(); ++i)
      text[i] = static_cast<char16_t>(static_cast<uint8_t>(raw[2 * i]) |
                                      (static_cast<uint8_t>(raw[2 * i + 1]) << 8));
    return text;
  }

  // Narrow strings are in the station code page (Windows-1251); UTF-8 strings that are
  // not valid UTF-8 are taken the same way so the text in memory is always UTF-8.
  std::string StringWithTag(uint8_t tag) {
    switch (tag) {
      case kShortString: return Cp1251ToUtf8(Bytes(Value<uint8_t>()));
      case kLongString: return Cp1251ToUtf8(Bytes(Value<int32_t>()));
      case kUtf8String: return DecodeTextFile(Bytes(Value<int32_t>()));
      case kWideString: return Utf16ToUtf8(WidePayload());
      default: BadTag(tag);
    }
  }

  int32_t IntegerWithTag(uint8_t tag) {
    switch (tag) {
      case kInt8: return Value<int8_t>();
      case kInt16: return Value<int16_t>();
      case kInt32: return Value<int32_t>();
      default: BadTag(tag);
    }
  }

  std::string path_;
  TInputFile file_;
  uint64_t size_ = 0;
  uint64_t pos_ = 0;
};

bool IsInfinite(const TKVRPoint& p) { return std::isinf(p.x) || std::isinf(p.y); }

// Smallest bytes one attribute takes: name, type, value and comment tags.
constexpr uint64_t kMinAttrBytes = 2 + 2 + 1 + 2;
// Points past the cap are read in chunks of this many (128 KB, stays in cache).
constexpr size_t kChunkPoints = 8192;

}  // namespace

void TKVR::SaveToFile(const std::string& path) const {
  KvrWriter w;
  for (const std::string* s : {&Name, &Comment, &XName, &XDim, &XComment, &YName, &YDim, &YComment})
    w.String(*s);
  w.Integer(RelType);
  w.Integer(Attrs.Count());
  for (int i = 0; i < Attrs.Count(); ++i) {
    const TKVRAttr& a = Attrs.Get(i);
    w.String(a.Name);
    w.Integer(a.AttrType);
    w.Variant(a.Value);
    w.String(a.Comment);
  }
  w.Integer(Count());

  const std::string_view points(reinterpret_cast<const char*>(points_.data()), points_.size() * sizeof(TKVRPoint));
  WriteFileAtomic(path, {w.Bytes(), points});
}

int TKVR::LoadFromFile(const std::string& path) {
  // Everything is read aside first: a file that fails half-way leaves the KVR as it was.
  KvrReader r(path);
  std::string header[8];
  for (std::string& s : header) s = r.String();
  const uint8_t relType = static_cast<uint8_t>(r.Integer());

  TKVRAttrList attrs;
  const int32_t attrCount = r.Count("attribute", kMinAttrBytes);
  for (int32_t i = 0; i < attrCount; ++i) {
    std::string name = r.String();
    const uint8_t type = static_cast<uint8_t>(r.Integer());
    TVariant value = r.Variant();
    std::string comment = r.String();
    attrs.Add(name, type, comment, value);
  }

  const int32_t pointCount = r.Count("point", sizeof(TKVRPoint));
  // The points kept are read straight into their final block (no zero-fill, one
  // copy); those past the cap only go through a small buffer to be checked for
  // infinities.
  const size_t total = static_cast<size_t>(pointCount);
  const size_t kept = std::min<size_t>(total, kMaxKVRPoints);
  decltype(points_) points;
  points.resize(kept);
  if (kept > 0) r.Read(points.data(), kept * sizeof(TKVRPoint));
  bool infinite = std::any_of(points.begin(), points.end(), IsInfinite);
  std::vector<TKVRPoint> chunk(std::min(total - kept, kChunkPoints));
  for (size_t left = total - kept; left > 0;) {
    const size_t n = std::min(left, chunk.size());
    r.Read(chunk.data(), n * sizeof(TKVRPoint));
    infinite = infinite || std::any_of(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n), IsInfinite);
    left -= n;
  }

  std::string* fields[] = {&Name, &Comment, &XName, &XDim, &XComment, &YName, &YDim, &YComment};
  for (size_t i = 0; i < 8; ++i) *fields[i] = std::move(header[i]);
  RelType = relType;
  Attrs = std::move(attrs);
  if (pointCount > 0) points_ = std::move(points);  // no points: those held stay
  return infinite ? -1 : 0;
}

}  // namespace tarvo
