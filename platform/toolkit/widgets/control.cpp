/*
 * The out-of-line Control members: its name for messages, shown as "(nothing)" when the Control is
 * empty, and element creation through the stored maker.
 */
#include "platform/toolkit/widgets/control.h"

#include "platform/toolkit/foundation/type_name.h"
#include "platform/toolkit/widgets/element.h"

namespace jw::ui {

std::string Control::name() const {
  return type_ == nullptr ? std::string("(nothing)") : typeName(*type_);
}

std::unique_ptr<Element> Control::createElement() const {
  return make_(*this);
}

}  // namespace jw::ui
