#pragma once
// Products found as the user types, for a catalogue of any size: a pause in the typing asks
// GET "/products" for the first matches of the text (by name, SKU or barcode; at most kMatches,
// with the screen's own filter such as "&coded=1"), never the whole catalogue. Only the reply to
// the latest text is handed on, and none once the owner is gone.
#include "core/values/Json.h"

#include <QObject>
#include <QString>

#include <string>

class QTimer;
class QWidget;

namespace mw {

class ProductSearch : public QObject {
    Q_OBJECT

  public:
    static constexpr int kMatches = 50;
    // How long typing pauses before the search is sent.
    static constexpr int kPauseMs = 100;

    // owner: the widget whose calls these are (their failures go to its snack bar).
    explicit ProductSearch(QWidget* owner, std::string filter = {});

    // The text changed: searched for once the typing pauses.
    void typed(const QString& text);
    // Searched for now (from the event loop, after what waits to be painted).
    void now(const QString& text);
    // A search still on its way is not handed on.
    void forget();
    bool waiting() const;

    // GET "/products" for the text's first matches.
    static std::string pathFor(const QString& text, const std::string& filter);

  signals:
    // The matches of text: the reply of "/products".
    void found(const QString& text, const mw::Json& reply);

  private:
    QWidget* owner_;
    std::string filter_;
    QTimer* pause_ = nullptr;
    QString pending_;
    int round_ = 0;
    bool sent_ = false;
};

}  // namespace mw
