#pragma once

namespace jw::state {

class RootScope;

// Something outside the container that watches providers: a screen element. It is reached on
// the event loop only.
//
// The contract with the container:
// - RootScope::watch(dependent, provider) gives the provider's current value and records the
//   watch. The watch holds until RootScope::release(dependent), which drops every watch of the
//   dependent at once; a dependent that rebuilds releases at the start of each build and watches
//   again during it, so that only what its latest build watched stays watched.
// - When a watched provider takes a value that is not equal to its previous one, the container
//   calls providersChanged(), after every provider has been brought up to date, never from the
//   middle of a computation. It may be called more than once before the dependent looks again.
//   The dependent only notes that it must rebuild (at the next frame); it must not watch, read,
//   set or release from inside the call.
// - Destroying a dependent releases it. A dependent may outlive its scope; it then watches
//   nothing.
class Dependent {
 public:
  Dependent() = default;
  Dependent(const Dependent&) = delete;
  Dependent& operator=(const Dependent&) = delete;
  virtual ~Dependent();

  virtual void providersChanged() = 0;

 private:
  friend class RootScope;
  RootScope* scope_ = nullptr;  // the scope holding its watches, if any
};

}  // namespace jw::state
