// DispatchFakes.h - a recording stand-in for the main window, for tests of the connection and
// dispatch rules (the library's stand-in is RecordingLinkApi). It records its calls as short
// strings in order.
#pragma once

#include "connection/LinkWindow.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

namespace testsupport {

// Records what the dispatcher asks of the main window. setText1 behaves like the hidden box:
// a different text runs onTextChanged (the dispatcher, nested). Posted work waits in a queue
// until the test runs it, as the event loop would after the handler returned.
class RecordingLinkWindow final : public corvane::LinkWindow {
public:
    QStringList actions;
    QString text1;
    std::function<void(const QString&)> onTextChanged;
    std::deque<std::function<void()>> posted;
    // Questions waiting for an answer, in the order asked.
    std::deque<std::function<void(bool)>> questions;
    bool timer1Running = false;
    int timer1Interval = 0;

    void setText1(const QString& text) override {
        actions << "text1:" + text;
        if (text == text1) return;
        text1 = text;
        if (onTextChanged) onTextChanged(text);
    }
    void setStatus(const QString& t) override { actions << "status:" + t; }
    void hideNoticeLabel() override { actions << "hideNoticeLabel"; }
    void hideMainProgressBar() override { actions << "hideMainProgressBar"; }
    void procConnectOnly() override { actions << "connectOnly"; }
    void showMessage(const QString& t) override { actions << "message:" + t; }
    void askOkCancel(const QString& t, std::function<void(bool)> answered) override {
        actions << "ask:" + t;
        questions.push_back(std::move(answered));
    }
    void showProgressWindow() override { actions << "showProgress"; }
    void startTimer1(int ms) override {
        actions << QString("startTimer1(%1)").arg(ms);
        timer1Running = true;
        timer1Interval = ms;
    }
    void stopTimer1() override {
        actions << "stopTimer1";
        timer1Running = false;
    }
    void closeBackupProgress() override { actions << "closeBackupProgress"; }
    void hideOtherWindows() override { actions << "hideOtherWindows"; }
    void unloadOtherWindows() override { actions << "unloadOtherWindows"; }
    void procPBdelall() override { actions << "procPBdelall"; }
    void clearPageList() override { actions << "clearPageList"; }
    void procPhoneBook() override { actions << "procPhoneBook"; }
    void procSMS() override { actions << "procSMS"; }
    void openPage(int page) override { actions << QString("openPage(%1)").arg(page); }
    void procExec(int kind) override { actions << QString("procExec(%1)").arg(kind); }
    void startReadNewSms() override { actions << "startReadNewSms"; }
    void post(std::function<void()> fn) override {
        actions << "post";
        posted.push_back(std::move(fn));
    }

    // Runs the posted work as the event loop would, including work posted meanwhile.
    void runPosted() {
        while (!posted.empty()) {
            auto fn = std::move(posted.front());
            posted.pop_front();
            fn();
        }
    }
    void answer(bool ok) {
        auto fn = std::move(questions.front());
        questions.pop_front();
        fn(ok);
    }
};

}  // namespace testsupport
