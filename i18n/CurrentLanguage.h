#pragma once
// The app-wide interface language ("en" at every start). The root view listens to
// changed() and rebuilds the window; nothing else should need to.
#include <QObject>
#include <QString>

namespace mw {

class CurrentLanguage : public QObject {
    Q_OBJECT

  public:
    static CurrentLanguage& instance();

    const QString& code() const { return code_; }
    // Emits changed() only when the code differs; the code must be a supported one.
    void set(const QString& code);

  signals:
    void changed(const QString& code);

  private:
    QString code_ = QStringLiteral("en");
};

}  // namespace mw
