#pragma once
// A listenable StartupProgress: the progress screen redraws whenever it changes.
#include "app/start/StartupProgress.h"

#include <QObject>

namespace mw {

class StartupProgressValue : public QObject {
    Q_OBJECT
public:
    explicit StartupProgressValue(StartupProgress initial, QObject* parent = nullptr);

    const StartupProgress& value() const { return value_; }
    // Every new value notifies, also one equal to the current.
    void set(StartupProgress progress);

signals:
    void changed(const mw::StartupProgress& progress);

private:
    StartupProgress value_;
};

}  // namespace mw
