/*
 * Each getter fills its empty unique_ptr on the first call, so the references it returns stay
 * valid as long as the RootSharedState itself.
 */
#include "Page/Main/RootSharedState.h"

namespace app {

RootSharedState::RootSharedState() = default;
RootSharedState::~RootSharedState() = default;

RootPageNotifier& RootSharedState::rootPageNotifier() {
    if (!_rootPageNotifier) _rootPageNotifier = std::make_unique<RootPageNotifier>();
    return *_rootPageNotifier;
}

ContentViewNotifier& RootSharedState::contentViewNotifier() {
    if (!_contentViewNotifier) _contentViewNotifier = std::make_unique<ContentViewNotifier>();
    return *_contentViewNotifier;
}

}  // namespace app
