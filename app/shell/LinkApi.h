// LinkApi.h - the program's one door to the link library.
//
// Pages and the dispatcher call the library only through this interface, so tests can put a
// recording stand-in in its place. Texts are QString here; the real implementation converts
// them at this edge: handset paths and texts to GBK (the library converts handset paths on to
// UTF-8), PC paths to UTF-8.
#pragma once

#include <QString>
#include <cstdint>

struct RavhelmSink;

namespace corvane {

class LinkApi {
public:
    virtual ~LinkApi() = default;

    // Start, stop, connection.
    virtual bool sendhWnd(const RavhelmSink* sink) = 0;
    virtual bool sendAppPath(const QString& folder) = 0;
    virtual void connectInit() = 0;
    virtual void quit() = 0;
    virtual void choiceMobile(int platform) = 0;

    // Plain commands and files.
    virtual void maskCall() = 0;
    virtual void disMaskCall() = 0;
    virtual void deleteFile(const QString& handsetPath) = 0;
    virtual void getFile(const QString& handsetPath, const QString& fileName, const QString& pcFolder) = 0;
    virtual void putFile(const QString& handsetPath, const QString& pcPath) = 0;
    virtual void getList(const QString& handsetFolder) = 0;
    virtual void getFreeSize() = 0;

    // Services on the caller's thread.
    virtual void openFolder(const QString& folder) = 0;
    virtual bool utf8ToAscFile(const QString& name, const QString& folder) = 0;
    virtual bool ascToUtf8File(const QString& name, const QString& folder) = 0;
    virtual bool isModemLinkOn(const QString& entryName) = 0;
    virtual void startDialerProcess(const QString& commandLine) = 0;

    // SIM and SMS.
    virtual void readPbInSim() = 0;
    virtual void simSms() = 0;
    virtual int sendSms(const QString& text, const QString& number) = 0; // 0 queued, 1, 2

    // Handset phonebook store.
    virtual void readPbIndexFlash() = 0;
    virtual int getFlashPbFileSum() = 0;
    virtual bool getFlashPb(int fileNumber) = 0;
    virtual bool getFlashPbFromFile(int files) = 0;
    virtual int getFpbFreeItem() = 0;
    virtual bool addFlashPb(const QString& text, const QString& value, int code, int defaultCode) = 0;
    virtual bool modFlashPb(const QString& text, const QString& value, int code, int index, int defaultCode) = 0;
    virtual bool addPbItem(const QString& name, const QString& number, int index) = 0;
    virtual bool modPbItem(const QString& name, const QString& number, int index) = 0;
    virtual bool syph(int mode) = 0;
    // Queues the removal of a contact (del) or a message (delSms): true when queued, and its
    // answer then comes as a result block; false when the library refused storage or index.
    virtual bool del(int storage, int index) = 0;

    // Handset SMS store.
    virtual void flashSmsInDFile() = 0;
    virtual int getFlashSms(int from) = 0;
    virtual int writeFlashSms() = 0;
    virtual int getSmsNumInFlash(const QString& smstabPath) = 0;
    virtual bool delSms(int storage, int index) = 0;

    // Picture slots and the command chain.
    virtual void imgUploadFile() = 0;            // fetches the handset's picture index
    virtual void readImgInx() = 0;               // its texts come before this returns
    virtual bool deleteImgFile(int slot) = 0;    // false when no whole index was fetched
    virtual void syFile(int slot) = 0;
    virtual void execNextCmd() = 0;
};

// The library itself.
LinkApi& realLinkApi();

// The interface in use: the library unless a test has put a stand-in in its place.
LinkApi& linkApi();
void setLinkApi(LinkApi* api); // nullptr puts the library back

// GBK <-> QString, through the library's own tables (the one place where text changes form).
// Every character is kept, a zero one included: one GBK has no place for travels in GB18030's
// four-byte form, which fromGbk reads back; only a lone surrogate becomes "?".
QByteArray toGbk(const QString& text);
QString fromGbk(const QByteArray& bytes);

// True when GBK itself holds every character of the text (none needs the four-byte form): what a
// plain GBK file, or a handset that takes only GBK's characters, can carry.
bool gbkHolds(const QString& text);

}  // namespace corvane
