// The logo documents draw: fetched when the picture store has not loaded the shop pictures yet.
#include "app/FrameTestEnv.h"
#include "support/QtTestRegistry.h"

#include "app/state/PictureStore.h"
#include "documents/ShopLogo.h"

#include <QtTest>

class TestShopLogo : public QObject {
    Q_OBJECT

  private slots:
    void logoIsFetchedBeforeItIsAskedFor() {
        mwtest::FrameTestEnv env;
        QVERIFY(!mw::shopLogoFor(*env.state));  // nobody signed in: no shop

        env.signInAs("Owner");
        QVERIFY(env.state->user().tenantId().has_value());
        QVERIFY(!mw::shopLogoFor(*env.state));  // a shop without a picture

        const QByteArray png = QByteArray::fromBase64(
            "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC");
        const std::string id = std::to_string(*env.state->user().tenantId());
        env.backend.call("PUT", "/media/shop/" + id,
                         mw::Json{{"mime", "image/png"}, {"data", png.toBase64().toStdString()}}, env.owner);
        // The store answered "no picture" above; a fresh one has not fetched anything yet.
        mw::PictureStore::of(*env.state).clear();
        QVERIFY(!mw::PictureStore::of(*env.state).isLoaded("shop"));
        const std::optional<QByteArray> logo = mw::shopLogoFor(*env.state);
        QVERIFY(logo.has_value());
        QCOMPARE(*logo, png);
    }
};

MIRROWEN_QTEST_MAIN(TestShopLogo)
#include "tst_ShopLogo.moc"
