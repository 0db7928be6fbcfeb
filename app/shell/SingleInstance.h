// SingleInstance.h - refuses a second running copy of the program for the same user.
#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace corvane {

class SingleInstance {
public:
    // Lock file in the runtime folder ($XDG_RUNTIME_DIR, else the temporary folder).
    SingleInstance();
    explicit SingleInstance(const QString& lockPath);

    // True when this is the only running copy; the lock is held until destruction. A lock left
    // by a copy that died is taken over.
    bool acquire();

private:
    std::unique_ptr<QLockFile> m_lock;
};

}  // namespace corvane
