/*
 * Animates a page from its navigator transition. The state listens to the animation controller and
 * rebuilds on each tick, turning the curved value into opacity and, for opaque pages, a downward
 * offset. The listener moves when the controller changes and is removed on release.
 */
#include "platform/toolkit/widgets/navigation/page_transition.h"

#include "platform/toolkit/widgets/basic/opacity.h"
#include "platform/toolkit/widgets/basic/transformed.h"
#include "platform/toolkit/widgets/make_element.h"

namespace jw::ui {
namespace {

// How far an opaque page rises as it comes in.
constexpr double kRise = 24;

class PageTransitionState final : public State<PageTransition> {
 public:
  Control build(BuildContext&) override {
    const AnimationController* animation = control().animation;
    // Without an animation, as with the home page, the page is fully shown. Example: at t = 0.5 an
    // opaque page is half transparent and sits 12 units below its place.
    const double t = animation != nullptr ? animation->valueThrough(Curve::fastOutSlowIn) : 1.0;
    const double rise = control().opaque ? (1 - t) * kRise : 0;
    return Opacity{.opacity = t,
                   .child = Transformed{.translation = {0, rise}, .child = control().child}};
  }

 protected:
  void setUp() override { follow(control().animation); }
  void update(const PageTransition& old) override {
    if (old.animation != control().animation) {
      unfollow(old.animation);
      follow(control().animation);
    }
  }
  void release() override { unfollow(control().animation); }

 private:
  void follow(AnimationController* animation) {
    if (animation != nullptr) {
      listener_ = animation->addListener([this] { rebuild(); });
    }
  }
  void unfollow(AnimationController* animation) {
    if (animation != nullptr) {
      animation->removeListener(listener_);
    }
  }

  // Id of the one listener this state has installed.
  ListenerId listener_ = 0;
};

}  // namespace

std::unique_ptr<StateBase> PageTransition::createState() const {
  return std::make_unique<PageTransitionState>();
}

}  // namespace jw::ui
