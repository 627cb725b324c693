#pragma once

#include <functional>

#include "platform/state/root_scope.h"
#include "platform/toolkit/widgets/build_context.h"
#include "platform/toolkit/widgets/providers/provider_watches.h"

// How controls use the state container below a stateRoot():
//   auto notes = watch(context, filteredNotesProvider);    // in a build: rebuilds on a change
//   listen(context, authStateProvider, [](auto& v) {...});  // in a build: kept once
//   read(context, notesServiceProvider)                     // in callbacks: once, no rebuild
// Each throws ControlError, naming the place, when there is no stateRoot() above.
namespace jw::ui {

// The scope above `context`.
state::RootScope& scopeOf(BuildContext& context);

// The provider's value; the place builds again when it changes. Only from a build.
template <typename P>
typename P::Value watch(BuildContext& context, const P& provider) {
  return context.providerWatches().watch(provider);
}

// The provider's value once, with no rebuild: for callbacks and set-up.
template <typename P>
typename P::Value read(BuildContext& context, const P& provider) {
  return scopeOf(context).read(provider);
}

// Calls `onChange` with each new value while the place is in the tree. Called from every build,
// it listens once, with the latest build's callback.
template <typename P>
void listen(BuildContext& context, const P& provider,
            std::function<void(const typename P::Value&)> onChange) {
  context.providerWatches().listen(provider, std::move(onChange));
}

}  // namespace jw::ui
