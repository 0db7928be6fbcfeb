/*
 * Keeps a second copy of the program out by holding a QLockFile for as long as the object lives.
 */
#include "shell/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace corvane {

namespace {

QString defaultLockPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return folder + "/corvane.lock";
}

}  // namespace

SingleInstance::SingleInstance() : SingleInstance(defaultLockPath()) {}

SingleInstance::SingleInstance(const QString& lockPath) : m_lock(std::make_unique<QLockFile>(lockPath)) {
    m_lock->setStaleLockTime(0);  // only a dead owner makes a lock stale
}

// The zero timeout makes a second copy get its answer at once instead of waiting for the first.
bool SingleInstance::acquire() { return m_lock->tryLock(0); }

}  // namespace corvane
