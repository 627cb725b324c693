/*
 * Shared helpers for the text tests: one TextResources loaded from the test data folder and
 * reused, an infinite width for single-line layout, and shortcuts that build, fill and lay out a
 * one-run Paragraph or measure the width of a text on one line.
 */
#pragma once

#include <cmath>
#include <limits>
#include <memory>
#include <string_view>

#include "platform/engine/text/paragraph.h"
#include "platform/engine/text/text_resources.h"

namespace jw::text::testing {

inline const std::shared_ptr<const TextResources>& resources() {
  static const std::shared_ptr<const TextResources> loaded = TextResources::load(JW_TEST_DATA_DIR);
  return loaded;
}

inline constexpr float kUnlimited = std::numeric_limits<float>::infinity();

inline Paragraph laidOut(std::string_view text, float width, const TextStyle& style = {},
                         ParagraphStyle paragraphStyle = {}) {
  Paragraph p(resources(), std::move(paragraphStyle));
  p.addText(text, style);
  p.layout(width);
  return p;
}

// Width of a text on one line.
inline float widthOf(std::string_view text, const TextStyle& style = {}) {
  return laidOut(text, kUnlimited, style).longestLine();
}

}  // namespace jw::text::testing
