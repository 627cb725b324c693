#pragma once

#include <string>
#include <typeinfo>

namespace jw::ui {

// A type's name as written, without namespaces: "Inherited<Theme>".
std::string typeName(const std::type_info& type);

}  // namespace jw::ui
