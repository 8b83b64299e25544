/*
 * Drives the media routes with picture uploads, reads and removals, and compares both the answers
 * and the rows left in the media table. The fixture creates one product before each test, and its
 * path is the usual target. Pictures travel as base64 text inside JSON but are stored as raw
 * bytes, so the sizes checked here count decoded bytes. Accepted calls hand back the answer's
 * JSON, while refused ones hand back an error whose status and message show which check stopped
 * the request.
 */
#include "CatalogFixture.h"

#include "backend/catalog/products/MediaController.h"

#include <gtest/gtest.h>

using mw::Json;

namespace {

// The size is in decoded bytes; the text is about a third longer, so 600,000 bytes become 800,000
// characters. Using the controller's own encoder keeps the padding in the form its decoder
// accepts.
std::string base64Of(std::size_t size, std::uint8_t fill = 0x5a) {
    return mw::MediaController::encodeBase64(std::vector<std::uint8_t>(size, fill));
}

}  // namespace

class MediaPictures : public mwtest::CatalogFixture {
  protected:
    // The base set-up must run first, since makeProduct works on the shop it prepares. The id is
    // read back from the answer, so the path follows whatever id the product received.
    void SetUp() override {
        CatalogFixture::SetUp();
        productId = makeProduct("Lamp")["id"].get<std::int64_t>();
        productPath = "/media/product/" + std::to_string(productId);
    }
    // data is Json rather than a string so that a test can also send a wrong type, such as a
    // number.
    Json picture(const std::string& mime, const Json& data) { return Json{{"mime", mime}, {"data", data}}; }

    std::int64_t productId = 0;
    std::string productPath;
};

TEST_F(MediaPictures, PictureIsStoredListedReplacedAndRemoved) {
    mwtest::FixedClock clock("2024-06-01 08:00:00");
    // A record without a picture answers null data, not a 404; the 404 is kept for records that
    // cannot be found.
    EXPECT_EQ(asOwner("GET", productPath), (Json{{"data", nullptr}}));
    // Eight base64 characters without padding carry 8 * 6 = 48 bits, hence a size of 6.
    EXPECT_EQ(asOwner("PUT", productPath, picture("image/png", "iVBORw0K")),
              (Json{{"data", {{"mime", "image/png"}, {"size", 6}}}}));
    // The column holds the decoded bytes, not the base64 text that was sent.
    EXPECT_EQ(db->scalar("SELECT hex(data) FROM media"), "89504E470D0A");
    const Json stored{{"mime", "image/png"}, {"data", "iVBORw0K"}};
    EXPECT_EQ(asOwner("GET", productPath), (Json{{"data", stored}}));
    // The list is an object keyed by record id. JSON keys are text, so the number goes through
    // to_string.
    EXPECT_EQ(asOwner("GET", "/media/product"), (Json{{"data", {{std::to_string(productId), stored}}}}));
    // A kind with no pictures gives an empty object, so callers can look up ids without a null
    // check.
    EXPECT_EQ(asOwner("GET", "/media/category"), (Json{{"data", Json::object()}}));

    // A second upload replaces the first: one row, new type, bytes and time.
    clock.advanceSeconds(30);
    // Two padding signs mean the last group carries one byte: 3 + 1 = 4 bytes, the four hex pairs
    // expected below.
    asOwner("PUT", productPath, picture("image/webp", "UklGRg=="));
    // The expected value is an array with exactly one row, so an upload that added a second row
    // would fail here. created_at moves to the time of the replacement, 08:00:00 plus 30 seconds.
    EXPECT_EQ(db->select("SELECT entity, entity_id, mime, hex(data) AS hex, created_at FROM media"),
              (Json{{{"entity", "product"},
                     {"entity_id", productId},
                     {"mime", "image/webp"},
                     {"hex", "52494646"},
                     {"created_at", "2024-06-01 08:00:30"}}}));

    // Pictures of soft-deleted records stay and can still change.
    asOwner("DELETE", "/products/" + std::to_string(productId));
    EXPECT_EQ(asOwner("GET", "/media/product")["data"].size(), 1u);
    EXPECT_EQ(asOwner("DELETE", productPath), (Json{{"message", "Picture removed."}}));
    // Removing again gives the same answer although no row is left, so a repeated request is
    // harmless.
    EXPECT_EQ(asOwner("DELETE", productPath), (Json{{"message", "Picture removed."}}));
    EXPECT_EQ(count("media"), 0);
}

