// Loading stored KVRs into the working list and saving marked KVRs into a group.
#include <charconv>
#include <cmath>

#include "core/kvr_list.h"
#include "storage/db_connection.h"
#include "storage/kvr_storage.h"
#include "storage/sql_text.h"
#include "storage/storage_operation.h"
#include "storage/statement_batch.h"

namespace tarvo {

namespace {

// Statement size of the point inserts: points examined per statement.
constexpr size_t kPointChunk = 5000;

double ParseDouble(const char* text, unsigned long length) {
  double v = 0;
  if (text) std::from_chars(text, text + length, v);
  return v;
}

void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  out += TKVRStorage::EscapeSQL(text);
  out += '"';
}

}  // namespace

int32_t TKVRStorage::LoadKVR(const std::string& path) {
  if (!list_) throw StorageError("Хранилище не связано со списком KVR");
  TOperation op(*this);
  int32_t id = FindItem(ResolvePath(path), lastName_);
  if (id == kStorageNotFound) return kStorageNotFound;
  TQueryResult row = conn_->Select("SELECT * FROM kvr WHERE id=" + std::to_string(id) + ";");
  // A group has no points to load; the path does not name a KVR.
  if (row.Empty() || row.IntValue(0, "obj_type") == 1) return kStorageNotFound;
  TKVRAttrList attrs;
  LoadAttributes(id, attrs);
  TKVRValues points;
  LoadPoints(id, points);

  list_->AddNew("", "");
  TKVR& kvr = list_->Get(0);
  kvr.Name = row.Value(0, "kvrname");
  kvr.Comment = row.Value(0, "kvrcomment");
  kvr.XName = row.Value(0, "xname");
  kvr.XDim = row.Value(0, "xdim");
  kvr.XComment = row.Value(0, "xcomment");
  kvr.YName = row.Value(0, "yname");
  kvr.YDim = row.Value(0, "ydim");
  kvr.YComment = row.Value(0, "ycomment");
  kvr.RelType = static_cast<uint8_t>(row.IntValue(0, "reltype") & 0xFF);
  kvr.Attrs = std::move(attrs);
  kvr.SetValues(points);
  return id;
}

void TKVRStorage::LoadAttributes(int32_t id, TKVRAttrList& attrs) {
  TOperation op(*this);
  TQueryResult r =
      conn_->Select("SELECT * FROM kvrh WHERE kvr_id=" + std::to_string(id) + " ORDER BY id;");
  for (size_t i = 0; i < r.RowCount(); ++i) {
    attrs.Add(r.Value(i, "attrname"), static_cast<uint8_t>(r.IntValue(i, "attrtype") & 0xFF),
              r.Value(i, "attrcomment"), TVariant::String(r.Value(i, "attrvalue")));
  }
}

void TKVRStorage::LoadPoints(int32_t id, TKVRValues& points) {
  TOperation op(*this);
  TKVRValues read;
  conn_->ForEachRow("SELECT x,y FROM " + PointTableName(id) + ";",
                    [&](char** v, const unsigned long* len, unsigned n) {
                      if (n < 2) return;
                      read.push_back({ParseDouble(v[0], len[0]), ParseDouble(v[1], len[1])});
                    });
  if (!read.empty()) points = std::move(read);
}

void TKVRStorage::SaveMarked(const std::string& groupPath) {
  if (!list_) return;
  std::vector<const TKVR*> marked;
  for (int32_t i = 0; i < list_->MarkedCount(); ++i)
    if (const TKVR* kvr = list_->GetMarked(i)) marked.push_back(kvr);
  SaveKVRs(groupPath, marked);
}

void TKVRStorage::SaveKVRs(const std::string& groupPath, const std::vector<const TKVR*>& kvrs) {
  if (kvrs.empty()) return;
  TOperation op(*this);
  const int32_t group = MakeGroup(groupPath);
  for (const TKVR* kvr : kvrs) SaveOne(groupPath, group, *kvr);
}

// The item a save of name into groupPath replaces: the same-named item of the group,
// when groupPath followed by the name names that item (a group path without its
// trailing backslash, or a name with a backslash, names something else, and then
// nothing is replaced).
int32_t TKVRStorage::ReplacedItem(const std::string& groupPath, int32_t groupId,
                                  const std::string& name) {
  int32_t existing = FindItem(groupId, name);
  if (existing == kStorageNotFound) return kStorageNotFound;
  if (ResolvePath(groupPath + name) != groupId || lastName_ != name) return kStorageNotFound;
  return existing;
}

