#pragma once

#include <string>

namespace jw::ui {

// Something that can say where it sits in the tree of controls, for failure messages:
// "App > HomeScreen > Column > Expanded".
class Locatable {
 public:
  virtual ~Locatable() = default;
  virtual std::string location() const = 0;
};

}  // namespace jw::ui
