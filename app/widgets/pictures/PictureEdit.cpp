/*
 * Keeps one form's pending picture change until commit passes it to the picture store. pick
 * obtains a path and hands it to pickFile, which reads the picture; a failure on either way ends
 * up as error text instead of an exception. The accessors and the changed signal let a form show
 * the current state.
 */
#include "app/widgets/pictures/PictureEdit.h"

#include "app/state/AppState.h"
#include "app/state/PictureStore.h"
#include "app/widgets/forms/FileDialogs.h"
#include "i18n/Translation.h"
#include "output/pictures/PictureReencoding.h"

#include <exception>

namespace mw {

PictureEdit::PictureEdit(QObject* parent) : QObject(parent) {}

void PictureEdit::pick(QWidget* parent, std::function<QString()> chooseFile) {
    error_.reset();
    QString path;
    try {
        path = chooseFile ? chooseFile()
                          : chooseFileToOpen(parent, mw::tr("Choose a picture"),
                                             mw::tr("Pictures") +
                                                 QStringLiteral(" (*.jpg *.jpeg *.png *.webp *.gif *.bmp)"));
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
        auto read = readPictureFile(path);
        if (auto* picture = std::get_if<PickedPicture>(&read)) {
            // Reached only after a successful read, so a refused file leaves an earlier pending
            // change in place.
            picked_ = std::move(*picture);
            removed_ = false;
        } else {
            error_ = std::get<QString>(read);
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
    // At most one of the two is set, since pickFile and requestRemoval each clear the other's
    // state.
    if (picked_)
        PictureStore::of(state).upload(kind, id, *picked_);
    else if (removed_)
        PictureStore::of(state).remove(kind, id);
    picked_.reset();
    removed_ = false;
}

}  // namespace mw
