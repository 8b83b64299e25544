// The picture field's states offscreen: a new record, a chosen picture, a stored picture
// removed, and a file that is no picture.
#include "app/FrameTestEnv.h"
#include "support/QtTestRegistry.h"

#include "app/state/PictureStore.h"
#include "app/widgets/pictures/EntityAvatar.h"
#include "app/widgets/pictures/PictureEdit.h"
#include "documents/PictureField.h"
#include "output/pictures/PictureReencoding.h"

#include <QBuffer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Encodes a solid-colour picture in memory, so the cases need no fixture files. The caller picks
// the size because the re-encoded result's size is compared with it later.
QByteArray png(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Returns the full path. The local QFile closes as the function returns, which flushes the bytes
// to disk before a caller reads the path. The file lasts as long as `dir`.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
}

}  // namespace

class TestPictureField : public QObject {
    Q_OBJECT

  private:
    // Finds a button by its object name, which has to match the name given in the field: findChild
    // answers null for an unknown one, and the callers use the pointer directly.
    static QPushButton* button(QWidget& field, const char* name) {
        return field.findChild<QPushButton*>(name);
    }
    static QLabel* error(QWidget& field) { return field.findChild<QLabel*>("picture_error"); }

  private slots:
    void newRecordShowsInitialsThenTheChosenPicture() {
        mwtest::FrameTestEnv env;
        mw::PictureEdit edit;
        mw::PictureField field(edit, "product", std::nullopt, "Green Tea", "Product photo");
        // isVisible() is true only once the ancestors are shown too, so the field must be shown
        // before any visibility check.
        field.show();
        QCOMPARE(button(field, "pick_picture")->text(), QString("Choose"));
        QVERIFY(!button(field, "remove_picture")->isVisible());
        QVERIFY(field.findChild<mw::EntityAvatar*>() != nullptr);
        QVERIFY(!field.showsPicture());

        QTemporaryDir dir;
        const QString photo = writeFile(dir, "photo.png", png(1000, 2000));
        // The chooser replaces the file dialog. The click is handled before mouseClick returns, so
        // the checks below need no wait.
        field.setFileChooser([photo] { return photo; });
        QTest::mouseClick(button(field, "pick_picture"), Qt::LeftButton);
        QVERIFY(field.showsPicture());
        QCOMPARE(button(field, "pick_picture")->text(), QString("Change"));
        QVERIFY(button(field, "remove_picture")->isVisible());
        QVERIFY(field.findChild<QLabel*>("picture_preview") != nullptr);
        QCOMPARE(edit.newPicture()->mime, QString("image/jpeg"));
        // The long side comes down to 320 and the proportions stay: 1000 x 2000 becomes 160 x 320.
        // The PNG that went in is held as a JPEG.
        QCOMPARE(QImage::fromData(edit.newPicture()->bytes).size(), QSize(160, 320));

        // A file that is no picture keeps the earlier choice and says why.
        const QString text = writeFile(dir, "picture.png", "not a picture at all");
        // The name ends in .png, so a check of the extension would accept it; the content has to
        // decide.
        field.setFileChooser([text] { return text; });
        QTest::mouseClick(button(field, "pick_picture"), Qt::LeftButton);
        QCOMPARE(error(field)->text(), QString("That file is not a picture the app can read."));
        QVERIFY(error(field)->isVisible());
        QVERIFY(field.showsPicture());

        // A file over the limit is refused by its size, before it is read.
        const QString huge = writeFile(dir, "huge.jpg", "");
        // Growing the empty file gives a size one byte past the limit without building that many
        // bytes in memory.
        QFile(huge).resize(mw::maxPictureFileBytes + 1);
        field.setFileChooser([huge] { return huge; });
        QTest::mouseClick(button(field, "pick_picture"), Qt::LeftButton);
        QCOMPARE(error(field)->text(), QString("That picture is larger than 32 MB."));
        QVERIFY(field.showsPicture());

        // Cancelling the dialog changes nothing and clears the old error.
        field.setFileChooser([] { return QString(); });
        // The empty path stands for a cancelled dialog.
        QTest::mouseClick(button(field, "pick_picture"), Qt::LeftButton);
        QVERIFY(field.showsPicture());
    }

    void storedPictureRemovedShowsInitialsUntilSaved() {
        mwtest::FrameTestEnv env;
        // Signing in comes first: the tenant id read next is dereferenced without a check.
        env.signInAs("Owner");
        const std::int64_t shop = *env.state->user().tenantId();
        auto& store = mw::PictureStore::of(*env.state);
        store.loadNow("shop");
        // The field receives a kind and an id but no bytes, so the picture must be stored under
        // the same "shop" and tenant id before the field is built.
        store.upload("shop", shop, mw::PickedPicture{png(40, 40), "image/png"});
        mw::PictureEdit edit;
        mw::PictureField field(edit, "shop", shop, "Corner Shop",
                               "Shop logo (receipts, invoices and the menu bar)");
        field.show();
        QVERIFY(field.showsPicture());
        QCOMPARE(button(field, "pick_picture")->text(), QString("Change"));
        QTest::mouseClick(button(field, "remove_picture"), Qt::LeftButton);
        // The press records a request in `edit`. Nothing here saves it, so the checks below see
        // the state before saving.
        QVERIFY(edit.removalRequested());
        QVERIFY(!field.showsPicture());
        QCOMPARE(button(field, "pick_picture")->text(), QString("Choose"));
        QVERIFY(!button(field, "remove_picture")->isVisible());
        auto* avatar = field.findChild<mw::EntityAvatar*>();
        // The avatar has a picture state of its own. One that still drew the stored logo would
        // fail here even if the field reported no picture.
        QVERIFY(avatar && !avatar->showsPicture());
    }
};

MIRROWEN_QTEST_MAIN(TestPictureField)
#include "tst_PictureField.moc"
