/*
 * Builds the small widgets that the settings panels are assembled from, and converts between
 * stored JSON values and the text in their fields. The builders take a parent, style the new
 * widget from the active theme and return it with its object name set where one was given, so the
 * caller connects the signals. Colours are computed inside theme callbacks rather than once at
 * creation. The readers answer absent or mistyped JSON with a fallback or empty text, so callers
 * need no checks before using them.
 */
#include "screens/settings/SettingsParts.h"

#include "app/kit/DialogParts.h"
#include "app/theme/ActiveTheme.h"
#include "app/theme/LineIcons.h"
#include "app/theme/ThemeHooks.h"
#include "app/theme/Tone.h"
#include "app/widgets/forms/DialogFit.h"
#include "app/widgets/forms/FormField.h"
#include "core/values/NumberText.h"
#include "core/values/Numbers.h"
#include "i18n/MoneyFormat.h"
#include "screens/settings/SettingsIcons.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace mw {

// Returns the check box, not the row around it, because the box is what callers connect to and
// switch. The row is named after it: "x" gives "xRow" and, when there is a subtitle, "xSubtitle".
QCheckBox* addSwitchRow(QWidget* parent, const QString& name, const QString& title, const QString& subtitle) {
    auto* row = new QWidget(parent);
    row->setObjectName(name + QStringLiteral("Row"));
    auto* box = new QCheckBox(title, row);
    box->setObjectName(name);
    box->setFont(ActiveTheme::get().textFont(TextRole::BodyLarge));
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(2);
    // Only the mark and the title take the click, not the empty row beside them.
    column->addWidget(box, 0, Qt::AlignLeading);
    if (!subtitle.isEmpty()) {
        QLabel* sub = greyNote(subtitle, row, name + QStringLiteral("Subtitle"));
        // Under the switch's text, not under its mark.
        const int indent = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                           box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
        // The indent is the mark's width plus the gap before the title, both asked of the style,
        // so the two texts line up whatever style is in use. With a mark of 16 and a gap of 6 it
        // would be 22.
        sub->setIndent(indent);
        column->addWidget(sub);
    }
    // A parent without a layout is allowed: the row is then only its child, and the caller has to
    // place it.
    if (parent && parent->layout())
        parent->layout()->addWidget(row);
    return box;
}

QLabel* greyNote(const QString& text, QWidget* parent, const QString& name) {
    QLabel* label = plainLabel(text, parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    label->setFont(ActiveTheme::get().textFont(TextRole::BodySmall));
    // The colour comes from the theme handed to the callback, so it must not be captured from
    // outside, where it would stay that of the theme in use at creation.
    setThemedStyleSheet(label,
                        [](const Theme& t) { return QStringLiteral("color: ") + t.colors.muted.name(); });
    return label;
}

QLabel* groupHeading(const QString& text, QWidget* parent) {
    QLabel* label = plainLine(text, parent);
    QFont font = ActiveTheme::get().textFont(TextRole::TitleSmall);
    font.setBold(true);
    label->setFont(font);
    setThemedStyleSheet(label,
                        [](const Theme& t) { return QStringLiteral("color: ") + t.colors.muted.name(); });
    return label;
}

QPushButton* saveButton(const QString& text, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setProperty("variant", QStringLiteral("filled"));
    onThemeChange(button, [button](const Theme& t) {
        button->setIcon(SettingsIcons::mark(SettingsIcons::Save, 18, t.colors.onPrimary));
    });
    return button;
}

// Shares are matched to widgets by position, and a widget beyond the end of the list gets 1. Two
// widgets with shares {2} split the width 2 to 1, and with no shares at all they split it evenly.
QWidget* sideBySide(QWidget* parent, std::initializer_list<QWidget*> widgets,
                    std::initializer_list<int> shares) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto share = shares.begin();
    for (QWidget* widget : widgets) {
        const int stretch = share != shares.end() ? *share++ : 1;
        // The row becomes the owner, so widgets may be created without a parent and are deleted
        // with the row.
        widget->setParent(row);
        layout->addWidget(widget, stretch, Qt::AlignTop);
    }
    return row;
}

QWidget* leadingRow(QWidget* parent, std::initializer_list<QWidget*> widgets) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    for (QWidget* widget : widgets) {
        widget->setParent(row);
        layout->addWidget(widget);
    }
    // The trailing stretch takes the spare width; without it the widgets would be spread over the
    // whole row.
    layout->addStretch(1);
    return row;
}

