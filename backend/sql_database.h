#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace vz::backend {

// A statement parameter: $1, $2, ... in the statement, in the order given.
using SqlParam = std::variant<std::int64_t, std::string>;

// One result row; every value arrives as text (or null), as both databases can give it.
struct SqlRow {
  std::vector<std::optional<std::string>> cells;

  bool IsNull(std::size_t column) const { return !cells.at(column); }
  const std::string& Text(std::size_t column) const;
  std::int64_t Int(std::size_t column) const;
};
using SqlRows = std::vector<SqlRow>;

class SqlError : public std::runtime_error {
 public:
  explicit SqlError(const std::string& what, bool retry = false) : std::runtime_error(what), retryable(retry) {}
  bool retryable;  // the database asks for the transaction to be run again (a conflict, a deadlock)
};

enum class SqlDialect { Sqlite, Postgres };

// One open connection. Statements are prepared once per connection and kept.
class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  // Runs one statement; throws SqlError.
  virtual SqlRows Query(const std::string& sql, const std::vector<SqlParam>& params = {}) = 0;
  virtual SqlDialect dialect() const = 0;
  // The clause that locks the selected rows until the transaction ends (SQLite's write
  // transactions hold the whole database already).
  const char* ForUpdate() const { return dialect() == SqlDialect::Postgres ? " FOR UPDATE" : ""; }
};

// The storage behind the backend: SQLite (one file, WAL) or PostgreSQL, through one small
// interface so every query is written once. Safe to use from many threads; each call borrows a
// connection from a pool for the duration of the work.
class SqlDatabase {
 public:
  virtual ~SqlDatabase() = default;
  virtual void Read(const std::function<void(SqlConnection&)>& work) = 0;
  // The work as one transaction, committed when it returns and rolled back when it throws; run
  // again from the start (a few times) when the database reports a conflict.
  virtual void Write(const std::function<void(SqlConnection&)>& work) = 0;
  virtual SqlDialect dialect() const = 0;

  // "postgresql://..." or "postgres://..." (a libpq address) opens PostgreSQL; anything else is
  // the path of a SQLite file, created when missing. Throws SqlError when it cannot be opened.
  static std::unique_ptr<SqlDatabase> Open(const std::string& location, int connections = 16);
};

}  // namespace vz::backend
