#pragma once
// One report of how far the start-up has come.
#include <QMetaType>
#include <QString>

namespace mw {

struct StartupProgress {
    double fraction = 0;  // 0 to 1
    QString caption;

    bool operator==(const StartupProgress& other) const = default;
};

}  // namespace mw

Q_DECLARE_METATYPE(mw::StartupProgress)
