// The look by language and brightness, and the stored light/dark choice.
#include "app/AppTestBackend.h"
#include "app/state/PreferenceStore.h"
#include "app/theme/Theme.h"
#include "support/Contrast.h"
#include "support/QtTestRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGlyphRun>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

// Builds themes for different languages and brightnesses and checks them at two levels: the values
// in the Theme itself, and the pixels or glyphs that widgets and text layouts produce with it. The
// last tests cover the stored mode, written through PreferenceStore or saveThemeMode and read back
// through the shared notifier. The applied theme and the notifier's mode belong to the whole
// process, so tests that apply a theme end on light English, and tests of the mode set their own
// starting point.
class TestTheme : public QObject {
    Q_OBJECT

  private slots:
    void fonts_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("urdu") << "ur"
                              << "Noto Naskh Arabic" << true;
        QTest::newRow("hindi") << "hi"
                               << "Noto Sans" << false;
        QTest::newRow("english") << "en"
                                 << "Noto Sans" << false;
        // A language with no entry of its own gets the same family and direction as English.
        QTest::newRow("unknown") << "fr"
                                 << "Noto Sans" << false;
    }
    void fonts() {
        QFETCH(QString, language);
        QFETCH(QString, family);
        QFETCH(bool, rightToLeft);
        const mw::Theme theme = mw::buildTheme(mw::ThemeBrightness::Light, language);
        QCOMPARE(theme.fontFamily, family);
        const QStringList families = theme.font.families();
        // Noto Sans leads the list for Urdu too, although fontFamily is then Noto Naskh Arabic. Qt
        // tries families in order, so characters found in Noto Sans are drawn from it before the
        // script faces are asked.
        QCOMPARE(families.first(), QString("Noto Sans"));
        // For "en" the language's family is the leading one itself, so a list that simply added it
        // again would count 2 here.
        QCOMPARE(families.count(family), 1);
        for (const char* script : {"Noto Naskh Arabic", "Noto Sans Devanagari", "Noto Sans Bengali"}) {
            QCOMPARE(families.count(QString::fromLatin1(script)), 1);
        }
        QCOMPARE(theme.direction, rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        QCOMPARE(theme.textFont(mw::TextRole::TitleLarge).weight(), QFont::ExtraBold);
        QCOMPARE(theme.textFont(mw::TextRole::TitleLarge).families(), families);
    }

    // In Urdu the colon of a time or of "Last backup:" is the Latin colon, not the Naskh face's
    // own, which reads as a semicolon; the Urdu words stay in the Naskh face.
    void urduColonIsTheLatinOne() {
        const QFont english = mw::buildTheme(mw::ThemeBrightness::Light, "en").font;
        const QFont urdu = mw::buildTheme(mw::ThemeBrightness::Light, "ur").font;
        // Lays the text out as a single right-to-left line and describes the glyph drawn for one
        // character as the face's family name, a space and the glyph index. Equal strings
        // therefore mean the same glyph of the same face. A character that does not come out as
        // exactly one run with one glyph gives "no single glyph" instead.
        const auto glyphAt = [](const QFont& font, const QString& text, int at) {
            QTextLayout layout(text, font);
            QTextOption option;
            option.setTextDirection(Qt::RightToLeft);
            layout.setTextOption(option);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            const QList<QGlyphRun> runs = layout.glyphRuns(at, 1);
            return runs.size() == 1 && runs[0].glyphIndexes().size() == 1
                       ? runs[0].rawFont().familyName() + ' ' + QString::number(runs[0].glyphIndexes()[0])
                       : QString("no single glyph");
        };
        const QString latinColon = glyphAt(english, ":", 0);
        // Rules out the "no single glyph" answer, as two failed lookups would otherwise compare
        // equal below.
        QVERIFY2(latinColon.startsWith("Noto Sans "), qPrintable(latinColon));
        const QString backup = QString::fromUtf8("آخری بیک اپ: 14:05");
        QCOMPARE(glyphAt(urdu, ":", 0), latinColon);
        // The text holds two colons in different surroundings: the first follows Urdu letters, the
        // last stands between the digits of 14:05. A font is picked for each stretch of text, so
        // both places are looked up as well as the colon alone.
        QCOMPARE(glyphAt(urdu, backup, backup.indexOf(':')), latinColon);
        QCOMPARE(glyphAt(urdu, backup, backup.lastIndexOf(':')), latinColon);
        QVERIFY2(glyphAt(urdu, backup, 1).startsWith("Noto Naskh Arabic "),
                 qPrintable(glyphAt(urdu, backup, 1)));
    }

    // Every kind of button shows a ring while Tab has moved onto it, in both brightnesses.
    void focusRing() {
        for (const auto brightness : {mw::ThemeBrightness::Light, mw::ThemeBrightness::Dark}) {
            mw::applyTheme(*qApp, mw::buildTheme(brightness, QStringLiteral("en")));
            // The empty name stands for a push button with no variant property at all, and "tool"
            // is not a property value but selects a QToolButton.
            for (const char* variant : {"", "outlined", "text", "tool"}) {
                QWidget window;
                auto* column = new QVBoxLayout(&window);
                auto* before = new QLineEdit(&window);
                column->addWidget(before);
                QAbstractButton* button = nullptr;
                if (QByteArray(variant) == "tool") {
                    button = new QToolButton(&window);
                } else {
                    button = new QPushButton(&window);
                    // Set before the window is shown, because Qt does not re-evaluate style sheet
                    // rules that select on a property when that property changes later.
                    if (*variant)
                        button->setProperty("variant", variant);
                }
                button->setText(QStringLiteral("Save"));
                // Gives both button classes one policy that accepts Tab, whatever their class or
                // platform default is.
                button->setFocusPolicy(Qt::StrongFocus);
                column->addWidget(button);
                window.show();
                window.activateWindow();
                // A widget has keyboard focus only while its window is active, so the hasFocus()
                // checks below depend on this wait.
                QVERIFY(QTest::qWaitForWindowActive(&window));
                before->setFocus();
                QTRY_VERIFY(before->hasFocus());
                const QImage unfocused = button->grab().toImage();
                // A real key press moves the focus, so the button receives it with the Tab reason;
                // calling setFocus() on the button would give another reason.
                QTest::keyClick(before, Qt::Key_Tab);
                QTRY_VERIFY2(button->hasFocus(), variant);
                const QImage focused = button->grab().toImage();
                // A ring in the text colour round the edge, where the plain button has none.
                const QColor ring = mw::buildTheme(brightness, QStringLiteral("en")).colors.text;
                // One pixel in from the left side at half height, clear of the corners: an image
                // 36 high is sampled at (1, 18). The colour must match exactly, so a blended or
                // shifted ring fails.
                const QPoint edge(1, focused.height() / 2);
                QVERIFY2(focused != unfocused, variant);
                QCOMPARE(focused.pixelColor(edge), ring);
                QVERIFY2(unfocused.pixelColor(edge) != ring, variant);
            }
        }
        // The theme was applied to the whole application, so the light English one is put back for
        // the tests that follow.
        mw::applyTheme(*qApp, mw::buildTheme(mw::ThemeBrightness::Light, QStringLiteral("en")));
    }

    // An unticked box is seen on a card in both brightnesses: its edge stands at least 3 : 1
    // against the card, as a control's outline must.
    void uncheckedBoxShowsOnACard() {
        for (const auto brightness : {mw::ThemeBrightness::Light, mw::ThemeBrightness::Dark}) {
            const mw::Theme theme = mw::buildTheme(brightness, QStringLiteral("en"));
            mw::applyTheme(*qApp, theme);
            QFrame card;
            card.setProperty("card", true);
            auto* column = new QVBoxLayout(&card);
            auto* box = new QCheckBox(QStringLiteral("Track serial numbers"), &card);
            column->addWidget(box);
            card.show();
            QVERIFY(QTest::qWaitForWindowExposed(&card));
            QStyleOptionButton option;
            // Fills in the box's rectangle, state and palette, from which the style works out
            // where the tick mark goes. The result is in the box's own coordinates.
            option.initFrom(box);
            const QRect mark = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
            QVERIFY(!mark.isEmpty());
            // The picture is of the card, so the mark is moved by the box's position in it. With
            // the box at (9, 9), a mark at (0, 2) is looked for at (9, 11). One step is enough
            // because the box is a direct child of the card.
            const double contrast = mwtest::strongestContrast(
                card.grab().toImage(), mark.translated(box->pos()), theme.colors.surface);
            QVERIFY2(contrast >= 3.0,
                     qPrintable(QStringLiteral("%1 : 1 in %2")
                                    .arg(contrast)
                                    .arg(brightness == mw::ThemeBrightness::Dark ? QStringLiteral("dark")
                                                                                 : QStringLiteral("light"))));
        }
        mw::applyTheme(*qApp, mw::buildTheme(mw::ThemeBrightness::Light, QStringLiteral("en")));
    }

    void palettes() {
        const mw::Theme light = mw::buildTheme(mw::ThemeBrightness::Light, QStringLiteral("en"));
        const mw::Theme dark = mw::buildTheme(mw::ThemeBrightness::Dark, QStringLiteral("en"));
        QCOMPARE(light.palette.color(QPalette::Highlight), QColor("#0F766E"));
        QCOMPARE(dark.palette.color(QPalette::Highlight), QColor("#2DD4BF"));
        QCOMPARE(light.palette.color(QPalette::Window), QColor("#F3F5F8"));
        QCOMPARE(dark.palette.color(QPalette::Window), QColor("#0B1215"));
        QCOMPARE(dark.palette.color(QPalette::Text), QColor("#E6EDF0"));
        // The light highlight colour again, now as text. contains() is case-sensitive, so the
        // lower-case digits matter here, while the QColor comparisons above ignore case.
        QVERIFY(light.styleSheet.contains(QStringLiteral("#0f766e")));

        // Applying Urdu turns the whole application right to left, and back.
        auto& app = *qApp;
        mw::applyTheme(app, mw::buildTheme(mw::ThemeBrightness::Dark, QStringLiteral("ur")));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
        QCOMPARE(QApplication::palette().color(QPalette::Window), QColor("#0B1215"));
        mw::applyTheme(app, light);
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    }

    void storedChoice_data() {
        QTest::addColumn<QString>("stored");  // "-" for nothing stored
        QTest::addColumn<int>("mode");
        QTest::newRow("light") << "light" << int(mw::ThemeMode::Light);
        QTest::newRow("dark") << "dark" << int(mw::ThemeMode::Dark);
        // Stored words are matched exactly: "Dark" is not "dark" and ends as System, the same as
        // when nothing is stored.
        QTest::newRow("other case") << "Dark" << int(mw::ThemeMode::System);
        QTest::newRow("system") << "system" << int(mw::ThemeMode::System);
        QTest::newRow("nothing") << "-" << int(mw::ThemeMode::System);
    }
    void storedChoice() {
        QFETCH(QString, stored);
        QFETCH(int, mode);
        // Comes before any PreferenceStore is made, so each row starts without the value the
        // previous row stored.
        mwtest::TempConfigHome config;
        if (stored != QStringLiteral("-"))
            mw::PreferenceStore().setValue(QStringLiteral("theme_mode"), stored);
        // Starts from a mode other than the expected one, so a load that changed nothing would
        // fail. A row expecting Light starts from Dark; rows expecting Dark or System start from
        // Light.
        mw::themeModeNotifier().setMode(mw::ThemeMode::Light == mw::ThemeMode(mode) ? mw::ThemeMode::Dark
                                                                                    : mw::ThemeMode::Light);
        mw::loadThemeMode();
        QCOMPARE(int(mw::themeModeNotifier().mode()), mode);
    }

    void savingTheChoice() {
        mwtest::TempConfigHome config;
        mw::themeModeNotifier().setMode(mw::ThemeMode::System);
        // Attached after the mode is set to System, so that change is not counted and the single
        // signal comes from saving Dark.
        QSignalSpy spy(&mw::themeModeNotifier(), &mw::ThemeModeNotifier::changed);
        mw::saveThemeMode(mw::ThemeMode::Dark);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(mw::PreferenceStore().value(QStringLiteral("theme_mode")), QStringLiteral("dark"));
        mw::saveThemeMode(mw::ThemeMode::System);
        // Choosing System is stored as a word of its own; the key is not removed.
        QCOMPARE(mw::PreferenceStore().value(QStringLiteral("theme_mode")), QStringLiteral("system"));
        QCOMPARE(mw::brightnessFor(mw::ThemeMode::Dark), mw::ThemeBrightness::Dark);
        // Compared with the live system value and not a fixed one, so the check holds on a light
        // or a dark desktop.
        QCOMPARE(mw::brightnessFor(mw::ThemeMode::System), mw::systemBrightness());
    }
};

MIRROWEN_QTEST_MAIN(TestTheme)
#include "tst_Theme.moc"
