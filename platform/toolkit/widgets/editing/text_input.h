#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/toolkit/foundation/rect.h"

namespace jw::ui {

// What receives typed text: the text field being edited.
class TextInputClient {
 public:
  virtual ~TextInputClient() = default;
  virtual void insertText(std::string_view text) = 0;
  // The IME's composing text with its caret (bytes into `text`); empty when it cancels.
  virtual void compose(std::string_view text, std::size_t cursor) = 0;
};

// Where a window's typed characters and IME composition go: the one field being edited, which
// attaches itself while it holds the focus. Tells the engine where that field's caret is, so
// that the IME's window follows it. One per window; event loop thread.
class TextInput {
 public:
  void attach(TextInputClient& client);
  // Does nothing unless `client` is the one attached.
  void detach(TextInputClient& client);
  TextInputClient* client() const { return client_; }

  // The attached client's caret, in the window's logical pixels.
  void setCaretRect(TextInputClient& client, const Rect& caret);

  void characters(std::string_view text);
  void composition(std::string_view text, std::size_t cursor);

 private:
  void tellEngine(const std::optional<Rect>& caret);

  TextInputClient* client_ = nullptr;
  std::optional<Rect> caret_;
};

}  // namespace jw::ui
