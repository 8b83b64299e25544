// The records screens share (catalogue rows, cart lines, held sales) in both directions, and
// the picture store with a form's pending picture change, against a real backend.
#include "app/AppTestBackend.h"
#include "app/CountingApiClient.h"
#include "app/client/DispatcherApiClient.h"
#include "app/records/CartLine.h"
#include "app/records/CatalogProduct.h"
#include "app/records/IdName.h"
#include "app/records/RecordJson.h"
#include "app/state/AppState.h"
#include "app/state/HeldSale.h"
#include "app/state/PictureStore.h"
#include "app/widgets/pictures/PictureEdit.h"
#include "core/values/Numbers.h"
#include "support/CommaLocale.h"
#include "support/QtTestRegistry.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using mw::Json;

namespace {

// Keys come out in the order the object holds them. The tests below expect orders that are not
// alphabetical, so they also depend on Json keeping the order of insertion.
std::vector<std::string> keysOf(const Json& map) {
    std::vector<std::string> keys;
    for (auto it = map.begin(); it != map.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// Gives the bytes a file of that format would hold. The array stays empty if Qt has no writer for
// the format.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A new QImage has undefined pixels until it is filled. The default format has no alpha channel,
// so a transparent picture needs another one passed in.
QImage filled(int w, int h, QColor colour, QImage::Format format = QImage::Format_RGB32) {
    QImage image(w, h, format);
    image.fill(colour);
    return image;
}

}  // namespace

// Each test gets a fresh shop on a real backend. Requests reach it in two ways: backend->call goes
// straight in and is used to prepare data, while `api` passes through `direct` to the same
// dispatcher and is counted. Preparation therefore does not disturb the request counts that the
// picture store tests compare.
class TestSharedRecords : public QObject {
    Q_OBJECT

    std::unique_ptr<mwtest::TempConfigHome> config;
    std::unique_ptr<mwtest::AppTestBackend> backend;
    // Refers to the dispatcher inside `backend`, so it must be gone before the backend is.
    std::unique_ptr<mw::DispatcherApiClient> direct;
    // Wraps `direct` by reference, counts the requests passing through and can be told to fail
    // some of them.
    std::unique_ptr<mwtest::CountingApiClient> api;
    // The token setupShop returns, handed to backend->call with each request.
    std::string owner;

    // Fields in `extra` replace the defaults of the same name: a "sale_price" of "12.50" takes the
    // place of 3.5, and a new name such as "barcode" is added. Returns the id the backend gave the
    // product.
    std::int64_t addProduct(const std::string& name, const Json& extra = Json::object()) {
        Json body{{"name", name}, {"cost_price", 2}, {"sale_price", 3.5}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            body[it.key()] = it.value();
        return backend->call("POST", "/products", body, owner)["data"]["id"].get<std::int64_t>();
    }

    // The store is given a function that looks up the client, not the client itself. It reads the
    // fixture's `api` when called, so a store must not fetch once cleanup has run.
    std::unique_ptr<mw::PictureStore> newStore() {
        return std::make_unique<mw::PictureStore>([this]() -> mw::ApiClient& { return *api; });
    }

  private slots:
    void init() {
        config = std::make_unique<mwtest::TempConfigHome>();
        backend = std::make_unique<mwtest::AppTestBackend>();
        owner = backend->setupShop();
        // Requests through `direct` and `api` carry no token in these tests, so the dispatcher is
        // given the owner's here.
        backend->dispatcher->token = owner;
        direct = std::make_unique<mw::DispatcherApiClient>(*backend->dispatcher);
        api = std::make_unique<mwtest::CountingApiClient>(*direct);
    }

    // Released from the outermost wrapper inwards, as each refers to the next. Left to init, the
    // new backend would replace the old one while the old `direct` still referred to its
    // dispatcher.
    void cleanup() {
        api.reset();
        direct.reset();
        backend.reset();
        config.reset();
    }

    void catalogueFromTheProductsRoute() {
        const auto category =
            backend->call("POST", "/categories", Json{{"name", "Drinks"}}, owner)["data"]["id"]
                .get<std::int64_t>();
        addProduct("Lemonade",
                   Json{{"category_id", category}, {"barcode", "4006381333931"}, {"sale_price", "12.50"}});
        addProduct("Bread");
        const auto products = mw::CatalogProduct::listFromJson(api->get("/products")["data"]);
        QCOMPARE(products.size(), std::size_t(2));
        // The route's order is not assumed. Each product is found by its name, whichever of the
        // two places it has.
        const auto& bread = products[0].name == "Bread" ? products[0] : products[1];
        const auto& lemonade = products[0].name == "Lemonade" ? products[0] : products[1];
        QCOMPARE(lemonade.categoryName.value_or(""), std::string("Drinks"));
        QCOMPARE(lemonade.categoryId.value_or(0), category);
        QVERIFY(!bread.categoryName && !bread.categoryId);
        // The product was posted without variants, yet comes back with one, which carries its
        // prices and barcode.
        QCOMPARE(lemonade.variants.size(), std::size_t(1));
        QCOMPARE(lemonade.variants[0].salePrice, 12.5);  // the route sends money as text
        QCOMPARE(lemonade.variants[0].costPrice, 2.0);
        QCOMPARE(lemonade.variants[0].barcode.value_or(""), std::string("4006381333931"));
        // The fallback of -1 tells a missing figure from a real zero: a product with no stock
        // booked must report 0.
        QCOMPARE(lemonade.stockOnHand.value_or(-1), 0.0);
    }

    // Apart from the fault in its name each row is sound, so the refusal can come from nothing
    // else. " 1" is there because many number parsers skip leading blanks, and this one must not.
    void recordConversionRefusesBadRows_data() {
        QTest::addColumn<QString>("json");
        QTest::newRow("no id") << R"({"name":"A"})";
        QTest::newRow("id as text") << R"({"id":"1","name":"A"})";
        QTest::newRow("name not text") << R"({"id":1,"name":5})";
        QTest::newRow("variants not a list") << R"({"id":1,"name":"A","variants":{}})";
        QTest::newRow("variant price no number")
            << R"({"id":1,"name":"A","variants":[{"id":2,"sale_price":"abc"}]})";
        QTest::newRow("variant price missing") << R"({"id":1,"name":"A","variants":[{"id":2}]})";
        QTest::newRow("variant price blank-padded")
            << R"({"id":1,"name":"A","variants":[{"id":2,"sale_price":" 1"}]})";
        QTest::newRow("stock as word") << R"({"id":1,"name":"A","stock_on_hand":"lots"})";
    }

    void recordConversionRefusesBadRows() {
        QFETCH(QString, json);
        const Json row = Json::parse(json.toStdString());
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, mw::CatalogProduct::fromJson(row));
        // One bad element fails the whole list.
        const Json good{{"id", 9}, {"name", "Fine"}};
        // The sound row stands first, so a conversion that returned the rows read before the fault
        // would be caught.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 mw::CatalogProduct::listFromJson(Json::array({good, row})));
    }

    // Stored decimal texts read the same in a decimal-comma locale ("12.50" is not 12 there).
    void decimalTextsReadWhateverTheLocale() {
        mwtest::CommaLocale comma;
        // Checked first because under a decimal-point locale the comparisons below would pass
        // without testing anything.
        QVERIFY(comma.active());
        QCOMPARE(mw::replyNumber(Json("12.50")).value_or(-1), 12.5);
        QCOMPARE(mw::replyNumber(Json("-0.001")).value_or(-1), -0.001);
        // The comma form is refused even though the locale in force writes numbers that way:
        // stored texts have one form.
        QVERIFY(!mw::replyNumber(Json("12,50")));
        QCOMPARE(mw::RecordJson::optionalDecimal(Json{{"level", "2.50"}}, "level").value_or(-1), 2.5);
    }

    void variantDefaultsAndIdName() {
        // The two prices are treated differently. An unreadable cost falls back to 0, whereas an
        // unreadable selling price refuses the whole record, as the rows above show.
        const auto v =
            mw::CatalogVariant::fromJson(Json{{"id", 4}, {"sale_price", 7}, {"cost_price", "n/a"}});
        QCOMPARE(v.costPrice, 0.0);
        QVERIFY(!v.barcode && !v.sku && !v.uomId);
        const auto units = mw::IdName::listFromJson(Json::array({Json{{"id", 1}, {"name", "kg"}}}));
        QCOMPARE(units[0].name, std::string("kg"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, mw::IdName::fromJson(Json{{"id", 1}}));
    }

    // Low means above zero and no higher than the reorder level: with a level of 5, stock of 3 or
    // 5 is low and 6 is not. Stock of 0 or -2 is not low either, since it counts as out of stock.
    // If either figure is missing there is nothing to compare and the answer is no.
    void lowStock_data() {
        QTest::addColumn<QVariant>("stock");
        QTest::addColumn<QVariant>("reorder");
        QTest::addColumn<bool>("low");
        QTest::newRow("under the level") << QVariant(3.0) << QVariant(5.0) << true;
        QTest::newRow("at the level") << QVariant(5.0) << QVariant(5.0) << true;
        QTest::newRow("above the level") << QVariant(6.0) << QVariant(5.0) << false;
        QTest::newRow("out of stock") << QVariant(0.0) << QVariant(5.0) << false;
        QTest::newRow("below zero") << QVariant(-2.0) << QVariant(5.0) << false;
        QTest::newRow("no level") << QVariant(3.0) << QVariant() << false;
        QTest::newRow("no stock figure") << QVariant() << QVariant(5.0) << false;
    }

    void lowStock() {
        QFETCH(QVariant, stock);
        QFETCH(QVariant, reorder);
        QFETCH(bool, low);
        mw::CatalogProduct p;
        if (stock.isValid())
            p.stockOnHand = stock.toDouble();
        if (reorder.isValid())
            p.reorderLevel = reorder.toDouble();
        QCOMPARE(p.isLowStock(), low);
    }

    // Covers the stored form of a cart line both ways: a line with the bare fields, one with all
    // the optional ones, and one with odd values. Optional parts are left out when they hold
    // nothing, but "discountAmount" is written even though no discount was set.
    void cartLineJsonInKeyOrder() {
        mw::CartLine plain;
        plain.variantId = 11;
        plain.productId = 10;
        plain.name = "Tea";
        plain.unitPrice = 1.25;
        plain.quantity = 0.5;
        plain.note = "";  // an empty note is not written
        const Json j = plain.toJson();
        QCOMPARE(keysOf(j), (std::vector<std::string>{"variantId", "productId", "name", "unitPrice",
                                                      "quantity", "discountAmount"}));
        const auto back = mw::CartLine::fromJson(j);
        QVERIFY(back.modifiers.empty() && back.serials.empty() && !back.note && !back.sent);
        QCOMPARE(back.quantity, 0.5);

        mw::CartLine full = plain;
        full.modifiers = {Json{{"id", 3}, {"name", "Oat milk"}, {"price_delta", 0.4}}};
        full.note = "no sugar";
        full.sent = true;
        full.serials = {"SN-1", "SN-2"};
        const Json f = full.toJson();
        QCOMPARE(keysOf(f),
                 (std::vector<std::string>{"variantId", "productId", "name", "unitPrice", "quantity",
                                           "discountAmount", "modifiers", "note", "sent", "serials"}));
        // Comparing the JSON again after a round trip checks all written fields at once, so a
        // field that is written but not read back shows up here.
        QCOMPARE(mw::CartLine::fromJson(f).toJson(), f);

        // Read leniently where the stored form allows it: "sent" only when exactly true,
        // serials of other types in their text form.
        Json odd = j;
        // The text "true" is not the boolean, so the line must read as not sent.
        odd["sent"] = "true";
        odd["serials"] = Json::array({42, "X"});
        // A null in place of the list must not refuse the line.
        odd["modifiers"] = nullptr;
        const auto readOdd = mw::CartLine::fromJson(odd);
        QVERIFY(!readOdd.sent);
        QCOMPARE(readOdd.serials, (std::vector<std::string>{"42", "X"}));
        Json noQuantity = j;
        // The leniency ends at the quantity: there is no sensible default for how much is being
        // sold, so the line is refused.
        noQuantity.erase("quantity");
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, mw::CartLine::fromJson(noQuantity));
    }

    void heldSaleJsonRoundTrip() {
        mw::CartLine line;
        line.variantId = 1;
        line.productId = 2;
        line.name = "Soap";
        line.unitPrice = 3;
        line.quantity = 2;
        mw::HeldSale sale;
        sale.id = "h-1";
        sale.lines = {line};
        // The milliseconds are not zero, so a form that dropped them would fail the comparison.
        // The text has three digits for them and no time zone.
        sale.heldAt = QDateTime(QDate(2025, 3, 14), QTime(9, 5, 7, 250));
        const Json j = sale.toJson();
        QCOMPARE(keysOf(j),
                 (std::vector<std::string>{"id", "lines", "heldAt", "customerId", "customerName"}));
        // Unlike a cart line's optional fields, an absent customer is written as null and the keys
        // stay in place.
        QVERIFY(j["customerId"].is_null() && j["customerName"].is_null());
        QCOMPARE(j["heldAt"].get<std::string>(), std::string("2025-03-14T09:05:07.250"));
        const auto back = mw::HeldSale::fromJson(j);
        QCOMPARE(back.heldAt, sale.heldAt);
        QVERIFY(!back.customerId && !back.customerName);
        QCOMPARE(back.toJson(), j);

        sale.customerId = 7;
        sale.customerName = "Ada";
        // The same sale is given twice and must come back twice: entries are not merged by id.
        const std::string text = mw::HeldSale::listToText({sale, sale});
        QCOMPARE(mw::HeldSale::listFromText(text).size(), std::size_t(2));
        QCOMPARE(mw::HeldSale::listFromText(text)[1].customerName.value_or(""), std::string("Ada"));
    }

    // Most rows pair a fault with an otherwise sound sale, and "not a list" is the sound sale
    // itself without its brackets. One bad entry refuses the whole text, so no part of a damaged
    // list is taken over.
    void damagedHeldSalesGiveNothing_data() {
        QTest::addColumn<QString>("text");
        const QString good = QString::fromStdString(
            R"({"id":"a","lines":[],"heldAt":"2025-01-02T03:04:05.000","customerId":null,"customerName":null})");
        QTest::newRow("second lacks lines")
            << "[" + good + R"(,{"id":"b","heldAt":"2025-01-02T03:04:05.000"}])";
        QTest::newRow("not JSON") << "[{";
        QTest::newRow("not a list") << good;
        // QString::replace changes the string it is called on, so a copy is altered and `good`
        // stays usable for the next row.
        QTest::newRow("bad date") << "[" + QString(good).replace("2025-01-02T03:04:05.000", "yesterday") +
                                         "]";
        QTest::newRow("element not a map") << "[" + good + ",3]";
    }

    void damagedHeldSalesGiveNothing() {
        QFETCH(QString, text);
        // Text that is not JSON at all must give the same exception type as a wrong form, so the
        // JSON parser's own exception may not come through.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, mw::HeldSale::listFromText(text.toStdString()));
    }

    void pictureStoreFetchesEachKindOnce() {
        const auto id = addProduct("Mug");
        const QByteArray png = encoded(filled(4, 4, Qt::red), "PNG");
        // Stored through the backend directly, so the store knows nothing of it until it fetches.
        backend->call("PUT", "/media/product/" + std::to_string(id),
                      Json{{"mime", "image/png"}, {"data", png.toBase64().toStdString()}}, owner);
        auto store = newStore();
        QSignalSpy changed(store.get(), &mw::PictureStore::changed);
        store->load(QStringLiteral("product"));
        store->load(QStringLiteral("product"));  // while the first is pending
        QTRY_VERIFY(store->isLoaded(QStringLiteral("product")));
        QVERIFY(store->loadNow(QStringLiteral("product")));
        store->load(QStringLiteral("product"));
        // Gives a surplus request or signal time to turn up before the two counts are taken.
        // Without the wait a late one would go unnoticed.
        QTest::qWait(10);
        QCOMPARE(api->count("GET", "/media/product"), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(store->pictureFor(QStringLiteral("product"), id).value_or(QByteArray()), png);
        QCOMPARE(store->imageFor(QStringLiteral("product"), id).size(), QSize(4, 4));
        // Once a kind is loaded, an id without a picture gives no value.
        QVERIFY(!store->pictureFor(QStringLiteral("product"), id + 1));

        // Another kind is its own request.
        QVERIFY(store->loadNow(QStringLiteral("shop")));
        QCOMPARE(api->count("GET", "/media/shop"), 1);
    }

    void failedFetchIsTriedAgain() {
        auto store = newStore();
        // Requests to fail are named by method and path. loadNow reports the failure by returning
        // false and does not throw.
        api->failing = {"GET /media/category"};
        QVERIFY(!store->loadNow(QStringLiteral("category")));
        QVERIFY(!store->isLoaded(QStringLiteral("category")));
        api->failing.clear();
        QVERIFY(store->loadNow(QStringLiteral("category")));
        // The failed attempt is counted as well, so 2 means one failure and one new try: a failure
        // must not be remembered as an empty result.
        QCOMPARE(api->count("GET", "/media/category"), 2);
        // An unknown kind is refused by the backend and stays unloaded.
        QVERIFY(!store->loadNow(QStringLiteral("planet")));
    }

    void uploadAndRemoveKeepTheCacheInStep() {
        const auto id = addProduct("Kettle");
        auto store = newStore();
        // Loaded before the upload, so the test covers a cache that is already filled and has to
        // be changed, not fetched.
        QVERIFY(store->loadNow(QStringLiteral("product")));
        const QByteArray jpeg = encoded(filled(8, 6, Qt::blue), "JPEG");
        store->upload(QStringLiteral("product"), id, mw::PickedPicture{jpeg, QStringLiteral("image/jpeg")});
        QCOMPARE(store->imageFor(QStringLiteral("product"), id).size(), QSize(8, 6));
        // A second store starts with nothing and can get the bytes from the backend alone, which
        // proves that the upload did not stop at the first store's cache.
        auto fresh = newStore();
        QVERIFY(fresh->loadNow(QStringLiteral("product")));
        QCOMPARE(fresh->pictureFor(QStringLiteral("product"), id).value_or(QByteArray()), jpeg);

        store->remove(QStringLiteral("product"), id);
        QVERIFY(!store->pictureFor(QStringLiteral("product"), id));
        QVERIFY(store->imageFor(QStringLiteral("product"), id).isNull());

        // A refused upload changes nothing and reaches the caller.
        QVERIFY_THROWS_EXCEPTION(mw::ApiError,
                                 store->upload(QStringLiteral("product"), id,
                                               mw::PickedPicture{jpeg, QStringLiteral("image/gif")}));
        // The bytes are the same good JPEG as before and the type alone is refused. The cache must
        // still have no entry, so it may change only after the backend has accepted the picture.
        QVERIFY(!store->pictureFor(QStringLiteral("product"), id));
    }

    void storedBytesThatAreNoPictureAreNotDecoded() {
        // The backend keeps whatever bytes come with an image type.
        const auto id = addProduct("Vase");
        // The length is given because the fourth byte is zero and would otherwise end the array: 4
        // bytes, then 14 of words with their leading blank, make 18.
        backend->call("PUT", "/media/product/" + std::to_string(id),
                      Json{{"mime", "image/png"},
                           {"data", QByteArray("MZ\x90\0 not a picture", 18).toBase64().toStdString()}},
                      owner);
        auto store = newStore();
        QVERIFY(store->loadNow(QStringLiteral("product")));
        // The two lookups differ on purpose: pictureFor hands out the bytes as stored, while
        // imageFor gives a null image when they do not decode.
        QVERIFY(store->pictureFor(QStringLiteral("product"), id).has_value());
        QVERIFY(store->imageFor(QStringLiteral("product"), id).isNull());
    }

    void decodeOnlyKnownPictures_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("decodes");
        const QImage small = filled(5, 3, Qt::green);
        QTest::newRow("png") << encoded(small, "PNG") << true;
        QTest::newRow("jpeg") << encoded(small, "JPEG") << true;
        QTest::newRow("gif is not taken") << encoded(small, "GIF") << false;
        QTest::newRow("bmp is not taken") << encoded(small, "BMP") << false;
        QTest::newRow("text") << QByteArray("hello world") << false;
        QTest::newRow("empty") << QByteArray() << false;
        // The 8 signature bytes are right and the 16 after them are not, so recognising the format
        // by its start is not enough: the decoding itself has to fail.
        QTest::newRow("png signature, then junk")
            << QByteArray("\x89PNG\r\n\x1a\n garbage garbage", 24) << false;
        // A PNG opens with an 8-byte signature and a 25-byte header chunk, so 30 bytes end inside
        // the header.
        QTest::newRow("truncated png") << encoded(small, "PNG").left(30) << false;
        // One pixel over the limit in width and a single pixel high: the side length refuses it,
        // not the amount of data.
        QTest::newRow("too wide") << encoded(filled(mw::PictureStore::maxSide + 1, 1, Qt::white), "PNG")
                                  << false;
        // WebP support is an optional Qt plugin. Without its writer the sample would be empty and
        // could not decode, so the row is added only where the format can be written.
        if (QImageWriter::supportedImageFormats().contains("webp"))
            QTest::newRow("webp") << encoded(small, "WEBP") << true;
    }

    void decodeOnlyKnownPictures() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, decodes);
        QCOMPARE(!mw::PictureStore::decodePicture(bytes).isNull(), decodes);
    }