QWidget* labelledDropDown(const QString& label, QComboBox* combo, const QString& name, QWidget* parent,
                          QWidget* besideIt) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QLabel* title = plainLine(label, box);
    title->setFont(ActiveTheme::get().textFont(TextRole::TitleSmall));
    combo->setParent(box);
    combo->setObjectName(name);
    combo->setAccessibleName(label);
    // Sizes the drop-down by the minimum length set below instead of its longest entry, so one
    // long name cannot force the column wider.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Ties the label to the drop-down, so a mnemonic in the label moves the focus there.
    title->setBuddy(combo);
    column->addWidget(title);
    if (!besideIt) {
        column->addWidget(combo);
        return box;
    }
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(combo, 1);
    besideIt->setParent(box);
    line->addWidget(besideIt, 0, Qt::AlignVCenter);
    column->addLayout(line);
    return box;
}

// Lets a redraw copy a stored value into the drop-down without its index signals being taken for a
// change. An unknown value makes findData return -1, which clears the selection.
void selectData(QComboBox* combo, const QVariant& value) {
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(combo->findData(value));
}

QString textAt(const Json& map, const char* key, const QString& fallback) {
    if (!map.is_object())
        return fallback;
    auto it = map.find(key);
    if (it == map.end() || !it->is_string())
        return fallback;
    return QString::fromStdString(it->get<std::string>());
}

// Asks for item 0 until the layout returns null, since each take shifts the rest down. The layout
// gives up ownership of a taken item, so it is deleted here.
void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            // Deletion waits for the event loop because a widget may be the sender of the signal
            // now being handled; hiding it keeps it from showing over its successors meanwhile.
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
}

// Blocks in a nested event loop until the dialog closes. Only the confirming button leads to true
// here; Escape or closing the window gives false.
bool askToConfirm(QWidget* parent, const QString& name, const QString& title, const QString& text,
                  const QString& okLabel, bool danger) {
    QDialog dialog(parent);
    dialog.setObjectName(name);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    addDialogHeading(&dialog, layout, title, name + QStringLiteral("Title"));
    QVBoxLayout* body = DialogFit::addScrollingBody(&dialog, layout);
    body->addWidget(plainLabel(text, &dialog, (name + QStringLiteral("Text")).toLatin1().constData()));
    QPushButton* ok = addDialogButtons(&dialog, layout, name, okLabel);
    if (danger)
        setThemedStyleSheet(ok, [](const Theme&) {
            return QStringLiteral("QPushButton { background: %1; color: white; border: none; }")
                .arg(toneColor(Tone::danger).name());
        });
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.setMaximumWidth(Theme::dialogMaxWidth);
    DialogFit::capToScreen(&dialog);
    return dialog.exec() == QDialog::Accepted;
}

void addPercentSuffix(QLineEdit* edit) {
    auto* action = new QAction(edit);
    // Redraws the sign whenever the theme callback runs. Colour and font are captured by value,
    // because the drawing function can outlive the theme reference passed in.
    onThemeChange(edit, [action](const Theme& t) {
        const QColor colour = t.colors.muted;
        const QFont font = t.textFont(TextRole::BodyLarge);
        action->setIcon(LineIcons::iconOf([colour, font](qreal ratio) {
            return LineIcons::render(18, ratio, [colour, font](QPainter& p) {
                p.setPen(colour);
                QFont f = font;
                f.setPixelSize(15);
                p.setFont(f);
                p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("%"));
            });
        }));
    });
    edit->addAction(action, QLineEdit::TrailingPosition);
}

// Unlike textAt, this accepts values that are not strings and turns them into text through asText;
// null counts as missing.
QString settingText(const Json& settings, const char* key) {
    if (!settings.is_object())
        return QString();
    auto it = settings.find(key);
    if (it == settings.end() || it->is_null())
        return QString();
    return QString::fromStdString(asText(*it));
}

// Zero stands for "not set", so a stored 0 leaves the field empty, just as numberToStore turns a
// typed 0 into empty text.
QString storedNumberText(const Json& settings, const char* key) {
    const double value = replyNumberAt(settings, key);
    if (value == 0)
        return QString();
    return numberInputText(value);
}

std::string numberToStore(const QString& typed) {
    const std::optional<double> value = parseMoney(typed);
    // Written as "not above zero" so that NaN, which fails every comparison, is refused along with
    // 0 and negative numbers.
    if (!value || !(*value > 0))
        return std::string();
    return realText(*value);
}

}  // namespace mw
