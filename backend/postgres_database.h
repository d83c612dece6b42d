#pragma once

#include <memory>
#include <string>

#include "backend/connection_pool.h"
#include "backend/sql_database.h"

namespace vz::backend {

// PostgreSQL through libpq: a pool of connections, statements prepared once per connection,
// transactions in READ COMMITTED with row locks where a read decides a write. Several backend
// processes may share one database.
class PostgresDatabase final : public SqlDatabase {
 public:
  PostgresDatabase(const std::string& address, int connections);
  ~PostgresDatabase() override;

  void Read(const std::function<void(SqlConnection&)>& work) override;
  void Write(const std::function<void(SqlConnection&)>& work) override;
  SqlDialect dialect() const override { return SqlDialect::Postgres; }

  class Connection;

 private:
  std::string address_;
  ConnectionPool<Connection> pool_;
};

}  // namespace vz::backend
