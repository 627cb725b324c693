#include "platform/cloud/server/row_statements.h"

namespace jw::cloud::server {

PgParams& RowStatements::row() {
  if ((rows_ + 1) * types_.size() > kMostParameters) {
    current_.sql += tail_;
    done_.push_back(std::move(current_));
    current_ = PgStatement{{}, {}, true};
    rows_ = 0;
  }
  current_.sql += rows_ == 0 ? head_ + " " : ", ";
  current_.sql += "(";
  for (std::size_t column = 0; column < types_.size(); ++column) {
    current_.sql += (column == 0 ? "$" : ", $") +
                    std::to_string(rows_ * types_.size() + column + 1) + "::" + types_[column];
  }
  current_.sql += ")";
  ++rows_;
  return current_.params;
}

std::vector<PgStatement> RowStatements::statements() const {
  std::vector<PgStatement> all = done_;
  if (rows_ > 0) {
    all.push_back(current_);
    all.back().sql += tail_;
  }
  return all;
}

}  // namespace jw::cloud::server
