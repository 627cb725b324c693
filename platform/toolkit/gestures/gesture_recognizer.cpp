/*
 * Links each recognizer to the one shared arena: entering records the pointer and joins its arena,
 * claim and giveUp forward accept and reject, and destruction leaves every arena.
 */
#include "platform/toolkit/gestures/gesture_recognizer.h"

#include "platform/toolkit/gestures/gesture_arena.h"

namespace jw::ui {

GestureRecognizer::~GestureRecognizer() {
  GestureArena::instance().forget(*this);
}

void GestureRecognizer::enterArena(std::int64_t pointer) {
  pointers_.insert(pointer);
  GestureArena::instance().add(pointer, *this);
}

void GestureRecognizer::claim(std::int64_t pointer) {
  GestureArena::instance().accept(pointer, *this);
}

void GestureRecognizer::giveUp(std::int64_t pointer) {
  GestureArena::instance().reject(pointer, *this);
}

}  // namespace jw::ui
