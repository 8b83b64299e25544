// In a right-to-left interface every label lines up at the leading (right) edge and its
// paragraphs run right to left, whatever letter the text begins with.
#include "app/theme/Theme.h"
#include "i18n/Translation.h"
#include "support/QtTestRegistry.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

namespace {

// The columns the label's dark pixels span.
std::pair<int, int> ink(QLabel* label) {
    const QImage image = label->grab().toImage();
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 110)
                left = std::min(left, x), right = std::max(right, x);
    return {left, right};
}

QLabel* label(const QString& text, int kind, Qt::LayoutDirection direction) {
    auto* l = new QLabel;
    l->setLayoutDirection(direction);
    l->setStyleSheet("QLabel { color: black; background: white; }");
    if (kind == 1)
        l->setWordWrap(true);
    if (kind == 2)
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (kind == 3)
        l->setTextFormat(Qt::RichText);
    l->setText(text);
    l->resize(420, 40);
    l->show();
    QCoreApplication::processEvents();
    return l;
}

}  // namespace

class InterfaceDirectionTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { mw::applyTheme(*qApp, mw::buildTheme(mw::ThemeBrightness::Light, "ur")); }
    void cleanupTestCase() { mw::applyTheme(*qApp, mw::buildTheme(mw::ThemeBrightness::Light, "en")); }
    void labelsFollowTheInterface_data();
    void labelsFollowTheInterface();
    void buttonTextStaysBesideItsIcon_data();
    void buttonTextStaysBesideItsIcon();
    void wrappedLinesStayInsideTheirBox();
};

void InterfaceDirectionTest::labelsFollowTheInterface_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("plain") << 0;
    QTest::newRow("wrapped") << 1;
    QTest::newRow("selectable") << 2;
    QTest::newRow("rich") << 3;
}

void InterfaceDirectionTest::labelsFollowTheInterface() {
    QFETCH(int, kind);
    // A Latin line in an Urdu window stands at the right edge, like the Urdu lines about it.
    std::unique_ptr<QLabel> latin(label("Required", kind, Qt::RightToLeft));
    const auto [left, right] = ink(latin.get());
    QVERIFY2(left > latin->width() / 2, qPrintable(QString("ink from %1 to %2").arg(left).arg(right)));

    // A paragraph that begins with the product's name still reads right to left: it draws as
    // the same text behind a right-to-left mark does.
    const QString mixed = QString::fromUtf8("Mirrowen آپ کا ڈیٹا محفوظ رکھتا ہے");
    std::unique_ptr<QLabel> paragraph(label(mixed, kind, Qt::RightToLeft));
    std::unique_ptr<QLabel> marked(label(QChar(0x200F) + mixed, kind, Qt::RightToLeft));
    QCOMPARE(paragraph->grab().toImage(), marked->grab().toImage());

    // A line left in English keeps its full stop at its end: it draws as the same line laid
    // out left to right against the right edge.
    std::unique_ptr<QLabel> untranslated(label("Run your shop, not your software.", kind, Qt::RightToLeft));
    std::unique_ptr<QLabel> expected(label("Run your shop, not your software.", kind, Qt::LeftToRight));
    expected->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    untranslated->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QCoreApplication::processEvents();
    QCOMPARE(untranslated->grab().toImage(), expected->grab().toImage());

    // Left to right, "left" stays left.
    std::unique_ptr<QLabel> english(label("Required", kind, Qt::LeftToRight));
    QVERIFY(ink(english.get()).second < english->width() / 2);
}

void InterfaceDirectionTest::buttonTextStaysBesideItsIcon_data() {
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QString>("text");
    QTest::newRow("Urdu, right to left") << Qt::RightToLeft << QString::fromUtf8("نئی فروخت");
    QTest::newRow("English, right to left") << Qt::RightToLeft << QStringLiteral("New sale");
    QTest::newRow("English, left to right") << Qt::LeftToRight << QStringLiteral("New sale");
}

void InterfaceDirectionTest::buttonTextStaysBesideItsIcon() {
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QString, text);
    // A wide button: its icon and text are centred together, the icon on the leading side.
    QPixmap square(16, 16);
    square.fill(Qt::red);
    QPushButton button(QIcon(square), text);
    button.setLayoutDirection(direction);
    button.setStyleSheet("QPushButton { color: black; background: white; border: none; }");
    button.resize(360, 48);
    button.show();
    QCoreApplication::processEvents();

    const QImage image = button.grab().toImage();
    int iconLeft = image.width(), iconRight = -1, textLeft = image.width(), textRight = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                iconLeft = std::min(iconLeft, x), iconRight = std::max(iconRight, x);
            else if (qGray(c.rgb()) < 110)
                textLeft = std::min(textLeft, x), textRight = std::max(textRight, x);
        }
    }
    QVERIFY(iconRight >= 0 && textRight >= 0);
    const int gap = direction == Qt::RightToLeft ? iconLeft - textRight : textLeft - iconRight;
    QVERIFY2(
        gap > 0 && gap <= 12,
        qPrintable(
            QString("icon %1-%2, text %3-%4").arg(iconLeft).arg(iconRight).arg(textLeft).arg(textRight)));
}

void InterfaceDirectionTest::wrappedLinesStayInsideTheirBox() {
    // Drawn as a word-wrapped label draws it, but with nothing cut off: every line stands
    // inside the box, its first letter against the right edge, none past the left one.
    const QString text = QString::fromUtf8(
        "\"\u2066shop-20261217-140918.qrva\u2069\" بننے کے بعد درج کی گئی ہر چیز بیک اپ سے بدل دی جائے "
        "گی۔ آپ کا موجودہ ڈیٹا پہلے حفاظتی کاپی کے طور پر رکھ لیا جاتا ہے۔ مکمل کرنے کے لیے ایپ بند کر "
        "کے دوبارہ کھولنی ہوگی۔");
    QLabel owner;
    owner.setLayoutDirection(Qt::RightToLeft);
    for (const int width : {443, 362, 300, 251}) {
        QImage image(width + 80, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QRect box(40, 10, width, 180);
        QPainter painter(&image);
        painter.setLayoutDirection(Qt::RightToLeft);
        painter.setFont(QApplication::font());
        painter.setPen(Qt::black);
        qApp->style()->drawItemText(&painter, box,
                                    Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop | Qt::TextWordWrap |
                                        Qt::TextForceRightToLeft | Qt::TextDontClip,
                                    owner.palette(), true, text);
        painter.end();
        int left = image.width(), right = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 200)
                    left = std::min(left, x), right = std::max(right, x);
        QVERIFY2(left >= box.left() && right <= box.right() && right >= box.right() - 4,
                 qPrintable(QString("at %1 px: ink from %2 to %3 in a box from %4 to %5")
                                .arg(width)
                                .arg(left)
                                .arg(right)
                                .arg(box.left())
                                .arg(box.right())));
    }
}

MIRROWEN_QTEST_MAIN(InterfaceDirectionTest)
#include "tst_InterfaceDirection.moc"
