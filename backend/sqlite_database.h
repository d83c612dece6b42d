#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backend/connection_pool.h"
#include "backend/sql_database.h"

namespace vz::backend {

// SQLite in WAL mode: readers on pooled connections run side by side; writes go through one
// connection, so threads of this process never meet a busy database (another process writing,
// such as the push command, is waited for). Writes that arrive while one runs are committed
// together: each in a savepoint of its own, so one that fails leaves the others, and in the order
// they came, so none waits behind a crowd for long. The write-ahead log is
// copied into the database by a thread of its own every second, not by whichever write happens to
// fill it, so no request waits for a checkpoint.
class SqliteDatabase final : public SqlDatabase {
 public:
  SqliteDatabase(const std::string& path, int readConnections);
  ~SqliteDatabase() override;

  void Read(const std::function<void(SqlConnection&)>& work) override;
  void Write(const std::function<void(SqlConnection&)>& work) override;
  SqlDialect dialect() const override { return SqlDialect::Sqlite; }

  class Connection;

 private:
  struct WriteJob;
  void RunWrites(std::vector<WriteJob*>& jobs);

  std::string path_;
  std::mutex writeMutex_;
  std::condition_variable written_;
  std::vector<WriteJob*> queue_;
  bool writing_ = false;
  std::unique_ptr<Connection> writer_;
  ConnectionPool<Connection> readers_;
  std::mutex stopMutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::thread checkpointer_;
};

}  // namespace vz::backend
