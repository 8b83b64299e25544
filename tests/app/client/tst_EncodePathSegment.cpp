// Typed text as one segment of an API path: what stays, what is encoded, and dot segments.
#include "app/client/EncodePathSegment.h"
#include "support/QtTestRegistry.h"

#include <QTest>

class EncodePathSegmentTest : public QObject {
    Q_OBJECT

  private slots:
    void encodes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("segment");
        // The slash becomes %2F, so typed text stays one segment and cannot split the path in two.
        QTest::newRow("blank and slash") << "A B/1"
                                         << "A%20B%2F1";
        // Escapes are made from the UTF-8 bytes: this one letter is the two bytes C3 A9 and so
        // gives two escapes.
        QTest::newRow("accented letter") << QString::fromUtf8("é") << "%C3%A9";
        QTest::newRow("plain code") << "GC-2024_x"
                                    << "GC-2024_x";
        QTest::newRow("unreserved marks") << "a.b!c~d*e'f(g)"
                                          << "a.b!c~d*e'f(g)";
        // The percent sign is itself encoded, so a typed "%" cannot be read as the start of an
        // escape.
        QTest::newRow("query and fragment marks") << "?#&=+%"
                                                  << "%3F%23%26%3D%2B%25";
        QTest::newRow("Urdu") << QString::fromUtf8("چائے") << "%DA%86%D8%A7%D8%A6%DB%92";
        // Text made of dots alone is encoded, because URL handling may resolve "." and ".." as
        // steps in the path. One other character, as in "..a", is enough to keep the dots.
        QTest::newRow("one dot") << "."
                                 << "%2E";
        QTest::newRow("two dots") << ".."
                                  << "%2E%2E";
        QTest::newRow("three dots") << "..."
                                    << "%2E%2E%2E";
        QTest::newRow("dots in a longer text stay") << "..a"
                                                    << "..a";
        QTest::newRow("empty") << ""
                               << "";
    }
    void encodes() {
        QFETCH(QString, text);
        QFETCH(QString, segment);
        QCOMPARE(QString::fromStdString(mw::encodePathSegment(text)), segment);
    }
};

MIRROWEN_QTEST_APPLESS_MAIN(EncodePathSegmentTest)
#include "tst_EncodePathSegment.moc"
