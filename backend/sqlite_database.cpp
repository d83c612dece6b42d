#include "backend/sqlite_database.h"

#include <sqlite3.h>

#include <unordered_map>

namespace vz::backend {

class SqliteDatabase::Connection final : public SqlConnection {
 public:
  explicit Connection(const std::string& path) {
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
      std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
      sqlite3_close(db_);
      throw SqlError("cannot open " + path + ": " + why);
    }
    sqlite3_busy_timeout(db_, 5000);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=NORMAL");
  }

  ~Connection() override {
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }

  void Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
      std::string why = message ? message : "unknown error";
      sqlite3_free(message);
      throw SqlError(why, sqlite3_errcode(db_) == SQLITE_BUSY);
    }
  }

  SqlRows Query(const std::string& sql, const std::vector<SqlParam>& params) override {
    sqlite3_stmt* statement = Prepare(sql);
    struct Reset {
      sqlite3_stmt* s;
      ~Reset() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
      }
    } reset{statement};
    for (std::size_t i = 0; i < params.size(); ++i) {
      std::string name = "$" + std::to_string(i + 1);
      int index = sqlite3_bind_parameter_index(statement, name.c_str());
      if (index == 0) throw SqlError("statement has no parameter " + name + ": " + sql);
      if (auto* n = std::get_if<std::int64_t>(&params[i]))
        sqlite3_bind_int64(statement, index, *n);
      else
        sqlite3_bind_text(statement, index, std::get<std::string>(params[i]).c_str(), -1, SQLITE_TRANSIENT);
    }
    SqlRows rows;
    for (;;) {
      int rc = sqlite3_step(statement);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) throw SqlError(sqlite3_errmsg(db_), rc == SQLITE_BUSY);
      SqlRow row;
      int columns = sqlite3_column_count(statement);
      row.cells.reserve(columns);
      for (int c = 0; c < columns; ++c) {
        if (sqlite3_column_type(statement, c) == SQLITE_NULL)
          row.cells.emplace_back();
        else
          row.cells.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)));
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  SqlDialect dialect() const override { return SqlDialect::Sqlite; }

 private:
  sqlite3_stmt* Prepare(const std::string& sql) {
    if (auto it = statements_.find(sql); it != statements_.end()) return it->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
      throw SqlError(std::string(sqlite3_errmsg(db_)) + ": " + sql);
    statements_.emplace(sql, statement);
    return statement;
  }

  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

SqliteDatabase::SqliteDatabase(const std::string& path, int readConnections)
    : path_(path),
      writer_(std::make_unique<Connection>(path)),
      readers_(readConnections, [this] { return std::make_unique<Connection>(path_); }) {}

SqliteDatabase::~SqliteDatabase() = default;

void SqliteDatabase::Read(const std::function<void(SqlConnection&)>& work) {
  auto lease = readers_.Borrow();
  work(*lease);
}

void SqliteDatabase::Write(const std::function<void(SqlConnection&)>& work) {
  std::lock_guard lock(writeMutex_);
  for (int attempt = 1;; ++attempt) {
    try {
      writer_->Exec("BEGIN IMMEDIATE");
    } catch (const SqlError& e) {
      if (e.retryable && attempt < 5) continue;
      throw;
    }
    try {
      work(*writer_);
      writer_->Exec("COMMIT");
      return;
    } catch (const SqlError& e) {
      writer_->Exec("ROLLBACK");
      if (!e.retryable || attempt >= 5) throw;
    } catch (...) {
      writer_->Exec("ROLLBACK");
      throw;
    }
  }
}

}  // namespace vz::backend
