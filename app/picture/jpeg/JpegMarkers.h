// JpegMarkers.h - the marker segments of a baseline JFIF file.
//
// Contract: every length is 16 bits, high byte first, and counts itself but not the marker.
// Each DQT and DHT segment carries one table. Segments are written in the order cJpeg gives:
// SOI, APP0 (JFIF 1.01, no units, density 1:1, no thumbnail), the user comment if any, the
// credit comment, DQT 0 [, DQT 1], SOF0, DHT DC 0, DHT AC 0 [, DHT DC 1, DHT AC 1], the scans,
// EOI.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture/jpeg/ByteSink.h"
#include "picture/jpeg/JpegScanPlan.h"
#include "picture/jpeg/JpegTypes.h"

namespace jpeg {

constexpr uint8_t kSOI = 0xD8, kEOI = 0xD9, kAPP0 = 0xE0, kCOM = 0xFE, kDQT = 0xDB,
                  kSOF0 = 0xC0, kDHT = 0xC4, kSOS = 0xDA;
// Longest comment text a COM segment can carry.
constexpr size_t kMaxCommentBytes = 65533;

void WriteMarker(ByteSink& sink, uint8_t code);
void WriteJFIF(ByteSink& sink);
// Writes nothing for an empty text; the caller keeps the text within kMaxCommentBytes.
void WriteCOM(ByteSink& sink, const std::string& text);
void WriteDQT(ByteSink& sink, int tableNumber, const QuantTable& table);
void WriteSOF(ByteSink& sink, const FrameGeometry& frame, const std::vector<JpegComponent>& components);
// tableClass 0 for DC, 1 for AC.
void WriteDHT(ByteSink& sink, int tableClass, int tableNumber, const HuffmanTable& table);
void WriteSOS(ByteSink& sink, const ScanGroup& group, const std::vector<JpegComponent>& components);

}  // namespace jpeg
