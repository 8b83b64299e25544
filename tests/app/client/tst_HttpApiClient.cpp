// The HTTP client against a tiny server on the loopback address: what it sends, and how it
// reads each kind of reply.
#include "app/client/HttpApiClient.h"
#include "support/QtTestRegistry.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using mw::Json;

namespace {

// Answers every request with one canned reply and keeps what it was sent.
class CannedServer : public QObject {
  public:
    // The system picks a free port. The server has no thread of its own, so it answers only while
    // the test's thread processes events, as it does while the client waits for its reply.
    CannedServer() {
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                // The socket is also the context object, so this connection ends when the socket
                // is deleted.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/api").arg(server.serverPort()); }

    // Read when the reply is written, so a test sets status and body before it sends the request.
    int status = 200;
    QByteArray body;

    // These three describe the last complete request and are replaced together by the next one.
    QByteArray requestLine;
    QMap<QByteArray, QByteArray> headers;  // lower-case names
    QByteArray requestBody;

  private:
    // A request may arrive in several pieces. Each call adds to the buffer and returns until the
    // headers and the whole body are there; only then are the results kept and the reply sent.
    void read(QTcpSocket* socket) {
        buffer += socket->readAll();
        const auto end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // Splitting at the line feed leaves a carriage return on each line, which the trimming
        // below removes.
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        QMap<QByteArray, QByteArray> seen;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const auto colon = lines[i].indexOf(':');
            if (colon > 0)
                seen[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
        }
        // A request without this header counts as having no body, and is complete at the blank
        // line.
        const auto length = seen.value("content-length", "0").toLongLong();
        // The 4 is the blank line's "\r\n\r\n". With the headers ending at 120 and a body of 30
        // bytes, the request is complete at 154.
        if (buffer.size() < end + 4 + length)
            return;
        requestLine = lines[0].trimmed();
        headers = seen;
        requestBody = buffer.mid(end + 4, length);
        // Emptied for the next request, which would otherwise be read as a continuation of this
        // one.
        buffer.clear();
        socket->write(
            "HTTP/1.1 " + QByteArray::number(status) + " Reply\r\nContent-Type: application/json\r\n" +
            "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        // Closes once the pending bytes are written, so the reply is not cut short.
        socket->disconnectFromHost();
    }

    QTcpServer server;
    // Shared by all the sockets, so the server handles one request at a time.
    QByteArray buffer;
};

}  // namespace

class TestHttpApiClient : public QObject {
    Q_OBJECT

  private slots:
    // One client makes all the requests in turn, so the later checks also show that nothing is
    // carried over from an earlier call.
    void requests() {
        CannedServer server;
        server.body = R"({"data":{"id":7}})";
        mw::HttpApiClient client(server.baseUrl().toStdString());

        client.setToken(std::string("12|secretletters"));
        // The path is added to the base address, which already ends in "/api", and its query must
        // arrive unchanged.
        const Json reply = client.post("/products?from=till", Json{{"name", "Tea"}, {"price", 2.5}});
        QCOMPARE(reply["data"]["id"].get<int>(), 7);
        QCOMPARE(server.requestLine, QByteArray("POST /api/products?from=till HTTP/1.1"));
        QCOMPARE(server.headers.value("authorization"), QByteArray("Bearer 12|secretletters"));
        QCOMPARE(server.headers.value("content-type"), QByteArray("application/json"));
        QCOMPARE(server.headers.value("accept"), QByteArray("application/json"));
        // Compared as parsed JSON, so spacing and the order of keys do not matter.
        QCOMPARE(Json::parse(server.requestBody.toStdString()), (Json{{"name", "Tea"}, {"price", 2.5}}));

        client.put("/products/7", Json{{"name", "Green tea"}});
        QCOMPARE(server.requestLine, QByteArray("PUT /api/products/7 HTTP/1.1"));

        // Taking the token away must remove the header altogether. The server replaces its header
        // map with each request, so the earlier Bearer value cannot linger there.
        client.setToken(std::nullopt);
        client.get("/health");
        QCOMPARE(server.requestLine, QByteArray("GET /api/health HTTP/1.1"));
        QVERIFY(!server.headers.contains("authorization"));
        QVERIFY(server.requestBody.isEmpty());

        client.del("/products/7");
        QCOMPARE(server.requestLine, QByteArray("DELETE /api/products/7 HTTP/1.1"));
        QVERIFY(server.requestBody.isEmpty());
    }

