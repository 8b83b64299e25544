#pragma once
// The pending picture change of one edit form: a newly chosen picture, or a request to
// remove the stored one. Nothing is sent until the form has saved its record and commits.
#include "output/pictures/PickedPicture.h"
#include "output/pictures/PictureReencoding.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace mw {

class AppState;

class PictureEdit : public QObject {
    Q_OBJECT

  public:
    // Pictures are kept small: at most this many pixels on the longer side.
    static constexpr int maxSide = pickedPictureMaxSide;

    explicit PictureEdit(QObject* parent = nullptr);

    const std::optional<PickedPicture>& newPicture() const { return picked_; }
    bool removalRequested() const { return removed_; }
    const std::optional<QString>& errorText() const { return error_; }

    // Lets the user choose a picture file. chooseFile gives the chosen path, or an empty text
    // when the user chose none; without one the system's file dialog over parent asks.
    void pick(QWidget* parent = nullptr, std::function<QString()> chooseFile = {});
    // The chosen file: decoded, scaled and re-encoded as the new picture (PNG when it has
    // transparent pixels, JPEG otherwise), or the error text saying why it was refused (too
    // large, damaged, or no picture we read).
    void pickFile(const QString& path);
    void requestRemoval();

    // Uploads the new picture, or removes the stored one, through the app state's picture
    // store, then forgets the change (observers not told). A failure throws before that, so
    // the change stays and can be committed again.
    void commit(AppState& state, const QString& kind, std::int64_t id);

  signals:
    void changed();

  private:
    std::optional<PickedPicture> picked_;
    bool removed_ = false;
    std::optional<QString> error_;
};

}  // namespace mw
