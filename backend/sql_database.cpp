/*
 * Reads typed values out of result rows and picks the database implementation from the form of the
 * location.
 */
#include "backend/sql_database.h"

#include <charconv>

#include "backend/postgres_database.h"
#include "backend/sqlite_database.h"

namespace vz::backend {

const std::string& SqlRow::Text(std::size_t column) const {
  static const std::string empty;
  // A column out of range throws std::out_of_range; a null reads as empty text.
  const auto& cell = cells.at(column);
  return cell ? *cell : empty;
}

std::int64_t SqlRow::Int(std::size_t column) const {
  const std::string& text = Text(column);
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: "12" passes, while "12a", a null or a value beyond 64 bits
  // throws.
  if (error != std::errc() || end != text.data() + text.size()) throw SqlError("not an integer: " + text);
  return value;
}

std::unique_ptr<SqlDatabase> SqlDatabase::Open(const std::string& location, int connections) {
  if (location.starts_with("postgresql://") || location.starts_with("postgres://"))
    return std::make_unique<PostgresDatabase>(location, connections);
  return std::make_unique<SqliteDatabase>(location, connections);
}

}  // namespace vz::backend
