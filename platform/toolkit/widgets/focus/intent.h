#pragma once

namespace jw::ui {

// What a key combination means to a screen ("make a new note"), apart from the keys that ask
// for it. Screens derive their own intents, with the fields they need.
class Intent {
 public:
  virtual ~Intent() = default;
};

}  // namespace jw::ui
