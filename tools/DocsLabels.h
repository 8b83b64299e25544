#pragma once
// mirrowen-docs' label sheet: PER_ROW VARIANT_ID:COUNT... drawn from the shop's catalogue.
#include "core/values/Json.h"

#include <QByteArray>

#include <string>
#include <vector>

namespace mw {

class ApiDispatcher;

// Throws DocsUsageError for a wrong command line and std::runtime_error for a variant the
// shop does not have or that has nothing to put in a barcode.
QByteArray labelsDocument(ApiDispatcher& api, const std::vector<std::string>& args);

}  // namespace mw
