/*
 * Runs SQL on one SQLite file through separate connections for reading, writing and checkpointing.
 * A read borrows a pooled connection for one callback. A write queues a job; a thread that finds
 * no writer active runs the queued jobs in batches, while the others sleep until theirs is marked
 * done. RunWrites puts a batch into one transaction and stores failures in the jobs, and Write
 * rethrows them to the caller. writeMutex_ guards the queue and writing_, but is not held while
 * SQL runs.
 */
#include "backend/sqlite_database.h"

#include <sqlite3.h>

#include <unordered_map>

namespace vz::backend {

class SqliteDatabase::Connection final : public SqlConnection {
 public:
  explicit Connection(const std::string& path) {
    // NOMUTEX leaves out SQLite's own lock on the connection, so two threads must not use one
    // Connection at once.
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
      // A failed open usually still yields a handle, which holds the message and must be closed;
      // the text is copied before that.
      std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
      sqlite3_close(db_);
      throw SqlError("cannot open " + path + ": " + why);
    }
    sqlite3_busy_timeout(db_, 5000);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=NORMAL");
  }

  ~Connection() override {
    // Statements go first: sqlite3_close refuses a connection that still has unfinalized ones.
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
    // The statement stays in the cache, so it is reset on every way out, exceptions included;
    // otherwise it could keep its read transaction open and carry old bindings into the next call.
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
      readers_(readConnections, [this] { return std::make_unique<Connection>(path_); }) {
  writer_->Exec("PRAGMA wal_autocheckpoint=0");
  checkpointer_ = std::thread([this] {
    Connection c(path_);
    std::unique_lock lock(stopMutex_);
    // The predicate is tested before sleeping, so a stop set during a checkpoint, when the notify
    // reaches nobody, still ends the loop.
    while (!stop_.wait_for(lock, std::chrono::seconds(1), [this] { return stopping_; })) {
      lock.unlock();
      try {
        c.Exec("PRAGMA wal_checkpoint(PASSIVE)");
      } catch (const SqlError&) {
        // Busy now; the next round copies what this one could not.
      }
      lock.lock();
    }
  });
}

SqliteDatabase::~SqliteDatabase() {
  {
    std::lock_guard lock(stopMutex_);
    stopping_ = true;
  }
  stop_.notify_all();
  checkpointer_.join();
}

void SqliteDatabase::Read(const std::function<void(SqlConnection&)>& work) {
  auto lease = readers_.Borrow();
  work(*lease);
}

struct SqliteDatabase::WriteJob {
  const std::function<void(SqlConnection&)>* work;
  std::exception_ptr error;
  bool done = false;
};

// work may run on another caller's thread and must not call Write itself: writing_ is still true,
// so the nested call would wait for a batch that cannot start.
void SqliteDatabase::Write(const std::function<void(SqlConnection&)>& work) {
  WriteJob job{&work, nullptr};
  std::unique_lock lock(writeMutex_);
  queue_.push_back(&job);
  if (writing_) {
    written_.wait(lock, [&] { return job.done; });
  } else {
    // This thread commits for everyone who queued meanwhile, until the queue is empty.
    writing_ = true;
    while (!queue_.empty()) {
      std::vector<WriteJob*> jobs;
      jobs.swap(queue_);
      lock.unlock();
      RunWrites(jobs);
      lock.lock();
      for (WriteJob* j : jobs) j->done = true;
      written_.notify_all();
    }
    // Cleared under the same lock that saw the queue empty, so no job can slip in with no thread
    // to run it.
    writing_ = false;
  }
  if (job.error) std::rethrow_exception(job.error);
}

void SqliteDatabase::RunWrites(std::vector<WriteJob*>& jobs) {
  for (int attempt = 1;; ++attempt) {
    try {
      // IMMEDIATE takes the write lock before any job has run, so a database busy with another
      // writer shows up here, where trying again repeats no work.
      writer_->Exec("BEGIN IMMEDIATE");
      break;
    } catch (const SqlError& e) {
      if (!e.retryable || attempt >= 5) {
        for (WriteJob* j : jobs) j->error = std::current_exception();
        return;
      }
    }
  }
  for (WriteJob* j : jobs) {
    try {
      writer_->Exec("SAVEPOINT job");
      (*j->work)(*writer_);
      writer_->Exec("RELEASE job");
    } catch (...) {
      j->error = std::current_exception();
      try {
        // ROLLBACK TO undoes the job but keeps the savepoint open; RELEASE then removes it.
        writer_->Exec("ROLLBACK TO job");
        writer_->Exec("RELEASE job");
      } catch (const SqlError&) {
      }
    }
  }
  try {
    writer_->Exec("COMMIT");
  } catch (const SqlError&) {
    auto failed = std::current_exception();
    try {
      writer_->Exec("ROLLBACK");
    } catch (const SqlError&) {
    }
    // The batch was not committed, so jobs that had succeeded fail too; those with an error of
    // their own keep it.
    for (WriteJob* j : jobs)
      if (!j->error) j->error = failed;
  }
}

}  // namespace vz::backend
