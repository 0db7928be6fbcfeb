// cJpeg.cpp - settings, sampling and the file layout of the encoder; the stages do the work.
#include "picture/cJpeg.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "picture/cImage.h"
#include "picture/jpeg/ByteSink.h"
#include "picture/jpeg/JpegColour.h"
#include "picture/jpeg/JpegDct.h"
#include "picture/jpeg/JpegEntropy.h"
#include "picture/jpeg/JpegHuffman.h"
#include "picture/jpeg/JpegMarkers.h"
#include "picture/jpeg/JpegQuality.h"
#include "picture/jpeg/JpegQuantize.h"
#include "picture/jpeg/JpegSampling.h"
#include "picture/jpeg/JpegScanPlan.h"
#include "picture/mCommon.h"

using namespace jpeg;

namespace {

JpegComponent makeComponent(int identifier, int H, int V, int tableNumber) {
    JpegComponent c;
    c.identifier = identifier;
    c.H = H;
    c.V = V;
    c.tableNumber = tableNumber;
    return c;
}

}  // namespace

cJpeg::cJpeg() { Class_Initialize(); }

// The defaults: 4:2:0 sampling, quality 75.
void cJpeg::Class_Initialize() {
    SetSamplingFrequencies(2, 2, 1, 1, 1, 1);
    Quality(75);
}

const std::string& cJpeg::creditComment() {
    static const std::string text =
        "corvane\r\nbaseline JPEG\r\noptimal Huffman";
    return text;
}

// Both tables are scaled from the fixed base tables, so repeated calls do not build on each other.
// Table 0 serves the first component and table 1 the other two, through their tableNumber.
void cJpeg::Quality(int32_t vData) {
    if (vData < 1 || vData > 100) return;
    m_quality = vData;
    scaleQuantTable(kLuminanceBase, vData, m_quant[0]);
    scaleQuantTable(kChrominanceBase, vData, m_quant[1]);
}

int32_t cJpeg::SetSamplingFrequencies(int32_t H1, int32_t V1, int32_t H2, int32_t V2, int32_t H3,
                                      int32_t V3) {
    auto valid = [](int32_t f) { return f >= 1 && f <= 4; };
    // One non-zero chrominance value is enough to ask for colour, and then all four must be valid:
    // 2, 2, 1, 1, 0, 0 is refused rather than treated as greyscale.
    const bool colour = H2 != 0 || V2 != 0 || H3 != 0 || V3 != 0;
    if (!valid(H1) || !valid(V1) ||
        (colour && !(valid(H2) && valid(H3) && valid(V2) && valid(V3)))) {
        m_lastError = "Invalid Sampling Value";
        return 1;
    }
    // Reached only with valid values, so a refusal keeps the old components. The new ones have no
    // coefficients, which makes sampled() false until SampleHDC runs again.
    m_components.clear();
    if (colour) {
        m_components.push_back(makeComponent(1, H1, V1, 0));
        m_components.push_back(makeComponent(2, H2, V2, 1));
        m_components.push_back(makeComponent(3, H3, V3, 1));
    } else {
        // A single component needs no relative sampling, so H1 and V1 are checked but 1 x 1 is
        // used.
        m_components.push_back(makeComponent(1, 1, 1, 0));
    }
    // The largest factors are the reference for the component sizes: the default 2x2, 1x1, 1x1
    // gives hmax = vmax = 2. They are reset first so that an earlier, larger setting does not
    // linger.
    m_frame.hmax = m_frame.vmax = 1;
    for (const JpegComponent& c : m_components) {
        m_frame.hmax = std::max(m_frame.hmax, c.H);
        m_frame.vmax = std::max(m_frame.vmax, c.V);
    }
    return 0;
}

int32_t cJpeg::Comment(const std::string& vData) {
    // Tested before the assignment, so a comment that is too long leaves the previous one in
    // force.
    if (vData.size() > kMaxCommentBytes) {
        m_lastError = "Illegal Comment Length";
        return 1;
    }
    m_comment = vData;
    return 0;
}

