#include "app/theme/InterfaceDirection.h"

#include "i18n/TextRuns.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTextDocument>

namespace mw {

namespace {

constexpr Qt::Alignment edgeMask = Qt::AlignLeft | Qt::AlignRight | Qt::AlignAbsolute;

// The logical alignment the code asked for, kept on the label the first time it is made
// absolute, so a later change of direction turns it the right way again.
constexpr const char* logicalProperty = "mwLogicalAlignment";
constexpr const char* ownDirectionProperty = "mwOwnDirection";

Qt::Alignment absoluteFor(Qt::Alignment logical, Qt::LayoutDirection direction) {
    const bool rtl = direction == Qt::RightToLeft;
    Qt::Alignment horizontal = logical & (Qt::AlignLeft | Qt::AlignRight);
    if (horizontal == Qt::AlignLeft)
        horizontal = rtl ? Qt::AlignRight : Qt::AlignLeft;
    else if (horizontal == Qt::AlignRight)
        horizontal = rtl ? Qt::AlignLeft : Qt::AlignRight;
    return (logical & ~edgeMask) | horizontal | Qt::AlignAbsolute;
}

}  // namespace

void InterfaceDirection::install() {
    static QPointer<InterfaceDirection> filter;
    if (filter || !qApp)
        return;
    filter = new InterfaceDirection(qApp);
    qApp->installEventFilter(filter);
}

void InterfaceDirection::apply(QLabel* label) {
    if (!label)
        return;
    const Qt::LayoutDirection direction = label->layoutDirection();
    const Qt::Alignment current = label->alignment();
    const QVariant stored = label->property(logicalProperty);
    Qt::Alignment logical = current;
    if (stored.isValid()) {
        // Ours since the last pass, unless the code has set an alignment of its own since.
        const auto pair = stored.toList();
        if (pair.size() == 2 && Qt::Alignment(pair[1].toInt()) == current)
            logical = Qt::Alignment(pair[0].toInt());
    }
    // An absolute edge asked for on purpose stays; centred and justified text has no leading
    // edge. The paragraph direction below counts for all of them.
    if (!(logical & Qt::AlignAbsolute) && (logical & (Qt::AlignLeft | Qt::AlignRight))) {
        const Qt::Alignment wanted = absoluteFor(logical, direction);
        if (wanted != current)
            label->setAlignment(wanted);
        label->setProperty(logicalProperty, QVariantList{int(logical), int(wanted)});
    }
    // Rich and selectable labels lay out through a text document: its paragraphs take the
    // widget's direction instead of guessing from their first strong letter.
    if (auto* document = label->findChild<QTextDocument*>()) {
        QTextOption option = document->defaultTextOption();
        const Qt::LayoutDirection paragraphs = directionOf(label, label->text(), direction);
        if (option.textDirection() != paragraphs) {
            option.setTextDirection(paragraphs);
            document->setDefaultTextOption(option);
        }
    }
}

Qt::Alignment InterfaceDirection::leadingEdge(const QWidget* widget) {
    const bool rtl =
        (widget ? widget->layoutDirection() : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
    return (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
}

QTextOption InterfaceDirection::paragraphOption(const QWidget* widget, Qt::Alignment alignment) {
    QTextOption option(alignment ? alignment : leadingEdge(widget));
    option.setTextDirection(widget ? widget->layoutDirection() : QGuiApplication::layoutDirection());
    return option;
}

Qt::LayoutDirection InterfaceDirection::paragraphDirection(const QString& text,
                                                           Qt::LayoutDirection interface) {
    if (interface != Qt::RightToLeft)
        return interface;
    for (const QChar c : text) {
        const QChar::Direction d = c.direction();
        if (d == QChar::DirR || d == QChar::DirAL)
            return Qt::RightToLeft;
    }
    return Qt::LeftToRight;
}

void InterfaceDirection::keepOwnDirection(QWidget* label) {
    if (label)
        label->setProperty(ownDirectionProperty, true);
}

Qt::LayoutDirection InterfaceDirection::directionOf(const QWidget* widget, const QString& text,
                                                    Qt::LayoutDirection interface) {
    if (widget && widget->property(ownDirectionProperty).toBool())
        return ownDirection(text);
    return paragraphDirection(text, interface);
}

QString InterfaceDirection::leftToRightRun(const QString& text) {
    if (QGuiApplication::layoutDirection() != Qt::RightToLeft)
        return text;
    return mw::leftToRightRun(text);
}

QString InterfaceDirection::percentsLeftToRight(const QString& text) {
    if (QGuiApplication::layoutDirection() != Qt::RightToLeft)
        return text;
    static const QRegularExpression percent(QStringLiteral("\\d+(?:[.,]\\d+)?(?:-\\d+(?:[.,]\\d+)?)?%"));
    QString out;
    qsizetype done = 0;
    for (auto it = percent.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(done, m.capturedStart() - done) + mw::leftToRightRun(m.captured());
        done = m.capturedEnd();
    }
    return out + text.mid(done);
}

bool InterfaceDirection::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Polish:
        case QEvent::LayoutDirectionChange:
        case QEvent::Paint:
            // Paint catches a text or alignment set after the label was first shown; the
            // pass changes nothing when all is in order.
            if (auto* label = qobject_cast<QLabel*>(watched))
                apply(label);
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace mw
