#pragma once

#include <vector>

#include "tools/gallery/gallery_section.h"

namespace jw::gallery {

// The text engine: the type scale and text styles, and every Material icon the screens use.
std::vector<GallerySection> textSections();

}  // namespace jw::gallery
