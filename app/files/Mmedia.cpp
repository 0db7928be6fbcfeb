/*
 * Holds one media file at a time in a Qt player and turns the player's asynchronous loading into a
 * blocking open by running a local event loop. A non-empty alias marks the file as open: it is set
 * near the end of a successful open, cleared on close, and tested before the transport calls touch
 * the player. Playing returns at once, or with the wait flag set runs the same bounded loop until
 * the end. Without the multimedia module nothing ever becomes open, so the transport calls do
 * nothing and times read 0.
 */
#include "files/Mmedia.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#ifdef CORVANE_HAVE_MULTIMEDIA
#include <QAudioOutput>
#include <QMediaPlayer>
#endif

#include <algorithm>
#include <functional>

namespace corvane {

namespace {

// Longest wait for the backend to load or refuse a file; past it the open counts as failed.
constexpr int kOpenWaitMs = 5000;
// Added to the remaining playing time, so that an end reported a little late is not taken for a
// timeout.
constexpr int kPlayMarginMs = 2000;

#ifdef CORVANE_HAVE_MULTIMEDIA
// Runs the event loop until done() holds or timeoutMs passed; answers done().
bool waitFor(QMediaPlayer& player, const std::function<bool()>& done, int timeoutMs) {
    // A state reached before the signals are connected may send no further signal, and the loop
    // would then run to its limit.
    if (done()) return true;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    auto check = [&] {
        if (done()) loop.quit();
    };
    // Three signals are watched because done() may depend on the media status, the error or the
    // playback state.
    const auto a = QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &loop, check);
    const auto b = QObject::connect(&player, &QMediaPlayer::errorOccurred, &loop, check);
    const auto c = QObject::connect(&player, &QMediaPlayer::playbackStateChanged, &loop, check);
    limit.start(timeoutMs);
    loop.exec();
    QObject::disconnect(a);
    QObject::disconnect(b);
    QObject::disconnect(c);
    // The loop also ends on the time limit, so the condition is asked once more to tell success
    // from a timeout.
    return done();
}
#endif

}  // namespace

Mmedia::Mmedia() = default;

Mmedia::~Mmedia() { mmClose(); }

QString Mmedia::deviceType(const QString& fileName) {
    // The dot is not looked at: "tune.mid" gives MID, while "tune.midi" gives IDI and so no device
    // type.
    const QString ending = fileName.right(3).toUpper();
    if (ending == QLatin1String("WAV")) return QStringLiteral("Waveaudio");
    if (ending == QLatin1String("AVI")) return QStringLiteral("AviVideo");
    if (ending == QLatin1String("MID")) return QStringLiteral("Sequencer");
    return QString();
}

void Mmedia::mmOpen(const QString& sTheFile) {
    // The previous file is closed even when the new one is then refused.
    if (isOpen()) mmClose();
    m_lastError.clear();
    // This refusal leaves lastError() empty, so isOpen() is what tells a caller that nothing was
    // opened.
    if (deviceType(sTheFile).isEmpty()) return;
    if (!QFileInfo(sTheFile).isFile()) {
        m_lastError = QStringLiteral("no such file: ") + sTheFile;
        return;
    }
#ifdef CORVANE_HAVE_MULTIMEDIA
    if (!QCoreApplication::instance()) {
        m_lastError = QStringLiteral("no application object: the media backend cannot run");
        return;
    }
    m_output = std::make_unique<QAudioOutput>();
    m_player = std::make_unique<QMediaPlayer>();
    // The player does not own the output, so both are members, and the player is released first
    // wherever the two are dropped.
    m_player->setAudioOutput(m_output.get());
    if (!m_player->isAvailable()) {
        m_lastError = QStringLiteral("no media backend is available to play ") + sTheFile;
        m_player.reset();
        m_output.reset();
        return;
    }
    m_player->setSource(QUrl::fromLocalFile(QFileInfo(sTheFile).absoluteFilePath()));
    QMediaPlayer& player = *m_player;
    // setSource() returns before the file is loaded; an error or an invalid medium ends the wait
    // as well as a success.
    const bool settled = waitFor(player, [&player] {
        const auto status = player.mediaStatus();
        return player.error() != QMediaPlayer::NoError || status == QMediaPlayer::LoadedMedia ||
               status == QMediaPlayer::InvalidMedia || status == QMediaPlayer::BufferedMedia;
    }, kOpenWaitMs);
    if (!settled || player.error() != QMediaPlayer::NoError || player.mediaStatus() == QMediaPlayer::InvalidMedia) {
        m_lastError = player.errorString().isEmpty() ? QStringLiteral("the media backend cannot open ") + sTheFile
                                                     : player.errorString();
        m_player.reset();
        m_output.reset();
        return;
    }
    // "tune.mid" opened at 14:07 gets the alias "mid7". This assignment makes isOpen() true, so it
    // comes after the failure exits.
    m_alias = sTheFile.right(3) + QString::number(QTime::currentTime().minute());
    m_fileName = sTheFile;
#else
    m_lastError = QStringLiteral("this build has no media backend (Qt Multimedia) to play ") + sTheFile;
#endif
}

