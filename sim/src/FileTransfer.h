// FileTransfer.h - the handset side of the file commands: AT*STARTDL / AT*PUT (PC to handset),
// AT*STARTUL / AT*GET (handset to PC) and AT*END. One transfer is open at a time.
//
// Error numbers in "+CME ERROR: n" answers:
//   1  a transfer is already open (start), or none is open (put/get)
//   2  no such file (start of a get), a chunk beyond the announced size, a bad path
//   3  a chunk whose length or check byte does not match its data
//   4,m  a chunk out of order; m is the chunk expected next
//   5  not enough free space for the announced size
#pragma once

#include "HandsetFileSystem.h"

#include <cstdint>
#include <string>

namespace handset {

class FileTransfer {
public:
    static constexpr std::size_t kChunkBytes = 108;
    static constexpr int kMaxGetBlock = 4096;

    explicit FileTransfer(HandsetFileSystem& fs) : m_fs(fs) {}

    // Each takes the text after "=" (nothing for AT*GET / AT*END) and answers the full reply.
    std::string startDownload(const std::string& args);  // "<path>,<size>"
    std::string put(const std::string& args);            // "<k>,<n>,<b64>,<b64 check>"
    std::string startUpload(const std::string& path);
    std::string get();
    std::string end();

    bool setGetBlock(int bytes);
    // On: a put writes its file as the chunks come, as a real handset does: the start empties
    // (or creates) the file, and a put cut short leaves the bytes that came. Off: the file is
    // stored whole at "*END" only.
    void setWriteAsItComes(bool on) { m_writeAsItComes = on; }
    int getBlock() const { return m_getBlock; }

private:
    enum class Mode { None, Download, Upload };

    HandsetFileSystem& m_fs;
    Mode m_mode = Mode::None;
    std::string m_path;
    std::uint64_t m_size = 0;
    std::string m_data;
    std::size_t m_nextChunk = 0;
    std::size_t m_readPos = 0;
    int m_getBlock = 500;
    bool m_writeAsItComes = false;
};

}  // namespace handset
