/*
 * Runs the backend's SQL through libpq. Read and Write borrow a connection from the pool and hand
 * it to the caller's work, whose Query calls prepare each distinct statement on first use and then
 * execute it by name. Check turns a failed result into an SqlError that says whether the
 * transaction may be run again, and Write acts on that flag. A connection found broken after a
 * failure is discarded rather than reused.
 */
#include "backend/postgres_database.h"

#include <libpq-fe.h>

#include <unordered_map>

namespace vz::backend {

namespace {

// Conflicts that a second run of the same transaction resolves: a serialization failure, a
// deadlock, and a unique key taken by a concurrent insert.
bool Retryable(const char* state) {
  // There is no state when libpq has no result or the error did not come from the server; such
  // errors are not retried.
  if (!state) return false;
  std::string s(state);
  return s == "40001" || s == "40P01" || s == "23505";
}

// Frees the result on every way out of a scope, including when Check throws. PQclear accepts null.
struct Result {
  PGresult* r;
  ~Result() { PQclear(r); }
};

}  // namespace

class PostgresDatabase::Connection final : public SqlConnection {
 public:
  explicit Connection(const std::string& address) : conn_(PQconnectdb(address.c_str())) {
    if (PQstatus(conn_) != CONNECTION_OK) {
      // The message names host and port only, never the password of the address.
      std::string why = PQerrorMessage(conn_);
      // A failed attempt still yields an object that must be finished. The destructor does not run
      // when a constructor throws, and the message is copied first because it belongs to that
      // object.
      PQfinish(conn_);
      throw SqlError("cannot connect to PostgreSQL: " + why);
    }
    Exec("SET client_min_messages = warning");
  }
  ~Connection() override { PQfinish(conn_); }

  bool broken() const { return PQstatus(conn_) != CONNECTION_OK; }

  void Exec(const char* sql) {
    Result result{PQexec(conn_, sql)};
    Check(result.r, sql);
  }

  SqlRows Query(const std::string& sql, const std::vector<SqlParam>& params) override {
    const std::string& name = Prepare(sql, static_cast<int>(params.size()));
    // Owns the parameter texts. The pointers in values point into these strings, so this vector
    // must be complete before they are taken and must outlive the execute call.
    std::vector<std::string> texts;
    texts.reserve(params.size());
    for (const SqlParam& p : params)
      texts.push_back(std::holds_alternative<std::int64_t>(p) ? std::to_string(std::get<std::int64_t>(p))
                                                               : std::get<std::string>(p));
    std::vector<const char*> values;
    values.reserve(texts.size());
    for (const std::string& t : texts) values.push_back(t.c_str());
    // Null lengths and formats mean that parameters are zero-terminated text; the final 0 asks for
    // results as text too.
    Result result{PQexecPrepared(conn_, name.c_str(), static_cast<int>(values.size()), values.data(), nullptr,
                                 nullptr, 0)};
    Check(result.r, sql);
    SqlRows rows;
    int count = PQntuples(result.r), columns = PQnfields(result.r);
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
      SqlRow row;
      row.cells.reserve(columns);
      for (int c = 0; c < columns; ++c) {
        // Libpq returns an empty string for a null value, so null has to be asked for separately.
        if (PQgetisnull(result.r, i, c))
          row.cells.emplace_back();
        else
          row.cells.emplace_back(PQgetvalue(result.r, i, c));
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  SqlDialect dialect() const override { return SqlDialect::Postgres; }

 private:
  // Names run s0, s1, ... by the number kept so far. An entry is added only after the server
  // accepts the statement, so a failed prepare leaves no name behind. The returned reference stays
  // valid as the map grows.
  const std::string& Prepare(const std::string& sql, int parameters) {
    if (auto it = prepared_.find(sql); it != prepared_.end()) return it->second;
    std::string name = "s" + std::to_string(prepared_.size());
    Result result{PQprepare(conn_, name.c_str(), sql.c_str(), parameters, nullptr)};
    Check(result.r, sql);
    return prepared_.emplace(sql, std::move(name)).first->second;
  }

  void Check(PGresult* r, const std::string& sql) {
    ExecStatusType status = PQresultStatus(r);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    // The text is copied before the caller's Result frees it.
    std::string why = r ? PQresultErrorMessage(r) : PQerrorMessage(conn_);
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    throw SqlError(why + " (in: " + sql + ")", Retryable(state));
  }

  PGconn* conn_;
  std::unordered_map<std::string, std::string> prepared_;
};

PostgresDatabase::PostgresDatabase(const std::string& address, int connections)
    : address_(address), pool_(connections, [this] { return std::make_unique<Connection>(address_); }) {
  pool_.Borrow();  // fail now, at start, when the server cannot be reached
}

// Defined here because Connection is a complete type only in this file.
PostgresDatabase::~PostgresDatabase() = default;

// Opens no transaction, so each statement stands alone, and a failure is passed on without another
// try.
void PostgresDatabase::Read(const std::function<void(SqlConnection&)>& work) {
  auto lease = pool_.Borrow();
  try {
    work(*lease);
  } catch (...) {
    if (lease->broken()) lease.Discard();
    throw;
  }
}

// Runs work up to five times, so it must be repeatable: whatever it changes outside the database,
// such as captured variables, is not undone between attempts.
void PostgresDatabase::Write(const std::function<void(SqlConnection&)>& work) {
  auto lease = pool_.Borrow();
  for (int attempt = 1;; ++attempt) {
    try {
      lease->Exec("BEGIN");
      work(*lease);
      lease->Exec("COMMIT");
      return;
    } catch (const SqlError& e) {
      // Without a connection no rollback can be sent. Nor is the work repeated, since a connection
      // lost during COMMIT leaves the outcome unknown.
      if (lease->broken()) {
        lease.Discard();
        throw;
      }
      // Needed before another BEGIN: after an error PostgreSQL refuses further statements until
      // the transaction is ended.
      lease->Exec("ROLLBACK");
      if (!e.retryable || attempt >= 5) throw;
    } catch (...) {
      // Exceptions of other types, thrown by the work itself, also roll back but are never
      // retried.
      if (lease->broken()) {
        lease.Discard();
      } else {
        lease->Exec("ROLLBACK");
      }
      throw;
    }
  }
}

}  // namespace vz::backend
