// cJpeg.h - the program's baseline JPEG encoder (ITU-T T.81 sequential, Huffman, 8-bit).
//
// Use: construct (quality 75, sampling 2x2, 1x1, 1x1), optionally SetSamplingFrequencies and
// Quality, then SampleHDC on an image, then SaveFile (or Encode for the bytes in memory).
// SampleHDC quantises with the tables in force then, and SaveFile writes those same tables
// even when Quality changed in between (a file whose tables differ from its quantisation
// would decode to a wrong picture); SetSamplingFrequencies discards what SampleHDC produced.
//
// The work is done by the stages in jpeg/: JpegSampling (component pictures), JpegColour,
// JpegDct, JpegQuantize, JpegHuffman (optimal tables), JpegMarkers and JpegEntropy (the scans,
// through JpegBitWriter) writing into a ByteSink.
//
// Every failure is a result: a refused setting, an image that cannot be sampled, a save with
// nothing sampled or a file that cannot be written return a non-zero code and leave the
// reason in lastError(); nothing is thrown. Used on the user-interface thread; an encoder is
// never shared between threads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture/jpeg/JpegSampling.h"
#include "picture/jpeg/JpegTypes.h"

class cImage;

class cJpeg {
public:
    // Results of SaveFile.
    enum SaveResult : int32_t {
        SaveWritten = 0,         // the file was written
        SaveNoName = 1,          // the file name is empty
        SaveFileExists = 2,      // a file of that name exists; it was not touched
        SaveNothingSampled = 3,  // SampleHDC has not succeeded since the last sampling change
        SaveWriteFailed = 4,     // the file could not be created or written; no file is left
    };

    cJpeg();

    int32_t Quality() const { return m_quality; }
    // Takes a quality 1..100 and rebuilds both tables; any other value is ignored.
    void Quality(int32_t vData);

    // Luminance H1 x V1 and chrominance H2 x V2, H3 x V3, each 1..4; H2..V3 all 0 make a
    // greyscale frame. Returns 0, or 1 with lastError() "Invalid Sampling Value" and the
    // settings unchanged.
    int32_t SetSamplingFrequencies(int32_t H1, int32_t V1, int32_t H2, int32_t V2, int32_t H3, int32_t V3);

    // Samples the lWidth x lHeight rectangle at (lSrcLeft, lSrcTop) of an image. Returns 0, or
    // 1 when there is no image, the rectangle is empty, larger than 65535 on a side or not
    // inside the image, or memory runs out; nothing stays sampled then.
    int32_t SampleHDC(const cImage* lHDC, int32_t lWidth, int32_t lHeight, int32_t lSrcLeft = 0,
                      int32_t lSrcTop = 0);

    // The optional user comment, bytes in the system's code page. Returns 0, or 1 with
    // lastError() "Illegal Comment Length" when it is longer than a COM segment can carry.
    const std::string& Comment() const { return m_comment; }
    int32_t Comment(const std::string& vData);

    // Writes the sampled picture as a new file; a SaveResult.
    int32_t SaveFile(const std::string& Filename);
    // Builds the whole file in memory; SaveWritten or SaveNothingSampled.
    int32_t Encode(std::vector<uint8_t>& out);

    const std::string& lastError() const { return m_lastError; }
    // The fixed text of the credit comment every file carries.
    static const std::string& creditComment();

    // Read-only views for tests.
    const jpeg::QuantTable& quantTable(int n) const { return m_quant[n]; }
    const std::vector<jpeg::JpegComponent>& components() const { return m_components; }
    const jpeg::FrameGeometry& frame() const { return m_frame; }

private:
    void Class_Initialize();
    bool sampled() const;
    void sampleComponent(jpeg::JpegComponent& component, int index, const jpeg::ComponentPicture& picture);

    int32_t m_quality = 0;
    jpeg::QuantTable m_quant[4];
    jpeg::QuantTable m_sampledQuant[2];  // the tables SampleHDC quantised with
    std::vector<jpeg::JpegComponent> m_components;
    jpeg::FrameGeometry m_frame;
    std::string m_comment;
    std::string m_lastError;
};
