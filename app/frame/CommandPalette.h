#pragma once
// The small "Go to..." dialog: type part of a section's name, Enter or a click opens it.
// It closes with chosen(index into the given labels) or, on Escape or a click beside it,
// with no choice (rejected). The highlighted row is always the first match.
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;

namespace mw {

class CommandPalette : public QDialog {
    Q_OBJECT

  public:
    static constexpr int paletteWidth = 460;

    CommandPalette(QStringList labels, QWidget* window);
    ~CommandPalette() override;

    // The indexes of the labels that hold the query, compared in lower case, in input order.
    static QList<int> matches(const QStringList& labels, const QString& query);

    QList<int> currentMatches() const { return matches_; }

  signals:
    void chosen(int index);

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void refresh();
    void place();
    void choose(int index);

    QStringList labels_;
    QList<int> matches_;
    QLineEdit* field_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* nothing_ = nullptr;
    QPointer<QWidget> dim_;  // the veil over the window behind
};

}  // namespace mw
