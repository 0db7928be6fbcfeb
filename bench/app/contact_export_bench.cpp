// contact_export_bench - run by hand: an address-book export of 64 MiB (one .vcf file holding
// about 220,000 cards: vCard 2.1 and 3.0, quoted-printable notes, Chinese and Latin names) in
// the contacts folder, as the contact sync reads it and changes one of its contacts.
//
//   build/bin/bench_contact_export_bench [MiB]     (default 64)
//
// Reports, for each stage, its wall time and the process's peak resident memory during it
// (freed memory given back and the peak reset before each stage), against the export's size:
// - the store's read: the folder's files read and their cards found;
// - read for the contacts: every contact as a row of the sync to the contacts (names; the
//   info string only of contacts an entry finds);
// - read for the handset: every contact as a row of the sync to the handset, with its info
//   string (what the record writes need);
// - change one contact: the sync to the contacts changes one contact of the export (read,
//   match, write), with the files in the folder afterwards and the export's size.
#include "outlook/ContactStore.h"
#include "outlook/OutlookSync.h"
#include "shell/AppState.h"
#include "shell/CaptionTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

using namespace corvane;

namespace {

using Clock = std::chrono::steady_clock;

// The peak resident memory (VmHWM) and the resident set (VmRSS), in bytes.
qint64 peakBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
    return -1;
}
qint64 residentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
    return -1;
}
// Starts a new peak from the resident set, freed memory given back first; answers that set.
qint64 startPeak() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return residentBytes();
}

QByteArray qp(const QByteArray& utf8) {
    QByteArray out;
    for (const char c : utf8) out += '=' + QByteArray::number(static_cast<unsigned char>(c), 16).toUpper().rightJustified(2, '0');
    return out;
}

// Card i of the export, about 300 bytes as in an address book's export of 220,000 contacts:
// every fourth a 2.1 card with a quoted-printable note, every third a Chinese name.
QByteArray exportCard(int i) {
    const QByteArray n = QByteArray::number(i);
    QByteArray c = "BEGIN:VCARD\r\n";
    if (i % 4 == 0) {
        c += "VERSION:2.1\r\nN:Lund;Greta" + n + "\r\nFN:Greta" + n + " Lund\r\nTEL;CELL:0170 " + n +
             "\r\nTEL;WORK:040 55 " + n + "\r\nEMAIL;INTERNET:greta" + n + "@example.se\r\n";
        c += "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:" + qp(QString::fromUtf8("周一开会，带上材料").toUtf8()) + "\r\n";
    } else if (i % 3 == 0) {
        c += "VERSION:3.0\r\nUID:exp-" + n + "\r\nFN:" + QString::fromUtf8("张伟").toUtf8() + n + "\r\nN:" +
             QString::fromUtf8("张;伟").toUtf8() + n + ";;;\r\nTEL;TYPE=CELL:138" + n + "\r\nTEL;TYPE=WORK,VOICE:010 6234 " + n +
             "\r\nEMAIL;TYPE=INTERNET:zw" + n + "@example.com\r\nADR;TYPE=HOME:;;" +
             QString::fromUtf8("北京市海淀区中关村大街").toUtf8() + n + "号;;;100080;\r\nCATEGORIES:Friend\r\n";
    } else {
        c += "VERSION:3.0\r\nUID:exp-" + n + "\r\nFN:Anna" + n + " Berg\r\nN:Berg;Anna" + n +
             ";;;\r\nTEL;TYPE=CELL:+46 70 " + n + "\r\nEMAIL;TYPE=INTERNET:anna" + n + "@example.org\r\n" +
             "ADR;TYPE=HOME:;;Storgatan " + n + ";Lund;;22100;Sweden\r\nNOTE:met at the conference\r\n";
    }
    return c + "END:VCARD\r\n";
}

// Writes the export in pieces (the benchmark's own memory stays small); answers the cards.
int writeExport(const QString& path, qint64 bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return 0;
    int cards = 0;
    QByteArray piece;
    for (qint64 written = 0; written < bytes;) {
        QByteArray card = exportCard(cards);
        if (written + piece.size() + card.size() > bytes) break;
        piece += card;
        ++cards;
        if (piece.size() > (1 << 20)) {
            written += f.write(piece);
            piece.clear();
        }
    }
    f.write(piece);
    return cards;
}

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const qint64 mib = argc > 1 ? std::atoll(argv[1]) : 64;
    QTemporaryDir dir;
    const QString folder = dir.path() + "/contacts";
    QDir().mkpath(folder);
    appState().uiLanguage = 1;
    InitCaptions();
    const QString exportPath = folder + "/export.vcf";
    const int cards = writeExport(exportPath, mib << 20);
    const qint64 size = QFileInfo(exportPath).size();
    std::printf("export: %d cards, %.1f MiB\n", cards, size / 1048576.0);

    qint64 base = startPeak();
    Clock::time_point t0 = Clock::now();
    {
        ContactItems items(folder);
        std::printf("store read (cards found, none parsed): %.2f s; resident above the start %.0f MiB = %.2f x the export\n",
                    seconds(t0), (residentBytes() - base) / 1048576.0, double(residentBytes() - base) / double(size));
        const std::vector<SyncRow> rows = SyncToOutlook::readContacts(items);
        const double took = seconds(t0);
        const qint64 peak = peakBytes() - base;
        std::printf("read for the contacts: %d contacts, %zu rows in %.2f s; peak memory above the start %.0f MiB = "
                    "%.2f x the export\n",
                    items.count(), rows.size(), took, peak / 1048576.0, double(peak) / double(size));
    }

    // The sync to the handset reads them with every number of each kind.
    base = startPeak();
    t0 = Clock::now();
    {
        ContactItems items(folder);
        const std::vector<SyncRow> rows = SyncFromOutlook::readContacts(items);
        const double took = seconds(t0);
        const qint64 peak = peakBytes() - base;
        std::printf("read for the handset: %zu rows in %.2f s; peak memory above the start %.0f MiB = %.2f x the export\n",
                    rows.size(), took, peak / 1048576.0, double(peak) / double(size));
    }

    // One contact of the export changes on the handset: the sync writes it.
    const std::vector<PbRow> phonebook{{"Anna1 Berg", "Mobile phone:+46701;Notes:changed;", "Default", "Handset", "1"}};
    base = startPeak();
    t0 = Clock::now();
    int written = 0;
    {
        ContactItems items(folder);
        written = SyncToOutlook::run(phonebook, items);
    }
    const double took = seconds(t0);
    const qint64 peak = peakBytes() - base;
    const int files = static_cast<int>(QDir(folder).entryList({"*.vcf"}, QDir::Files).size());
    std::printf("change one contact: %d card written, %d files in the folder, export now %.1f MiB, in %.2f s; "
                "peak memory above the start %.0f MiB = %.2f x the export\n",
                written, files, QFileInfo(exportPath).size() / 1048576.0, took, peak / 1048576.0,
                double(peak) / double(size));
    return written == 1 ? 0 : 1;
}