    // A store belongs to one application state, and asking twice gives the same object. Signing
    // out has to empty it, so the next user does not see pictures fetched for the one before.
    void storeFollowsTheSignedInUser() {
        mw::AppState state(std::make_unique<mw::DispatcherApiClient>(*backend->dispatcher));
        state.signIn(QStringLiteral("owner"), QStringLiteral("secret1"));
        mw::PictureStore& store = mw::PictureStore::of(state);
        QCOMPARE(&mw::PictureStore::of(state), &store);
        QVERIFY(store.loadNow(QStringLiteral("shop")));
        state.signOut();
        QVERIFY(!store.isLoaded(QStringLiteral("shop")));
    }

    // Runs one editor through a series of picks, each building on the state the last one left. The
    // choice, the removal request and the error text have to stay in step throughout.
    void pictureEditPreparesSmallPictures() {
        QTemporaryDir dir;
        const QString opaque = dir.filePath(QStringLiteral("photo.png"));
        filled(1000, 500, Qt::darkCyan).save(opaque);
        // Needs a format with an alpha channel. JPEG has none, which is why this picture must be
        // kept as PNG while the opaque one becomes JPEG.
        QImage clear = filled(50, 80, Qt::transparent, QImage::Format_ARGB32);
        const QString transparent = dir.filePath(QStringLiteral("logo.png"));
        clear.save(transparent);
        const QString text = dir.filePath(QStringLiteral("notes.png"));
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("just some words");
        // Closed so that the words are on disk before pickFile opens the same path. The name ends
        // in .png, but the content has to decide.
        f.close();

        mw::PictureEdit edit;
        QSignalSpy changed(&edit, &mw::PictureEdit::changed);
        // Asked for first, so that the pick after it must cancel the removal: an editor holds a
        // new picture or a removal, not both.
        edit.requestRemoval();
        edit.pickFile(opaque);
        QVERIFY(edit.newPicture() && !edit.removalRequested());
        QCOMPARE(edit.newPicture()->mime, QStringLiteral("image/jpeg"));
        const QImage scaled = QImage::fromData(edit.newPicture()->bytes);
        // The longer side is brought to 320 and the other follows: 1000 by 500 times 0.32 gives
        // 320 by 160. The 50 by 80 picture below already fits and keeps its size.
        QCOMPARE(scaled.size(), QSize(320, 160));

        edit.pickFile(transparent);
        QCOMPARE(edit.newPicture()->mime, QStringLiteral("image/png"));
        QCOMPARE(QImage::fromData(edit.newPicture()->bytes).size(), QSize(50, 80));

        edit.pickFile(text);
        QCOMPARE(edit.errorText().value_or(QString()),
                 QStringLiteral("That file is not a picture the app can read."));
        QCOMPARE(edit.newPicture()->mime, QStringLiteral("image/png"));  // the earlier choice stays

        const int before = static_cast<int>(changed.count());
        // A null string from the chooser means it was cancelled. The choice is untouched, so no
        // change is signalled, but the error from the last pick is cleared.
        edit.pick(nullptr, [] { return QString(); });  // the user chose nothing
        QCOMPARE(static_cast<int>(changed.count()), before);
        QVERIFY(!edit.errorText());
    }

