#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "backend/connection_pool.h"
#include "backend/sql_database.h"

namespace vz::backend {

// SQLite in WAL mode: readers on pooled connections run side by side; writes go through one
// connection, one transaction at a time, so threads of this process never meet a busy database
// (another process writing, such as the push command, is waited for).
class SqliteDatabase final : public SqlDatabase {
 public:
  SqliteDatabase(const std::string& path, int readConnections);
  ~SqliteDatabase() override;

  void Read(const std::function<void(SqlConnection&)>& work) override;
  void Write(const std::function<void(SqlConnection&)>& work) override;
  SqlDialect dialect() const override { return SqlDialect::Sqlite; }

  class Connection;

 private:
  std::string path_;
  std::mutex writeMutex_;
  std::unique_ptr<Connection> writer_;
  ConnectionPool<Connection> readers_;
};

}  // namespace vz::backend
