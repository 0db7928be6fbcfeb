// Handset names in commands: the one rule (IsSendableHandsetName and the path check behind every
// file request), and each name of a table put, fetched, described, listed and removed against
// the simulated handset. A refused name never reaches the line; an accepted one gives exactly
// its command, and no file outside its folder changes either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "CommandText.h"
#include "LinkHarness.h"
#include "LinkRequest.h"
#include "ravhelm.h"

using testsupport::HandsetProcess;
using testsupport::LinkHarness;
using testsupport::readFileBytes;
using testsupport::writeFileBytes;

namespace {

namespace fs = std::filesystem;

// "天空" in GBK and in UTF-8.
const std::string kSkyGbk = "\xCC\xEC\xBF\xD5";
const std::string kSkyUtf8 = "\xE5\xA4\xA9\xE7\xA9\xBA";

struct NameCase {
    const char* what;
    std::string gbk;    // as the program hands it over
    bool sendable;
    std::string utf8;   // as it goes on the line (sendable names)
    bool inPath = true; // false: in a path it is no longer one name (only the name rule sees it)
};

const std::vector<NameCase>& nameTable() {
    static const std::vector<NameCase> table = {
        {"a comma", "a,b.mid", true, "a,b.mid"},
        {"Chinese", kSkyGbk + ".mid", true, kSkyUtf8 + ".mid"},
        {"a blank", "a b.mid", true, "a b.mid"},
        {"dots inside a name", "..a.mid", true, "..a.mid"},
        {"a semicolon", "ring;+CFUN=0.mid", false, ""},
        {"a double quote", "a\"b.mid", false, ""},
        {"a backslash", "x\\y.mid", false, ""},
        {"a way out of the folder", "../../app/sms/smstab", false, ""},
        {"a slash", "sub/x.mid", false, "", false},
        {"a CR", "a\rAT*REMOVE=/app/sms/smstab", false, ""},
        {"an LF", "a\nb.mid", false, ""},
        {"a C0 control", "a\x01" "b.mid", false, ""},
        {"an escape", "a\x1b.mid", false, ""},
        {"a Ctrl-Z", "a\x1a.mid", false, ""},
        {"a DEL", "a\x7f.mid", false, ""},
        {"a question mark", "a?.mid", false, ""},
        {"a star", "*.mid", false, ""},
        {"a byte that is no GBK", "\x81.mid", false, ""},
        {"a byte outside GBK", "\xFF.mid", false, ""},
        {"empty", "", false, ""},
        {"a dot", ".", false, ""},
        {"two dots", "..", false, ""},
    };
    return table;
}

TEST(HandsetNameRule, TheExportTakesExactlyTheSendableNames) {
    for (const NameCase& c : nameTable()) {
        // A name with "/" is not one name, whatever its parts are.
        EXPECT_EQ(IsSendableHandsetName(c.gbk.c_str()) == 1, c.sendable) << c.what;
    }
    EXPECT_EQ(IsSendableHandsetName(nullptr), 0);
    EXPECT_EQ(IsSendableHandsetName(std::string("a\0b.mid", 7).c_str()), 1) << "a C string ends at its 0";
}

// What only UTF-8 can carry: C1 controls, and bytes that are no UTF-8 at all.
TEST(HandsetNameRule, Utf8NamesRefuseC1ControlsAndBrokenSequences) {
    struct Case {
        const char* what;
        std::string utf8;
        bool sendable;
    } cases[] = {
        {"U+0080", "a\xC2\x80" "b", false},          {"U+0085 (next line)", "a\xC2\x85" "b", false},
        {"U+009F", "a\xC2\x9F" "b", false},          {"U+00A0 (no-break space)", "a\xC2\xA0" "b", true},
        {"a stray continuation byte", "a\x80", false}, {"an overlong slash", "a\xC0\xAF", false},
        {"a cut sequence", "a\xE5\xA4", false},       {"a surrogate", "a\xED\xA0\x80", false},
        {"a NUL", std::string("a\0b", 3), false},     {"Chinese", kSkyUtf8, true},
    };
    for (const Case& c : cases) EXPECT_EQ(ravhelm::isSendableName(c.utf8), c.sendable) << c.what;

    for (const char* good : {"/", "/app3/picture", "/app3/picture/a,b.jpg", "/app/sms/dt/sms0001"})
        EXPECT_TRUE(ravhelm::isSendablePath(good)) << good;
    for (const char* bad : {"", "app3/picture", "/app3/picture/", "/app3//picture", "/app3/../app/sms",
                            "/app3/./picture", "/app3/picture/a;b", "/app3\\picture"})
        EXPECT_FALSE(ravhelm::isSendablePath(bad)) << bad;
}

// Every file of the handset's tree with its bytes.
std::map<std::string, std::string> handsetTree(const std::string& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files[entry.path().string()] = readFileBytes(entry.path().string());
    }
    return files;
}

class HandsetNameCommands : public testing::Test {
protected:
    void SetUp() override {
        writeFileBytes(handset.rootPath() + "/app/sms/smstab", "the message store");
        writeFileBytes(handset.rootPath() + "/app3/melody/ring", "a ringtone");
        ASSERT_TRUE(link.connect());
    }