TEST_F(MediaPictures, SizeBoundsAreExact) {
    // The limit is inclusive: 400 * 1024 = 409600 bytes pass and one byte more is refused.
    EXPECT_EQ(asOwner("PUT", productPath, picture("image/jpeg", base64Of(409600)))["data"]["size"], 409600);
    EXPECT_EQ(refusedForOwner("PUT", productPath, picture("image/jpeg", base64Of(409601))).message,
              "The picture is too large (400 KB at most).");
    // The refused upload must leave the earlier picture whole, not truncated, replaced or deleted.
    EXPECT_EQ(db->scalar("SELECT length(data) FROM media"), 409600);
    const std::string big = base64Of(3'000'000);
    // Ten 0xff bytes exercise the slash of the base64 alphabet and a padded tail, since 10 = 3 * 3
    // + 1.
    EXPECT_EQ(mw::MediaController::decodeBase64(base64Of(10, 0xff)).value(),
              std::vector<std::uint8_t>(10, 0xff));
    EXPECT_EQ(refusedForOwner("PUT", productPath, picture("image/jpeg", big)).message,
              "The picture is too large (400 KB at most).");
}

TEST_F(MediaPictures, BadPicturesAreRefusedInOrderAndNothingWritten) {
    // 600,000 bytes exceed the limit, so the two damaged texts derived from this length show which
    // complaint wins: unreadable text is reported before excess size.
    const std::string longValid = base64Of(600'000);
    std::string longBroken = longValid;
    longBroken[1000] = '*';
    // 600,001 leaves one byte over after groups of three. That byte needs two characters, 12 bits,
    // of which the last 4 must be zero; 'B' has the value 1 and sets one of them.
    std::string longBadTail = base64Of(600'001);  // ends "xx=="
    longBadTail[longBadTail.size() - 3] = 'B';    // bits past the last byte are set
    struct Case {
        std::string path;
        Json body;
        int status;
        std::string message;
    };
    // Each row has its own expected message, so a change in the order of the checks shows up. "QQ"
    // lacks its padding and the next text contains a space; neither is repaired. A missing data
    // field counts as empty, while a number counts as unreadable. The rows with product 1 rely on
    // the product made in SetUp.
    const Case cases[] = {
        {"/media/gif/1", picture("image/png", "iVBORw0K"), 404, "Unknown picture type."},
        {"/media/products/1", picture("image/png", "iVBORw0K"), 404, "Unknown picture type."},
        {"/media/product/999", picture("image/png", "iVBORw0K"), 404, "No such record."},
        {"/media/product/abc", picture("image/png", "iVBORw0K"), 404, "No such record."},
        {"/media/shop/7", picture("image/png", "iVBORw0K"), 404, "No such record."},
        {"/media/product/1", picture("image/JPEG", "iVBORw0K"), 422,
         "The picture must be a JPEG, PNG or WebP image."},
        {"/media/product/1", picture("image/gif", "iVBORw0K"), 422,
         "The picture must be a JPEG, PNG or WebP image."},
        {"/media/product/1", Json{{"data", "iVBORw0K"}}, 422,
         "The picture must be a JPEG, PNG or WebP image."},
        // The type is checked before the data.
        {"/media/product/1", picture("image/gif", "***"), 422,
         "The picture must be a JPEG, PNG or WebP image."},
        {"/media/product/1", picture("image/png", "***"), 422, "The picture could not be read."},
        {"/media/product/1", picture("image/png", "QQ"), 422, "The picture could not be read."},
        {"/media/product/1", picture("image/png", "iVBO Rw0K"), 422, "The picture could not be read."},
        {"/media/product/1", picture("image/png", 1234567), 422, "The picture could not be read."},
        {"/media/product/1", picture("image/png", longBroken), 422, "The picture could not be read."},
        {"/media/product/1", picture("image/png", longBadTail), 422, "The picture could not be read."},
        {"/media/product/1", picture("image/png", longValid), 422,
         "The picture is too large (400 KB at most)."},
        {"/media/product/1", picture("image/png", ""), 422, "The picture is empty."},
        {"/media/product/1", Json{{"mime", "image/png"}}, 422, "The picture is empty."},
    };
    // The failure text is cut to 80 characters because some bodies hold about 800,000.
    for (const auto& c : cases) {
        const auto e = refusedForOwner("PUT", c.path, c.body);
        EXPECT_EQ(e.status, c.status) << c.path << " " << c.body.dump().substr(0, 80);
        EXPECT_EQ(e.message, c.message) << c.path << " " << c.body.dump().substr(0, 80);
    }
    // One count after the loop covers all the cases, as none of them may leave a row.
    EXPECT_EQ(count("media"), 0);
}

TEST_F(MediaPictures, OwnerMustBeARecordOfTheShop) {
    const auto theirs = otherShop();
    const std::string foreign = "/media/product/" + std::to_string(theirs.product);
    // The other shop's product exists, yet the answer matches that for an unknown id, so nothing
    // reveals it.
    EXPECT_EQ(refusedForOwner("PUT", foreign, picture("image/png", "iVBORw0K")).message, "No such record.");
    EXPECT_EQ(refusedForOwner("GET", foreign).message, "No such record.");
    EXPECT_EQ(refusedForOwner("DELETE", foreign).message, "No such record.");
    // Another shop's picture never shows in this shop's list.
    db->insert("media", Json{{"tenant_id", theirs.tenant},
                             {"entity", "product"},
                             {"entity_id", theirs.product},
                             {"mime", "image/png"},
                             {"data", Json::binary({1, 2, 3})}});
    EXPECT_EQ(asOwner("GET", "/media/product"), (Json{{"data", Json::object()}}));

    // The shop's own picture lives under its tenant id.
    EXPECT_EQ(asOwner("PUT", "/media/shop/1", picture("image/png", "iVBORw0K"))["data"]["size"], 6);
    EXPECT_EQ(asOwner("GET", "/media/shop")["data"]["1"]["mime"], "image/png");
    // The id in a shop path is checked against the caller's own tenant; another existing tenant is
    // refused like an unknown record.
    EXPECT_EQ(refusedForOwner("GET", "/media/shop/" + std::to_string(theirs.tenant)).message,
              "No such record.");
    EXPECT_EQ(asOwner("PUT", "/media/user/1", picture("image/jpeg", "/9j/"))["data"]["size"], 3);
}

TEST_F(MediaPictures, KindPermissionComesBeforeTheRecordLookup) {
    const auto customer = db->insert("customers", Json{{"tenant_id", 1}, {"name", "Cara"}});
    // The owner stores this picture first so that a wrongly allowed DELETE below would have
    // something to remove.
    asOwner("PUT", "/media/customer/" + std::to_string(customer), picture("image/png", "iVBORw0K"));
    const std::string editor = userWith(owner, "editor", Json{"catalog.edit"});
    const std::string manager = userWith(owner, "manager", Json{"catalog.manage"});
    const std::string nobody = userWith(owner, "nobody", Json::array());

    // "catalog.edit" is enough to replace and remove product pictures.
    EXPECT_EQ(call("PUT", productPath, picture("image/png", "iVBORw0K"), editor)["data"]["size"], 6);
    EXPECT_EQ(call("DELETE", productPath, {}, editor)["message"], "Picture removed.");
    // "catalog.manage" does not reach customers, whatever the record.
    for (const std::string& path :
         {"/media/customer/" + std::to_string(customer), std::string("/media/customer/999")}) {
        // Customer 999 does not exist, but the answer is 403 and not 404: a user without the
        // permission cannot probe which ids exist.
        for (const char* method : {"PUT", "DELETE"}) {
            const auto e = refusal(method, path, picture("image/png", "iVBORw0K"), manager);
            EXPECT_EQ(e.status, 403) << method << " " << path;
            EXPECT_EQ(e.message, "This action is unauthorized.");
        }
    }
    // A user without any permission still reads every picture of the shop.
    EXPECT_EQ(call("GET", "/media/customer", {}, nobody)["data"].size(), 1u);
    EXPECT_EQ(call("GET", "/media/customer/" + std::to_string(customer), {}, nobody)["data"]["mime"],
              "image/png");
    // The product picture came and went, so the one row left is the customer's, untouched by the
    // manager's refused calls.
    EXPECT_EQ(count("media"), 1);
}
