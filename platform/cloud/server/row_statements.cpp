/*
 * Builds multi-row statements by adding "($n::type, ...)" groups after head_, and closes the
 * current statement with tail_ before another row would take it past kMostParameters.
 */
#include "platform/cloud/server/row_statements.h"

namespace jw::cloud::server {

void RowStatements::close() {
  current_.sql += tail_;
  current_.prepare = rows_ <= kMostPreparedRows;
  done_.push_back(std::move(current_));
  current_ = PgStatement{};
  rows_ = 0;
}

PgParams& RowStatements::row() {
  // With 3 columns, 10000 rows fill 30000 parameters; the 10001st row would need 30003, so the
  // statement is closed and this row starts a new one.
  if ((rows_ + 1) * types_.size() > kMostParameters) {
    close();
  }
  current_.sql += rows_ == 0 ? head_ + " " : ", ";
  current_.sql += "(";
  for (std::size_t column = 0; column < types_.size(); ++column) {
    // Numbering continues across the rows of one statement: with 2 columns, the third row gets $5
    // and $6.
    current_.sql += (column == 0 ? "$" : ", $") +
                    std::to_string(rows_ * types_.size() + column + 1) + "::" + types_[column];
  }
  current_.sql += ")";
  ++rows_;
  return current_.params;
}

std::vector<PgStatement> RowStatements::statements() const {
  if (rows_ == 0) {
    return done_;
  }
  RowStatements all = *this;
  all.close();
  return all.done_;
}

}  // namespace jw::cloud::server
