#pragma once
// Where a printer's settings send their jobs: the settings' own target unless a test put a
// recording one in its place.
#include "output/printer/PrintTarget.h"
#include "output/printer/PrinterSettings.h"

#include <functional>
#include <memory>

namespace mw {

class PrintTargets {
  public:
    using Resolver = std::function<std::shared_ptr<PrintTarget>(const PrinterSettings&)>;
    // PrinterSettings::target unless replaced (tests); gives the resolver it replaced.
    static Resolver setResolver(Resolver resolver);
    // The target of the settings, or nothing when they name no printer.
    static std::shared_ptr<PrintTarget> of(const PrinterSettings& settings);
};

}  // namespace mw
