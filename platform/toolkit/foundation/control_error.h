#pragma once

#include <stdexcept>
#include <string>

namespace jw::ui {

// A control used in a way that cannot work: invalid constraints, an unbounded flexible child, a
// missing inherited value. The message names the problem and the path of the offending control.
class ControlError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

}  // namespace jw::ui
