/*
 * Calls whatever function is bound as the beep and stays silent while none is.
 */
#include "platform/Sound.h"

#include <utility>

namespace tarvo::platform {

namespace {
// A local static exists from its first use, so a handler can be bound even during static
// initialisation.
std::function<void()>& Handler() {
    static std::function<void()> handler;
    return handler;
}
} // namespace

void Beep() {
    if (Handler())
        Handler()();
}

void SetBeepHandler(std::function<void()> Value) {
    Handler() = std::move(Value);
}

} // namespace tarvo::platform
