#include "shell/LinkApi.h"

#include "shell/LinkResultRouter.h"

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

bool gbkHolds(const QString& text) {
    const QByteArray gbk = toGbk(text);
    if (fromGbk(gbk) != text) return false;
    // GBK's trail bytes are 0x40 and up: a lead byte before a digit starts a four-byte form.
    for (qsizetype i = 0; i + 1 < gbk.size(); ++i) {
        const auto byte = static_cast<unsigned char>(gbk[i]);
        if (byte < 0x81 || byte > 0xFE) continue;
        const auto next = static_cast<unsigned char>(gbk[i + 1]);
        if (next >= '0' && next <= '9') return false;
        ++i;
    }
    return true;
}

namespace {

QByteArray pcPath(const QString& path) { return path.toUtf8(); }

// The library reads a 0-ended text: a handset path holding a zero character would name another
// file, so it goes as an empty path, which the library refuses with a failed result.
QByteArray handsetPath(const QString& path) {
    const QByteArray gbk = toGbk(path);
    return gbk.contains('\0') ? QByteArray() : gbk;
}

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
    void deleteFile(const QString& handsetPath) override { VBDeleteFile(corvane::handsetPath(handsetPath).constData()); }
    void getFile(const QString& handsetPath, const QString& fileName, const QString& pcFolder) override {
        VBGetFile(corvane::handsetPath(handsetPath).constData(), pcPath(fileName).constData(), pcPath(pcFolder).constData());
    }
    void putFile(const QString& handsetPath, const QString& path) override {
        VBPutFile(corvane::handsetPath(handsetPath).constData(), pcPath(path).constData());
    }
    void getList(const QString& handsetFolder) override { VBGetList(0, handsetPath(handsetFolder).constData()); }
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
        // A text cut at a zero character is not the text the user sends: refused, as an empty one.
        if (text.contains(QChar(0)) || number.contains(QChar(0))) return 1;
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

LinkApi& target() { return g_override ? *g_override : realLinkApi(); }

// The door every call of the program goes through: it hands the call on to the library (or
// the stand-in a test put in its place) and registers each request the call queued with the
// result router, in the order the library will run them. What each export queues is the
// library's documented behaviour: VBGetFlashPB queues nothing for an index without files (the
// read asks only for files the index names), VBADDFlashPB and VBModFlashPB queue the record's
// put with the closing code only, VBGetFlashSMS queues a fetch when it answers a slot.
// VBExecNextCMD posts the next step of a picture chain, which only VBDownPicFile prepares; the
// program calls neither, so it registers nothing.
class RoutedLinkApi final : public LinkApi {
    static constexpr int kRecordCloseCode = 40;  // the code that ends a record and queues its put
    static bool isTrue(bool queued) { return queued; }

    template <typename Call>
    static void queued(int commandId, Call call, const QString& subject = {}) {
        linkResultRouter().beginCall();
        call();
        linkResultRouter().registerQueued(commandId, subject);
    }
    template <typename Call, typename Queued>
    static auto queuedIf(int commandId, Call call, Queued wasQueued) {
        linkResultRouter().beginCall();
        const auto answer = call();
        if (wasQueued(answer)) linkResultRouter().registerQueued(commandId);
        return answer;
    }

public:
    bool sendhWnd(const RavhelmSink* sink) override { return target().sendhWnd(sink); }
    bool sendAppPath(const QString& folder) override { return target().sendAppPath(folder); }
    void connectInit() override { queued(RAVHELM_CMD_CONNECT, [] { target().connectInit(); }); }
    void quit() override { target().quit(); }
    void choiceMobile(int platform) override { target().choiceMobile(platform); }

    void maskCall() override { queued(RAVHELM_CMD_AT, [] { target().maskCall(); }); }
    void disMaskCall() override { queued(RAVHELM_CMD_AT, [] { target().disMaskCall(); }); }
    void deleteFile(const QString& handsetPath) override {
        queued(RAVHELM_CMD_REMOVE, [&] { target().deleteFile(handsetPath); });
    }
    void getFile(const QString& handsetPath, const QString& fileName, const QString& pcFolder) override {
        queued(RAVHELM_CMD_UPLOAD_FILE, [&] { target().getFile(handsetPath, fileName, pcFolder); });
    }
    void putFile(const QString& handsetPath, const QString& pcPath) override {
        queued(RAVHELM_CMD_DWLOAD_FILE, [&] { target().putFile(handsetPath, pcPath); }, handsetPath);
    }
    void getList(const QString& handsetFolder) override {
        queued(RAVHELM_CMD_GET_DIR_LIST, [&] { target().getList(handsetFolder); });
    }
    void getFreeSize() override { queued(RAVHELM_CMD_FREE_SIZE, [] { target().getFreeSize(); }); }

