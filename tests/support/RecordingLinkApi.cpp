/*
 * Stands in for the link library: a call is turned into one line of text and does no link work.
 * Each interface method hands its line to record(), which stores it under the mutex and then runs
 * onCall; methods with a result then return a field that holds the prepared answer. Tests read the
 * lines back through calls() or callsNamed(). ScopedLinkApi installs such an object as the
 * program's link API for its own lifetime.
 */
#include "RecordingLinkApi.h"

namespace testsupport {

QStringList RecordingLinkApi::calls() const {
    // The return value is copied while the lock is held, so the caller gets a snapshot that later
    // calls do not change.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

void RecordingLinkApi::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
}

QStringList RecordingLinkApi::callsNamed(const QString& name) const {
    QStringList found;
    for (const QString& line : calls()) {
        // The opening bracket keeps longer names out: "del" finds "del(1,4)" but not "delSms(1,4)"
        // or "deleteFile(a)". Calls without arguments are stored without brackets, hence the first
        // test.
        if (line == name || line.startsWith(name + "(")) found << line;
    }
    return found;
}

void RecordingLinkApi::record(const QString& line) {
    {
        // The lock ends with this block, before onCall runs. The mutex is not recursive, so an
        // onCall that used calls(), clear() or another API method would otherwise deadlock.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls << line;
    }
    if (onCall) onCall(line);
}

bool RecordingLinkApi::sendhWnd(const RavhelmSink* sink) {
    // Stored before record(), so onCall can already use the new sink. Only the pointer is kept;
    // the sink has to outlive its use.
    m_sink = sink;
    record(QStringLiteral("sendhWnd"));
    return sendhWndResult;
}

bool RecordingLinkApi::sendAppPath(const QString& folder) {
    record(QStringLiteral("sendAppPath(") + folder + ")");
    return sendAppPathResult;
}

void RecordingLinkApi::connectInit() {
    record(QStringLiteral("connectInit"));
}

void RecordingLinkApi::quit() {
    record(QStringLiteral("quit"));
    // Runs after record(), so the "quit" line is already in the list and onCall has finished.
    if (onQuit) onQuit();
}

void RecordingLinkApi::choiceMobile(int platform) {
    record(QStringLiteral("choiceMobile(") + QString::number(platform) + ")");
}

void RecordingLinkApi::maskCall() {
    record(QStringLiteral("maskCall"));
}

void RecordingLinkApi::disMaskCall() {
    record(QStringLiteral("disMaskCall"));
}

void RecordingLinkApi::deleteFile(const QString& handsetPath) {
    record(QStringLiteral("deleteFile(") + handsetPath + ")");
}

void RecordingLinkApi::getFile(const QString& handsetPath, const QString& fileName, const QString& pcFolder) {
    // Arguments are joined by bare commas without quoting, so expected lines in tests must have
    // the same form, with no space after a comma.
    record(QStringLiteral("getFile(") + handsetPath + "," + fileName + "," + pcFolder + ")");
}

void RecordingLinkApi::putFile(const QString& handsetPath, const QString& pcPath) {
    record(QStringLiteral("putFile(") + handsetPath + "," + pcPath + ")");
}

void RecordingLinkApi::getList(const QString& handsetFolder) {
    record(QStringLiteral("getList(") + handsetFolder + ")");
}

void RecordingLinkApi::getFreeSize() {
    record(QStringLiteral("getFreeSize"));
}

void RecordingLinkApi::openFolder(const QString& folder) {
    record(QStringLiteral("openFolder(") + folder + ")");
}

bool RecordingLinkApi::utf8ToAscFile(const QString& name, const QString& folder) {
    record(QStringLiteral("utf8ToAscFile(") + name + "," + folder + ")");
    // boolResult is shared by the file conversions, the phone book reads and writes, syph and
    // deleteImgFile. Setting it to false makes all of them report failure at once.
    return boolResult;
}

bool RecordingLinkApi::ascToUtf8File(const QString& name, const QString& folder) {
    record(QStringLiteral("ascToUtf8File(") + name + "," + folder + ")");
    return boolResult;
}

bool RecordingLinkApi::isModemLinkOn(const QString& entryName) {
    record(QStringLiteral("isModemLinkOn(") + entryName + ")");
    return modemLinkOn;
}

void RecordingLinkApi::startDialerProcess(const QString& commandLine) {
    record(QStringLiteral("startDialerProcess(") + commandLine + ")");
}

void RecordingLinkApi::readPbInSim() {
    record(QStringLiteral("readPbInSim"));
}

void RecordingLinkApi::simSms() {
    record(QStringLiteral("simSms"));
}

int RecordingLinkApi::sendSms(const QString& text, const QString& number) {
    // A comma inside the text is not marked: the text "a,b" sent to 123 is recorded as
    // sendSms(a,b,123).
    record(QStringLiteral("sendSms(") + text + "," + number + ")");
    return sendSmsResult;
}

void RecordingLinkApi::readPbIndexFlash() {
    record(QStringLiteral("readPbIndexFlash"));
}

int RecordingLinkApi::getFlashPbFileSum() {
    // Recorded like an action although it only asks for a number, so queries also take their place
    // in the order of calls.
    record(QStringLiteral("getFlashPbFileSum"));
    return flashPbFileSum;
}

bool RecordingLinkApi::getFlashPb(int fileNumber) {
    record(QStringLiteral("getFlashPb(") + QString::number(fileNumber) + ")");
    return boolResult;
}

bool RecordingLinkApi::getFlashPbFromFile(int files) {
    record(QStringLiteral("getFlashPbFromFile(") + QString::number(files) + ")");
    return boolResult;
}

int RecordingLinkApi::getFpbFreeItem() {
    record(QStringLiteral("getFpbFreeItem"));
    return fpbFreeItem;
}

bool RecordingLinkApi::addFlashPb(const QString& text, const QString& value, int code, int defaultCode) {
    record(QStringLiteral("addFlashPb(") + text + "," + value + "," + QString::number(code) + "," + QString::number(defaultCode) + ")");
    return boolResult;
}

bool RecordingLinkApi::modFlashPb(const QString& text, const QString& value, int code, int index, int defaultCode) {
    // index stands before defaultCode, which addFlashPb has straight after code. Text Ann, value
    // 55, code 1, index 7 and default code 0 give modFlashPb(Ann,55,1,7,0).
    record(QStringLiteral("modFlashPb(") + text + "," + value + "," + QString::number(code) + "," + QString::number(index) + "," + QString::number(defaultCode) + ")");
    return boolResult;
}

bool RecordingLinkApi::addPbItem(const QString& name, const QString& number, int index) {
    record(QStringLiteral("addPbItem(") + name + "," + number + "," + QString::number(index) + ")");
    return boolResult;
}

bool RecordingLinkApi::modPbItem(const QString& name, const QString& number, int index) {
    record(QStringLiteral("modPbItem(") + name + "," + number + "," + QString::number(index) + ")");
    return boolResult;
}

bool RecordingLinkApi::syph(int mode) {
    record(QStringLiteral("syph(") + QString::number(mode) + ")");
    return boolResult;
}

bool RecordingLinkApi::del(int storage, int index) {
    record(QStringLiteral("del(") + QString::number(storage) + "," + QString::number(index) + ")");
    // The same field answers delSms(), so a test cannot make one of the two fail while the other
    // succeeds unless it changes the field between the calls.
    return deleteQueued;
}

void RecordingLinkApi::flashSmsInDFile() {
    record(QStringLiteral("flashSmsInDFile"));
}

int RecordingLinkApi::getFlashSms(int from) {
    record(QStringLiteral("getFlashSms(") + QString::number(from) + ")");
    // Shared with writeFlashSms(), and independent of from: repeated calls return the same number
    // until the field is changed.
    return flashSmsResult;
}

int RecordingLinkApi::writeFlashSms() {
    record(QStringLiteral("writeFlashSms"));
    return flashSmsResult;
}

int RecordingLinkApi::getSmsNumInFlash(const QString& smstabPath) {
    record(QStringLiteral("getSmsNumInFlash(") + smstabPath + ")");
    // The file at smstabPath is not opened; the count comes from the field alone.
    return smsNumInFlash;
}

bool RecordingLinkApi::delSms(int storage, int index) {
    record(QStringLiteral("delSms(") + QString::number(storage) + "," + QString::number(index) + ")");
    return deleteQueued;
}

void RecordingLinkApi::imgUploadFile() { record(QStringLiteral("imgUploadFile")); }

void RecordingLinkApi::readImgInx() { record(QStringLiteral("readImgInx")); }

bool RecordingLinkApi::deleteImgFile(int slot) {
    record(QStringLiteral("deleteImgFile(") + QString::number(slot) + ")");
    return boolResult;
}

void RecordingLinkApi::syFile(int slot) {
    record(QStringLiteral("syFile(") + QString::number(slot) + ")");
}

void RecordingLinkApi::execNextCmd() {
    // Nothing is queued in this class, so the call leaves a line and starts no further work.
    record(QStringLiteral("execNextCmd"));
}

ScopedLinkApi::ScopedLinkApi() { corvane::setLinkApi(&m_api); }

// Sets the API to null and does not restore an earlier one, so after nested scopes the outer
// object is no longer installed. Code that runs later has to install its own.
ScopedLinkApi::~ScopedLinkApi() { corvane::setLinkApi(nullptr); }

}  // namespace testsupport
