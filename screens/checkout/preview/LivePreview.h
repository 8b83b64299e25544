#pragma once
// The backend's price check of the cart while it is being built: one POST /sales/preview 180 ms
// after the last change, sent through the kit (ScreenCall) for the screen that shows it and kept
// only for the cart it was asked for. Failures are silent: the totals keep the last check's
// figures until a later check succeeds; the step that cannot go on without them tells why, in
// the cashier's language.
#include "app/client/ApiClient.h"
#include "core/values/Json.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <string>

class QTimer;
class QWidget;

namespace mw {

class LivePreview : public QObject {
    Q_OBJECT

  public:
    static constexpr int delayMs = 180;

    // What the preview reads of the sale at the moment it needs it.
    struct Source {
        std::function<bool()> cartEmpty;
        std::function<std::string()> signature;
        std::function<Json()> body;
    };

    // owner: the screen that shows the figures; the check after a change runs while it exists.
    LivePreview(ApiClient& api, Source source, QWidget* owner, QObject* parent = nullptr);
    // Keeps the accepted preview and its signature in the given places (the sell screen's
    // state) instead of its own; both must outlive this object.
    void storeIn(Json& preview, std::string& signature);
    QTimer* timer() const { return timer_; }

    // Restarts the 180 ms wait; an empty cart drops the preview at once and asks nothing.
    void schedule();
    // Asks now, waiting for the answer, for the given signature; the reply counts only if the
    // cart still has it.
    void previewSale(const std::string& signature);
    // Before money is taken: when the preview does not match the cart, asks at once (the wait
    // is dropped). True when the figures shown are now the backend's.
    bool ensureCurrentPreview();

    bool isCurrent() const;
    // The last accepted reply's data; null when none.
    const Json& preview() const { return *preview_; }
    // The preview's data while it matches the cart, else null.
    Json currentPreview() const;
    const std::string& previewSignature() const { return *signature_; }
    bool waiting() const;
    // Why the last check failed (empty once one succeeds), for a step that cannot go on without
    // the backend's figures.
    const QString& failure() const { return failure_; }

    // Forgets the preview (a finished or cleared sale); the signature stays.
    void clear();
    // Stops a pending wait without asking.
    void cancel();

  signals:
    // The accepted preview changed (a new reply, or none).
    void changed();

  private:
    // The priced sale of the cart as it is now; throws when the check fails.
    Json priceCart();
    // Takes the reply for signature while the cart still has it.
    void accept(const std::string& signature, Json data);

    ApiClient& api_;
    QPointer<QWidget> owner_;
    Source source_;
    QTimer* timer_ = nullptr;
    std::string pendingSignature_;
    QString failure_;
    Json ownPreview_;
    std::string ownSignature_;
    Json* preview_ = &ownPreview_;
    std::string* signature_ = &ownSignature_;
};

}  // namespace mw