    void openFolder(const QString& folder) override { target().openFolder(folder); }
    bool utf8ToAscFile(const QString& name, const QString& folder) override {
        return target().utf8ToAscFile(name, folder);
    }
    bool ascToUtf8File(const QString& name, const QString& folder) override {
        return target().ascToUtf8File(name, folder);
    }
    bool isModemLinkOn(const QString& entryName) override { return target().isModemLinkOn(entryName); }
    void startDialerProcess(const QString& commandLine) override { target().startDialerProcess(commandLine); }

    void readPbInSim() override { queued(RAVHELM_CMD_GET_SIM_PHONEBOOK, [] { target().readPbInSim(); }); }
    void simSms() override { queued(RAVHELM_CMD_GET_SIM_SMS, [] { target().simSms(); }); }
    int sendSms(const QString& text, const QString& number) override {
        return queuedIf(RAVHELM_CMD_SEND_SMS, [&] { return target().sendSms(text, number); },
                        [](int answer) { return answer == 0; });
    }

    void readPbIndexFlash() override { queued(RAVHELM_CMD_UPLOAD_FILE, [] { target().readPbIndexFlash(); }); }
    int getFlashPbFileSum() override { return target().getFlashPbFileSum(); }
    bool getFlashPb(int fileNumber) override {
        return queuedIf(RAVHELM_CMD_UPLOAD_FILE, [&] { return target().getFlashPb(fileNumber); }, isTrue);
    }
    bool getFlashPbFromFile(int files) override { return target().getFlashPbFromFile(files); }
    int getFpbFreeItem() override { return target().getFpbFreeItem(); }
    bool addFlashPb(const QString& text, const QString& value, int code, int defaultCode) override {
        return queuedIf(RAVHELM_CMD_DWLOAD_FILE, [&] { return target().addFlashPb(text, value, code, defaultCode); },
                        [code](bool queued) { return queued && code == kRecordCloseCode; });
    }
    bool modFlashPb(const QString& text, const QString& value, int code, int index, int defaultCode) override {
        return queuedIf(RAVHELM_CMD_DWLOAD_FILE,
                        [&] { return target().modFlashPb(text, value, code, index, defaultCode); },
                        [code](bool queued) { return queued && code == kRecordCloseCode; });
    }
    bool addPbItem(const QString& name, const QString& number, int index) override {
        return queuedIf(RAVHELM_CMD_DWLOAD_FILE, [&] { return target().addPbItem(name, number, index); }, isTrue);
    }
    bool modPbItem(const QString& name, const QString& number, int index) override {
        return queuedIf(RAVHELM_CMD_DWLOAD_FILE, [&] { return target().modPbItem(name, number, index); }, isTrue);
    }
    bool syph(int mode) override { return queuedIf(RAVHELM_CMD_SYPH, [&] { return target().syph(mode); }, isTrue); }
    bool del(int storage, int index) override {
        return queuedIf(RAVHELM_CMD_SYPH, [&] { return target().del(storage, index); }, isTrue);
    }

    void flashSmsInDFile() override { queued(RAVHELM_CMD_UPLOAD_FILE, [] { target().flashSmsInDFile(); }); }
    int getFlashSms(int from) override {
        constexpr int kNoneLeft = 1000;  // 1000 and 10000 queue nothing
        return queuedIf(RAVHELM_CMD_UPLOAD_FILE, [&] { return target().getFlashSms(from); },
                        [](int slot) { return slot >= 0 && slot < kNoneLeft; });
    }
    int writeFlashSms() override { return target().writeFlashSms(); }
    int getSmsNumInFlash(const QString& smstabPath) override { return target().getSmsNumInFlash(smstabPath); }
    bool delSms(int storage, int index) override {
        return queuedIf(RAVHELM_CMD_SYPH, [&] { return target().delSms(storage, index); }, isTrue);
    }

    void imgUploadFile() override { queued(RAVHELM_CMD_UPLOAD_FILE, [] { target().imgUploadFile(); }); }
    void readImgInx() override { target().readImgInx(); }
    bool deleteImgFile(int slot) override {
        return queuedIf(RAVHELM_CMD_REMOVE, [&] { return target().deleteImgFile(slot); }, isTrue);
    }
    void syFile(int slot) override { queued(RAVHELM_CMD_SYFILE, [&] { target().syFile(slot); }); }
    void execNextCmd() override {
        linkResultRouter().beginCall();
        target().execNextCmd();
    }

};

}  // namespace

LinkApi& realLinkApi() {
    static RealLinkApi api;
    return api;
}

LinkApi& linkApi() {
    static RoutedLinkApi door;
    return door;
}

void setLinkApi(LinkApi* api) { g_override = api; }

}  // namespace corvane
