#pragma once

namespace jw::ui {

enum class Axis { horizontal, vertical };

}  // namespace jw::ui
