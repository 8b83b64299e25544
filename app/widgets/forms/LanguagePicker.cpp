/*
 * Shows a captioned drop-down of language names, each item carrying its language code as data. A
 * pick by the user goes from the drop-down's activated signal to choose, which other code can also
 * call directly; it selects the item, applies the language and then runs the callback.
 */
#include "app/widgets/forms/LanguagePicker.h"

#include "app/theme/ActiveTheme.h"
#include "app/theme/LineIcons.h"
#include "app/theme/ThemeHooks.h"
#include "i18n/Translation.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace mw {

LanguagePicker::LanguagePicker(std::function<void(const QString&)> onChanged, QWidget* parent)
    : QWidget(parent), onChanged_(std::move(onChanged)) {
    setObjectName(QStringLiteral("languagePicker"));
    const Theme& theme = ActiveTheme::get();

    auto* label = new QLabel(mw::tr("Language"), this);
    label->setTextFormat(Qt::PlainText);
    label->setFont(theme.textFont(TextRole::TitleSmall));
    auto* icon = new QLabel(this);
    onThemeChange(icon, [icon](const Theme& t) {
        icon->setPixmap(
            LineIcons::pixmap(LineIcons::Translate, 18, t.colors.muted, icon->devicePixelRatioF()));
    });

    combo_ = new QComboBox(this);
    combo_->setObjectName(QStringLiteral("languageCombo"));
    combo_->setAccessibleName(mw::tr("Language"));
    const QString current = currentLanguageCode();
    for (const LanguageInfo& language : supportedLanguages()) {
        combo_->addItem(language.nativeName, language.code);
        if (language.code == current)
            combo_->setCurrentIndex(combo_->count() - 1);
    }
    label->setBuddy(combo_);
    // activated comes only from the user's own pick, so setCurrentIndex, here and in choose, does
    // not call choose again.
    connect(combo_, &QComboBox::activated, this, [this](int index) {
        // Qt does not support exceptions leaving a slot, so whatever choose or the callback throws
        // ends here.
        try {
            choose(combo_->itemData(index).toString());
        } catch (...) {
            // The language stays as it was.
        }
    });

    auto* labelRow = new QHBoxLayout();
    labelRow->setSpacing(6);
    labelRow->addWidget(icon);
    labelRow->addWidget(label, 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addLayout(labelRow);
    column->addWidget(combo_);
}

void LanguagePicker::choose(const QString& code) {
    // A code that is not in the list ends here, before the language or the callback is touched.
    const int index = combo_->findData(code);
    if (index < 0)
        return;
    combo_->setCurrentIndex(index);
    applyUiLanguage(code);
    if (onChanged_)
        onChanged_(code);
}

}  // namespace mw
