// The single-instance lock (a QLockFile) and the same-user channel (a QLocalServer socket in a
// per-user directory) through which a later start brings the first window forward.
#include "platform/instance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <cerrno>
#include <memory>

namespace talvenor {

namespace {

constexpr int kAnswerTimeoutMs = 500;
constexpr int kPeerTimeoutMs = 2000;
constexpr qsizetype kMaxNameLength = 64;
const QByteArray kRequest = "TALVENOR-RAISE\n";
const QByteArray kReply = "OK\n";

std::unique_ptr<QLockFile> pLock;
QPointer<QLocalServer> pServer;

// The name with everything but letters, digits, '-', '_' and '.' replaced, never "." or "..".
QString SafeName(const std::string& name) {
    QString out;
    for (char c : name.substr(0, kMaxNameLength)) {
        const bool bSafe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        out += bSafe ? QChar(c) : QChar('_');
    }
    if (out.isEmpty() || out.startsWith('.')) out.prepend("talvenor");
    return out;
}

// A directory only this user can enter: the runtime directory, else a private one under the
// temporary directory (refused when someone else made it, or it is a link or open to others).
QString PrivateDir() {
    // Without XDG_RUNTIME_DIR Qt would warn and make its own; ours is checked below.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty() && QDir().mkpath(runtime)) return runtime;
    }

    const QString dir = QDir::tempPath() + "/talvenor-" + QString::number(getuid());
    const QByteArray path = QFile::encodeName(dir);
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return QString();
    struct stat st {};
    if (lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & 077) != 0) {
        return QString();
    }
    return dir;
}

QString ServerPath(const std::string& name) {
    const QString dir = PrivateDir();
    if (dir.isEmpty()) return QString();
    return dir + '/' + SafeName(name) + '-' + QString::number(getuid()) + ".sock";
}

bool PeerIsThisUser(const QLocalSocket* socket) {
    ucred cred{};
    socklen_t n = sizeof cred;
    const int fd = int(socket->socketDescriptor());
    return fd >= 0 && getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &n) == 0 &&
           cred.uid == getuid();
}

// Reads one request from a peer: the exact request brings the window forward; anything else,
// too much, or nothing in time drops the connection.
void ServePeer(QLocalSocket* socket, Hwnd hwnd) {
    if (!PeerIsThisUser(socket)) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    auto* buffer = new QByteArray;
    QObject::connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(kPeerTimeoutMs, socket, [socket] { socket->abort(); });
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, buffer, hwnd] {
        *buffer += socket->read(kRequest.size() + 1 - buffer->size());
        if (!kRequest.startsWith(*buffer)) {
            socket->abort();
            return;
        }
        if (*buffer != kRequest) return;
        BringHostWindowToFront(hwnd);
        socket->write(kReply);
        socket->flush();
        socket->disconnectFromServer();
    });
}

}  // namespace

bool AcquireInstanceLock(const std::string& name) {
    if (pLock) return true;
    const QString dir = PrivateDir();
    if (dir.isEmpty()) return true;  // no place for a lock: run rather than refuse to start
    auto lock = std::make_unique<QLockFile>(dir + '/' + SafeName(name) + ".lock");
    // Only a lock whose owner is gone is stale, however long the owner has been running.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return false;
    pLock = std::move(lock);
    return true;
}

void ReleaseInstanceLock() {
    if (pServer) {
        pServer->close();
        delete pServer.data();
    }
    pLock.reset();
}

bool SignalFirstInstance(const std::string& name) {
    const QString path = ServerPath(name);
    if (path.isEmpty()) return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kAnswerTimeoutMs)) return false;
    socket.write(kRequest);
    if (!socket.waitForBytesWritten(kAnswerTimeoutMs)) return false;
    QByteArray answer;
    while (answer.size() < kReply.size() && socket.waitForReadyRead(kAnswerTimeoutMs))
        answer += socket.read(kReply.size() - answer.size());
    return answer == kReply;
}

void ListenForLaterInstances(const std::string& name, Hwnd hwnd) {
    if (pServer || QCoreApplication::instance() == nullptr) return;
    const QString path = ServerPath(name);
    if (path.isEmpty()) return;
    // Holding the lock makes any socket left at the path a crashed instance's.
    QLocalServer::removeServer(path);
    auto* server = new QLocalServer(QCoreApplication::instance());
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        delete server;
        return;
    }
    QObject::connect(server, &QLocalServer::newConnection, server, [server, hwnd] {
        while (QLocalSocket* socket = server->nextPendingConnection()) ServePeer(socket, hwnd);
    });
    pServer = server;
}

}  // namespace talvenor
