/*
 * Renders one demonstration page of toolkit layout and gesture controls on a headless engine and
 * writes it to a PNG. The page is a two-column tree built from small helper functions that return
 * Control values by aggregate initialisation. page assembles them, entry hands page to runApp
 * inside enterModule, and toolkitPage drives the engine. The engine runs at a fixed logical size
 * and is pumped for a bounded number of frames, and then the result is captured to the file named
 * by the first argument.
 */
#include "tools/gallery/toolkit_page.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine/headless/headless_engine.h"
#include "platform/toolkit/widgets/widgets.h"

namespace jw::gallery {
namespace {

using namespace jw::ui;

constexpr Color kInk{0xFF1D1B20};
constexpr Color kMuted{0xFF49454F};
constexpr Color kSurface{0xFFFFFFFF};
constexpr Color kPage{0xFFF4F1F8};
constexpr Color kAccent{0xFF6750A4};
constexpr Color kAccentSoft{0xFFE8DEF8};
constexpr Color kLine{0xFFCAC4D0};

// Small muted label, used for panel titles and for the text inside the flex demo boxes.
Control caption(const std::string& text) {
  return Text{.text = text,
              .style = {.fontSize = 12, .weight = FontWeight::medium, .color = kMuted}};
}

// Wraps content in a white rounded card with a soft shadow and puts the caption above it. Stretch
// makes the content fill the card's width, and min keeps the column only as tall as its two
// children.
Control panel(const std::string& title, Control content) {
  return Container{.padding = EdgeInsets::all(12),
                   .decoration = BoxDecoration{.color = kSurface,
                                               .borderRadius = BorderRadius::all(12),
                                               .shadows = {BoxShadow{.color = Color{0x22000000},
                                                                     .offset = {0, 1},
                                                                     .blurRadius = 3}}},
                   .child = Column{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                   .mainAxisSize = MainAxisSize::min,
                                   .spacing = 8,
                                   .children = {caption(title), content}}};
}

// A 32-tall pill. When selected it is filled and bordered with the soft accent and leads with a
// check icon; otherwise the border takes the line colour and an empty Control stands in for the
// icon.
Control chip(const std::string& label, bool selected) {
  return Container{
      .height = 32,
      .padding = EdgeInsets::symmetric(12, 0),
      .decoration = BoxDecoration{.color = selected ? kAccentSoft : kSurface,
                                  .border = BorderSide{.color = selected ? kAccentSoft : kLine},
                                  .borderRadius = BorderRadius::all(8)},
      .child =
          Row{.mainAxisSize = MainAxisSize::min,
              .spacing = 6,
              .children = {selected ? Control(Icon{.icon = icons::check, .size = 16, .color = kInk})
                                    : Control(),
                           Text{.text = label, .style = {.fontSize = 13, .color = kInk}}}}};
}

// A fixed 48-wide box, then two Expanded boxes that share the rest in a 1:2 ratio. In a 400-wide
// row, removing 48 and two 8-unit gaps leaves 336, which splits into 112 and 224.
Control flexRow() {
  return Row{.spacing = 8,
             .children = {Container{.width = 48, .height = 40, .color = kAccent},
                          Expanded{.child = Container{.height = 40,
                                                      .color = kAccentSoft,
                                                      .alignment = Alignment::center(),
                                                      .child = caption("flex 1")}},
                          Expanded{.flex = 2,
                                   .child = Container{.height = 40,
                                                      .color = kAccentSoft,
                                                      .alignment = Alignment::center(),
                                                      .child = caption("flex 2")}}}};
}

// The empty onTap and the click cursor make the whole card a tap target. The title is Expanded and
// cut to one line with an ellipsis, so the optional pin and the add_task icon keep their places at
// the right; the preview may take two lines.
Control noteCard(const std::string& title, const std::string& preview, bool pinned) {
  return GestureDetector{
      .onTap = [] {},
      .cursor = MouseCursor::click,
      .child = Container{
          .padding = EdgeInsets::all(12),
          .decoration = BoxDecoration{.color = kSurface,
                                      .border = BorderSide{.color = kLine},
                                      .borderRadius = BorderRadius::all(12)},
          .child = Column{
              .crossAxisAlignment = CrossAxisAlignment::stretch,
              .mainAxisSize = MainAxisSize::min,
              .spacing = 6,
              .children = {
                  Row{.spacing = 8,
                      .children = {Icon{.icon = icons::notes, .size = 20, .color = kMuted},
                                   Expanded{.child = Text{.text = title,
                                                          .style = {.fontSize = 16,
                                                                    .weight = FontWeight::medium,
                                                                    .color = kInk},
                                                          .maxLines = 1,
                                                          .ellipsis = true}},
                                   pinned
                                       ? Control(Icon{
                                             .icon = icons::push_pin, .size = 18, .color = kMuted})
                                       : Control(),
                                   Icon{.icon = icons::add_task, .size = 20, .color = kAccent}}},
                  Text{.text = preview,
                       .style = {.fontSize = 14, .color = kMuted},
                       .maxLines = 2,
                       .ellipsis = true},
                  Row{.children = {
                          Icon{.icon = icons::label_outline, .size = 14, .color = kMuted},
                          SizedBox{.width = 4},
                          Expanded{.child = Text{.text = "work, home",
                                                 .style = {.fontSize = 12, .color = kMuted}}},
                          Text{.text = "Mar 7 3:05\u202FPM",
                               .style = {.fontSize = 12, .color = kMuted}}}}}}}};
}

// Builds five columns from the width it is given: four 8-unit gaps are removed and the rest is
// split five ways, never below 60. A width of 500 gives (500 - 32) / 5 = 93.6 per column; at 300
// the formula gives 53.6, so each column is 60.
Control boardRule() {
  return WidthBuilder{.builder = [](BuildContext&, double width) -> Control {
    const double column = std::max(60.0, (width - 4 * 8) / 5);
    std::vector<Control> columns;
    const char* names[] = {"Ideas", "Planning", "In Progress", "Final Stages", "Complete"};
    for (const char* name : names) {
      columns.push_back(Container{
          .width = column,
          .height = 56,
          .padding = EdgeInsets::all(8),
          .decoration = BoxDecoration{.color = kPage, .borderRadius = BorderRadius::all(8)},
          .child = Text{.text = name,
                        .style = {.fontSize = 13, .color = kInk},
                        .maxLines = 1,
                        .ellipsis = true}});
    }
    return Row{.spacing = 8, .children = std::move(columns)};
  }};
}

// A 180-tall bordered box that holds a 10,000-row LazyList. The Clip uses the same 8 radius as the
// border, so row backgrounds are cut to the rounded corners.
Control lazyList() {
  return SizedBox{
      .height = 180,
      .child = Container{
          .decoration = BoxDecoration{.border = BorderSide{.color = kLine},
                                      .borderRadius = BorderRadius::all(8)},
          .child = Clip{
              .radius = BorderRadius::all(8),
              .child = LazyList{
                  .rowCount = 10'000, .rowBuilder = [](BuildContext&, std::size_t i) -> Control {
                    // The index is zero-based, so index 0 is labelled Row 1, and row colours
                    // alternate between surface and page by parity.
                    return Container{
                        .height = 36,
                        .padding = EdgeInsets::symmetric(12, 0),
                        .color = i % 2 == 0 ? kSurface : kPage,
                        .alignment = Alignment::centerLeft(),
                        .child = Text{.text = "Row " + std::to_string(i + 1) + " of 10,000",
                                      .style = {.fontSize = 14, .color = kInk}}};
                  }}}}};
}

// Two Expanded columns split the width equally, and each is a stretched column of panels 16 apart.
// The left column has the flex row, the wrapping chips, the width-dependent board, and a 90-tall
// Stack whose background fills it and whose Positioned children pin a button bottom-right and text
// top-left. The right column has the note card, the lazy list, and the opacity and scale demos.
Control page() {
  return Container{
      .padding = EdgeInsets::all(16),
      .color = kPage,
      .child =
          Row{.crossAxisAlignment = CrossAxisAlignment::start,
              .spacing = 16,
              .children = {Expanded{
                               .child =
                                   Column{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                          .spacing = 16,
                                          .children = {panel("Row with fixed and flexible children",
                                                             flexRow()),
                                                       panel("Wrap: chips in wrapping lines",
                                                             Wrap{.spacing = 8,
                                                                  .runSpacing = 8,
                                                                  .children = {chip("All", true),
                                                                               chip("Work", false), chip("Home", false), chip("Recipes", false), chip("Travel plans", false), chip("Reading list", false)}}),
                                                       panel("Width-dependent layout", boardRule()),
                                                       panel(
                                                           "Stack with positioned children", SizedBox{.height = 90, .child = Stack{.expand = true, .children = {Container{.decoration = BoxDecoration{.color = kAccentSoft, .borderRadius = BorderRadius::all(8)}}, Positioned{.right = 12, .bottom = 12, .child = Container{.width = 48, .height = 48, .decoration = BoxDecoration{.color = kAccent, .borderRadius = BorderRadius::all(16), .shadows = {BoxShadow{.color = Color{0x44000000}, .offset = {0, 3}, .blurRadius = 6}}}, .alignment = Alignment::center(), .child = Icon{.icon = icons::edit_note, .color = kSurface}}}, Positioned{.left = 12, .top = 12, .child = Text{.text = "Positioned at the corners", .style = {.color = kInk}}}}}})}}},
                           Expanded{.child = Column{
                                        .crossAxisAlignment = CrossAxisAlignment::stretch,
                                        .spacing = 16,
                                        .children = {
                                            panel("Tap targets: a card and its button",
                                                  noteCard("Weekend groceries",
                                                           "Milk, eggs, flour, the good coffee and "
                                                           "something for dinner on Sunday",
                                                           true)),
                                            panel("Lazy list of 10,000 rows with a scroll bar",
                                                  lazyList()),
                                            panel("Opacity, clip and transform",
                                                  Row{.spacing = 12,
                                                      .children = {
                                                          Expanded{.child =
                                                                       Opacity{.opacity = 0.35,
                                                                               .child = noteCard(
                                                                                   "Dragged card",
                                                                                   "Drawn at 0.35",
                                                                                   false)}},
                                                          Transformed{
                                                              .scale = 0.8,
                                                              .child =
                                                                  Container{
                                                                      .width = 80,
                                                                      .height = 80,
                                                                      .decoration =
                                                                          BoxDecoration{
                                                                              .color = kAccent,
                                                                              .shape =
                                                                                  BoxShape::circle},
                                                                      .alignment =
                                                                          Alignment::center(),
                                                                      .child = Icon{
                                                                          .icon = icons::task_alt,
                                                                          .color =
                                                                              kSurface}}}}})}}}}}};
}

// The entry point handed to the engine: enterModule gets the engine API and callbacks, and the
// lambda starts the app with the page tree.
JwResult entry(const JwEngineApi* engine, JwAppCallbacks* callbacks) {
  return enterModule(engine, callbacks, [] { runApp(page()); });
}

}  // namespace

