// RecordingLinkApi.h - a stand-in for the link library that records every call.
//
// Install it with corvane::setLinkApi(&api) (ScopedLinkApi does it for a scope). Each call is
// recorded as one line, "name" or "name(arg,arg)"; calls may come from any thread. Answers are
// the library's success values unless a test sets them.
#pragma once

#include "shell/LinkApi.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

namespace testsupport {

class RecordingLinkApi : public corvane::LinkApi {
public:
    // Recorded calls, in order.
    QStringList calls() const;
    void clear();
    // Lines that start with name (e.g. "getFile").
    QStringList callsNamed(const QString& name) const;

    // The sink handed to sendhWnd (nullptr before).
    const RavhelmSink* sink() const { return m_sink; }

    // Answers.
    bool sendhWndResult = true;
    bool sendAppPathResult = true;
    int sendSmsResult = 0;
    bool modemLinkOn = false;
    int flashPbFileSum = 0;
    int fpbFreeItem = 1;
    int flashSmsResult = 0;
    int smsNumInFlash = 0;
    bool boolResult = true;
    bool deleteQueued = true;  // del and delSms
    // Runs after each call is recorded, on the caller's thread (e.g. to look at the program's
    // state at that moment).
    std::function<void(const QString&)> onCall;
    // Runs inside quit() (e.g. to hold it up or to set a text meanwhile).
    std::function<void()> onQuit;

    bool sendhWnd(const RavhelmSink* sink) override;
    bool sendAppPath(const QString& folder) override;
    void connectInit() override;
    void quit() override;
    void choiceMobile(int platform) override;
    void maskCall() override;
    void disMaskCall() override;
    void deleteFile(const QString& handsetPath) override;
    void getFile(const QString& handsetPath, const QString& fileName, const QString& pcFolder) override;
    void putFile(const QString& handsetPath, const QString& pcPath) override;
    void getList(const QString& handsetFolder) override;
    void getFreeSize() override;
    void openFolder(const QString& folder) override;
    bool utf8ToAscFile(const QString& name, const QString& folder) override;
    bool ascToUtf8File(const QString& name, const QString& folder) override;
    bool isModemLinkOn(const QString& entryName) override;
    void startDialerProcess(const QString& commandLine) override;
    void readPbInSim() override;
    void simSms() override;
    int sendSms(const QString& text, const QString& number) override;
    void readPbIndexFlash() override;
    int getFlashPbFileSum() override;
    bool getFlashPb(int fileNumber) override;
    bool getFlashPbFromFile(int files) override;
    int getFpbFreeItem() override;
    bool addFlashPb(const QString& text, const QString& value, int code, int defaultCode) override;
    bool modFlashPb(const QString& text, const QString& value, int code, int index, int defaultCode) override;
    bool addPbItem(const QString& name, const QString& number, int index) override;
    bool modPbItem(const QString& name, const QString& number, int index) override;
    bool syph(int mode) override;
    bool del(int storage, int index) override;
    void flashSmsInDFile() override;
    int getFlashSms(int from) override;
    int writeFlashSms() override;
    int getSmsNumInFlash(const QString& smstabPath) override;
    bool delSms(int storage, int index) override;
    void imgUploadFile() override;
    void readImgInx() override;
    bool deleteImgFile(int slot) override;
    void syFile(int slot) override;
    void execNextCmd() override;

private:
    void record(const QString& line);

    mutable std::mutex m_mutex;
    QStringList m_calls;
    const RavhelmSink* m_sink = nullptr;
};

// Puts a recording stand-in in place of the library for its lifetime.
class ScopedLinkApi {
public:
    ScopedLinkApi();
    ~ScopedLinkApi();
    RecordingLinkApi& api() { return m_api; }

private:
    RecordingLinkApi m_api;
};

}  // namespace testsupport
