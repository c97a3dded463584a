#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/kvr.h"
#include "storage/kvrstorage_global.h"
#include "storage/query_result.h"
#include "storage/storage_error.h"

namespace tarvo {

class TKVRList;
class TDBConnection;

// Progress of a backup or a restore: called after each table with the number of
// tables done and the number of tables in all.
using TStorageProgress = std::function<void(size_t done, size_t total)>;

// Ids of the storage tree: the root group has no row and the id -1; -2 means "not
// found" for every operation and its callers.
inline constexpr int32_t kStorageRoot = -1;
inline constexpr int32_t kStorageNotFound = -2;

// Result codes of Backup and Restore.
inline constexpr int kBackupDone = -100;         // the operation ran to its end
inline constexpr int kBackupFolderError = -4;    // the folder neither exists nor can be made
inline constexpr int kRestoreFailed = -5;        // the restore failed; nothing was changed

// One item of a storage group, as the storage view and the joining functions see it.
struct TStorageItem {
  std::string Name;
  bool IsGroup = false;
  std::string Comment;  // of a stored KVR; empty for a group
  std::string XName;
  std::string YName;
};

// The message the storage browser and stbak show for a result of Restore.
KVRSTORAGE_EXPORT std::string RestoreResultText(int result);

// The storage: KVRs kept in a MariaDB/MySQL database as a tree of named groups.
//
// Tables: kvr (one row per group and per stored KVR, inserted by position), kvrh (one
// row per attribute) and ots_<id> (the points of one stored KVR). The database and the
// two fixed tables are created by Connect when missing.
//
// Paths use backslashes. Everything up to and including the first backslash is
// discarded; each following component ending with a backslash names a group looked
// up from the root; the text after the last backslash is the last name (empty for a
// path ending with a backslash). \A\B\ is group B in A; \A\B is item B of group A.
//
// Every operation except Connect raises StorageError on a database failure. A lost
// connection is re-established at the start of the next operation with the values
// last given to Connect. Not re-entrant; one thread at a time.
class KVRSTORAGE_EXPORT TKVRStorage {
 public:
  // list is the working list loads go into and saves come from; not owned; may be
  // null for a storage that only connects and backs up.
  explicit TKVRStorage(TKVRList* list = nullptr);
  ~TKVRStorage();
  TKVRStorage(const TKVRStorage&) = delete;
  TKVRStorage& operator=(const TKVRStorage&) = delete;

  TKVRList* KVRList() const { return list_; }
  void SetKVRList(TKVRList* list) { list_ = list; }

  // Disconnects, stores the values and connects; creates the database and the tables
  // kvr and kvrh when missing. Port 0 means the client library's default (which
  // honours MYSQL_TCP_PORT); the host "localhost" means the local socket (which
  // honours MYSQL_UNIX_PORT). Returns false on any error and shows nothing; the
  // error's text is kept in LastConnectError().
  bool Connect(const std::string& host, const std::string& login, const std::string& password,
               const std::string& dbName, unsigned port = 0);
  void Disconnect();
  // True between a successful Connect and Disconnect (also while the server is away:
  // the next operation reconnects).
  bool Connected() const;
  const std::string& LastConnectError() const { return lastConnectError_; }
  const std::string& DatabaseName() const;

  // Group id of the path (-1 root, -2 not found). Fills PathParts and LastName.
  int32_t ResolvePath(const std::string& path);
  // Id of the first item named name in group parentId, or -2 (also for parentId -2).
  int32_t FindItem(int32_t parentId, const std::string& name);
  // Inserts a group row and returns its new id.
  int32_t InsertGroup(int32_t parentId, const std::string& name);
  // Finds or creates every group component of path; returns the deepest one's id (-1
  // for a path without group components). The last name is never created.
  int32_t MakeGroup(const std::string& path);

  // Removes one row whatever its kind, with its attributes and point table; rows
  // naming it as parent stay. Nothing for -2.
  void DeleteRow(int32_t id);
  // Removes a group with everything inside it, depth first; for -1 empties the whole
  // storage. Nothing for -2.
  void DeleteTree(int32_t groupId);
  void DeleteGroup(const std::string& path);
  void DeleteKVR(const std::string& path);