// Writes the new row completely before the replaced one goes, so a failure never
// leaves the group without the KVR; a half-written new row is removed again.
void TKVRStorage::SaveOne(const std::string& groupPath, int32_t groupId, const TKVR& kvr) {
  TKVRValues points;
  kvr.GetValues(points);
  int32_t replaced = ReplacedItem(groupPath, groupId, kvr.Name);
  int32_t id = InsertKVRRow(groupId, kvr);
  try {
    CreatePointTableWithAttributes(id, kvr);
    InsertPoints(id, points);
  } catch (...) {
    // Remove the half-written row, over a new link when the old one was lost. When
    // the server is away it stays; the replaced row is untouched and found first.
    try {
      conn_->EnsureOpen();
      conn_->Execute("ROLLBACK");
      DeleteRow(id);
    } catch (...) {
    }
    throw;
  }
  DeleteRow(replaced);
}

int32_t TKVRStorage::InsertKVRRow(int32_t groupId, const TKVR& kvr) {
  std::string sql = "INSERT INTO kvr VALUES (NULL," + std::to_string(groupId) + ",0,";
  for (const std::string* text : {&kvr.Name, &kvr.Comment, &kvr.XName, &kvr.XDim, &kvr.XComment,
                                  &kvr.YName, &kvr.YDim, &kvr.YComment}) {
    AppendQuoted(sql, *text);
    sql += ',';
  }
  sql += std::to_string(kvr.RelType) + ");";
  TStatementBatch batch;
  batch.Add(sql);
  batch.Execute(*conn_);
  return static_cast<int32_t>(std::stol(SelectValue("SELECT LAST_INSERT_ID()")));
}

// The point table of the new row and its attribute rows, in one batch.
void TKVRStorage::CreatePointTableWithAttributes(int32_t id, const TKVR& kvr) {
  const std::string n = std::to_string(id);
  TStatementBatch batch;
  batch.Add("CREATE TABLE " + QuoteIdentifier(DatabaseName()) + "." + PointTableName(id) + " (");
  batch.Add("x REAL,");
  batch.Add("y REAL);");
  if (kvr.Attrs.Count() > 0) {
    batch.Add("INSERT INTO kvrh (kvr_id,attrname,attrtype,attrcomment,attrvalue) VALUES ");
    for (int i = 0; i < kvr.Attrs.Count(); ++i) {
      const TKVRAttr& a = kvr.Attrs.Get(i);
      std::string& line = batch.NewLine();
      line += '(' + n + ',';
      AppendQuoted(line, a.Name);
      line += ',' + std::to_string(a.AttrType) + ',';
      AppendQuoted(line, a.Comment);
      line += ',';
      AppendQuoted(line, StoredValueText(a.Value));
      line += "),";
    }
    batch.TerminateStatement();
  }
  batch.Execute(*conn_);
}

// Multi-row inserts of at most kPointChunk examined points each, inside one
// transaction; points with a NaN or infinite coordinate are skipped.
void TKVRStorage::InsertPoints(int32_t id, const TKVRValues& points) {
  if (points.empty()) return;
  const std::string head = "INSERT INTO " + PointTableName(id) + " VALUES ";
  TStatementBatch batch;
  batch.Reserve(head.size() + kPointChunk * 48);
  conn_->Execute("START TRANSACTION");
  for (size_t at = 0; at < points.size(); at += kPointChunk) {
    batch.Add(head);
    bool any = false;
    size_t end = std::min(points.size(), at + kPointChunk);
    for (size_t i = at; i < end; ++i) {
      const TKVRPoint& p = points[i];
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
      std::string& line = batch.NewLine();
      line += '(';
      AppendDouble(line, p.x);
      line += ',';
      AppendDouble(line, p.y);
      line += "),";
      any = true;
    }
    if (!any) {
      batch.Clear();
      continue;
    }
    batch.TerminateStatement();
    batch.Execute(*conn_);
  }
  conn_->Execute("COMMIT");
}

}  // namespace tarvo
