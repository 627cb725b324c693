/*
 * Routes a window's typed characters and IME composition to the one attached client, and tells the
 * engine where that client's caret is so the IME window can follow it. Input arriving while no
 * client is attached is dropped.
 */
#include "platform/toolkit/widgets/editing/text_input.h"

#include <cmath>

#include "platform/toolkit/services/engine_link.h"

namespace jw::ui {

void TextInput::attach(TextInputClient& client) {
  client_ = &client;
}

void TextInput::detach(TextInputClient& client) {
  if (client_ == &client) {
    client_ = nullptr;
    tellEngine(std::nullopt);
  }
}

void TextInput::setCaretRect(TextInputClient& client, const Rect& caret) {
  // caret_ holds the last rectangle sent, so an unchanged caret costs no engine call.
  if (client_ == &client && caret_ != caret) {
    tellEngine(caret);
  }
}

void TextInput::characters(std::string_view text) {
  if (client_ != nullptr) {
    client_->insertText(text);
  }
}

void TextInput::composition(std::string_view text, std::size_t cursor) {
  if (client_ != nullptr) {
    client_->compose(text, cursor);
  }
}

void TextInput::tellEngine(const std::optional<Rect>& caret) {
  caret_ = caret;
  if (!EngineLink::isLinked()) {
    return;
  }
  const JwEngineApi& api = EngineLink::api();
  if (!caret) {
    api.set_text_input_rect(api.engine, nullptr);
    return;
  }
  // The engine fills this in; the ratio starts at 1.0.
  JwWindowMetrics metrics{JW_WINDOW_METRICS_VERSION, sizeof(JwWindowMetrics), 0, 0, 1.0};
  api.get_window_metrics(api.engine, &metrics);
  const double ratio = metrics.device_pixel_ratio;
  // Rounds outward so the physical rectangle covers the whole logical caret: at ratio 1.5, left
  // 10.3 becomes floor(15.45) = 15 and right 12.1 becomes ceil(18.15) = 19.
  const JwIntRect physical{static_cast<std::int32_t>(std::floor(caret->left * ratio)),
                           static_cast<std::int32_t>(std::floor(caret->top * ratio)),
                           static_cast<std::int32_t>(std::ceil(caret->right * ratio)),
                           static_cast<std::int32_t>(std::ceil(caret->bottom * ratio))};
  api.set_text_input_rect(api.engine, &physical);
}

}  // namespace jw::ui
