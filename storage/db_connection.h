#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/query_result.h"

typedef struct st_mysql MYSQL;

namespace tarvo {

struct TDBSettings {
  std::string Host;
  std::string Login;
  std::string Password;
  std::string Database;
  unsigned Port = 0;  // 0: the client library's default
};

// One server connection (MariaDB Connector/C) with the session the storage relies
// on: utf8mb4, a fixed sql_mode under which the storage's escaping is sound, the
// database selected (created with the tables kvr and kvrh when missing).
// Every failure raises StorageError; a failure that lost the connection closes it,
// and EnsureOpen opens it again with the same settings.
class TDBConnection {
 public:
  TDBConnection() = default;
  ~TDBConnection();
  TDBConnection(const TDBConnection&) = delete;
  TDBConnection& operator=(const TDBConnection&) = delete;

  void SetSettings(TDBSettings settings) { settings_ = std::move(settings); }
  const TDBSettings& Settings() const { return settings_; }
  bool HasSettings() const { return hasSettings_; }
  void MarkConfigured() { hasSettings_ = true; }

  void Open();
  void Close();
  bool IsOpen() const { return mysql_ != nullptr; }
  // Opens when closed; when open, checks the link and reopens a lost one.
  void EnsureOpen();

  // Runs one statement; any result it returns is read and discarded.
  void Execute(std::string_view sql);
  // Runs one statement and buffers its rows.
  TQueryResult Select(std::string_view sql);
  // Runs one statement and hands each row to fn as it arrives (unbuffered): values,
  // their lengths (a NULL value has a null pointer) and the number of columns.
  // When fields is given it receives the columns' descriptions before the first row.
  using TRowFn = std::function<void(char** values, const unsigned long* lengths, unsigned n)>;
  struct TFieldInfo {
    std::string Name;
    bool Numeric = false;  // the server's text of the value is a number literal
    bool Binary = false;   // bytes without a character set
  };
  void ForEachRow(std::string_view sql, const TRowFn& fn, std::vector<TFieldInfo>* fields = nullptr);
  // Creates the tables kvr and kvrh in the selected database when missing.
  void EnsureTables();
  // Selects a database on this connection.
  void SelectDatabase(const std::string& name);
  // Escapes text for a single-quoted literal with the connection's character set.
  std::string EscapeString(std::string_view text);
  // The open handle (opened on demand).
  MYSQL* Handle();

 private:
  // Raises the connection's last error; closes the link when it was lost.
  [[noreturn]] void Fail();
  void PrepareSession();
  void EnsureDatabase();

  MYSQL* mysql_ = nullptr;
  TDBSettings settings_;
  bool hasSettings_ = false;
};

// Quotes an identifier with backticks when it is not a plain name of letters, digits,
// '_' and '$', so a name from the settings cannot break a statement.
std::string QuoteIdentifier(std::string_view name);

}  // namespace tarvo
