#pragma once
// What the warranty check shows: the typed serial, the unit found for it and the message
// of the last failure.
#include "core/values/Json.h"

#include <QObject>
#include <QString>

#include <optional>

class QWidget;

namespace mw {

class AppState;

class WarrantyCheckScreenState : public QObject {
    Q_OBJECT
  public:
    explicit WarrantyCheckScreenState(AppState& appState, QObject* parent = nullptr);

    QString serialText;
    std::optional<Json> result;
    std::optional<QString> error;

    AppState& appState() { return appState_; }

    // Looks up the typed serial; every failure reads "No sale with that serial number." and
    // takes the previous unit off the screen.
    void lookupSerial();
    // Marks the unit on show as back in the shop; a refusal keeps it on show. The post runs
    // from the event loop with busy (the take-back button) disabled, and its answer reaches this
    // state only while owner (the page) is still there.
    void returnSerial(QWidget* owner, QWidget* busy);
    // The shown unit was sold and the signed-in user may take returns.
    bool canTakeBack() const;

    // The status line of a unit, first matching: returned, under warranty, none, ended.
    static QString statusText(const Json& unit);

    void update() { emit changed(); }

  signals:
    void changed();

  private:
    AppState& appState_;
};

}  // namespace mw
