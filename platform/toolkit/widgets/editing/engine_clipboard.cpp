/*
 * Reads and writes clipboard text through the engine's function table.
 */
#include "platform/toolkit/widgets/editing/engine_clipboard.h"

#include "platform/toolkit/services/engine_link.h"

namespace jw::ui {

std::optional<std::string> EngineClipboard::text() {
  const JwEngineApi& api = EngineLink::api();
  std::optional<std::string> text;
  // The engine passes the text to this callback, which copies it into the optional handed over as
  // `user`; if the call succeeds without calling back, the result stays empty.
  const auto sink = [](void* user, const std::uint8_t* data, std::size_t size) {
    static_cast<std::optional<std::string>*>(user)->emplace(reinterpret_cast<const char*>(data),
                                                            size);
  };
  if (api.get_clipboard_text(api.engine, sink, &text) != JW_OK) {
    return std::nullopt;
  }
  return text;
}

void EngineClipboard::setText(std::string_view text) {
  const JwEngineApi& api = EngineLink::api();
  api.set_clipboard_text(api.engine, text.data(), text.size());
}

}  // namespace jw::ui
