// Text1Box.h - the hidden notification box Text1.
//
// The link library reports every step by setting the box's text through a RavhelmSink. The
// library calls set_text on its own thread; the box carries the text over to the user-interface
// thread and returns only after the handler ran there (a call already on that thread runs at
// once). Like a text box, it runs its change handler (Text1_Change) only when the text changes:
// setting the same text again is no change, an empty text after another one is.
//
// Once the program begins to exit, the box stops accepting texts: a set returns at once without
// waiting, so the library can never block on a program that is closing.
#pragma once

#include "ravhelm.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

namespace corvane {

class Text1Box final : public QObject {
    Q_OBJECT
public:
    using ChangeHandler = std::function<void(const QString&)>;
    // message is RAVHELM_WM_LINK_RESULT or RAVHELM_WM_LINK_LOST; commandId the request's
    // command id; block as the library gave it, valid only during the call.
    using PostHandler = std::function<void(unsigned message, unsigned commandId, int isProgress, const void* block)>;

    // The box belongs to the thread that creates it (the user-interface thread).
    explicit Text1Box(QObject* parent = nullptr);
    ~Text1Box() override;

    // The sink for SendhWnd; valid as long as the box lives.
    const RavhelmSink* sink() const { return &m_sink; }

    QString text() const { return m_text; }
    // The program's own sets (user-interface thread): same rule, the handler runs nested.
    void setText(const QString& text);

    void setChangeHandler(ChangeHandler handler) { m_onChange = std::move(handler); }
    void setPostHandler(PostHandler handler) { m_onPost = std::move(handler); }
    const PostHandler& postHandler() const { return m_onPost; }

    // From now on sets from the library are ignored and return at once.
    void stopAccepting() { m_accepting.store(false); }
    bool accepting() const { return m_accepting.load(); }

    // The program's box, set by the main window; nullptr when there is none.
    static Text1Box* instance();

private:
    static void setTextFromLibrary(void* context, const char* text);
    static void postFromLibrary(void* context, unsigned message, unsigned commandId, int isProgress,
                                const void* block);
    void runOnOwnThread(const std::function<void()>& work);

    RavhelmSink m_sink{};
    QString m_text;
    std::atomic<bool> m_accepting{true};
    ChangeHandler m_onChange;
    PostHandler m_onPost;
};

// Sets the program's Text1 (user-interface thread); nothing when there is no box.
void setText1(const QString& text);

}  // namespace corvane
