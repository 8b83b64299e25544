/*
 * Looks a sold unit up by its serial, posts its return and decides what may be said and done about
 * it. A lookup leaves either result or error set and clears the other, while a refused return sets
 * error beside the result. After each such change update() tells the page to redraw. returnSerial
 * works on the unit of an earlier lookup and does nothing without one.
 */
#include "screens/checkout/warranty/WarrantyCheckScreenState.h"

#include "app/client/EncodePathSegment.h"
#include "app/kit/ScreenCall.h"
#include "app/state/AppState.h"
#include "i18n/Translation.h"

#include <QPointer>

#include <exception>

namespace mw {

namespace {

// Gives an object in every case, empty if need be, because value() throws on any other kind of
// JSON and the readers of result call it.
Json warrantyDataOf(const Json& reply) {
    return reply.is_object() && reply.contains("data") && reply["data"].is_object() ? reply["data"]
                                                                                    : Json::object();
}

QString serialOf(const Json& unit) {
    if (!unit.contains("serial") || unit["serial"].is_null())
        return QString();
    const Json& v = unit["serial"];
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump());
}

}  // namespace

WarrantyCheckScreenState::WarrantyCheckScreenState(AppState& appState, QObject* parent)
    : QObject(parent), appState_(appState) {}

void WarrantyCheckScreenState::lookupSerial() {
    const QString serial = serialText.trimmed();
    if (serial.isEmpty())
        return;
    // Watches for this state being destroyed during the request; no member may be touched before
    // the check below.
    QPointer<WarrantyCheckScreenState> self(this);
    std::optional<Json> found;
    try {
        found = warrantyDataOf(appState_.api().get("/serials/" + encodePathSegment(serial)));
    } catch (...) {
    }
    if (!self)
        return;
    if (found) {
        result = std::move(found);
        error.reset();
    } else {
        result.reset();
        error = mw::tr("No sale with that serial number.");
    }
    update();
}

void WarrantyCheckScreenState::returnSerial(QWidget* owner, QWidget* busy) {
    if (!result)
        return;
    // The serial comes from the unit on show, not from the field, which may have been edited since
    // the lookup.
    const std::string path = "/serials/" + encodePathSegment(serialOf(*result)) + "/return";
    QPointer<WarrantyCheckScreenState> self(this);
    ScreenCall::start(
        owner, busy, [&app = appState_, path] { return app.api().post(path); },
        [self](const Json& reply) {
            if (!self)
                return;
            // The reply's unit replaces the old one, so its status decides anew whether the
            // take-back button appears.
            self->result = warrantyDataOf(reply);
            self->error.reset();
            self->update();
        },
        [self](const QString& message) {
            if (!self)
                return;
            self->error = message;
            self->update();
        });
}

bool WarrantyCheckScreenState::canTakeBack() const {
    return result && result->value("status", Json()) == Json("sold") &&
           appState_.user().hasPermission(QStringLiteral("pos.return"));
}

QString WarrantyCheckScreenState::statusText(const Json& unit) {
    // Tested first, since a returned unit may still have warranty time left.
    if (unit.value("status", Json()) == Json("returned"))
        return mw::tr("Returned to the shop");
    if (unit.value("in_warranty", Json(false)) == Json(true))
        return mw::tr("Under warranty");
    if (!unit.contains("warranty_until") || unit["warranty_until"].is_null())
        return mw::tr("No warranty");
    return mw::tr("Warranty ended");
}

}  // namespace mw
