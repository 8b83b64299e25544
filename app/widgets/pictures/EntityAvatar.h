#pragma once
// A record's picture from the picture store, or the initials of its name on a tinted square.
// It asks the store for its kind's pictures when made and follows the store.
#include <QColor>
#include <QWidget>

#include <cstdint>

class QPainter;

namespace mw {

enum class AvatarFit { Cover, Contain };

class EntityAvatar : public QWidget {
    Q_OBJECT

  public:
    EntityAvatar(const QString& entity, std::int64_t id, const QString& name, int size = 40,
                 int cornerRadius = 10, AvatarFit fit = AvatarFit::Cover, QWidget* parent = nullptr);

    // "?" for a name without letters; else the first character of the first word and, with
    // two words or more, of the second, in upper case.
    static QString initialsOf(const QString& name);
    // One of eight colours by the record id and the name's length, so a record keeps its
    // colour while its name keeps its length.
    static QColor colorFor(std::int64_t id, const QString& name);

    // Paints a record's picture, or its initials, into the box (list cells draw it this way,
    // without a widget per row).
    static void paintAvatar(QPainter& p, const QRectF& box, const QString& entity, std::int64_t id,
                            const QString& name, int cornerRadius, AvatarFit fit, QFont font);

    // Whether it shows a picture now (else the initials).
    bool showsPicture() const;

    QSize sizeHint() const override { return {size_, size_}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString entity_;
    std::int64_t id_;
    QString name_;
    int size_;
    int radius_;
    AvatarFit fit_;
};

// The first cell of a record list: the record's 38 px picture (unless withAvatar is false),
// then its name in bold on one line, cut with "…"; the label is named nameObjectName. Clicks
// pass through to the row.
QWidget* avatarNameCell(const QString& entity, std::int64_t id, const QString& name, int cornerRadius,
                        const QString& nameObjectName, bool withAvatar = true);

}  // namespace mw
