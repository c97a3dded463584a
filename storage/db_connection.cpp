/*
 * Wraps one MariaDB Connector/C handle. Open makes a fresh handle with utf8mb4 and a 10-second
 * connect timeout, connects without a database, sets the session's sql_mode, then selects the
 * configured database, creating it and its tables when missing. A failure during Open closes the
 * half-open handle before it is rethrown. Every query method gets the handle through Handle(),
 * which opens on demand. Errors go through Fail, which raises a StorageError carrying the client's
 * error code and drops the handle when the link was lost, so the next call connects again.
 */
#include "storage/db_connection.h"

#include <mysql.h>
#include <errmsg.h>
#include <mysqld_error.h>

#include <iterator>

#include "storage/storage_error.h"

namespace tarvo {

namespace {

// Errors after which the link to the server is gone.
bool IsConnectionLost(unsigned code) {
  // Fail uses this to decide whether to drop the handle.
  switch (code) {
    case CR_SERVER_GONE_ERROR:
    case CR_SERVER_LOST:
    case CR_CONNECTION_ERROR:
    case CR_CONN_HOST_ERROR:
    case 1927:  // ER_CONNECTION_KILLED
    case 4031:  // the server closed an idle client
    case ER_SERVER_SHUTDOWN:
      return true;
    default:
      return false;
  }
}

// Collations of the names looked up by FindItem: binary, and with trailing blanks
// significant (under a PAD SPACE collation "k " would find "k" and a save of "k "
// would replace it). The first one the server knows is used.
const char* const kNameCollations[] = {"utf8mb4_nopad_bin", "utf8mb4_0900_bin", "utf8mb4_bin"};

// The collation applies to the name columns of both tables. IF NOT EXISTS leaves existing tables
// with the collation they already have.
std::vector<std::string> TableDefinitions(const std::string& nameCollation) {
  return {
      "CREATE TABLE IF NOT EXISTS kvr ("
      "id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, "
      "parent_id INT NOT NULL, "
      "obj_type INT NOT NULL, "
      "kvrname TEXT COLLATE " + nameCollation + " NOT NULL, "
      "kvrcomment MEDIUMTEXT NOT NULL, "
      "xname TEXT NOT NULL, xdim TEXT NOT NULL, xcomment TEXT NOT NULL, "
      "yname TEXT NOT NULL, ydim TEXT NOT NULL, ycomment TEXT NOT NULL, "
      "reltype INT NOT NULL, "
      "KEY kvr_parent_name (parent_id, kvrname(100))"
      ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4",
      "CREATE TABLE IF NOT EXISTS kvrh ("
      "id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, "
      "kvr_id INT NOT NULL, "
      "attrname TEXT COLLATE " + nameCollation + " NOT NULL, "
      "attrtype INT NOT NULL, "
      "attrcomment TEXT NOT NULL, "
      "attrvalue MEDIUMTEXT NOT NULL, "
      "KEY kvrh_kvr (kvr_id)"
      ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4",
  };
}

// Column types whose values are byte strings (binary when without a character set).
bool IsByteType(enum_field_types t) {
  // Together with charsetnr this sets TFieldInfo::Binary in ForEachRow; numeric and date types are
  // never byte types.
  switch (t) {
    case MYSQL_TYPE_VARCHAR:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_BIT:
    case MYSQL_TYPE_GEOMETRY:
      return true;
    default:
      return false;
  }
}

// Frees the result on every way out, including the exception thrown by Fail; a null result is
// skipped.
struct ResultGuard {
  MYSQL_RES* res;
  ~ResultGuard() {
    if (res) mysql_free_result(res);
  }
};

}  // namespace

std::string QuoteIdentifier(std::string_view name) {
  // An empty name is never plain, so it becomes a pair of backticks. A backtick is doubled: a`b
  // becomes `a``b`, and my db becomes `my db`.
  bool plain = !name.empty();
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '$';
    plain = plain && ok;
  }
  if (plain) return std::string(name);
  std::string out = "`";
  for (char c : name) {
    if (c == '`') out += '`';
    out += c;
  }
  return out + "`";
}

TDBConnection::~TDBConnection() { Close(); }

void TDBConnection::Close() {
  // Can be called repeatedly; after the first call it does nothing.
  if (mysql_) mysql_close(mysql_);
  mysql_ = nullptr;
}

