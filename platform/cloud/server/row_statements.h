#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/cloud/server/pg.h"

namespace jw::cloud::server {

// One statement over many rows of parameters — `head`, the rows as "($1::type, ...), (...)",
// then `tail` — split into as many statements as PostgreSQL's limit on the parameters of one
// statement needs. Rows are added by row() and then given their values, one per column. Only
// statements of a few rows are prepared, lest a connection keep one for every number of rows.
class RowStatements {
 public:
  RowStatements(std::string head, std::vector<std::string> columnTypes, std::string tail)
      : head_(std::move(head)), types_(std::move(columnTypes)), tail_(std::move(tail)) {}

  // The parameters that the next row's values go to, one per column, in order.
  PgParams& row();
  bool empty() const { return done_.empty() && rows_ == 0; }
  // The statements, in the order of their rows.
  std::vector<PgStatement> statements() const;

 private:
  static constexpr std::size_t kMostParameters = 30000;  // PostgreSQL allows 65535
  static constexpr std::size_t kMostPreparedRows = 64;

  void close();

  std::string head_;
  std::vector<std::string> types_;
  std::string tail_;
  std::vector<PgStatement> done_;
  PgStatement current_;
  std::size_t rows_ = 0;  // in current_
};

}  // namespace jw::cloud::server
