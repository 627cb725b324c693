#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/screen_tester.h"

namespace jw::gallery {

// The Material components, one page per family, each drawn on a screen of its own in light or
// dark at a device-pixel ratio: what `gallery --material` writes and the picture tests compare.
// It holds the controllers the pages show; the screens it draws must go before it.
class MaterialGallery {
 public:
  MaterialGallery();
  MaterialGallery(const MaterialGallery&) = delete;
  MaterialGallery& operator=(const MaterialGallery&) = delete;
  ~MaterialGallery();

  // "buttons", "surfaces", ... in the order the gallery shows them.
  std::vector<std::string> pageNames() const;
  // The page drawn, with the hover or press its picture shows; null for an unknown name.
  std::unique_ptr<ui::testing::ScreenTester> draw(const std::string& name, bool dark, double ratio);
  // The named pages side by side, each in a column of its own, framed as draw() frames a page
  // (without the mouse's doing): a window-sized page of many components at once. Throws
  // std::invalid_argument for an unknown name.
  ui::Control together(const std::vector<std::string>& names) const;

 private:
  struct Page;
  struct Models;

  const Page* find(const std::string& name) const;

  std::unique_ptr<Models> models_;
  std::vector<Page> pages_;
};

// `gallery --material <folder>`: one PNG per Material component family, in light and dark and at
// device-pixel ratios 1.0 and 1.5 (buttons-light-1.0.png, ...). Returns the process's exit code.
int writeMaterialPages(const std::filesystem::path& folder);

}  // namespace jw::gallery
