#include "shell/LinkApi.h"

#include "ravhelm.h"

#include <QStringList>

#include <memory>

namespace corvane {

// The library converts 0-ended texts, so each piece between two zero characters goes through
// it alone and the zeros are put back: a text or a file that holds one keeps what follows it.
QByteArray toGbk(const QString& text) {
    QByteArray out;
    const QStringList pieces = text.split(QChar(0));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0) out += '\0';
        if (pieces[i].isEmpty()) continue;
        std::unique_ptr<char[]> gbk(CUcs2::Utf8ToAsc(pieces[i].toUtf8().constData()));
        if (gbk) out += gbk.get();
    }
    return out;
}

// A GBK trail byte is never 0, so a zero byte always stands for itself.
QString fromGbk(const QByteArray& bytes) {
    QString out;
    const QList<QByteArray> pieces = bytes.split('\0');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0) out += QChar(0);
        if (pieces[i].isEmpty()) continue;
        std::unique_ptr<char[]> utf8(CUcs2::AscToUtf8(pieces[i].constData()));
        if (utf8) out += QString::fromUtf8(utf8.get());
    }
    return out;
}

namespace {

QByteArray pcPath(const QString& path) { return path.toUtf8(); }

class RealLinkApi final : public LinkApi {
public:
    bool sendhWnd(const RavhelmSink* sink) override { return SendhWnd(sink) == 1; }
    bool sendAppPath(const QString& folder) override {
        uint8_t out[3] = {};
        return SendAppPath(pcPath(folder).constData(), out) == 1;
    }
    void connectInit() override { ConnectInit(); }
    void quit() override { VBQuit(); }
    void choiceMobile(int platform) override { VBChoiceMobile(platform); }

    void maskCall() override { VBMaskCall(); }
    void disMaskCall() override { VBDISMaskCall(); }
    void deleteFile(const QString& handsetPath) override { VBDeleteFile(toGbk(handsetPath).constData()); }
    void getFile(const QString& handsetPath, const QString& fileName, const QString& pcFolder) override {
        VBGetFile(toGbk(handsetPath).constData(), pcPath(fileName).constData(), pcPath(pcFolder).constData());
    }
    void putFile(const QString& handsetPath, const QString& path) override {
        VBPutFile(toGbk(handsetPath).constData(), pcPath(path).constData());
    }
    void getList(const QString& handsetFolder) override { VBGetList(0, toGbk(handsetFolder).constData()); }
    void getFreeSize() override { VBGetFreeSize(); }

    void openFolder(const QString& folder) override { VBWInExec(pcPath(folder).constData()); }
    bool utf8ToAscFile(const QString& name, const QString& folder) override {
        return VBUtf8ToAscFile("", pcPath(name).constData(), pcPath(folder).constData()) == 1;
    }
    bool ascToUtf8File(const QString& name, const QString& folder) override {
        return VBAscToUtf8File("", pcPath(name).constData(), pcPath(folder).constData()) == 1;
    }
    bool isModemLinkOn(const QString& entryName) override {
        return VBIsModemLinkOn(toGbk(entryName).constData()) == 1;
    }
    void startDialerProcess(const QString& commandLine) override {
        VBStartDialerProcess(pcPath(commandLine).constData());
    }

    void readPbInSim() override { VBReadPBinSIM(); }
    void simSms() override { VBSimSMS(); }
    int sendSms(const QString& text, const QString& number) override {
        return VBSendSMS(toGbk(text).constData(), toGbk(number).constData(), 0);
    }

    void readPbIndexFlash() override { VBReadPBindxFlash(); }
    int getFlashPbFileSum() override { return VBGetFlashPBFileSum(); }
    bool getFlashPb(int fileNumber) override { return VBGetFlashPB(fileNumber) == 1; }
    bool getFlashPbFromFile(int files) override { return VBGetFlashPBFromFile(files) == 1; }
    int getFpbFreeItem() override { return VBGetFPBFreeItem(); }
    bool addFlashPb(const QString& text, const QString& value, int code, int defaultCode) override {
        return VBADDFlashPB(toGbk(text).constData(), toGbk(value).constData(), code, defaultCode) == 1;
    }
    bool modFlashPb(const QString& text, const QString& value, int code, int index, int defaultCode) override {
        return VBModFlashPB(toGbk(text).constData(), toGbk(value).constData(), code, index, defaultCode) == 1;
    }
    bool addPbItem(const QString& name, const QString& number, int index) override {
        return VBAddPBItem(toGbk(name).constData(), toGbk(number).constData(), index) == 1;
    }
    bool modPbItem(const QString& name, const QString& number, int index) override {
        return VBModPBItem(toGbk(name).constData(), toGbk(number).constData(), index);
    }
    bool syph(int mode) override { return VBSYPH("", "", mode) == 1; }
    bool del(int storage, int index) override { return VBDEL("", storage, index) == 1; }

    void flashSmsInDFile() override { VBFlashSMSInDFile(); }
    int getFlashSms(int from) override { return VBGetFlashSMS(from); }
    int writeFlashSms() override { return VBWriteFlashSMS(0); }
    int getSmsNumInFlash(const QString& smstabPath) override {
        return VBGetSMSNumInFlash(pcPath(smstabPath).constData());
    }
    bool delSms(int storage, int index) override { return VBDELSMS("", storage, index) == 1; }

    void imgUploadFile() override { VBIMGUploadFile(); }
    void readImgInx() override { VBReadImgInx(); }
    bool deleteImgFile(int slot) override { return VBDeleteImgFile(slot) == 1; }
    void syFile(int slot) override { VBSyFile(slot); }
    void execNextCmd() override { VBExecNextCMD(); }
};

LinkApi* g_override = nullptr;

}  // namespace

LinkApi& realLinkApi() {
    static RealLinkApi api;
    return api;
}

LinkApi& linkApi() { return g_override ? *g_override : realLinkApi(); }

void setLinkApi(LinkApi* api) { g_override = api; }

}  // namespace corvane
