// JpegMarkers.cpp - SOI, APP0, COM, DQT, SOF0, DHT, SOS and EOI.
#include "picture/jpeg/JpegMarkers.h"

namespace jpeg {

// Emits only the two marker bytes; a segment's length and content are added by the functions
// below.
void WriteMarker(ByteSink& sink, uint8_t code) {
    sink.put(0xFF);
    sink.put(code);
}

void WriteJFIF(ByteSink& sink) {
    // The first two bytes are the length, 0x0010 = 16, which equals the size of this array because
    // the marker is written separately.
    static const uint8_t app0[] = {0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0x01, 0x01,
                                   0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00};
    WriteMarker(sink, kAPP0);
    sink.putBytes(app0, sizeof app0);
}

void WriteCOM(ByteSink& sink, const std::string& text) {
    if (text.empty()) return;
    WriteMarker(sink, kCOM);
    // The 2 is the length field itself: 5 bytes of text give 7, and kMaxCommentBytes gives 65535,
    // the largest value 16 bits hold.
    sink.put16(static_cast<unsigned>(text.size() + 2));
    sink.putBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void WriteDQT(ByteSink& sink, int tableNumber, const QuantTable& table) {
    WriteMarker(sink, kDQT);
    // Remembers where the length goes; it is patched once the segment's end is known. One table of
    // 64 values gives 2 + 1 + 64 = 67.
    const size_t lengthAt = sink.size();
    sink.put16(0);
    sink.put(static_cast<uint8_t>(tableNumber));  // Pq 0 (8-bit values), Tq
    // The values are already in zig-zag order, as DQT requires, and scaleQuantTable limits them to
    // 255, so the narrowing loses nothing.
    for (uint16_t v : table.values) sink.put(static_cast<uint8_t>(v));
    sink.patch16(lengthAt, static_cast<unsigned>(sink.size() - lengthAt));
}

void WriteSOF(ByteSink& sink, const FrameGeometry& frame, const std::vector<JpegComponent>& components) {
    WriteMarker(sink, kSOF0);
    // Length 2, precision 1, height 2, width 2 and count 1 make 8; three components give 17.
    sink.put16(static_cast<unsigned>(8 + 3 * components.size()));
    sink.put(8);  // sample precision
    sink.put16(static_cast<unsigned>(frame.height));
    sink.put16(static_cast<unsigned>(frame.width));
    sink.put(static_cast<uint8_t>(components.size()));
    for (const JpegComponent& c : components) {
        sink.put(static_cast<uint8_t>(c.identifier));
        // H fills the high four bits and V the low four: 2 x 1 becomes 0x21.
        sink.put(static_cast<uint8_t>(c.H * 16 + c.V));
        // The quantisation table number; WriteSOS uses the same number for the Huffman tables.
        sink.put(static_cast<uint8_t>(c.tableNumber));
    }
}

void WriteDHT(ByteSink& sink, int tableClass, int tableNumber, const HuffmanTable& table) {
    WriteMarker(sink, kDHT);
    const size_t lengthAt = sink.size();
    sink.put16(0);
    sink.put(static_cast<uint8_t>(tableClass * 16 + tableNumber));
    sink.putBytes(table.bits.data(), table.bits.size());
    // A decoder finds the number of symbols by adding up the 16 counts just written, so
    // symbolCount must equal their sum.
    sink.putBytes(table.huffval.data(), static_cast<size_t>(table.symbolCount));
    sink.patch16(lengthAt, static_cast<unsigned>(sink.size() - lengthAt));
}

void WriteSOS(ByteSink& sink, const ScanGroup& group, const std::vector<JpegComponent>& components) {
    WriteMarker(sink, kSOS);
    // Three components give 6 + 2 * 3 = 12.
    sink.put16(static_cast<unsigned>(6 + 2 * group.components.size()));
    sink.put(static_cast<uint8_t>(group.components.size()));
    for (int ci : group.components) {
        const JpegComponent& c = components[ci];
        sink.put(static_cast<uint8_t>(c.identifier));
        sink.put(static_cast<uint8_t>(c.tableNumber * 16 + c.tableNumber));  // DC and AC table
    }
    // Coefficients 0 to 63 in one pass at full precision, the only choice baseline allows.
    sink.put(0x00);  // Ss
    sink.put(0x3F);  // Se
    sink.put(0x00);  // Ah, Al
}

}  // namespace jpeg
