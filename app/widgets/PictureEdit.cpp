/*
 * Keeps one pending change to a record's picture, a new picture or a removal, until commit() hands
 * it to PictureStore. pick() obtains a path and passes it to pickFile(), which reads the file and
 * has preparePicture() decode, shrink and re-encode it. picked_ and removed_ hold the pending
 * choice and error_ the text of the last failure. A pick that fails sets only error_, so an
 * earlier choice stays pending.
 */
#include "app/widgets/PictureEdit.h"

#include "app/state/AppState.h"
#include "app/state/PictureStore.h"
#include "app/i18n/Translation.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QImage>

#include <exception>

namespace mw {

namespace {

// Larger files are no picture a form keeps; refusing them early keeps memory in check.
constexpr qint64 maxFileBytes = 32 * 1024 * 1024;

}  // namespace

PictureEdit::PictureEdit(QObject* parent) : QObject(parent) {}

std::optional<PickedPicture> PictureEdit::preparePicture(const QByteArray& bytes) {
    QImage image = PictureStore::decodePicture(bytes);
    if (image.isNull())
        return std::nullopt;
    // The picture is fitted into a square of maxSide with its proportions kept: one twice as wide
    // as high ends maxSide wide and half as high. Smaller pictures are never enlarged.
    if (image.width() > maxSide || image.height() > maxSide)
        image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const bool transparent = image.hasAlphaChannel();
    bool anyClear = false;
    if (transparent) {
        // An alpha channel alone does not call for PNG; at least one pixel must be less than fully
        // opaque. ARGB32 stores each pixel as one QRgb, which the cast of the scan line below
        // relies on.
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < argb.height() && !anyClear; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            for (int x = 0; x < argb.width(); ++x) {
                if (qAlpha(line[x]) < 255) {
                    anyClear = true;
                    break;
                }
            }
        }
    }
    PickedPicture picked;
    QBuffer out(&picked.bytes);
    out.open(QIODevice::WriteOnly);
    if (anyClear) {
        image.save(&out, "PNG");
        picked.mime = QStringLiteral("image/png");
    } else {
        image.convertToFormat(QImage::Format_RGB32).save(&out, "JPEG", 85);
        picked.mime = QStringLiteral("image/jpeg");
    }
    // An encoder that wrote nothing leaves the buffer empty, which the caller sees in the same way
    // as bytes that could not be decoded.
    if (picked.bytes.isEmpty())
        return std::nullopt;
    return picked;
}

void PictureEdit::pick(QWidget* parent, std::function<QString()> chooseFile) {
    error_.reset();
    QString path;
    try {
        path = chooseFile ? chooseFile()
                          : QFileDialog::getOpenFileName(
                                parent, mw::tr("Choose a picture"), QString(),
                                mw::tr("Pictures") + QStringLiteral(" (*.png *.jpg *.jpeg *.webp)"));
    } catch (const std::exception& e) {
        error_ = QString::fromUtf8(e.what());
        emit changed();
        return;
    }
    if (path.isEmpty())
        return;
    pickFile(path);
}

void PictureEdit::pickFile(const QString& path) {
    error_.reset();
    try {
        // The size is tested before readAll(), so an oversized file is never loaded. Exactly
        // 33,554,432 bytes still pass.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            error_ = file.errorString();
        } else if (file.size() > maxFileBytes) {
            error_ = mw::tr("That file is not a picture the app can read.");
        } else if (auto picture = preparePicture(file.readAll())) {
            picked_ = std::move(*picture);
            // A new picture cancels a requested removal, as requestRemoval() drops a picked
            // picture, so at most one of the two is pending.
            removed_ = false;
        } else {
            error_ = mw::tr("That file is not a picture the app can read.");
        }
    } catch (const std::exception& e) {
        error_ = QString::fromUtf8(e.what());
    }
    emit changed();
}

void PictureEdit::requestRemoval() {
    picked_.reset();
    removed_ = true;
    emit changed();
}

void PictureEdit::commit(AppState& state, const QString& kind, std::int64_t id) {
    if (picked_)
        PictureStore::of(state).upload(kind, id, *picked_);
    else if (removed_)
        PictureStore::of(state).remove(kind, id);
    // Reached only when the store call did not throw; otherwise the choice stays pending for
    // another commit().
    picked_.reset();
    removed_ = false;
}

}  // namespace mw
