// HandoffKit.h - what the hand-off file tests share: the texts whose bytes differ between GSM
// 03.38, GBK and UTF-8, a handset folder a test fills through the simulator's own store code,
// and the link library running against the simulated handset on that folder, driven through
// the program's LinkApi. The library writes each hand-off file from the handset's answers; the
// tests then read it with the program's own reader, so neither side's format is a fixture.
#pragma once

#include "HandsetFileSystem.h"
#include "HandsetProcess.h"
#include "LinkHarness.h"
#include "TextCodec.h"

#include <QString>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace handoff {

// A text as the handset holds it (UTF-8), as the program must show it, and whether GBK itself
// holds every character of it.
struct TrickyText {
    const char* name;
    std::string handset;
    QString shown;
    bool gbk = true;
};

// ASCII punctuation that GSM 03.38 codes differently ("@", "$", "_") or whose ASCII codes are
// GSM letters ("[" Ä, "\" Ö, "]" Ñ, "^" Ü, "`" ¿, "{" ä, "|" ö, "}" ñ, "~" ü); Chinese; the
// euro sign, GBK's single byte 0x80, which the GSM byte form reads as "@"; GBK's own symbols;
// and characters GBK lacks (of the basic plane, one beyond it, and GSM letters), which travel
// in GB18030's four-byte form and arrive whole.
inline const std::vector<TrickyText>& trickyTexts() {
    static const std::vector<TrickyText> texts = {
        {"GSM codes differ", "Mail a@b.cn, pay $5 to x_y [ok]", QStringLiteral("Mail a@b.cn, pay $5 to x_y [ok]")},
        {"GSM letters in ASCII codes", "[a\\b]^c`d{e|f}~", QStringLiteral("[a\\b]^c`d{e|f}~")},
        {"Chinese and GBK symbols", "张伟你好 €5 ¤§°ü", QStringLiteral("张伟你好 €5 ¤§°ü")},
        {"outside GBK", "xÄößł한♥😀y", QStringLiteral("xÄößł한♥😀y"), false},
    };
    return texts;
}

// The texts the program lets a user type into a record (it refuses what GBK cannot hold).
inline std::vector<TrickyText> holdableTexts() {
    std::vector<TrickyText> texts = trickyTexts();
    texts.erase(std::remove_if(texts.begin(), texts.end(), [](const TrickyText& t) { return !t.gbk; }), texts.end());
    return texts;
}

// A fresh handset folder with the standard folders and an empty SIM card.
class HandsetFolder {
public:
    HandsetFolder() {
        char pattern[] = "/tmp/corvane-handoff-XXXXXX";
        if (!::mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
        m_files = std::make_unique<handset::HandsetFileSystem>(m_path);
        m_files->createStandardFolders();
        setSimCard("capacity 250\n", "capacity 50\n");
    }
    ~HandsetFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    HandsetFolder(const HandsetFolder&) = delete;
    HandsetFolder& operator=(const HandsetFolder&) = delete;

    const std::string& path() const { return m_path; }
    handset::HandsetFileSystem& files() { return *m_files; }

    // The SIM card's two files (format: sim/src/SimCard.h).
    void setSimCard(const std::string& phonebook, const std::string& messages) {
        std::filesystem::create_directories(m_path + "/sim");
        std::ofstream(m_path + "/sim/phonebook.txt", std::ios::binary | std::ios::trunc) << phonebook;
        std::ofstream(m_path + "/sim/messages.txt", std::ios::binary | std::ios::trunc) << messages;
    }

private:
    std::string m_path;
    std::unique_ptr<handset::HandsetFileSystem> m_files;
};

// One line of the SIM card's message file.
inline std::string simMessageLine(int index, const std::string& status, const std::string& number,
                                  const std::string& stamp, const std::string& textUtf8) {
    return std::to_string(index) + "\t" + status + "\t" + number + "\t" + stamp + "\t" +
           handset::escapeLine(textUtf8) + "\n";
}

// The simulated handset started on a copy of a folder, and the library connected to it.
class Link {
public:
    explicit Link(const HandsetFolder& folder) {
        testsupport::HandsetOptions options;
        options.root = folder.path();
        m_handset = std::make_unique<testsupport::HandsetProcess>(options);
        m_link = std::make_unique<testsupport::LinkHarness>(std::vector<std::string>{m_handset->devicePath()});
        m_connected = m_link->connect();
    }

    bool connected() const { return m_connected; }
    testsupport::HandsetProcess& handset() { return *m_handset; }
    // The hand-off folder, ending with "/".
    QString appFolder() const { return QString::fromStdString(m_link->appFolder()); }
    std::string appFile(const std::string& name) const { return m_link->appFolder() + name; }

    // Runs call and waits (bounded) for the text that ends its request, and for the empty text
    // that follows a transfer's or a plain command's completion, so that no text of this
    // request comes among the next one's.
    bool run(const std::function<void()>& call, const std::string& endText) {
        return runQueued([&] { call(); return true; }, endText);
    }
    // The same for a call that answers whether it queued a request: when it did not, there is
    // nothing to wait for.
    bool runQueued(const std::function<bool()>& call, const std::string& endText) {
        testsupport::RecordingSink& sink = m_link->sink();
        const size_t from = sink.textCount();
        if (!call()) return true;
        const bool emptyFollows =
            endText == "W_CMD_UPLOAD_FILE" || endText == "W_CMD_DWLOAD_FILE" || endText == "W_DEFAULT_PROCESS";
        return sink.waitForTexts(
            [&](const std::vector<std::string>& texts) {
                auto at = std::find(texts.begin(), texts.end(), endText);
                return at != texts.end() && (!emptyFollows || std::find(at + 1, texts.end(), "") != texts.end());
            },
            kStepMs, from);
    }

    static constexpr int kStepMs = 20000;

private:
    std::unique_ptr<testsupport::HandsetProcess> m_handset;
    std::unique_ptr<testsupport::LinkHarness> m_link;
    bool m_connected = false;
};

}  // namespace handoff
