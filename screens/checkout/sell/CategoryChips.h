#pragma once
// The row of category chips above the grid: "All", then one chip per category. The chosen
// chip is filled with the primary colour; the change of look is animated.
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
    void paintEvent(QPaintEvent* event) override;

  private:
    bool selected_ = false;
    qreal fill_ = 0;  // 0: subtle, 1: primary
    QVariantAnimation* animation_ = nullptr;
};

class CategoryChips : public QScrollArea {
    Q_OBJECT

  public:
    explicit CategoryChips(QWidget* parent = nullptr);

    // Remakes the chips when the categories changed; marks the chosen one.
    void setCategories(const QStringList& categories, const std::optional<QString>& selected);
    QStringList categories() const { return categories_; }
    CategoryChip* chip(const QString& label) const;  // "All" (translated) is the first chip

  signals:
    void chosen(const std::optional<QString>& category);

  private:
    QWidget* strip_ = nullptr;
    QHBoxLayout* row_ = nullptr;
    QStringList categories_;
    bool made_ = false;
    QList<CategoryChip*> chips_;
};

}  // namespace mw
