#pragma once
// A picture ready to upload: its bytes and MIME type ("image/png" or "image/jpeg").
#include <QByteArray>
#include <QString>

namespace mw {

struct PickedPicture {
    QByteArray bytes;
    QString mime;
};

}  // namespace mw