    void pictureEditCommit() {
        mw::AppState state(std::make_unique<mwtest::CountingApiClient>(*direct));
        // The state owns the client it was given. The cast gets at the counters and is valid
        // because the object was created as a CountingApiClient one line earlier.
        auto& counting = static_cast<mwtest::CountingApiClient&>(state.api());
        state.signIn(QStringLiteral("owner"), QStringLiteral("secret1"));
        const auto id = addProduct("Lamp");

        mw::PictureEdit nothing;
        nothing.commit(state, QStringLiteral("product"), id);
        // An editor nobody touched must send nothing. Just these two methods are summed, so
        // requests of other kinds, such as those for signing in, do not matter.
        QCOMPARE(counting.countMethod("PUT") + counting.countMethod("DELETE"), 0);

        mw::PictureEdit edit;
        edit.pickFile(QStringLiteral("/nonexistent/picture.png"));  // an error, nothing picked
        QVERIFY(edit.errorText() && !edit.newPicture());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.png"));
        filled(20, 20, Qt::red).save(path);
        edit.pickFile(path);
        // Names the start of the path without kind or id, and so covers the upload below.
        counting.failing = {"PUT /media/"};
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, edit.commit(state, QStringLiteral("product"), id));
        QVERIFY(edit.newPicture());  // kept for another try
        counting.failing.clear();
        edit.commit(state, QStringLiteral("product"), id);
        // Success clears the editor, so a second commit would not send the same picture again.
        QVERIFY(!edit.newPicture() && !edit.removalRequested());
        QVERIFY(mw::PictureStore::of(state).pictureFor(QStringLiteral("product"), id));

        edit.requestRemoval();
        edit.commit(state, QStringLiteral("product"), id);
        // Counted over the whole test, so exactly one also shows that the commits before it, which
        // uploaded a picture, sent no removal of their own.
        QCOMPARE(counting.count("DELETE", "/media/product/" + std::to_string(id)), 1);
        QVERIFY(!mw::PictureStore::of(state).pictureFor(QStringLiteral("product"), id));
        QVERIFY(!edit.removalRequested());
    }
};

MIRROWEN_QTEST_MAIN(TestSharedRecords)
#include "tst_SharedRecords.moc"
