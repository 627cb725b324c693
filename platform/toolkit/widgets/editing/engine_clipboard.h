#pragma once

#include "platform/toolkit/widgets/editing/clipboard.h"

namespace jw::ui {

// The clipboard of the window's system, reached through the linked engine (the Windows
// clipboard on Windows, an in-memory one on the headless engine).
class EngineClipboard final : public Clipboard {
 public:
  std::optional<std::string> text() override;
  void setText(std::string_view text) override;
};

}  // namespace jw::ui