    void replies_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("errorStatus");  // 0: the reply is returned
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("expected");  // the value returned, or the error's errors
        QTest::addColumn<QString>("code");
        QTest::newRow("success") << 200 << QByteArray(R"({"data":[1]})") << 0 << ""
                                 << QByteArray(R"({"data":[1]})") << "";
        // A success without a body reads as an empty object, so callers get JSON either way.
        QTest::newRow("empty success") << 204 << QByteArray() << 0 << "" << QByteArray("{}") << "";
        // With no body to take a message from, the error gets the standard text and null errors.
        QTest::newRow("empty failure")
            << 500 << QByteArray() << 500 << "Request failed" << QByteArray("null") << "";
        QTest::newRow("validation")
            << 422
            << QByteArray(
                   R"({"message":"The name field is required.","errors":{"name":["The name field is required."]}})")
            << 422 << "The name field is required."
            << QByteArray(R"({"name":["The name field is required."]})") << "";
        QTest::newRow("with a code")
            << 403
            << QByteArray(R"({"message":"Manager approval needed: refund.","code":"approval_required"})")
            << 403 << "Manager approval needed: refund." << QByteArray("null") << "approval_required";
        // A message that is not a string is passed over for the standard text, and the status is
        // kept.
        QTest::newRow("message not a text")
            << 404 << QByteArray(R"({"message":5})") << 404 << "Request failed" << QByteArray("null") << "";
        QTest::newRow("not a map") << 401 << QByteArray("[1,2]") << 401 << "Request failed"
                                   << QByteArray("null") << "";
        // A failure status decides the kind of error before the body does: a page that is not JSON
        // still gives an ApiError with status 502.
        QTest::newRow("html error page") << 502 << QByteArray("<html>Bad gateway</html>") << 502
                                         << "Request failed" << QByteArray("null") << "";
    }
    void replies() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, errorStatus);
        QFETCH(QString, message);
        QFETCH(QByteArray, expected);
        QFETCH(QString, code);
        CannedServer server;
        server.status = status;
        server.body = body;
        mw::HttpApiClient client(server.baseUrl().toStdString());
        try {
            const Json reply = client.get("/anything");
            // Catches a reply returned where an error was due. The reverse, an error on a success
            // row, fails below because its status is compared with 0.
            QCOMPARE(errorStatus, 0);
            QCOMPARE(reply, Json::parse(expected.toStdString()));
        } catch (const mw::ApiError& e) {
            QCOMPARE(e.status, errorStatus);
            QCOMPARE(QString::fromStdString(e.message), message);
            QCOMPARE(e.errors, Json::parse(expected.toStdString()));
            QCOMPARE(QString::fromStdString(e.code.value_or("")), code);
        }
    }

    // Failures that are not the backend's refusal stay what they are.
    void otherFailures() {
        // The status stays 200, so the backend has refused nothing. The unreadable body must give
        // some other exception than ApiError, unlike the 502 page among the rows above.
        CannedServer server;
        server.body = "not json";
        mw::HttpApiClient client(server.baseUrl().toStdString());
        bool apiError = false, other = false;
        try {
            // ApiError is caught first in both attempts, so it is never counted as the other kind.
            client.get("/health");
        } catch (const mw::ApiError&) {
            apiError = true;
        } catch (const std::exception&) {
            other = true;
        }
        QVERIFY(other && !apiError);

        // The port is closed again before use, so no HTTP reply exists and there is no status for
        // an ApiError to carry.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const auto port = closed.serverPort();
        closed.close();
        mw::HttpApiClient unreachable(QStringLiteral("http://127.0.0.1:%1/api").arg(port).toStdString());
        apiError = other = false;
        try {
            unreachable.get("/health");
        } catch (const mw::ApiError&) {
            apiError = true;
        } catch (const std::exception&) {
            other = true;
        }
        QVERIFY(other && !apiError);
    }
};

MIRROWEN_QTEST_MAIN(TestHttpApiClient)
#include "tst_HttpApiClient.moc"
