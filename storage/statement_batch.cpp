/*
 * Builds statement text line by line and runs it through SplitSqlStatements, one connection
 * Execute per statement.
 */
#include "storage/statement_batch.h"

#include "storage/db_connection.h"
#include "storage/sql_text.h"

namespace tarvo {

std::string& TStatementBatch::NewLine() {
  // A newline goes only between lines, never before the first one.
  if (!text_.empty()) text_ += '\n';
  return text_;
}

void TStatementBatch::Add(std::string_view line) { NewLine().append(line); }

void TStatementBatch::TerminateStatement() {
  // The trailing comma of a value list becomes the terminator: "(1,2),(3,4)," ends as "(3,4);".
  if (!text_.empty() && text_.back() != '\n') text_.back() = ';';
}

void TStatementBatch::Execute(TDBConnection& conn) {
  // The guard clears the text even when a statement throws, so the failed text is not carried into
  // the next Execute.
  struct ClearAtEnd {
    std::string& text;
    ~ClearAtEnd() { text.clear(); }
  } clear{text_};
  for (std::string_view statement : SplitSqlStatements(text_)) conn.Execute(statement);
}

}  // namespace tarvo
