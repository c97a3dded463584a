/*
 * Keeps the storage tree in the kvr table, where each row has a parent id, a kind flag (1 for a
 * group) and a name. Paths are turned into group ids one component at a time from the root, -1.
 * The connection, its settings and the path parts of the latest ResolvePath live in the object and
 * are shared by every method. Methods that reach the database open a TOperation scope first, so
 * calls made from inside one operation nest. A deletion removes a row together with its kvrh
 * attribute rows and its ots_<id> point table.
 */
#include "storage/kvr_storage.h"

#include <optional>

#include "core/kvr_list.h"
#include "storage/db_connection.h"
#include "storage/storage_operation.h"
#include "storage/statement_batch.h"

namespace tarvo {

TKVRStorage::TKVRStorage(TKVRList* list)
    : conn_(std::make_unique<TDBConnection>()), list_(list) {}

TKVRStorage::~TKVRStorage() = default;

bool TKVRStorage::Connect(const std::string& host, const std::string& login,
                          const std::string& password, const std::string& dbName, unsigned port) {
  // Disconnect clears connected_ first, so a failing Open leaves the storage reported as not
  // connected; the kept error text is cleared only by a success.
  Disconnect();
  conn_->SetSettings({host, login, password, dbName, port});
  conn_->MarkConfigured();
  try {
    conn_->Open();
    connected_ = true;
    lastConnectError_.clear();
  } catch (const std::exception& e) {
    lastConnectError_ = e.what();
  }
  return connected_;
}

void TKVRStorage::Disconnect() {
  conn_->Close();
  connected_ = false;
}

bool TKVRStorage::Connected() const { return connected_; }

const std::string& TKVRStorage::DatabaseName() const { return conn_->Settings().Database; }

std::string TKVRStorage::EscapeSQL(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    // Names end up inside double-quoted literals, so the double quote is escaped too: it's becomes
    // it\'s and a\b becomes a\\b.
    if (c == '\\' || c == '\'' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

// The point table of a stored KVR is named by its row id: id 42 gives ots_42.
std::string TKVRStorage::PointTableName(int32_t id) const { return "ots_" + std::to_string(id); }

int32_t TKVRStorage::ResolvePath(const std::string& path) {
  pathParts_.clear();
  std::string rest = path;
  size_t first = rest.find('\\');
  // "\A\B\C" leaves "A\B\C"; a path without any backslash is kept whole and becomes only the last
  // name.
  if (first != std::string::npos) rest.erase(0, first + 1);
  std::optional<TOperation> op;
  // A scope is opened only when at least one group component will be looked up.
  if (rest.find('\\') != std::string::npos) op.emplace(*this);
  int32_t id = kStorageRoot;
  // For "A\B\C", A is looked up in the root, then B in A; "C" is left as the last name and B's id
  // is returned. With no component the result is -1.
  for (size_t sep; (sep = rest.find('\\')) != std::string::npos;) {
    std::string component = rest.substr(0, sep);
    pathParts_.push_back(component);
    id = FindItem(id, component);  // stays -2 without a query once not found
    rest.erase(0, sep + 1);
  }
  lastName_ = rest;
  return id;
}

std::vector<TStorageItem> TKVRStorage::ListGroup(int32_t groupId) {
  TQueryResult rows = Query("SELECT * FROM kvr WHERE parent_id =" + std::to_string(groupId));
  // The column indices are resolved once, and a missing column throws before any item is built.
  const size_t name = rows.ColumnIndex("kvrname"), kind = rows.ColumnIndex("obj_type"),
               comment = rows.ColumnIndex("kvrcomment"), xname = rows.ColumnIndex("xname"),
               yname = rows.ColumnIndex("yname");
  std::vector<TStorageItem> items;
  items.reserve(rows.RowCount());
  // The result is local, so its texts are moved into the items; an obj_type of "1" marks a group.
  for (auto& row : rows.Rows)
    items.push_back({std::move(row[name]), row[kind] == "1", std::move(row[comment]),
                     std::move(row[xname]), std::move(row[yname])});
  return items;
}

int32_t TKVRStorage::FindItem(int32_t parentId, const std::string& name) {
  // -2 passes through, so after one missing component the rest of the path fails without queries.
  if (parentId == kStorageNotFound) return kStorageNotFound;
  TOperation op(*this);
  TQueryResult r = conn_->Select("SELECT id FROM kvr WHERE parent_id = " + std::to_string(parentId) +
                                 " AND kvrname = \"" + EscapeSQL(name) + "\" LIMIT 1");
  if (r.Empty()) return kStorageNotFound;
  return static_cast<int32_t>(r.IntValue(0, "id"));
}

int32_t TKVRStorage::InsertGroup(int32_t parentId, const std::string& name) {
  TOperation op(*this);
  TStatementBatch batch;
  // NULL for the id lets the server assign it, kind 1 marks a group, and the remaining columns get
  // empty texts and 0.
  batch.Add("INSERT INTO kvr VALUES (NULL, " + std::to_string(parentId) + ", 1, \"" +
            EscapeSQL(name) + "\", \"\", \"\", \"\", \"\", \"\", \"\", \"\", 0)");
  batch.Execute(*conn_);
  // LAST_INSERT_ID is per connection, so it reads back the id just given to this row.
  return static_cast<int32_t>(std::stol(SelectValue("SELECT LAST_INSERT_ID()")));
}

int32_t TKVRStorage::MakeGroup(const std::string& path) {
  TOperation op(*this);
  ResolvePath(path);
  if (pathParts_.empty()) return kStorageRoot;
  int32_t parent = kStorageRoot;
  for (const std::string& component : std::vector<std::string>(pathParts_)) {
    int32_t id = FindItem(parent, component);
    // On an empty storage, "\A\B\x" inserts A under -1, then B under A, and returns B's id.
    parent = id != kStorageNotFound ? id : InsertGroup(parent, component);
  }
  return parent;
}

void TKVRStorage::DeleteRow(int32_t id) {
  if (id == kStorageNotFound) return;
  TOperation op(*this);
  std::string n = std::to_string(id);
  TStatementBatch batch;
  batch.Add("DELETE FROM kvr WHERE id=" + n + ";");
  batch.Add("DELETE FROM kvrh WHERE kvr_id=" + n + ";");
  // IF EXISTS lets the same call remove a group, which InsertGroup gives no point table.
  batch.Add("DROP TABLE IF EXISTS " + PointTableName(id) + ";");
  batch.Execute(*conn_);
}

void TKVRStorage::DeleteTree(int32_t groupId) {
  if (groupId == kStorageNotFound) return;
  TOperation op(*this);
  const std::string select = "SELECT * FROM kvr WHERE parent_id=" + std::to_string(groupId);
  // Each level keeps result sets of its own: the nested calls run queries too.
  {
    TQueryResult children = conn_->Select(select);
    // The first pass recurses only into child groups, and each of them deletes its own row at its
    // end.
    for (size_t i = 0; i < children.RowCount(); ++i)
      if (children.IntValue(i, "obj_type") == 1)
        DeleteTree(static_cast<int32_t>(children.IntValue(i, "id")));
  }
  {
    // The children are read again because the first pass removed the subgroups, so what remains
    // are the non-group items.
    TQueryResult remaining = conn_->Select(select);
    for (size_t i = 0; i < remaining.RowCount(); ++i)
      DeleteRow(static_cast<int32_t>(remaining.IntValue(i, "id")));
  }
  // The root has no row, so DeleteTree(-1) empties the storage without deleting a root.
  if (groupId != kStorageRoot) DeleteRow(groupId);
}

void TKVRStorage::DeleteGroup(const std::string& path) {
  TOperation op(*this);
  int32_t id = ResolvePath(path);
  // "\A\" resolves to A, but "\A" resolves to the root, -1, and empties the whole storage.
  if (id != kStorageNotFound) DeleteTree(id);
}

void TKVRStorage::DeleteKVR(const std::string& path) {
  TOperation op(*this);
  int32_t group = ResolvePath(path);
  // An unknown group makes FindItem return -2 and DeleteRow do nothing, so a missing path changes
  // nothing.
  DeleteRow(FindItem(group, lastName_));
}

std::string TKVRStorage::SelectValue(const std::string& sql) {
  TOperation op(*this);
  TQueryResult r = conn_->Select(sql);
  if (r.Empty() || r.Columns.empty()) return "none";
  return r.Rows[0][0];
}

TQueryResult TKVRStorage::Query(const std::string& sql) {
  TOperation op(*this);
  return conn_->Select(sql);
}

void TKVRStorage::Execute(const std::vector<std::string>& lines) {
  TOperation op(*this);
  TStatementBatch batch;
  for (const std::string& line : lines) batch.Add(line);
  batch.Execute(*conn_);
}

std::string TKVRStorage::PathText() const {
  std::string text = "\\";
  // Parts {A, B} give "\A\B\"; no parts give "\".
  for (const std::string& part : pathParts_) text += part + "\\";
  return text;
}

}  // namespace tarvo
