/*
 * Shows the picture of one record beside buttons to choose and remove it. The buttons only pass
 * the wish on to the PictureEdit; its changed signal, like that of the store, leads to refresh(),
 * which rebuilds the preview and sets the button text and the error from the current state. A
 * newly picked image goes before the stored one, and a requested removal hides the stored one. The
 * edit is held by reference, so it must outlive the field.
 */
#include "documents/PictureField.h"

#include "app/state/AppState.h"
#include "app/state/PictureStore.h"
#include "app/theme/ActiveTheme.h"
#include "app/widgets/pictures/EntityAvatar.h"
#include "app/widgets/pictures/PictureEdit.h"
#include "i18n/Translation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <exception>

namespace mw {

namespace {

// In logical pixels; coverSquare multiplies it by the screen's ratio, and EntityAvatar is given
// the same value so both kinds of preview share one radius.
constexpr int cornerRadius = 10;

// The picture scaled to cover the square, its middle kept, corners rounded.
QPixmap coverSquare(const QImage& image, int size, qreal ratio) {
    // Drawing is done in device pixels: size 64 at ratio 1.5 gives a pixmap of 96 by 96, which
    // counts as 64 again once the ratio is set at the end.
    const int px = qRound(size * ratio);
    QPixmap out(px, px);
    out.fill(Qt::transparent);
    if (image.isNull())
        return out;
    const QImage scaled = image.scaled(px, px, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, px, px), cornerRadius * ratio, cornerRadius * ratio);
    painter.setClipPath(clip);
    // The offsets are zero or negative and cut the overhang evenly: a 200 by 100 picture for 96
    // pixels is scaled to 192 by 96 and drawn at x = -48, losing 48 on each side.
    painter.drawImage(QPointF((px - scaled.width()) / 2.0, (px - scaled.height()) / 2.0), scaled);
    painter.end();
    // Set after painting; earlier, the painter would scale its coordinates by the ratio and the
    // sizes in px would come out too large.
    out.setDevicePixelRatio(ratio);
    return out;
}

}  // namespace

PictureField::PictureField(PictureEdit& edit, QString entity, std::optional<std::int64_t> id, QString name,
                           QString label, int size, QWidget* parent)
    : QWidget(parent), edit_(edit), entity_(std::move(entity)), id_(id), name_(std::move(name)), size_(size) {
    setObjectName(QStringLiteral("pictureField"));
    const Theme& theme = ActiveTheme::get();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    previewHolder_ = new QWidget(this);
    // The fixed size keeps the row from shifting while refresh() swaps the preview inside.
    previewHolder_->setFixedSize(size, size);
    auto* holderLayout = new QVBoxLayout(previewHolder_);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(previewHolder_, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    auto* caption = new QLabel(mw::tr(label), this);
    caption->setObjectName(QStringLiteral("picture_caption"));
    caption->setTextFormat(Qt::PlainText);
    QFont captionFont = caption->font();
    captionFont.setWeight(QFont::DemiBold);
    caption->setFont(captionFont);
    column->addWidget(caption);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    pick_ = new QPushButton(this);
    pick_->setObjectName(QStringLiteral("pick_picture"));
    pick_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    remove_ = new QPushButton(mw::tr("Remove"), this);
    remove_->setObjectName(QStringLiteral("remove_picture"));
    remove_->setFlat(true);
    buttons->addWidget(pick_);
    buttons->addWidget(remove_);
    buttons->addStretch(1);
    column->addLayout(buttons);

    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("picture_error"));
    error_->setTextFormat(Qt::PlainText);
    error_->setWordWrap(true);
    error_->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.error.name()));
    QFont errorFont = error_->font();
    errorFont.setPointSizeF(12);
    error_->setFont(errorFont);
    column->addWidget(error_);
    row->addLayout(column, 1);

    connect(pick_, &QPushButton::clicked, this, [this] {
        try {
            edit_.pick(this, chooser_);
        } catch (const std::exception& e) {
            // Shown directly, without going through the edit; the next refresh() replaces this
            // text with the edit's own error or hides it.
            error_->setText(QString::fromUtf8(e.what()));
            error_->show();
        }
    });
    connect(remove_, &QPushButton::clicked, this, [this] { edit_.requestRemoval(); });
    connect(&edit_, &PictureEdit::changed, this, &PictureField::refresh);
    if (AppState* state = AppState::instanceOrNull()) {
        PictureStore& store = PictureStore::of(*state);
        // Connected before load(), so a change signalled during the call is not missed. Without an
        // app state the field still shows newly picked images.
        connect(&store, &PictureStore::changed, this, &PictureField::refresh);
        store.load(entity_);
    }
    // Needed even when no signal has come: the pick button has no text until this runs.
    refresh();
}

// The order matters: a new picture counts even when a removal was requested, and the store is
// asked only for a record that has an id and keeps its picture.
bool PictureField::showsPicture() const {
    if (edit_.newPicture())
        return true;
    if (edit_.removalRequested() || !id_)
        return false;
    AppState* state = AppState::instanceOrNull();
    return state && PictureStore::of(*state).pictureFor(entity_, *id_).has_value();
}

void PictureField::refresh() {
    delete preview_;  // never the sender: changes come from the edit and the store
    // Null until the new preview exists, so an exception in between leaves no pointer to the
    // deleted widget.
    preview_ = nullptr;
    if (const auto& picked = edit_.newPicture()) {
        auto* label = new QLabel(previewHolder_);
        label->setObjectName(QStringLiteral("picture_preview"));
        label->setFixedSize(size_, size_);
        label->setPixmap(coverSquare(QImage::fromData(picked->bytes), size_, devicePixelRatioF()));
        preview_ = label;
    } else {
        // A record without an id, or one whose picture is to be removed, is passed as 0, so the
        // avatar does not get the id of a picture that must not show.
        const std::int64_t shownId = id_ && !edit_.removalRequested() ? *id_ : 0;
        preview_ =
            new EntityAvatar(entity_, shownId, name_, size_, cornerRadius, AvatarFit::Cover, previewHolder_);
    }
    previewHolder_->layout()->addWidget(preview_);
    // Qt does not show a child at once when it is added to a parent that is already visible.
    preview_->show();

    const bool showing = showsPicture();
    pick_->setText(showing ? mw::tr("Change") : mw::tr("Choose"));
    remove_->setVisible(showing);
    const auto& error = edit_.errorText();
    error_->setText(error.value_or(QString()));
    error_->setVisible(error.has_value() && !error->isEmpty());
}

}  // namespace mw
