/*
 * Keeps one running program per user. The first process takes a lock file in the temporary folder
 * and listens on a local server of the same name. A later process fails to take the lock, connects
 * to that server, writes one line and gets false from Acquire.
 */
#include "ui/single_instance.h"

#include <unistd.h>

#include <QDir>
#include <QLocalSocket>

namespace tarvo::ui {

namespace {
constexpr int kWaitMs = 2000;
}

TSingleInstance::TSingleInstance()
    : name_(QString("TarvoKVRLaboratoryApplication-%1").arg(::getuid())),
      lock_(std::make_unique<QLockFile>(QDir::temp().filePath(name_ + ".lock"))) {
  lock_->setStaleLockTime(0);  // a lock left by a crashed program is taken over
}

bool TSingleInstance::Acquire() {
  // This waits up to 100 ms for the lock. Whether or not the connection succeeds within kWaitMs,
  // this branch returns false.
  if (!lock_->tryLock(100)) {
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (socket.waitForConnected(kWaitMs)) {
      socket.write("activate\n");
      socket.waitForBytesWritten(kWaitMs);
      socket.disconnectFromServer();
    }
    return false;
  }
  // The socket name is cleared only while holding the lock, so no live program's server is
  // removed.
  QLocalServer::removeServer(name_);  // a socket file left by a crashed program
  QObject::connect(&server_, &QLocalServer::newConnection, [this] {
    // Each pending connection calls activate_ once. What the client wrote is never read, so any
    // connection counts as a request to come to the front.
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      if (activate_) activate_();
    }
  });
  server_.listen(name_);
  return true;
}

}  // namespace tarvo::ui
