/*
 * Releases the element's watches from the scope when it goes, and turns provider changes into a
 * rebuild of the element.
 */
#include "platform/toolkit/widgets/providers/provider_watches.h"

#include "platform/toolkit/widgets/element.h"

namespace jw::ui {

ProviderWatches::~ProviderWatches() {
  scope_.release(*this);
}

void ProviderWatches::providersChanged() {
  element_.markNeedsBuild();
}

}  // namespace jw::ui
