#pragma once

#include <cstdint>

#include "platform/engine/text/text_style.h"

namespace jw::text {

enum class IconStyle : std::uint8_t { regular, outlined };

// A Material icon: its code point in the icon font of its style. The named constants live in the
// generated "platform/engine/text/icon_names.h" (`icons::push_pin`, `icons::folder_outlined`).
struct Icon {
  char32_t codePoint = 0;
  IconStyle style = IconStyle::regular;

  constexpr FontFamily family() const {
    return style == IconStyle::outlined ? FontFamily::materialIconsOutlined
                                        : FontFamily::materialIcons;
  }

  friend constexpr bool operator==(Icon, Icon) = default;
};

}  // namespace jw::text
