/*
 * Sends each job over a connection of its own: check the port, connect, write, flush, close. Once
 * connected, send() collects a failure as text instead of throwing at once, so that every outcome
 * passes through the same closing of the socket before a PrintError is raised.
 */
#include "output/printer/NetworkPrinter.h"

#include "i18n/Translation.h"
#include "output/printer/PrintError.h"

#include <QElapsedTimer>
#include <QTcpSocket>

namespace mw {

namespace {

// Waits until everything written has left the socket, the whole wait bounded by the time-out.
bool flushWithin(QTcpSocket& socket, int timeoutMs) {
    // waitForBytesWritten() may return after only part of the data has gone, so it is called again
    // with the time that remains: with a limit of 30000 ms and 12000 already spent, the next wait
    // gets 18000. A printer that takes data in trickles therefore cannot stretch the total.
    QElapsedTimer clock;
    clock.start();
    while (socket.bytesToWrite() > 0) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0 || !socket.waitForBytesWritten(static_cast<int>(left)))
            return false;
    }
    return true;
}

// The socket's error in words of the interface language: Qt's own texts are English.
QString socketErrorText(const QTcpSocket& socket) {
    switch (socket.error()) {
        case QAbstractSocket::ConnectionRefusedError:
            return mw::tr("the connection was refused");
        case QAbstractSocket::RemoteHostClosedError:
            return mw::tr("the other side closed the connection");
        case QAbstractSocket::HostNotFoundError:
            return mw::tr("the address was not found");
        case QAbstractSocket::NetworkError:
            return mw::tr("the network cannot be reached");
        case QAbstractSocket::SocketTimeoutError:
            return mw::tr("the connection timed out");
        case QAbstractSocket::SocketAccessError:
        case QAbstractSocket::SocketResourceError:
            return mw::tr("the system did not allow the connection");
        default:
            return mw::tr("a network error");
    }
}

}  // namespace

void NetworkPrinter::send(const QByteArray& job) {
    const QString where = host_ + QLatin1Char(':') + QString::number(port_);
    // A port stored before ports were checked must never wrap round to another one.
    if (port_ < 1 || port_ > 65535)
        throw PrintError(QStringLiteral("The printer port ") + QString::number(port_) +
                         QStringLiteral(" is not a port from 1 to 65535."));
    QTcpSocket socket;
    // The range check above has to come first: the cast would turn 65537 into port 1.
    socket.connectToHost(host_, static_cast<quint16>(port_));
    if (!socket.waitForConnected(connectTimeoutMs_)) {
        // The error is read before abort() touches the socket, so it still describes the failed
        // connection attempt.
        const QString reason = socketErrorText(socket);
        const bool timedOut = socket.error() == QAbstractSocket::SocketTimeoutError;
        socket.abort();
        if (timedOut)
            throw PrintError(
                mw::tr("The printer at {where} did not answer.", {{"where", where.toStdString()}}));
        throw PrintError(mw::tr("Cannot reach the printer at {where} ({reason}).",
                                {{"where", where.toStdString()}, {"reason", reason.toStdString()}}));
    }

    QString failure;
    // write() may accept fewer bytes than offered, so done advances by what was taken and the rest
    // is offered again. An empty job skips the loop and only connects and closes.
    for (qint64 done = 0; done < job.size() && failure.isEmpty();) {
        const qint64 n = socket.write(job.constData() + done, job.size() - done);
        if (n < 0)
            failure = socketErrorText(socket);
        else
            done += n;
    }
    if (failure.isEmpty() && !flushWithin(socket, writeTimeoutMs_)) {
        // When flushWithin() gives up because its own clock ran out, the socket may have recorded
        // no error, which reads as UnknownSocketError. That is reported as a stalled printer, like
        // a time-out.
        failure = socket.error() == QAbstractSocket::SocketTimeoutError ||
                          socket.error() == QAbstractSocket::UnknownSocketError
                      ? mw::tr("the printer stopped taking data")
                      : socketErrorText(socket);
    }

    // An orderly close is tried only after a full flush. The state is checked first because the
    // socket may already be disconnected, and the result of the wait is ignored since the data has
    // left by then.
    if (failure.isEmpty()) {
        socket.disconnectFromHost();
        if (socket.state() != QAbstractSocket::UnconnectedState)
            socket.waitForDisconnected(writeTimeoutMs_);
    }
    // After a failure this discards what is still buffered; part of the job may already have
    // reached the printer.
    socket.abort();
    if (!failure.isEmpty())
        throw PrintError(mw::tr("The printer at {where} did not take the whole job ({reason}).",
                                {{"where", where.toStdString()}, {"reason", failure.toStdString()}}));
}

}  // namespace mw
