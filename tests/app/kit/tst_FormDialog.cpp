// The form dialog: one save for a double click, the server's message with everything typed
// kept, parts that did not load never written back (a refused one offering no Retry), and
// nothing once the dialog is gone.
#include "support/QtTestRegistry.h"

#include "app/kit/FormDialog.h"
#include "app/widgets/forms/FormField.h"
#include "core/api/ApiError.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

#include <stdexcept>

using mw::FormDialog;
using mw::Json;

namespace {

// A dialog with a name field and an extra part whose load the test decides; the bodies it
// sends land in `sent`, and each answer comes from `answer`.
struct FormFixture {
    explicit FormFixture(FormDialog::IfNotLoaded rule = FormDialog::IfNotLoaded::LeaveOut) {
        name = new mw::FormField("thingName", "Name");
        dialog->addPart(name, {}, [this](Json& body) {
            if (name->text().trimmed().isEmpty())
                throw std::invalid_argument("Please fill in Name.");
            body["name"] = name->text().trimmed().toStdString();
        });
        extra = new mw::FormField("thingCode", "Code");
        dialog->addPart(
            extra,
            [this] {
                if (extraDown)
                    throw std::runtime_error("Could not read the codes.");
                if (extraRefused)
                    throw mw::ApiError(403, "Missing permission: catalog.view");
                extra->edit()->setText("C-1");
            },
            [this](Json& body) { body["code"] = extra->text().toStdString(); }, rule);
        dialog->setSave([this](const Json& body) {
            sent.push_back(body);
            return answer(body);
        });
        dialog->show();
    }
    ~FormFixture() { delete dialog.data(); }

    void typeName(const QString& text) {
        name->edit()->clear();
        QTest::keyClicks(name->edit(), text);
    }
    void clickSave() { QTest::mouseClick(dialog->saveButton(), Qt::LeftButton); }
    // The message is shown whole in the part of the form its scroll area shows, once the
    // layouts have taken it in.
    bool messageInView() {
        auto* message = dialog->findChild<QLabel*>("thingEditError");
        auto* scroll = dialog->findChild<QScrollArea*>();
        // Judged where the layouts put it, never where it stood while hidden.
        for (int round = 0; round < 8; ++round) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        return QTest::qWaitFor(
            [&] {
                const QRect shown(message->mapTo(scroll->viewport(), QPoint(0, 0)), message->size());
                return message->isVisible() && scroll->viewport()->rect().contains(shown);
            },
            2000);
    }
    bool settled() {
        return QTest::qWaitFor([this] { return dialog && dialog->saveButton()->isEnabled(); }, 2000);
    }

    // Whether the extra part's load fails; read by the constructor and by Retry.
    static inline bool extraDown = false;
    static inline bool extraRefused = false;  // the backend refuses the user the right to read it
    QPointer<FormDialog> dialog = new FormDialog("thingEdit", "Edit thing", "Save");
    mw::FormField* name = nullptr;
    mw::FormField* extra = nullptr;
    std::vector<Json> sent;
    std::function<Json(const Json&)> answer = [](const Json&) { return Json{{"data", {{"id", 4}}}}; };
};

}  // namespace

class FormDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { FormFixture::extraDown = FormFixture::extraRefused = false; }
    void aDoubleClickSavesOnce();
    void aRefusalKeepsWhatWasTyped();
    void aPartThatDidNotLoadIsNeverWrittenBack();
    void nothingIsSentOnceTheDialogIsGone();
};

void FormDialogTest::aDoubleClickSavesOnce() {
    FormFixture f;
    f.typeName("Tea");
    QTest::mouseDClick(f.dialog->saveButton(), Qt::LeftButton);
    f.clickSave();
    QTRY_COMPARE(f.dialog->result(), int(QDialog::Accepted));
    QTest::qWait(20);
    // And a stored record is not stored again by a later press.
    f.dialog->save();
    QTest::qWait(20);
    QCOMPARE(f.sent.size(), std::size_t(1));
    QCOMPARE(f.sent.front(), (Json{{"name", "Tea"}, {"code", "C-1"}}));
    QCOMPARE(f.dialog->reply(), (Json{{"data", {{"id", 4}}}}));
}