// argv starts at the output path, not the program name, so argc < 1 means no path was given and
// the call returns 2 with a usage message.
int toolkitPage(int argc, char** argv) {
  if (argc < 1) {
    std::fprintf(stderr, "usage: gallery --toolkit <output.png> [device-pixel ratio]\n");
    return 2;
  }
  // The page is laid out against a fixed 1100 by 760 logical size, and it reads its data from the
  // same folder as the gallery's text resources.
  engine::HeadlessOptions options;
  options.dataFolder = JW_GALLERY_DATA_DIR;
  options.logicalWidth = 1100;
  options.logicalHeight = 760;
  // The optional second argument sets the device-pixel ratio; std::atof yields 0 for text it
  // cannot parse.
  options.devicePixelRatio = argc > 1 ? std::atof(argv[1]) : 1.0;
  engine::HeadlessEngine engine(options);
  // After runApp starts entry, at most 10 frames are pumped, stopping early as soon as pumpFrame
  // returns false, so the capture never waits without limit.
  engine.runApp(&entry);
  // The first frames, and the ones their changes ask for.
  for (int i = 0; i < 10 && engine.pumpFrame(); ++i) {
  }
  // The image is written before stopApp so that it shows the running page. The app is stopped
  // whether or not writing succeeded, and a write failure returns 1, which is distinct from the
  // usage error's 2.
  const bool written = engine.writePng(argv[0]);
  engine.stopApp();
  if (!written) {
    std::fprintf(stderr, "gallery: could not write %s\n", argv[0]);
    return 1;
  }
  return 0;
}

}  // namespace jw::gallery