void Mmedia::mmClose() {
    if (!isOpen()) return;
#ifdef CORVANE_HAVE_MULTIMEDIA
    m_player->stop();
    m_player.reset();
    m_output.reset();
#endif
    m_alias.clear();
    m_fileName.clear();
}

void Mmedia::mmPause() {
#ifdef CORVANE_HAVE_MULTIMEDIA
    if (isOpen()) m_player->pause();
#endif
}

void Mmedia::mmPlay() {
#ifdef CORVANE_HAVE_MULTIMEDIA
    if (!isOpen()) return;
    m_lastError.clear();
    m_player->play();
    // Without waiting, an error that comes up later in the playback does not reach lastError().
    if (!m_wait) return;
    QMediaPlayer& player = *m_player;
    // Counted from the current position: a 60000 ms file resumed at 45000 waits at most 15000 +
    // 2000 = 17000 ms.
    const qint64 remaining = std::max<qint64>(0, player.duration() - player.position());
    // A stop made while the loop runs ends the wait without an error; a pause does not, and runs
    // into the limit. The cap of 24 hours keeps the value within an int.
    const bool ended = waitFor(player, [&player] {
        return player.error() != QMediaPlayer::NoError || player.mediaStatus() == QMediaPlayer::EndOfMedia ||
               player.playbackState() == QMediaPlayer::StoppedState;
    }, static_cast<int>(std::min<qint64>(remaining + kPlayMarginMs, 24 * 3600 * 1000LL)));
    if (player.error() != QMediaPlayer::NoError) m_lastError = player.errorString();
    else if (!ended) m_lastError = QStringLiteral("playback did not end in time");
#endif
}

void Mmedia::mmStop() {
#ifdef CORVANE_HAVE_MULTIMEDIA
    if (isOpen()) m_player->stop();
#endif
}

void Mmedia::mmSeek(float nPosition) {
#ifdef CORVANE_HAVE_MULTIMEDIA
    if (isOpen()) m_player->setPosition(static_cast<qint64>(nPosition));
#else
    (void)nPosition;
#endif
}

// A float holds whole milliseconds exactly up to 16777216, about 4 hours 39 minutes; longer times
// are rounded.
float Mmedia::Length() const {
#ifdef CORVANE_HAVE_MULTIMEDIA
    if (isOpen()) return static_cast<float>(m_player->duration());
#endif
    return 0;
}

float Mmedia::Position() const {
#ifdef CORVANE_HAVE_MULTIMEDIA
    if (isOpen()) return static_cast<float>(m_player->position());
#endif
    return 0;
}

QString Mmedia::Status() const {
#ifdef CORVANE_HAVE_MULTIMEDIA
    if (!isOpen()) return QString();
    switch (m_player->playbackState()) {
    case QMediaPlayer::PlayingState: return QStringLiteral("playing");
    case QMediaPlayer::PausedState: return QStringLiteral("paused");
    default: return QStringLiteral("stopped");
    }
#else
    return QString();
#endif
}

}  // namespace corvane