void FormDialogTest::aRefusalKeepsWhatWasTyped() {
    FormFixture f;
    // Refused before anything is sent: the part's own check.
    f.clickSave();
    QCOMPARE(f.dialog->message(), QString("Please fill in Name."));
    QVERIFY(f.messageInView());
    QVERIFY(f.sent.empty());

    f.answer = [](const Json&) -> Json { throw mw::ApiError(422, "The name has already been taken."); };
    f.typeName("Tea");
    f.clickSave();
    QVERIFY(f.settled());
    QCOMPARE(f.sent.size(), std::size_t(1));
    QCOMPARE(f.dialog->message(), QString("The name has already been taken."));
    QVERIFY(f.messageInView());
    QVERIFY(f.dialog->isVisible());
    QCOMPARE(f.dialog->result(), int(QDialog::Rejected));
    QCOMPARE(f.name->text(), QString("Tea"));
    QCOMPARE(f.extra->text(), QString("C-1"));

    f.answer = [](const Json&) { return Json{{"data", {{"id", 5}}}}; };
    f.typeName("Green tea");
    f.clickSave();
    QTRY_COMPARE(f.dialog->result(), int(QDialog::Accepted));
    QVERIFY(f.dialog->message().isEmpty());
    QCOMPARE(f.sent.back()["name"], Json("Green tea"));
}

void FormDialogTest::aPartThatDidNotLoadIsNeverWrittenBack() {
    FormFixture::extraDown = true;
    {
        // Left out: the rest of the form is saved without it.
        FormFixture f(FormDialog::IfNotLoaded::LeaveOut);
        QVERIFY(!f.extra->isVisible());
        QVERIFY(f.dialog->findChild<QWidget*>("thingEditPartError")->isVisible());
        f.typeName("Tea");
        f.clickSave();
        QTRY_COMPARE(f.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(f.sent, (std::vector<Json>{Json{{"name", "Tea"}}}));
    }
    {
        // Held back: nothing is sent until the part has loaded; Retry loads it.
        FormFixture f(FormDialog::IfNotLoaded::RefuseSave);
        f.typeName("Tea");
        f.clickSave();
        QTRY_COMPARE(f.dialog->message(), QString("Part of this form did not load. Retry it before saving."));
        QVERIFY(f.sent.empty());
        FormFixture::extraDown = false;
        QTest::mouseClick(f.dialog->findChild<QPushButton*>("errorRetryButton"), Qt::LeftButton);
        QVERIFY(f.extra->isVisible());
        QCOMPARE(f.name->text(), QString("Tea"));
        f.clickSave();
        QTRY_COMPARE(f.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(f.sent, (std::vector<Json>{Json{{"name", "Tea"}, {"code", "C-1"}}}));
    }
    // A refusal of rights says which right is missing and offers no Retry that could never
    // succeed; a part the save needs holds it back with that same reason.
    FormFixture::extraDown = false;
    FormFixture::extraRefused = true;
    for (const auto rule : {FormDialog::IfNotLoaded::LeaveOut, FormDialog::IfNotLoaded::RefuseSave}) {
        FormFixture f(rule);
        auto* error = f.dialog->findChild<QWidget*>("thingEditPartError");
        QVERIFY(error);
        QCOMPARE(error->findChild<QLabel*>("errorRetryMessage")->text(),
                 QString("Missing permission: Products, categories, units, stock: view"));
        QVERIFY(!error->findChild<QPushButton*>("errorRetryButton"));
        f.typeName("Tea");
        f.clickSave();
        if (rule == FormDialog::IfNotLoaded::LeaveOut) {
            QTRY_COMPARE(f.dialog->result(), int(QDialog::Accepted));
            QCOMPARE(f.sent, (std::vector<Json>{Json{{"name", "Tea"}}}));
        } else {
            QTRY_COMPARE(f.dialog->message(),
                         QString("Missing permission: Products, categories, units, stock: view"));
            QVERIFY(f.sent.empty());
        }
    }
}

void FormDialogTest::nothingIsSentOnceTheDialogIsGone() {
    FormFixture f;
    f.typeName("Tea");
    f.clickSave();
    delete f.dialog.data();
    QTest::qWait(20);
    QVERIFY(f.sent.empty());
}

MIRROWEN_QTEST_MAIN(FormDialogTest)
#include "tst_FormDialog.moc"
