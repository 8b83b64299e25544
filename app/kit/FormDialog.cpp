#include "app/kit/FormDialog.h"

#include "app/kit/DialogParts.h"
#include "app/kit/FocusOrder.h"
#include "app/kit/ScreenCall.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/feedback/ErrorRetryView.h"
#include "app/widgets/forms/DialogFit.h"
#include "i18n/Translation.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace mw {

FormDialog::FormDialog(const QString& name, const QString& title, const QString& saveLabel, QWidget* parent)
    : QDialog(parent), name_(name) {
    setObjectName(name + QStringLiteral("Dialog"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->setSpacing(12);
    addDialogHeading(this, outer, title, name + QStringLiteral("Title"));

    auto* form = new QWidget;
    form->setObjectName(name + QStringLiteral("Form"));
    form_ = new QVBoxLayout(form);
    // A little room on both sides, so no glyph at either edge is clipped in either direction.
    form_->setContentsMargins(4, 0, 4, 0);
    form_->setSpacing(12);
    message_ = new QLabel(form);
    message_->setObjectName(name + QStringLiteral("Error"));
    message_->setWordWrap(true);
    message_->setTextFormat(Qt::PlainText);
    message_->hide();
    setThemedStyleSheet(message_, [](const Theme& t) {
        return QStringLiteral("QLabel { color: %1; margin-top: 8px; }").arg(t.colors.error.name());
    });
    form_->addWidget(message_);
    form_->addStretch();
    // A tall form scrolls instead of pushing Save off a small screen (1024 x 600); the dialog
    // grows with parts shown while it is open, as far as the screen has room.
    scroll_ = DialogFit::wrapInScrollArea(form, this);
    scroll_->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > #qt_scrollarea_viewport, #%1 { background: transparent; }")
            .arg(form->objectName()));
    outer->addWidget(scroll_, 1);

    saveButton_ = addDialogButtons(this, outer, name, saveLabel);
    connect(saveButton_, &QPushButton::clicked, this, [this] { save(); });
    DialogFit::capToScreen(this);
    FocusOrder::follow(this);
}

void FormDialog::addPart(QWidget* widget, Load load, Write write, IfNotLoaded rule) {
    // Parts stand in the order given, above the message line.
    form_->insertWidget(form_->indexOf(message_), widget);
    parts_.push_back(Part{widget, nullptr, std::move(load), std::move(write), rule, true, {}});
    loadPart(parts_.size() - 1);
}

void FormDialog::setFormWidth(int width) {
    scroll_->widget()->setFixedWidth(width);
    scroll_->setMinimumWidth(width + 16);
}

void FormDialog::loadPart(std::size_t index) {
    Part& part = parts_[index];
    if (!part.load)
        return;
    std::exception_ptr failure;
    try {
        part.load();
    } catch (...) {
        failure = std::current_exception();
    }
    part.loaded = !failure;
    if (part.failure) {
        part.failure->hide();
        part.failure->deleteLater();
        part.failure = nullptr;
    }
    part.widget->setVisible(part.loaded);
    if (part.loaded)
        return;
    part.failure = new ErrorRetryView(QString(), failure, [this, index] { loadPart(index); });
    part.failure->setObjectName(name_ + QStringLiteral("PartError"));
    form_->insertWidget(form_->indexOf(part.widget) + 1, part.failure);
}

void FormDialog::save() {
    if (stored_ || !save_)
        return;
    Json body = Json::object();
    std::size_t writing = 0;
    try {
        for (Part& part : parts_) {
            writing = static_cast<std::size_t>(&part - parts_.data());
            if (!part.loaded) {
                // What was never read is never written back.
                if (part.rule == IfNotLoaded::RefuseSave) {
                    // Without the right to read the part there is nothing to retry: say which
                    // right is missing.
                    const auto* failure = qobject_cast<const ErrorRetryView*>(part.failure);
                    showMessage(failure && !failure->offersRetry()
                                    ? failure->message()
                                    : mw::tr("Part of this form did not load. Retry it before saving."));
                    return;
                }
                continue;
            }
            if (part.write) {
                const std::vector<std::string> before = fieldPaths(body);
                part.write(body);
                part.keys.clear();
                for (std::string& path : fieldPaths(body))
                    if (std::find(before.begin(), before.end(), path) == before.end())
                        part.keys.push_back(std::move(path));
            }
        }
    } catch (...) {
        showMessage(ScreenCall::errorText(std::current_exception()));
        focusInput(parts_[writing].widget, QString(), {}, false);
        return;
    }
    // The fields the server refused, in the order it named them.
    auto refused = std::make_shared<std::vector<std::string>>();
    ScreenCall::start(
        this, saveButton_,
        [save = save_, body, refused] {
            try {
                return save(body);
            } catch (const ApiError& e) {
                if (e.errors.is_object())
                    for (const auto& [field, messages] : e.errors.items())
                        refused->push_back(field);
                throw;
            }
        },
        [this](const Json& reply) {
            reply_ = reply;
            stored_ = true;
            showMessage(QString());
            accept();
        },
        [this, refused](const QString& text) {
            showMessage(text);
            focusRefused(*refused);
        });
}

std::vector<std::string> FormDialog::fieldPaths(const Json& body) {
    std::vector<std::string> paths;
    const std::function<void(const Json&, const std::string&)> walk = [&](const Json& value,
                                                                          const std::string& prefix) {
        for (const auto& [key, inner] : value.items()) {
            const std::string path = prefix.empty() ? key : prefix + "." + key;
            paths.push_back(path);
            if (inner.is_object())
                walk(inner, path);
        }
    };
    if (body.is_object())
        walk(body, std::string());
    return paths;
}

namespace {

// The last name of a field's path ("lines.0.quantity" is "quantity"), and an object name with
// its "Edit" ending taken off, both in lower case without underscores, so "credit_limit" meets
// "customerCreditLimitEdit".
QString fieldStem(const std::string& path) {
    QString stem;
    for (const QString& segment : QString::fromStdString(path).split(QLatin1Char('.'))) {
        bool number = false;
        (void)segment.toInt(&number);
        if (!number)
            stem = segment;
    }
    return stem.remove(QLatin1Char('_')).toLower();
}

QString nameStem(const QWidget* widget) {
    QString name = widget->objectName().remove(QLatin1Char('_')).toLower();
    if (name.endsWith(QLatin1String("edit")))
        name.chop(4);
    return name;
}

// The last word of an object name ("supplierEditTermsEdit": "terms"), in lower case.
QString lastWord(const QWidget* widget) {
    QString name = widget->objectName();
    if (name.endsWith(QLatin1String("Edit")))
        name.chop(4);
    qsizetype start = name.size();
    while (start > 0 && !name[start - 1].isUpper() && name[start - 1] != QLatin1Char('_'))
        --start;
    if (start > 0 && name[start - 1].isUpper())
        --start;
    return name.mid(start).toLower();
}

// Whether the control is named after the field: its name ends in the field's ("customerCreditLimit"
// for "credit_limit"), or, where a match is wider, its last word is a word of the field
// ("supplierEditTerms" for "terms_days").
bool namedAfter(const QWidget* widget, const QString& stem, const QStringList& words, bool wide) {
    if (!wide)
        return nameStem(widget).endsWith(stem);
    const QString word = lastWord(widget);
    return !word.isEmpty() && words.contains(word);
}

// The words of the last name of a field's path ("terms_days": terms, days).
QStringList fieldWords(const std::string& path) {
    const QString leaf = QString::fromStdString(path).section(QLatin1Char('.'), -1);
    return leaf.toLower().split(QLatin1Char('_'), Qt::SkipEmptyParts);
}

bool isInput(const QWidget* widget) {
    return !qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QCheckBox*>(widget);
}

}  // namespace

bool FormDialog::focusInput(QWidget* within, const QString& stem, const QStringList& words, bool wide) {
    // In the order Tab takes: the first control that takes input, else the first that takes Tab.
    QWidget* fallback = nullptr;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (!within->isAncestorOf(w) || !w->isVisible() || !w->isEnabled() ||
            !(w->focusPolicy() & Qt::TabFocus) || qobject_cast<QScrollArea*>(w))
            continue;
        if (!stem.isEmpty()) {
            if (namedAfter(w, stem, words, wide)) {
                w->setFocus(Qt::OtherFocusReason);
                return true;
            }
            continue;
        }
        if (isInput(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (!fallback)
            fallback = w;
    }
    if (fallback)
        fallback->setFocus(Qt::OtherFocusReason);
    return fallback != nullptr;
}

void FormDialog::focusRefused(const std::vector<std::string>& fields) {
    if (fields.empty() || !isVisible())
        return;
    for (const std::string& field : fields) {
        const QString stem = fieldStem(field);
        if (stem.isEmpty())
            continue;
        // The control named after the field; else the first input of the part that wrote it.
        for (const bool wide : {false, true})
            for (const Part& part : parts_)
                if (part.widget->isVisible() && focusInput(part.widget, stem, fieldWords(field), wide))
                    return;
        for (const Part& part : parts_) {
            const bool wrote = std::any_of(part.keys.begin(), part.keys.end(), [&](const std::string& key) {
                return key == field || fieldStem(key) == stem;
            });
            if (wrote && part.widget->isVisible() && focusInput(part.widget, QString(), {}, false))
                return;
        }
    }
}

QString FormDialog::message() const {
    return message_->isHidden() ? QString() : message_->text();
}

void FormDialog::showMessage(const QString& text) {
    DialogFit::showMessage(message_, text);
}

}  // namespace mw
