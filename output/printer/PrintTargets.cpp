/*
 * Chooses the target for a printer's settings: an installed resolver's answer stands, even a null
 * one, and without a resolver the settings build their own.
 */
#include "output/printer/PrintTargets.h"

#include <utility>

namespace mw {

namespace {

// Built on first use, so a caller during start-up still finds a valid, empty resolver.
PrintTargets::Resolver& resolver() {
    static PrintTargets::Resolver current;
    return current;
}

}  // namespace

PrintTargets::Resolver PrintTargets::setResolver(Resolver next) {
    return std::exchange(resolver(), std::move(next));
}

std::shared_ptr<PrintTarget> PrintTargets::of(const PrinterSettings& settings) {
    if (resolver())
        return resolver()(settings);
    return settings.target();
}

}  // namespace mw