// Turns one component into quantised coefficients, 64 per block, blocks from left to right and
// then down. Only a strip of 8 sample rows is held as floats at a time, which keeps memory small
// for tall pictures. The caller must have set blocksWide and blocksHigh.
void cJpeg::sampleComponent(JpegComponent& component, int index, const ComponentPicture& picture) {
    const ColourConverter k(index);
    const QuantTable& table = m_quant[component.tableNumber];
    const size_t w8 = static_cast<size_t>(picture.paddedWidth);
    component.coefficients.resize(static_cast<size_t>(component.blocksWide) * component.blocksHigh * 64);
    std::vector<float> strip(8 * w8);
    int16_t* out = component.coefficients.data();
    alignas(32) float block[64];
    for (int by = 0; by < component.blocksHigh; ++by) {
        convertBlockRow(picture, by, k, strip.data());
        for (int bx = 0; bx < component.blocksWide; ++bx, out += 64) {
            // Gathers the block's 8 rows, which lie w8 floats apart in the strip: row 2 of block 3
            // starts at 2 * w8 + 24. ForwardDct then works in place on this copy, leaving the
            // strip intact for the neighbouring blocks.
            for (int r = 0; r < 8; ++r)
                std::memcpy(block + 8 * r, strip.data() + r * w8 + 8 * static_cast<size_t>(bx), 8 * sizeof(float));
            ForwardDct(block);
            QuantizeBlock(block, table, out);
        }
    }
}

int32_t cJpeg::SampleHDC(const cImage* lHDC, int32_t lWidth, int32_t lHeight, int32_t lSrcLeft,
                         int32_t lSrcTop) {
    // Comes before the checks, so a refused call also discards the earlier sampling and Encode
    // cannot write an old picture by mistake.
    for (JpegComponent& c : m_components) c.coefficients.clear();
    if (lHDC == nullptr || lHDC->isEmpty()) {
        m_lastError = "There is no picture to encode.";
        return 1;
    }
    // The JPEG frame header stores each side in 16 bits, hence the limit of 65535.
    if (lWidth < 1 || lHeight < 1 || lWidth > 65535 || lHeight > 65535) {
        m_lastError = "The picture must be 1 to 65535 pixels on each side.";
        return 1;
    }
    // The sums are made in 64 bits because a large offset plus the width could overflow 32 bits
    // and pass the test.
    if (lSrcLeft < 0 || lSrcTop < 0 || int64_t{lSrcLeft} + lWidth > lHDC->Width() ||
        int64_t{lSrcTop} + lHeight > lHDC->Height()) {
        m_lastError = "The area to encode lies outside the picture.";
        return 1;
    }
    m_frame.width = lWidth;
    m_frame.height = lHeight;
    try {
        ComponentPicture picture;
        SampledSize drawn;
        for (size_t i = 0; i < m_components.size(); ++i) {
            JpegComponent& c = m_components[i];
            const SampledSize size = sampledSize(c.H, c.V, m_frame);
            c.sampledWidth = size.width;
            c.sampledHeight = size.height;
            // Rounds up so that a partial block at the right or bottom edge is still coded: 100
            // samples need 13 blocks.
            c.blocksWide = (size.width + 7) / 8;
            c.blocksHigh = (size.height + 7) / 8;
            // Components of equal sampled size (Cb and Cr) share one drawn picture.
            if (i == 0 || !(size == drawn)) {
                // A failed drawing is turned into bad_alloc so that it shares the clean-up and
                // message of a real allocation failure.
                if (!drawComponentPicture(*lHDC, lSrcLeft, lSrcTop, m_frame, c.H, c.V, size, picture))
                    throw std::bad_alloc();
                drawn = size;
            }
            sampleComponent(c, static_cast<int>(i), picture);
        }
    } catch (const std::bad_alloc&) {
        // Earlier components may already be complete; all are cleared so that no half-sampled
        // picture remains.
        for (JpegComponent& c : m_components) c.coefficients.clear();
        m_lastError = "Not enough memory to encode the picture.";
        return 1;
    }
    // Copied only after every component has succeeded, so these tables match the stored
    // coefficients.
    m_sampledQuant[0] = m_quant[0];
    m_sampledQuant[1] = m_quant[1];
    return 0;
}

