// DispatchTextBridge.h - a RavhelmSink for program tests that behaves like the program's
// notification box: the library's texts are handed to the user-interface thread, the library's
// thread waits until the handler has run, and the handler runs only when the text changes.
// Header-only: the testsupport library does not link Qt.
#pragma once

#include "ravhelm.h"
#include "shell/LinkApi.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace testsupport {

class DispatchTextBridge {
public:
    explicit DispatchTextBridge(std::function<void(const QString&)> onChange) : m_onChange(std::move(onChange)) {
        m_sink.context = this;
        m_sink.set_text = &DispatchTextBridge::setTextFromLibrary;
        m_sink.post = nullptr;
    }

    const RavhelmSink* sink() const { return &m_sink; }

    // The program sets the box itself (on the UI thread).
    void setText(const QString& text) {
        if (text == m_text) return;
        m_text = text;
        m_onChange(text);
    }
    const QString& text() const { return m_text; }

    // From now on texts are dropped at once, so the library never waits on a closing program.
    void close() { m_closing = true; }

private:
    struct Handoff {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
    };

    static void setTextFromLibrary(void* context, const char* raw) {
        auto* self = static_cast<DispatchTextBridge*>(context);
        if (self->m_closing) return;
        const QString text = corvane::fromGbk(QByteArray(raw));
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || QThread::currentThread() == app->thread()) {
            self->setText(text);
            return;
        }
        auto handoff = std::make_shared<Handoff>();
        QMetaObject::invokeMethod(
            app,
            [self, text, handoff] {
                if (!self->m_closing) self->setText(text);
                std::lock_guard<std::mutex> lock(handoff->mutex);
                handoff->finished = true;
                handoff->done.notify_all();
            },
            Qt::QueuedConnection);
        std::unique_lock<std::mutex> lock(handoff->mutex);
        while (!handoff->finished && !self->m_closing) handoff->done.wait_for(lock, std::chrono::milliseconds(50));
    }

    RavhelmSink m_sink{};
    std::function<void(const QString&)> m_onChange;
    QString m_text;
    std::atomic<bool> m_closing{false};
};

}  // namespace testsupport
