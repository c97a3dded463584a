// Backup and restore of the whole storage database, client side: one SQL file per
// table (its definition and its rows) plus backup_log.txt naming the tables in the
// order the server listed them. Works the same against a remote server.
#include <filesystem>

#include "core/errors.h"
#include "core/file_io.h"
#include "core/text_codec.h"
#include "storage/db_connection.h"
#include "storage/kvr_storage.h"
#include "storage/sql_text.h"
#include "storage/storage_operation.h"

namespace tarvo {

namespace fs = std::filesystem;

namespace {

constexpr const char* kBackupLog = "backup_log.txt";
// Size at which a table's multi-row insert is ended and a new one begun.
constexpr size_t kDumpStatementBytes = 1 << 20;

fs::path TableFile(const fs::path& dir, const std::string& table) { return dir / (table + ".sql"); }

void AppendHex(std::string& out, const char* bytes, unsigned long n) {
  static const char digits[] = "0123456789ABCDEF";
  out += "X'";
  for (unsigned long i = 0; i < n; ++i) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  out += '\'';
}

}  // namespace

std::string RestoreResultText(int result) {
  return result == kRestoreFailed ? "Поврежденная резервная копия. Восстановление невозможно !"
                                  : "Восстановление завершено !";
}

int TKVRStorage::Backup(const std::string& dir, const TStorageProgress& progress) {
  TOperation op(*this);
  TQueryResult tables = conn_->Select("SHOW TABLES FROM " + QuoteIdentifier(DatabaseName()));
  if (tables.Empty()) return kBackupDone;
  std::error_code ec;
  fs::path folder(dir);
  if (!fs::is_directory(folder, ec)) {
    fs::create_directory(folder, ec);
    if (!fs::is_directory(folder, ec)) return kBackupFolderError;
  }
  std::vector<std::string> names;
  for (const auto& row : tables.Rows) names.push_back(row.at(0));
  // The log of an earlier backup in this folder goes first: a backup that fails half-way
  // leaves no log, so its mix of old and new table files is never restored.
  fs::remove(folder / kBackupLog, ec);
  if (ec) throw FileError("Невозможно удалить файл " + (folder / kBackupLog).string());

  // One consistent view of all tables while they are read.
  conn_->Execute("START TRANSACTION WITH CONSISTENT SNAPSHOT");
  try {
    for (size_t i = 0; i < names.size(); ++i) {
      BackupTable(names[i], TableFile(folder, names[i]).string());
      if (progress) progress(i + 1, names.size());
    }
    conn_->Execute("COMMIT");
  } catch (...) {
    try {
      conn_->Execute("ROLLBACK");
    } catch (...) {
    }
    throw;
  }
  WriteTextLines((folder / kBackupLog).string(), names);
  return kBackupDone;
}

// Writes CREATE TABLE and the rows as multi-row inserts. Numbers are written as the
// server's text, which for doubles is the shortest one that reads back to the same
// bits; byte strings as hex; texts escaped for the connection's character set.
void TKVRStorage::BackupTable(const std::string& table, const std::string& file) {
  const std::string quoted = QuoteIdentifier(table);
  TQueryResult create = conn_->Select("SHOW CREATE TABLE " + quoted);
  if (create.Empty() || create.Columns.size() < 2)
    throw StorageError("Ошибка БД хранилища: нет описания таблицы " + table);

  const std::string part = file + ".part";
  TOutputFile out(part);
  out.Write(create.Rows[0][1] + ";\n");

  const std::string head = "INSERT INTO " + quoted + " VALUES\n";
  std::string statement;
  std::vector<TDBConnection::TFieldInfo> fields;
  auto flush = [&] {
    if (statement.empty()) return;
    statement.back() = ';';  // the comma after the last row
    statement += '\n';
    out.Write(statement);
    statement.clear();
  };
  conn_->ForEachRow(
      "SELECT * FROM " + quoted,
      [&](char** values, const unsigned long* lengths, unsigned n) {
        if (statement.empty()) statement = head;
        statement += '(';
        for (unsigned i = 0; i < n; ++i) {
          if (i) statement += ',';
          if (!values[i]) statement += "NULL";
          else if (fields[i].Numeric) statement.append(values[i], lengths[i]);
          else if (fields[i].Binary) AppendHex(statement, values[i], lengths[i]);
          else statement += '\'' + conn_->EscapeString({values[i], lengths[i]}) + '\'';
        }
        statement += "),";
        if (statement.size() >= kDumpStatementBytes) flush();
      },
      &fields);
  flush();
  out.Close();
  std::error_code ec;
  fs::rename(part, file, ec);
  if (ec) throw FileError(FileError::Operation::Create, file, ec.value());
}

// Replays the backup into a scratch database first and replaces the storage database
// only when every table came back, so a missing or damaged backup changes nothing.
int TKVRStorage::Restore(const std::string& dir, const TStorageProgress& progress) {
  const fs::path folder(dir);
  const std::string database = DatabaseName();
  const std::string scratch = database + "_restore";
  std::vector<std::string> tables;
  try {
    for (const std::string& line : ReadTextLines((folder / kBackupLog).string()))
      if (!line.empty()) tables.push_back(line);
    if (tables.empty()) return kRestoreFailed;
    for (const std::string& table : tables)
      if (!fs::is_regular_file(TableFile(folder, table))) return kRestoreFailed;

    TOperation op(*this);
    RestoreInto(scratch, tables, dir, progress);
  } catch (const std::exception&) {
    try {
      conn_->SelectDatabase(database);
      conn_->Execute("DROP DATABASE IF EXISTS " + QuoteIdentifier(scratch));
    } catch (...) {
    }
    return kRestoreFailed;
  }

  // One RENAME TABLE moves the current tables aside and the restored ones in: the
  // server carries it out as a whole, so a failure (or a server gone away) before it
  // leaves the storage as it was, and after it the storage is the restored one.
  const std::string replaced = database + "_replaced";
  try {
    TOperation op(*this);
    conn_->Execute("DROP DATABASE IF EXISTS " + QuoteIdentifier(replaced));
    conn_->Execute("CREATE DATABASE " + QuoteIdentifier(replaced) + " CHARACTER SET utf8mb4");
    std::string rename;
    auto move = [&rename](const std::string& from, const std::string& to, const std::string& table) {
      rename += rename.empty() ? "RENAME TABLE " : ", ";
      rename += QuoteIdentifier(from) + "." + QuoteIdentifier(table) + " TO " + QuoteIdentifier(to) + "." +
                QuoteIdentifier(table);
    };
    for (const auto& row : conn_->Select("SHOW TABLES FROM " + QuoteIdentifier(database)).Rows)
      move(database, replaced, row.at(0));
    for (const std::string& table : tables) move(scratch, database, table);
    conn_->Execute(rename);
  } catch (const std::exception&) {
    try {
      conn_->Execute("DROP DATABASE IF EXISTS " + QuoteIdentifier(scratch));
      conn_->Execute("DROP DATABASE IF EXISTS " + QuoteIdentifier(replaced));
      conn_->SelectDatabase(database);
    } catch (...) {
    }
    return kRestoreFailed;
  }
  // The restore is complete; what is left to do is tidying up.
  try {
    TOperation op(*this);
    conn_->Execute("DROP DATABASE IF EXISTS " + QuoteIdentifier(replaced));
    conn_->Execute("DROP DATABASE IF EXISTS " + QuoteIdentifier(scratch));
    conn_->SelectDatabase(database);
    conn_->EnsureTables();
  } catch (const std::exception&) {
  }
  return kBackupDone;
}

void TKVRStorage::RestoreInto(const std::string& scratch, const std::vector<std::string>& tables,
                              const std::string& dir, const TStorageProgress& progress) {
  const std::string quoted = QuoteIdentifier(scratch);
  conn_->Execute("DROP DATABASE IF EXISTS " + quoted);
  conn_->Execute("CREATE DATABASE " + quoted + " CHARACTER SET utf8mb4");
  conn_->SelectDatabase(scratch);
  for (size_t i = 0; i < tables.size(); ++i) {
    std::string text = ReadFile(TableFile(dir, tables[i]).string());
    for (std::string_view statement : SplitSqlStatements(text)) conn_->Execute(statement);
    if (progress) progress(i + 1, tables.size());
  }
  TQueryResult present = conn_->Select("SHOW TABLES");
  for (const std::string& table : tables) {
    bool found = false;
    for (const auto& row : present.Rows) found = found || row.at(0) == table;
    if (!found) throw StorageError("Ошибка БД хранилища: в копии нет таблицы " + table);
  }
  conn_->SelectDatabase(DatabaseName());
}

}  // namespace tarvo
