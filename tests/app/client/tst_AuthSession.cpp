// Signing in, resuming the stored sign-in and signing out against a real backend, and the
// preference store that keeps the token.
#include "app/AppTestBackend.h"
#include "app/client/AuthSession.h"
#include "app/client/DispatcherApiClient.h"
#include "app/client/HttpApiClient.h"
#include "app/state/PreferenceStore.h"
#include "support/QtTestRegistry.h"

#include <QFileInfo>
#include <QTcpServer>
#include <QtTest>

#include <sys/stat.h>

#include <future>
#include <thread>

using mw::Json;

namespace {

// Gives the permission bits alone: a regular file's 0100600 masked with 0777 is 0600. A path that
// cannot be read gives -1, which matches no expected mode.
int modeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return static_cast<int>(st.st_mode & 0777);
}

}  // namespace

class TestAuthSession : public QObject {
    Q_OBJECT

    std::unique_ptr<mwtest::TempConfigHome> config;
    std::unique_ptr<mwtest::AppTestBackend> backend;

  private slots:
    // Runs before each test function and before each row of restore, so a token stored by one row
    // is not there for the next.
    void init() {
        config = std::make_unique<mwtest::TempConfigHome>();
        backend = std::make_unique<mwtest::AppTestBackend>();
        backend->setupShop();
    }
    void cleanup() {
        // The backend goes first, while the temporary configuration folder still exists.
        backend.reset();
        config.reset();
    }

    void loginKeepsTheTokenPrivately() {
        mw::DispatcherApiClient api(*backend->dispatcher);
        mw::PreferenceStore store;
        mw::AuthSession session(api, store);
        const Json user = session.login("owner", "secret1");
        QCOMPARE(user["username"].get<std::string>(), std::string("owner"));
        QVERIFY(api.token().has_value());
        // The client and the preference file must hold the same token, since the file is what a
        // later start reads.
        QCOMPARE(store.value(mw::AuthSession::tokenKey), QString::fromStdString(*api.token()));
        QVERIFY(store.filePath().startsWith(config->dir.str().c_str()));
        // The file may be read and written by its owner alone, and its folder entered by its owner
        // alone, because the token stands in for the password.
        QCOMPARE(modeOf(store.filePath()), 0600);
        QCOMPARE(modeOf(QFileInfo(store.filePath()).absolutePath()), 0700);

        // A second store over the same file sees the token: that is how the next start finds it.
        mw::PreferenceStore again;
        QCOMPARE(again.value(mw::AuthSession::tokenKey), store.value(mw::AuthSession::tokenKey));
    }

    void refusedLoginStoresNothing() {
        mw::DispatcherApiClient api(*backend->dispatcher);
        mw::PreferenceStore store;
        mw::AuthSession session(api, store);
        // A wrong password must surface as an ApiError, with neither the client nor the store left
        // holding a token.
        QVERIFY_THROWS_EXCEPTION(mw::ApiError, session.login("owner", "wrong"));
        QVERIFY(!api.token());
        QVERIFY(!store.contains(mw::AuthSession::tokenKey));
    }

    void restore_data() {
        QTest::addColumn<QString>("stored");  // "login": the token of a real sign-in
        QTest::addColumn<bool>("resumed");
        QTest::newRow("valid token") << "login" << true;
        // This token has the shape of a real one, a number, a bar and 40 letters, so it is the
        // backend that has to turn it down. The next row lacks even the bar.
        QTest::newRow("refused token") << "99|abcdefghijabcdefghijabcdefghijabcdefghij" << false;
        QTest::newRow("malformed token") << "no bar at all" << false;
        QTest::newRow("nothing stored") << "" << false;
    }
    void restore() {
        QFETCH(QString, stored);
        QFETCH(bool, resumed);
        {
            // The first run of the program. Its client, store and session end with this block, so
            // the second run below can learn of the sign-in only from what outlives them.
            mw::DispatcherApiClient api(*backend->dispatcher);
            mw::PreferenceStore store;
            mw::AuthSession session(api, store);
            if (stored == QStringLiteral("login"))
                session.login("owner", "secret1");
            else if (!stored.isEmpty())
                store.setValue(mw::AuthSession::tokenKey, stored);
        }
        // The dispatcher outlives the block and keeps its token. Without this reset the new client
        // would already be signed in, and the test would not show that the token came from the
        // store.
        backend->dispatcher->token.reset();  // a new start

        mw::DispatcherApiClient api(*backend->dispatcher);
        mw::PreferenceStore store;
        mw::AuthSession session(api, store);
        // A token that is turned down gives an empty result, not an exception. It must also leave
        // the store, or each later start would try it again, which is why all three checks follow
        // the same flag.
        const std::optional<Json> user = session.restore();
        QCOMPARE(user.has_value(), resumed);
        QCOMPARE(api.token().has_value(), resumed);
        QCOMPARE(store.contains(mw::AuthSession::tokenKey), resumed);
        if (resumed)
            QCOMPARE((*user)["username"].get<std::string>(), std::string("owner"));
    }