// An empty list would pass all_of, which is why Encode tests for that case separately.
bool cJpeg::sampled() const {
    return std::all_of(m_components.begin(), m_components.end(), [](const JpegComponent& c) {
        return !c.coefficients.empty() &&
               c.coefficients.size() == static_cast<size_t>(c.blocksWide) * c.blocksHigh * 64;
    });
}

// The Huffman tables are built from the coefficients before anything is written, because they must
// precede the scans that use them. The same groups go to the table building and to WriteScans, so
// both work on the same scan layout. The output vector is replaced only on success.
int32_t cJpeg::Encode(std::vector<uint8_t>& out) {
    if (m_components.empty() || !sampled()) {
        m_lastError = "No picture has been sampled for encoding.";
        return SaveNothingSampled;
    }
    const std::vector<ScanGroup> groups = groupComponents(m_components);
    HuffmanTables tables;
    const int64_t estimate = BuildHuffmanTables(m_components, groups, m_frame, tables);
    const bool colour = m_components.size() == 3;

    ByteSink sink;
    // Adds an eighth and 1024 bytes to the estimate for what it may miss: 80000 gives 91024, plus
    // the user comment.
    sink.reserve(static_cast<size_t>(estimate + estimate / 8 + 1024 + m_comment.size()));
    WriteMarker(sink, kSOI);
    WriteJFIF(sink);
    WriteCOM(sink, m_comment);
    WriteCOM(sink, creditComment());
    WriteDQT(sink, 0, m_sampledQuant[0]);
    if (colour) WriteDQT(sink, 1, m_sampledQuant[1]);
    WriteSOF(sink, m_frame, m_components);
    WriteDHT(sink, 0, 0, tables.dc[0]);
    WriteDHT(sink, 1, 0, tables.ac[0]);
    // The second pair of tables belongs to the chrominance components, so a greyscale file leaves
    // it out.
    if (colour) {
        WriteDHT(sink, 0, 1, tables.dc[1]);
        WriteDHT(sink, 1, 1, tables.ac[1]);
    }
    WriteScans(sink, m_components, groups, m_frame, tables);
    WriteMarker(sink, kEOI);
    out = sink.take();
    return SaveWritten;
}

namespace {

// Creates `path` as a new file (never through an existing name or link) and writes `bytes`;
// on failure removes what it created and returns the reason.
bool writeNewFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        // One call may take only part of the data: if 4096 of 10000 bytes are written, the next
        // call starts at byte 4096. An interrupted call is simply repeated.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 counts as a failure, since the loop might otherwise never end. The reason
        // is saved before close and unlink, which can change errno.
        if (n <= 0) {
            error = n < 0 ? std::strerror(errno) : "nothing written";
            ::close(fd);
            ::unlink(path.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // Some file systems report a write error only at close, so the file counts as written only
    // when this succeeds.
    if (::close(fd) != 0) {
        error = std::strerror(errno);
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int32_t cJpeg::SaveFile(const std::string& Filename) {
    if (Filename.empty()) return SaveNoName;
    // Spares the encoding when the name is already taken. A file that appears after this test is
    // still not overwritten: the exclusive open fails and the result is SaveWriteFailed.
    if (FileExists(Filename)) return SaveFileExists;
    std::vector<uint8_t> bytes;
    const int32_t built = Encode(bytes);
    if (built != SaveWritten) return built;
    std::string reason;
    if (!writeNewFile(Filename, bytes, reason)) {
        m_lastError = "Cannot write " + Filename + ": " + reason;
        return SaveWriteFailed;
    }
    return SaveWritten;
}
