/*
 * Receives the link library's texts and posts through a C-style sink, whose context pointer leads
 * back to the box, and runs the handlers on the box's own thread. Both entry points check
 * accepting, hop threads through runOnOwnThread, then check again before acting. setText1 reaches
 * the current box through g_instance.
 */
#include "shell/Text1Box.h"

#include "connection/Dispatcher.h"
#include "shell/LinkApi.h"

#include <QMetaObject>
#include <QThread>

namespace corvane {

namespace {

Text1Box* g_instance = nullptr;

// Notification words are ASCII; only texts carrying handset content need the GBK tables.
QString notificationText(const char* text) {
    const QByteArray bytes(text ? text : "");
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) return fromGbk(bytes);
    }
    return QString::fromLatin1(bytes);
}

}  // namespace

Text1Box::Text1Box(QObject* parent) : QObject(parent), m_onChange([](const QString& t) { Text1_Change(t); }) {
    setObjectName(QStringLiteral("Text1"));
    m_sink.context = this;
    m_sink.set_text = &Text1Box::setTextFromLibrary;
    m_sink.post = &Text1Box::postFromLibrary;
    // The first box created stays the program's box; a later one does not replace it.
    if (!g_instance) g_instance = this;
}

Text1Box::~Text1Box() {
    m_accepting.store(false);
    if (g_instance == this) g_instance = nullptr;
}

Text1Box* Text1Box::instance() { return g_instance; }

void Text1Box::setText(const QString& text) {
    if (text == m_text) return;
    // Stored before the handler runs, so a nested setText compares against the new text.
    m_text = text;
    if (m_onChange) m_onChange(text);
}

void Text1Box::runOnOwnThread(const std::function<void()>& work) {
    // Queuing to the own thread and waiting for it would deadlock, hence the direct call.
    if (QThread::currentThread() == thread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(this, work, Qt::BlockingQueuedConnection);
}

void Text1Box::setTextFromLibrary(void* context, const char* text) {
    auto* box = static_cast<Text1Box*>(context);
    if (!box || !box->accepting()) return;
    const QString converted = notificationText(text);
    box->runOnOwnThread([box, converted] {
        // The box may have stopped accepting while the call waited in the queue.
        if (box->accepting()) box->setText(converted);
    });
}

void Text1Box::postFromLibrary(void* context, unsigned message, unsigned commandId, int isProgress,
                               const void* block) {
    auto* box = static_cast<Text1Box*>(context);
    if (!box || !box->accepting()) return;
    box->runOnOwnThread([box, message, commandId, isProgress, block] {
        if (box->accepting() && box->m_onPost) box->m_onPost(message, commandId, isProgress, block);
    });
}

void setText1(const QString& text) {
    if (g_instance) g_instance->setText(text);
}

}  // namespace corvane
