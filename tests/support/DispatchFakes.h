// DispatchFakes.h - recording stand-ins for the library and the main window, for tests of the
// connection and dispatch rules. Each records its calls as short strings in order.
#pragma once

#include "connection/LinkWindow.h"
#include "shell/LinkApi.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

namespace testsupport {

// Records every library call as its name and arguments, e.g. "getList(/app3/picture)".
class DispatchRecordingLinkApi final : public corvane::LinkApi {
public:
    QStringList calls;
    bool modemLinkOn = false;

    bool sendhWnd(const RavhelmSink*) override { return rec("sendhWnd"), true; }
    bool sendAppPath(const QString& f) override { return rec("sendAppPath(" + f + ")"), true; }
    void connectInit() override { rec("connectInit"); }
    void quit() override { rec("quit"); }
    void choiceMobile(int p) override { rec(QString("choiceMobile(%1)").arg(p)); }
    void maskCall() override { rec("maskCall"); }
    void disMaskCall() override { rec("disMaskCall"); }
    void deleteFile(const QString& p) override { rec("deleteFile(" + p + ")"); }
    void getFile(const QString& p, const QString& n, const QString& f) override { rec("getFile(" + p + "," + n + "," + f + ")"); }
    void putFile(const QString& h, const QString& p) override { rec("putFile(" + h + "," + p + ")"); }
    void getList(const QString& f) override { rec("getList(" + f + ")"); }
    void getFreeSize() override { rec("getFreeSize"); }
    void openFolder(const QString& f) override { rec("openFolder(" + f + ")"); }
    bool utf8ToAscFile(const QString&, const QString&) override { return rec("utf8ToAscFile"), true; }
    bool ascToUtf8File(const QString&, const QString&) override { return rec("ascToUtf8File"), true; }
    bool isModemLinkOn(const QString& e) override { return rec("isModemLinkOn(" + e + ")"), modemLinkOn; }
    void startDialerProcess(const QString&) override { rec("startDialerProcess"); }
    void readPbInSim() override { rec("readPbInSim"); }
    void simSms() override { rec("simSms"); }
    int sendSms(const QString&, const QString&) override { return rec("sendSms"), 0; }
    void readPbIndexFlash() override { rec("readPbIndexFlash"); }
    int getFlashPbFileSum() override { return rec("getFlashPbFileSum"), 0; }
    bool getFlashPb(int) override { return rec("getFlashPb"), true; }
    bool getFlashPbFromFile(int) override { return rec("getFlashPbFromFile"), true; }
    int getFpbFreeItem() override { return rec("getFpbFreeItem"), 0; }
    bool addFlashPb(const QString&, const QString&, int, int) override { return rec("addFlashPb"), true; }
    bool modFlashPb(const QString&, const QString&, int, int, int) override { return rec("modFlashPb"), true; }
    bool addPbItem(const QString&, const QString&, int) override { return rec("addPbItem"), true; }
    bool modPbItem(const QString&, const QString&, int) override { return rec("modPbItem"), true; }
    bool syph(int) override { return rec("syph"), true; }
    void del(int, int) override { rec("del"); }
    void flashSmsInDFile() override { rec("flashSmsInDFile"); }
    int getFlashSms(int) override { return rec("getFlashSms"), 0; }
    int writeFlashSms() override { return rec("writeFlashSms"), 0; }
    int getSmsNumInFlash(const QString&) override { return rec("getSmsNumInFlash"), 0; }
    void delSms(int, int) override { rec("delSms"); }
    void syFile(int) override { rec("syFile"); }
    void execNextCmd() override { rec("execNextCmd"); }

private:
    void rec(const QString& call) { calls << call; }
};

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
