#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace jw::ui {

// The system clipboard's text, as text fields cut, copy and paste it.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // None when the clipboard holds no text.
  virtual std::optional<std::string> text() = 0;
  virtual void setText(std::string_view text) = 0;
};

}  // namespace jw::ui
