#pragma once
// A card: the card colour, a 1-pixel border, 16-pixel corners and the card shadows; an
// optional title row with a trailing view, then the content with its padding.
#include <QFrame>
#include <QMargins>

namespace mw {

class SectionCard : public QFrame {
    Q_OBJECT

  public:
    SectionCard(const QString& title, QWidget* content, QWidget* trailing = nullptr,
                const QMargins& contentPadding = QMargins(16, 16, 16, 16), QWidget* parent = nullptr);
    // Without a title row.
    explicit SectionCard(QWidget* content, const QMargins& contentPadding = QMargins(16, 16, 16, 16),
                         QWidget* parent = nullptr);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void build(const QString& title, QWidget* content, QWidget* trailing, const QMargins& padding);
    void restyle();
    int styledFor_ = -1;
};

}  // namespace mw