    void logoutEndsTheToken() {
        mw::DispatcherApiClient api(*backend->dispatcher);
        mw::PreferenceStore store;
        mw::AuthSession session(api, store);
        session.login("owner", "secret1");
        // Copied before logout, which clears the client's own token.
        const std::string token = *api.token();
        session.logout();
        QVERIFY(!api.token());
        QVERIFY(!store.contains(mw::AuthSession::tokenKey));
        try {
            // Sends the old token straight to the backend, past the session. A 401 shows that the
            // token was ended there and not merely forgotten by the client.
            backend->call("GET", "/auth/me", Json::object(), token);
            QFAIL("the old token still works");
        } catch (const mw::ApiError& e) {
            QCOMPARE(e.status, 401);
        }
    }

    // A worker's reader goes through a connection of its own: it is signed in as the client was
    // when it was made, sees every commit but none still open, and refuses every write.
    void readerForWorkerReadsCommittedDataOnly() {
        mw::DispatcherApiClient api(*backend->dispatcher);
        mw::PreferenceStore store;
        mw::AuthSession session(api, store);
        session.login("owner", "secret1");
        api.post("/categories", Json{{"name", "Tea"}});
        const std::shared_ptr<mw::ApiClient> reader = api.readerForWorker();
        QVERIFY(reader);
        // Having no local dispatcher shows that the reader does not share the window's dispatcher.
        QVERIFY(!reader->localDispatcher());

        // Runs the work on a thread of its own and waits for it, so the captured references stay
        // valid. get() rethrows whatever the work threw, which lets the try blocks below catch it
        // on the test's thread.
        auto onWorker = [&reader](std::function<Json(mw::ApiClient&)> work) {
            return std::async(std::launch::async, [&] { return work(*reader); }).get();
        };
        // Sorted, so the comparisons do not depend on the order in which the route lists its rows.
        auto names = [](const Json& reply) {
            QStringList out;
            for (const Json& row : reply.at("data"))
                out << QString::fromStdString(row.at("name").get<std::string>());
            out.sort();
            return out.join(',');
        };
        QCOMPARE(names(onWorker([](mw::ApiClient& r) { return r.get("/categories"); })),
                 QStringLiteral("Tea"));

        // A write still open on the window's connection is neither seen nor waited for.
        backend->db->execute("BEGIN IMMEDIATE");
        // Tea is the only category, so this renames the whole list inside the open transaction.
        // The reader must still answer Tea, from the last commit.
        backend->db->execute("UPDATE categories SET name = 'Coffee'");
        QCOMPARE(names(onWorker([](mw::ApiClient& r) { return r.get("/categories"); })),
                 QStringLiteral("Tea"));
        backend->db->execute("COMMIT");
        // One commit made directly and one through the API. Seeing both shows that the reader's
        // earlier reads did not pin it to an old view of the data.
        api.post("/categories", Json{{"name", "Milk"}});
        QCOMPARE(names(onWorker([](mw::ApiClient& r) { return r.get("/categories"); })),
                 QStringLiteral("Coffee,Milk"));

        // Tries each kind of write in turn. The refusal has to be a std::logic_error, as an
        // exception of another type would leave the loop uncaught.
        for (const auto& write : std::vector<std::function<Json(mw::ApiClient&)>>{
                 [](mw::ApiClient& r) {
                     return r.post("/categories", Json{{"name", "Sugar"}});
                 },
                 [](mw::ApiClient& r) {
                     return r.put("/categories/1", Json{{"name", "Sugar"}});
                 },
                 [](mw::ApiClient& r) { return r.del("/categories/1"); }}) {
            bool refused = false;
            try {
                onWorker(write);
            } catch (const std::logic_error&) {
                refused = true;
            }
            QVERIFY(refused);
        }
        // Read through the window's client: no Sugar was added or renamed in, and nothing was
        // deleted.
        QCOMPARE(names(api.get("/categories")), QStringLiteral("Coffee,Milk"));

        // Signed out, the reader's token is no longer good.
        session.logout();
        // The reader was made while the token was good, so it has to be checked again on each
        // request. Only a 401 sets the flag; an ApiError with another status leaves it false.
        bool unauthenticated = false;
        try {
            onWorker([](mw::ApiClient& r) { return r.get("/categories"); });
        } catch (const mw::ApiError& e) {
            unauthenticated = e.status == 401;
        }
        QVERIFY(unauthenticated);
    }

    void logoutWithoutBackend() {
        // Listening and then closing gives a port that was free a moment ago, so a request to it
        // fails to connect.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const auto port = closed.serverPort();
        closed.close();
        mw::HttpApiClient api(QStringLiteral("http://127.0.0.1:%1/api").arg(port).toStdString());
        mw::PreferenceStore store;
        mw::AuthSession session(api, store);
        // Set directly because no backend is there to sign in to. This fills both the client and
        // the store, giving logout something to clear.
        session.setToken("5|abcdefghijabcdefghijabcdefghijabcdefghij");
        QVERIFY(store.contains(mw::AuthSession::tokenKey));
        // The request to end the token cannot arrive. Logout must still not throw, and must clear
        // both places, or the user could not sign out while offline.
        session.logout();
        QVERIFY(!api.token());
        QVERIFY(!store.contains(mw::AuthSession::tokenKey));
    }
};

MIRROWEN_QTEST_MAIN(TestAuthSession)
#include "tst_AuthSession.moc"
