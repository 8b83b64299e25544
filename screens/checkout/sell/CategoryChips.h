#pragma once
// The row of category chips above the grid: "All", then one chip per category. The chosen
// chip is filled with the primary colour; the change of look is animated. A shop of hundreds of
// categories gets its first chips at once and the rest a batch at each turn of the event loop,
// so the window never waits for them all.
#include <QAbstractButton>
#include <QScrollArea>
#include <QStringList>

#include <functional>
#include <optional>

class QHBoxLayout;
class QVariantAnimation;

namespace mw {

class CategoryChip : public QAbstractButton {
    Q_OBJECT

  public:
    explicit CategoryChip(const QString& label, QWidget* parent = nullptr);
    // Selected or not; animate false jumps to the new look at once.
    void setSelected(bool selected, bool animate = true);
    bool isSelected() const { return selected_; }

    QSize sizeHint() const override;

  protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    bool selected_ = false;
    qreal fill_ = 0;  // 0: subtle, 1: primary
    QVariantAnimation* animation_ = nullptr;
    mutable QSize sizeHint_;  // worked out once per text and font
};

class CategoryChips : public QScrollArea {
    Q_OBJECT

  public:
    explicit CategoryChips(QWidget* parent = nullptr);

    // Remakes the chips when the categories changed; marks the chosen one.
    void setCategories(const QStringList& categories, const std::optional<QString>& selected);
    QStringList categories() const { return categories_; }
    CategoryChip* chip(const QString& label) const;  // "All" (translated) is the first chip

    // The chips made in one turn of the event loop.
    static constexpr int batch = 24;

  signals:
    void chosen(const std::optional<QString>& category);

  private:
    // Makes the next batch of chips, and asks for the one after it from the event loop.
    void addChips();

    QWidget* strip_ = nullptr;
    QHBoxLayout* row_ = nullptr;
    QStringList categories_;
    bool made_ = false;
    QStringList labels_;  // "All", then the categories
    std::optional<QString> selected_;
    bool morePending_ = false;
    QList<CategoryChip*> chips_;
};

}  // namespace mw
