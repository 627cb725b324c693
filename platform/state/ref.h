#pragma once

namespace jw::state {

class RootScope;
namespace detail {
class NodeBase;
}

// What a provider's computation reaches the container through, for the time of one computation.
// watch() records a dependency: a change of the watched provider's value computes this one again
// from scratch, and only what the latest computation watched counts. read() gives the current
// value once, recording nothing. On the event loop only.
class Ref {
 public:
  template <typename P>
  typename P::Value watch(const P& provider);
  template <typename P>
  typename P::Value read(const P& provider);

 private:
  friend class detail::NodeBase;
  explicit Ref(detail::NodeBase& node) : node_(&node) {}

  detail::NodeBase* node_;
};

}  // namespace jw::state
