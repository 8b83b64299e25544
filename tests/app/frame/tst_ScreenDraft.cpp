// What the user had on a screen, taken from one build and put back on the next: each kind of
// control as the user would have set it (the screen's handlers hear it), controls told apart by
// their place when they share a name, a drop-down filled only after its load, the page's
// scroll and the keyboard's place, and the user's first key ending it.
#include "support/QtTestRegistry.h"

#include "app/frame/ScreenDraft.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// The same small screen at each build. Its handlers write what they hear; the drop-down of
// units is filled from the event loop, as a list read from the backend is.
struct Form {
    std::unique_ptr<QWidget> root = std::make_unique<QWidget>();
    QStringList heard;

    explicit Form(bool unitsLate) {
        root->setObjectName("form");
        auto* column = new QVBoxLayout(root.get());
        auto* name = add<QLineEdit>(column, "name");
        QObject::connect(name, &QLineEdit::textEdited, root.get(),
                         [this](const QString& t) { heard << "name " + t; });
        auto* lines = add<QWidget>(column, "lines");
        auto* linesColumn = new QVBoxLayout(lines);
        for (int i = 0; i < 2; ++i)
            linesColumn->addWidget(new QLineEdit(lines));  // told apart only by their place
        auto* kind = add<QComboBox>(column, "kind");
        kind->addItems({"Retail", "Cafe", "Pharmacy"});
        QObject::connect(kind, &QComboBox::activated, root.get(),
                         [this](int i) { heard << "kind " + QString::number(i); });
        auto* units = add<QComboBox>(column, "units");
        const auto fill = [units] { units->addItems({"piece", "kg", "litre"}); };
        if (unitsLate)
            QTimer::singleShot(30, units, fill);
        else
            fill();
        auto* on = add<QCheckBox>(column, "on");
        QObject::connect(on, &QCheckBox::clicked, root.get(),
                         [this](bool c) { heard << QString("on %1").arg(c); });
        auto* tabs = new QButtonGroup(root.get());
        for (const char* tab : {"tabA", "tabB"}) {
            auto* button = add<QPushButton>(column, tab);
            button->setCheckable(true);
            tabs->addButton(button);
        }
        root->findChild<QPushButton*>("tabA")->setChecked(true);
        add<QPlainTextEdit>(column, "note");
        add<QSpinBox>(column, "count");
        auto* scroll = add<QScrollArea>(column, "scroll");
        auto* tall = new QWidget;
        tall->setMinimumHeight(2000);
        scroll->setWidget(tall);
        scroll->setFixedHeight(100);
        root->resize(400, 900);
        root->show();
    }

    template <class T>
    T* add(QVBoxLayout* column, const char* name) {
        auto* widget = new T(root.get());
        widget->setObjectName(name);
        column->addWidget(widget);
        return widget;
    }
    template <class T>
    T* get(const char* name) const {
        return root->findChild<T*>(name);
    }
    QList<QLineEdit*> lines() const { return get<QWidget>("lines")->findChildren<QLineEdit*>(); }
};

}  // namespace

class ScreenDraftTest : public QObject {
    Q_OBJECT

  private slots:
    void aNewBuildTakesBackWhatTheUserHad();
    void theUsersFirstKeyEndsIt();
};

void ScreenDraftTest::aNewBuildTakesBackWhatTheUserHad() {
    mw::ScreenDraft draft;
    {
        Form old(false);
        QVERIFY(QTest::qWaitForWindowExposed(old.root.get()));
        QTest::keyClicks(old.get<QLineEdit>("name"), "Ayesha, B.");
        QTest::keyClicks(old.lines()[1], "second line");
        old.get<QComboBox>("kind")->setCurrentIndex(2);
        old.get<QComboBox>("units")->setCurrentIndex(1);
        old.get<QCheckBox>("on")->setChecked(true);
        old.get<QPushButton>("tabB")->setChecked(true);
        old.get<QPlainTextEdit>("note")->setPlainText("two\nlines");
        old.get<QSpinBox>("count")->setValue(7);
        old.get<QScrollArea>("scroll")->verticalScrollBar()->setValue(500);
        old.get<QLineEdit>("name")->setFocus();
        old.get<QLineEdit>("name")->setCursorPosition(3);
        draft = mw::ScreenDraft::capture(old.root.get());
    }

    Form next(true);
    draft.restoreInto(next.root.get());
    QTRY_COMPARE(next.get<QComboBox>("units")->currentIndex(), 1);
    QCOMPARE(next.get<QLineEdit>("name")->text(), QString("Ayesha, B."));
    QCOMPARE(next.get<QLineEdit>("name")->cursorPosition(), 3);
    QCOMPARE(next.lines()[0]->text(), QString());
    QCOMPARE(next.lines()[1]->text(), QString("second line"));
    QCOMPARE(next.get<QComboBox>("kind")->currentIndex(), 2);
    QVERIFY(next.get<QCheckBox>("on")->isChecked());
    QVERIFY(next.get<QPushButton>("tabB")->isChecked());
    QVERIFY(!next.get<QPushButton>("tabA")->isChecked());
    QCOMPARE(next.get<QPlainTextEdit>("note")->toPlainText(), QString("two\nlines"));
    QCOMPARE(next.get<QSpinBox>("count")->value(), 7);
    QCOMPARE(next.get<QScrollArea>("scroll")->verticalScrollBar()->value(), 500);
    QTRY_VERIFY(next.get<QLineEdit>("name")->hasFocus());
    // As the user's own changes: the screen heard each once.
    QCOMPARE(next.heard, QStringList({"name Ayesha, B.", "kind 2", "on 1"}));
}

void ScreenDraftTest::theUsersFirstKeyEndsIt() {
    mw::ScreenDraft draft;
    {
        Form old(false);
        old.get<QComboBox>("units")->setCurrentIndex(2);
        old.get<QLineEdit>("name")->setText("Bilal");
        draft = mw::ScreenDraft::capture(old.root.get());
    }
    Form next(true);
    draft.restoreInto(next.root.get());
    QTRY_COMPARE(next.get<QLineEdit>("name")->text(), QString("Bilal"));
    // The user types before the units have loaded: the list keeps its own first entry.
    QTest::keyClick(next.get<QLineEdit>("name"), Qt::Key_A);
    QTRY_COMPARE(next.get<QComboBox>("units")->count(), 3);
    QTest::qWait(20);
    QCOMPARE(next.get<QComboBox>("units")->currentIndex(), 0);
    QCOMPARE(next.get<QLineEdit>("name")->text(), QString("Bilala"));
}

MIRROWEN_QTEST_MAIN(ScreenDraftTest)
#include "tst_ScreenDraft.moc"
