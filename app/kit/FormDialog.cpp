#include "app/kit/FormDialog.h"

#include "app/kit/DialogParts.h"
#include "app/kit/FocusOrder.h"
#include "app/kit/ScreenCall.h"
#include "app/theme/ThemeHooks.h"
#include "app/widgets/feedback/ErrorRetryView.h"
#include "app/widgets/forms/DialogFit.h"
#include "i18n/Translation.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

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
    parts_.push_back(Part{widget, nullptr, std::move(load), std::move(write), rule, true});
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
    try {
        for (const Part& part : parts_) {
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
            if (part.write)
                part.write(body);
        }
    } catch (...) {
        showMessage(ScreenCall::errorText(std::current_exception()));
        return;
    }
    ScreenCall::start(
        this, saveButton_, [save = save_, body] { return save(body); },
        [this](const Json& reply) {
            reply_ = reply;
            stored_ = true;
            showMessage(QString());
            accept();
        },
        [this](const QString& text) { showMessage(text); });
}

QString FormDialog::message() const {
    return message_->isHidden() ? QString() : message_->text();
}

void FormDialog::showMessage(const QString& text) {
    DialogFit::showMessage(message_, text);
}

}  // namespace mw