    struct Outcome {
        std::vector<std::string> commands;  // received meanwhile, heartbeats aside
        testsupport::RecordedResult result;
    };

    // Runs one request until its completion text and its result have come.
    Outcome run(const std::function<void()>& request, const std::string& done) {
        const size_t commandsBefore = handset.receivedCommands().size();
        const size_t resultsBefore = link.sink().resultCount();
        const size_t from = link.sink().textCount();
        request();
        EXPECT_TRUE(link.sink().waitForText(done, 20000, from)) << done;
        EXPECT_TRUE(link.sink().waitForResults(resultsBefore + 1, 20000));
        Outcome outcome;
        outcome.result = link.sink().results().back();
        const auto all = handset.receivedCommands();
        for (size_t i = commandsBefore; i < all.size(); ++i) {
            if (all[i].rfind("AT*CONNECT", 0) != 0) outcome.commands.push_back(all[i]);
        }
        return outcome;
    }

    Outcome put(const std::string& path, const std::string& bytes) {
        writeFileBytes(link.pcFolder() + "/source.bin", bytes);
        return run([&] { VBPutFile(path.c_str(), (link.pcFolder() + "/source.bin").c_str()); }, "W_CMD_DWLOAD_FILE");
    }
    Outcome get(const std::string& path) {
        return run([&] { VBGetFile(path.c_str(), "fetched.bin", link.pcFolder().c_str()); }, "W_CMD_UPLOAD_FILE");
    }
    Outcome fileInfo(const std::string& lineText) {
        return run([&] {
            ravhelm::LinkRequest request;
            request.id = ravhelm::CMD_FILE_INFO;
            request.text = lineText;
            ASSERT_TRUE(ravhelm::postRequest(std::move(request)));
        }, "W_DEFAULT_PROCESS");
    }
    Outcome list(const std::string& folder) {
        return run([&] { VBGetList(0, folder.c_str()); }, "W_CMD_GET_DIR_LIST");
    }
    Outcome remove(const std::string& path) {
        return run([&] { VBDeleteFile(path.c_str()); }, "W_DEFAULT_PROCESS");
    }

    HandsetProcess handset;
    LinkHarness link{{handset.devicePath()}};
};

// The command a request starts with, then only the transfer's own commands.
void expectOnly(const std::vector<std::string>& commands, const std::string& first) {
    ASSERT_FALSE(commands.empty()) << first;
    EXPECT_EQ(commands.front(), first);
    for (size_t i = 1; i < commands.size(); ++i) {
        const std::string& c = commands[i];
        EXPECT_TRUE(c.rfind("AT*PUT=", 0) == 0 || c == "AT*GET" || c == "AT*END") << c;
    }
}

TEST_F(HandsetNameCommands, RefusedNamesNeverReachTheLineAndAcceptedOnesGiveTheirCommand) {
    const std::string melody = "/app3/melody/";
    const std::string bytes = testsupport::randomBytes(300, 7);
    for (const NameCase& c : nameTable()) {
        if (!c.inPath) continue;
        SCOPED_TRACE(c.what);
        const auto before = handsetTree(handset.rootPath());
        const std::string path = melody + c.gbk;
        const Outcome putOutcome = put(path, bytes);
        const Outcome getOutcome = get(path);
        const Outcome infoOutcome = fileInfo("AT*FILEINFO=" + melody + (c.sendable ? c.utf8 : c.gbk) + "\r");
        const Outcome listOutcome = list("/app3/" + c.gbk);
        if (c.sendable) {
            const std::string onLine = melody + c.utf8;
            expectOnly(putOutcome.commands, "AT*STARTDL=" + onLine + "," + std::to_string(bytes.size()));
            EXPECT_EQ(readFileBytes(handset.rootPath() + onLine), bytes);
            expectOnly(getOutcome.commands, "AT*STARTUL=" + onLine);
            EXPECT_EQ(readFileBytes(link.pcFolder() + "/fetched.bin"), bytes);
            expectOnly(infoOutcome.commands, "AT*FILEINFO=" + onLine);
            expectOnly(listOutcome.commands, "AT*LIST=/app3/" + c.gbk);  // a listing's folder goes as given
            const Outcome removeOutcome = remove(path);
            expectOnly(removeOutcome.commands, "AT*REMOVE=" + onLine);
            EXPECT_EQ(removeOutcome.result.status, 1);
        } else {
            const Outcome removeOutcome = remove(path);
            for (const Outcome* o : {&putOutcome, &getOutcome, &infoOutcome, &listOutcome, &removeOutcome}) {
                EXPECT_TRUE(o->commands.empty()) << o->commands.front();
                EXPECT_EQ(o->result.status, 0);
            }
            EXPECT_EQ(putOutcome.result.error, 56) << "refused before it began: the handset's file is as it was";
            EXPECT_EQ(getOutcome.result.error, 52);
            EXPECT_EQ(infoOutcome.result.error, 52);
            EXPECT_EQ(listOutcome.result.error, 52);
            EXPECT_EQ(removeOutcome.result.error, 50);
        }
        // No file anywhere on the handset changed; what an accepted name put, its remove took.
        EXPECT_EQ(handsetTree(handset.rootPath()), before);
    }
}

}  // namespace
