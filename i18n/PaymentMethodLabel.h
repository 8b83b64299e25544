#pragma once
// The name of a payment method key in the interface language, as the till and the reports show
// it; an unknown key is shown as it stands.
#include <QString>

namespace mw {

QString paymentMethodLabel(const QString& method);

}  // namespace mw
