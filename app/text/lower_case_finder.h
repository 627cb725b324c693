#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "text/lower_case.h"

namespace jotwell {

// Finds a lower-cased needle in texts that are lower-cased on the way: foundIn(text) tells
// whether toLowerCase(text) contains the needle. An ASCII needle is looked for in place, without
// lowering the text; only a text holding a character that lower-cases into ASCII, or a needle
// beyond ASCII in a text beyond ASCII, takes the long way of lowering the whole text.
class LowerCaseFinder {
 public:
  // `needle` is already lower-cased and not empty.
  explicit LowerCaseFinder(std::string needle);
  LowerCaseFinder(const LowerCaseFinder&) = delete;
  LowerCaseFinder& operator=(const LowerCaseFinder&) = delete;

  bool foundIn(std::string_view text);

 private:
  std::string needle_;
  bool needleIsAscii_;
  std::boyer_moore_horspool_searcher<std::string::const_iterator> searcher_;
  LowerCaseBuffer buffer_;
};

}  // namespace jotwell