  // The groups and KVRs directly inside group groupId (-1 the root), in stored order.
  std::vector<TStorageItem> ListGroup(int32_t groupId);

  // First column of the first row as text, or "none" when there is no row.
  std::string SelectValue(const std::string& sql);
  // Runs a statement through the shared query and returns all of its rows.
  TQueryResult Query(const std::string& sql);
  // Executes statements one after another, stopping at the first error.
  void Execute(const std::vector<std::string>& lines);

  // Loads the stored KVR of path to position 0 of the working list and returns its
  // id; -2 (list unchanged) when the path names nothing or names a group. The list is
  // changed only after everything was read, so a failed load adds nothing.
  int32_t LoadKVR(const std::string& path);
  // Appends the stored attributes of id in stored order; values come back as text.
  void LoadAttributes(int32_t id, TKVRAttrList& attrs);
  // Fills points with the stored points of id in stored order; an empty table leaves
  // points untouched.
  void LoadPoints(int32_t id, TKVRValues& points);
  // Saves every marked KVR of the working list into the group of groupPath (created
  // when missing), replacing a same-named item of that group. Points with a NaN or
  // infinite coordinate are not stored. The new row is complete before the old one
  // is removed, so a failed save never leaves the group without the KVR.
  void SaveMarked(const std::string& groupPath);
  // Saves the given KVRs in order, as SaveMarked does; nothing for an empty set. The
  // KVRs need not be in the working list.
  void SaveKVRs(const std::string& groupPath, const std::vector<const TKVR*>& kvrs);

  // Backslash, then each group component of the path resolved last followed by a
  // backslash (\A\B\); a lone backslash for the root.
  std::string PathText() const;
  const std::vector<std::string>& PathParts() const { return pathParts_; }
  const std::string& LastName() const { return lastName_; }

  // Copies every table of the database into dir (one .sql file per table and
  // backup_log.txt). Returns -100, or -4 when dir neither exists nor can be created.
  // Database and file errors are raised. progress, when given, follows the tables.
  int Backup(const std::string& dir, const TStorageProgress& progress = {});
  // Rebuilds the database from a backup folder: -100 when done, -5 when the backup is
  // missing, incomplete or refused. The backup is replayed into the scratch database
  // <name>_restore first and swapped in with one atomic rename (the replaced tables go
  // to <name>_replaced, dropped afterwards), so on -5 the database is left as it was.
  // progress, when given, follows the tables replayed.
  int Restore(const std::string& dir, const TStorageProgress& progress = {});

  // Doubles every backslash and puts a backslash before every ' and ".
  static std::string EscapeSQL(std::string_view text);

 private:
  class TOperation;
  std::string PointTableName(int32_t id) const;
  int32_t InsertKVRRow(int32_t groupId, const TKVR& kvr);
  void CreatePointTableWithAttributes(int32_t id, const TKVR& kvr);
  void InsertPoints(int32_t id, const TKVRValues& points);
  int32_t ReplacedItem(const std::string& groupPath, int32_t groupId, const std::string& name);
  void SaveOne(const std::string& groupPath, int32_t groupId, const TKVR& kvr);
  // Removes the rows of saves that failed while the server was away (see SaveOne).
  void RemoveHalfWritten();
  void BackupTable(const std::string& table, const std::string& file);
  void RestoreInto(const std::string& scratch, const std::vector<std::string>& tables,
                   const std::string& dir, const TStorageProgress& progress);

  std::unique_ptr<TDBConnection> conn_;
  TKVRList* list_ = nullptr;
  bool connected_ = false;
  int depth_ = 0;  // nesting of public operations; the outermost one checks the link
  std::vector<std::string> pathParts_;
  std::string lastName_;
  std::string lastConnectError_;
  // Rows a failed save could not remove because the server was away; the next
  // operation removes them first.
  std::vector<int32_t> halfWritten_;
};

}  // namespace tarvo
