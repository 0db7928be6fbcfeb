// Mmedia.h - plays a sound or video file on the PC: WAV, MID and AVI files, one at a time.
//
// A file is opened by its ending (compared in upper case): "WAV" wave audio, "MID" sequencer,
// "AVI" video; any other ending opens nothing. Times (Length, Position, mmSeek) are in
// milliseconds. Playing goes through Qt Multimedia; where no backend can open the file (no
// media backend, no decoder, e.g. no MIDI synthesiser), mmOpen leaves nothing open and
// lastError() says why. Every wait is bounded.
#pragma once

#include <QString>

#include <memory>

class QMediaPlayer;
class QAudioOutput;

namespace corvane {

class Mmedia {
public:
    Mmedia();
    ~Mmedia();
    Mmedia(const Mmedia&) = delete;
    Mmedia& operator=(const Mmedia&) = delete;

    void mmOpen(const QString& sTheFile);
    void mmClose();
    void mmPause();
    // Plays the open file; with Wait set, returns when it has ended (or after its length and a
    // margin, whichever comes first).
    void mmPlay();
    void mmStop();
    void mmSeek(float nPosition);

    QString Filename() const { return m_fileName; }
    void setFilename(const QString& sTheFile) { mmOpen(sTheFile); }
    bool Wait() const { return m_wait; }
    void setWait(bool bWaitValue) { m_wait = bWaitValue; }
    float Length() const;
    float Position() const;
    void setPosition(float nPosition) { mmSeek(nPosition); }
    // "playing", "paused", "stopped" while a file is open; empty otherwise.
    QString Status() const;

    // The device alias of the open file: the name's last three characters and the minute.
    QString alias() const { return m_alias; }
    bool isOpen() const { return !m_alias.isEmpty(); }
    // Why the last mmOpen or mmPlay failed; empty after a success.
    QString lastError() const { return m_lastError; }

    // The device type for a file name ("Waveaudio", "AviVideo", "Sequencer"), empty for others.
    static QString deviceType(const QString& fileName);

private:
    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QAudioOutput> m_output;
    QString m_alias;
    QString m_fileName;
    QString m_lastError;
    bool m_wait = false;
};

}  // namespace corvane
