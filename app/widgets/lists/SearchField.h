#pragma once
// A one-line search field with a search icon and a hint; calls the change action with the
// whole text after every edit. Given a width, it keeps that width or what its hint needs in its
// own font, whichever is more, so no language elides the hint.
#include <QLineEdit>

#include <functional>

namespace mw {

class SearchField : public QLineEdit {
    Q_OBJECT

  public:
    SearchField(const QString& hint, std::function<void(const QString&)> onChange, int width = 280,
                QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  private:
    bool holdsItsWidth() const;

    int width_ = 0;
};

}  // namespace mw