void TDBConnection::Open() {
  // Any earlier handle is closed first, so a reopen replaces it instead of leaking it.
  Close();
  mysql_ = mysql_init(nullptr);
  if (!mysql_) throw StorageError("Недостаточно памяти для подключения к БД");
  try {
    unsigned timeout = 10;
    mysql_optionsv(mysql_, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    mysql_optionsv(mysql_, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    // An empty Host passes null, which leaves the host to the client library's default.
    const char* host = settings_.Host.empty() ? nullptr : settings_.Host.c_str();
    // Connects with no database; EnsureDatabase selects it afterwards, so that a missing one can
    // be created.
    if (!mysql_real_connect(mysql_, host, settings_.Login.c_str(), settings_.Password.c_str(),
                            nullptr, settings_.Port, nullptr, 0))
      Fail();
    PrepareSession();
    EnsureDatabase();
  } catch (...) {
    Close();
    throw;
  }
}

// A fixed session mode: backslash escapes on and double quotes as string quotes (the
// storage's statements depend on both, whatever the server's default), strict so that
// nothing is cut silently, REAL as DOUBLE.
void TDBConnection::PrepareSession() {
  Execute("SET SESSION sql_mode='STRICT_ALL_TABLES,NO_ENGINE_SUBSTITUTION'");
}

void TDBConnection::EnsureDatabase() {
  // With no database configured, none is selected and no tables are created.
  if (settings_.Database.empty()) return;
  if (mysql_select_db(mysql_, settings_.Database.c_str()) != 0) {
    // Only an unknown database leads to creation. Any other selection error, such as denied
    // access, is raised.
    if (mysql_errno(mysql_) != ER_BAD_DB_ERROR) Fail();
    Execute("CREATE DATABASE IF NOT EXISTS " + QuoteIdentifier(settings_.Database) +
            " CHARACTER SET utf8mb4");
    if (mysql_select_db(mysql_, settings_.Database.c_str()) != 0) Fail();
  }
  EnsureTables();
}

void TDBConnection::EnsureTables() {
  // Tries each collation in order. An unknown-collation error moves on to the next one, and any
  // other error, or one on the last collation, is rethrown.
  for (const char* collation : kNameCollations) {
    try {
      for (const std::string& sql : TableDefinitions(collation)) Execute(sql);
      return;
    } catch (const StorageError& e) {
      // std::end(kNameCollations)[-1] is the last entry. The pointers are compared directly, which
      // works because collation points into the same array.
      if (e.Code() != ER_UNKNOWN_COLLATION || collation == std::end(kNameCollations)[-1]) throw;
    }
  }
}

void TDBConnection::SelectDatabase(const std::string& name) {
  if (mysql_select_db(Handle(), name.c_str()) != 0) Fail();
}

void TDBConnection::EnsureOpen() {
  // Nothing connects until MarkConfigured has been called. A live handle that answers the ping is
  // kept; otherwise Open reconnects with the same settings.
  if (!hasSettings_) throw StorageError("Нет подключения к БД хранилища");
  if (mysql_ && mysql_ping(mysql_) == 0) return;
  Open();
}

MYSQL* TDBConnection::Handle() {
  // Opens only when there is no handle; an existing handle is returned without a ping.
  if (!mysql_) EnsureOpen();
  return mysql_;
}

void TDBConnection::Fail() {
  // Without a handle the code is 0 and the text is "no connection".
  unsigned code = mysql_ ? mysql_errno(mysql_) : 0;
  std::string text = mysql_ ? mysql_error(mysql_) : "no connection";
  // The code and text are read before Close, which discards the handle they come from.
  if (IsConnectionLost(code)) Close();
  throw StorageError("Ошибка БД хранилища: " + text + " (" + std::to_string(code) + ")", code);
}

void TDBConnection::Execute(std::string_view sql) {
  MYSQL* m = Handle();
  if (mysql_real_query(m, sql.data(), sql.size()) != 0) Fail();
  // Read and drop whatever the statement returned.
  do {
    ResultGuard r{mysql_store_result(m)};
    // A null result although the statement has columns means fetching the result failed.
    if (!r.res && mysql_field_count(m) != 0) Fail();
  } while (mysql_next_result(m) == 0);
  // A nonzero error code here means the loop ended on an error rather than after the last result.
  if (mysql_errno(m) != 0) Fail();
}

TQueryResult TDBConnection::Select(std::string_view sql) {
  MYSQL* m = Handle();
  if (mysql_real_query(m, sql.data(), sql.size()) != 0) Fail();
  ResultGuard r{mysql_store_result(m)};
  TQueryResult out;
  // A statement without columns gives a TQueryResult with no columns and no rows.
  if (!r.res) {
    if (mysql_field_count(m) != 0) Fail();
    return out;  // a statement without a result set
  }
  unsigned n = mysql_num_fields(r.res);
  MYSQL_FIELD* fields = mysql_fetch_fields(r.res);
  out.Columns.reserve(n);
  for (unsigned i = 0; i < n; ++i) out.Columns.emplace_back(fields[i].name);
  // mysql_num_rows is exact here because mysql_store_result has already read every row.
  out.Rows.reserve(mysql_num_rows(r.res));
  while (MYSQL_ROW row = mysql_fetch_row(r.res)) {
    const unsigned long* lengths = mysql_fetch_lengths(r.res);
    std::vector<std::string>& values = out.Rows.emplace_back(n);
    for (unsigned i = 0; i < n; ++i)
      if (row[i]) values[i].assign(row[i], lengths[i]);
  }
  return out;
}

void TDBConnection::ForEachRow(std::string_view sql, const TRowFn& fn,
                               std::vector<TFieldInfo>* fields) {
  MYSQL* m = Handle();
  if (mysql_real_query(m, sql.data(), sql.size()) != 0) Fail();
  // mysql_use_result streams rows from the server. fn must not run statements on this connection
  // until the loop has read the last row.
  ResultGuard r{mysql_use_result(m)};
  if (!r.res) {
    if (mysql_field_count(m) != 0) Fail();
    return;
  }
  unsigned n = mysql_num_fields(r.res);
  if (fields) {
    MYSQL_FIELD* f = mysql_fetch_fields(r.res);
    fields->clear();
    for (unsigned i = 0; i < n; ++i) {
      bool numeric = IS_NUM(f[i].type);
      bool binary = f[i].charsetnr == 63 && IsByteType(f[i].type);
      fields->push_back({f[i].name, numeric, binary});
    }
  }
  while (MYSQL_ROW row = mysql_fetch_row(r.res)) fn(row, mysql_fetch_lengths(r.res), n);
  // A null row ends the loop both at the end of the rows and on a read error; the error code tells
  // the two apart.
  if (mysql_errno(m) != 0) Fail();
}

std::string TDBConnection::EscapeString(std::string_view text) {
  MYSQL* m = Handle();
  // 2n+1 bytes is what mysql_real_escape_string may need in the worst case. The string is then cut
  // to the length it returns.
  std::string out(text.size() * 2 + 1, '\0');
  unsigned long len = mysql_real_escape_string(m, out.data(), text.data(), text.size());
  out.resize(len);
  return out;
}

}  // namespace tarvo
