// Random input for the decoders, with output buffers of exactly the documented size, so that a
// read or write past a buffer shows up under the address sanitizer. Bounded and seeded.
#include "ravhelm.h"

#include "charset/TextCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace ravhelm::charset;

namespace {

// Rounds for each test here. The seeds are fixed, so a failing input comes back on the next run
// with the same standard library.
constexpr int kRounds = 20000;

// One engine feeds every draw through pick, so a draw added in a test or in here shifts the texts
// that follow it.
class RandomText {
public:
    explicit RandomText(unsigned seed) : m_engine(seed) {}

    // Bytes drawn mostly from the ranges that matter: ASCII, GBK leads and trails, 0x7F, 0xFF,
    // UTF-8 lead and continuation bytes. Never 0 (texts are 0-ended).
    std::string bytes(std::size_t maxLength) {
        static constexpr uint8_t kInteresting[] = {0x7F, 0x80, 0x81, 0xFE, 0xFF, 0x40, 0x3F,
                                                   0xC0, 0xC2, 0xE0, 0xED, 0xF0, 0xF4, 0xF5};
        // pick leaves out its bound, so + 1 lets maxLength itself come up; length 0 does too.
        std::string text(pick(maxLength + 1), 'x');
        for (char &c : text) {
            switch (pick(4)) {
            case 0: c = static_cast<char>(1 + pick(0x7F)); break;
            case 1: c = static_cast<char>(0x80 + pick(0x80)); break;
            case 2: c = static_cast<char>(kInteresting[pick(sizeof kInteresting)]); break;
            default: c = static_cast<char>(1 + pick(0xFF)); break;
            }
        }
        return text;
    }

    std::vector<uint16_t> units(std::size_t maxLength) {
        std::vector<uint16_t> out(pick(maxLength + 1));
        // 1 + pick keeps 0 out, as it would end the input early. About half the units lie between
        // 1 and 3FF, the rest anywhere up to FFFF, lone surrogates included.
        for (auto &u : out)
            u = static_cast<uint16_t>(pick(2) ? 1 + pick(0xFFFF) : 1 + pick(0x3FF));
        return out;
    }

    std::string hex(std::size_t maxLength) {
        static constexpr char kChars[] = "0123456789abcdefABCDEFgG \x80\xFF";
        std::string text(pick(maxLength + 1), '0');
        for (char &c : text)
            c = kChars[pick(sizeof kChars - 1)];
        // sizeof counts the literal's own 0 byte; - 1 keeps it from being drawn.
        return text;
    }

    // The bound must be at least 1: with 0, bound - 1 wraps round to the largest size_t.
    std::size_t pick(std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(m_engine); }

private:
    std::mt19937 m_engine;
};

// A heap copy of exactly the text and its 0 byte.
std::unique_ptr<char[]> exactCopy(const std::string &text) {
    // A std::string may have spare room behind its text, where a read too far would go unseen.
    auto copy = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);
    return copy;
}

bool isWellFormedUtf8(const std::string &text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<uint8_t>(text[i]);
        // The lead decides the length: 4 from F0, 3 from E0, 2 from C2. C0, C1 and a continuation
        // byte in lead place give 0 and fail at once, so i cannot stand still. E5 BC at the end
        // asks for 3 bytes and fails on the size.
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += length;
    }
    return true;
}

// Comparison functions promise a sign, not a size, so both directions are reduced to -1, 0 or 1
// before they are set against each other.
int sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

TEST(CharsetFuzz, GsmGbkTextToUnits) {
    RandomText random(1);
    for (int round = 0; round < kRounds; ++round) {
        const std::string text = random.bytes(40);
        auto in = exactCopy(text);
        // Sized for at most one unit per input byte, and the ending 0.
        auto units = std::make_unique<uint16_t[]>(text.size() + 1);
        CUcs2::GB2UcsString(in.get(), units.get());

        // Gives 0 to 4 * size + 5: from no room at all to more than four digits per byte, so the
        // limit often falls inside a unit. Such a cut must still leave whole units, hence the
        // check of length % 4.
        const int maxHex = static_cast<int>(random.pick(4 * text.size() + 6));
        auto hex = std::make_unique<char[]>(maxHex + 1);
        CUcs2::AscGB2UcsString(in.get(), hex.get(), maxHex);
        ASSERT_LE(std::strlen(hex.get()), static_cast<std::size_t>(maxHex));
        ASSERT_EQ(std::strlen(hex.get()) % 4, 0u);
    }
}

TEST(CharsetFuzz, UnitsToGsmGbkText) {
    RandomText random(2);
    for (int round = 0; round < kRounds; ++round) {
        std::vector<uint16_t> units = random.units(40);
        // Taken before the 0 is appended: the output gets 2 bytes for each unit and one for its
        // end.
        const std::size_t count = units.size();
        units.push_back(0);
        auto in = std::make_unique<uint16_t[]>(units.size());
        std::memcpy(in.get(), units.data(), units.size() * 2);
        auto out = std::make_unique<char[]>(2 * count + 1);
        // Nothing is compared afterwards; an access past either buffer is what this test looks
        // for.
        CUcs2::Ucs2GBString(in.get(), out.get());
    }
}

TEST(CharsetFuzz, HexToGsmGbkText) {
    RandomText random(3);
    for (int round = 0; round < kRounds; ++round) {
        const std::string hex = random.hex(50);
        auto in = exactCopy(hex);
        const int maxUnits = static_cast<int>(random.pick(20));
        // The smaller limit sizes the output: 50 digits are 12 whole units, so with maxUnits 19
        // the buffer is 2 * 12 + 1 = 25 bytes.
        const std::size_t units = std::min<std::size_t>(hex.size() / 4, maxUnits);
        auto out = std::make_unique<char[]>(2 * units + 1);
        CUcs2::AscUcs2GBString(in.get(), out.get(), maxUnits);
        ASSERT_LE(std::strlen(out.get()), 2 * units);
        (void)ucs2HexToGbk(hex);
    }
}

TEST(CharsetFuzz, Utf8AndAnsi) {
    RandomText random(4);
    for (int round = 0; round < kRounds; ++round) {
        const std::string text = random.bytes(40);
        auto in = exactCopy(text);
        std::unique_ptr<char[]> ansi(CUcs2::Utf8ToAsc(in.get()));
        std::unique_ptr<char[]> utf8(CUcs2::AscToUtf8(in.get()));
        ASSERT_TRUE(isWellFormedUtf8(utf8.get())) << text;
        (void)gbkToUcs2Hex(text, random.pick(200));

        // Well-formed ANSI text (ASCII, the euro byte, valid pairs) survives UTF-8 and UCS-2 hex.
        std::string wellFormed;
        for (unsigned char c : random.bytes(20)) {
            if (c < 0x81 || c == 0xFF) {
                wellFormed.push_back(static_cast<char>(c));
            } else {
                wellFormed.push_back(static_cast<char>(c));
                // Trails run from 80 to FE: clear of 7F and FF, and of the digits 30 to 39 that
                // could begin a four-byte form.
                wellFormed.push_back(static_cast<char>(0x80 + random.pick(0x7F)));
            }
        }
        // FF turns into ? in the codec and could not come back. It is never a trail here, so
        // erasing it splits no pair.
        std::erase(wellFormed, '\xFF');
        ASSERT_EQ(utf8ToGbk(gbkToUtf8(wellFormed)), wellFormed);
        ASSERT_EQ(ucs2HexToGbk(gbkToUcs2Hex(wellFormed)), wellFormed);
    }
}

TEST(TextUtilsFuzz, PackedNumbersStayInTheirSlot) {
    RandomText random(5);
    for (int round = 0; round < kRounds; ++round) {
        const std::string number = random.bytes(60);
        auto text = exactCopy(number);
        auto slot = std::make_unique<uint8_t[]>(22);
        dir6_1ascii2bcd(text.get(), slot.get());
        ASSERT_LE(slot[0], 40);

        // The added 01 bytes give memcpy its 22 bytes even when the random text is empty. The
        // first byte can be anything from 1 to FF, so also above 40, while the output has room for
        // 40 characters and the 0.
        const std::string raw = random.bytes(22) + std::string(22, '\x01');
        auto damaged = std::make_unique<uint8_t[]>(22);
        std::memcpy(damaged.get(), raw.data(), 22);
        auto out = std::make_unique<char[]>(41);
        dir6_2bcd2ascii(damaged.get(), out.get());
        ASSERT_LE(std::strlen(out.get()), 40u);
    }
}

TEST(TextUtilsFuzz, PosixNames) {
    RandomText random(6);
    for (int round = 0; round < kRounds; ++round) {
        const std::string text = random.bytes(30);
        auto in = exactCopy(text);
        // Works in place in a buffer without a spare byte, so the result may not grow.
        PosixToString(in.get());
        ASSERT_LE(std::strlen(in.get()), text.size());

        const std::string name = random.bytes(60);
        const std::size_t n = std::min<std::size_t>(name.size(), 49);
        // The result is written over the name, so the buffer has to hold the longer of the two. A
        // name of 60 bytes counts as 49: 49 / 3 * 8 + 6 = 134 characters, and 1 for the 0.
        auto inPlace = std::make_unique<char[]>(std::max(name.size(), n / 3 * 8 + 6) + 1);
        std::memcpy(inPlace.get(), name.c_str(), name.size() + 1);
        StringToPosix(inPlace.get());
        ASSERT_LE(std::strlen(inPlace.get()), n / 3 * 8 + 6);
    }
}

TEST(TextUtilsFuzz, PinyinCollationIsAntisymmetric) {
    RandomText random(7);
    for (int round = 0; round < kRounds; ++round) {
        // About one round in four compares equal texts, since two random ones seldom match.
        const std::string a = random.bytes(8), b = random.pick(4) ? random.bytes(8) : a;
        auto ca = exactCopy(a), cb = exactCopy(b);
        ASSERT_EQ(sign(PINYINCodeStrcmp(ca.get(), cb.get())), -sign(PINYINCodeStrcmp(cb.get(), ca.get())))
            << a << " | " << b;
        // 0 to 11 against texts of up to 8 bytes: limits inside, at and past the end.
        const int n = static_cast<int>(random.pick(12));
        ASSERT_EQ(sign(PINYINCodeStrncmp(ca.get(), cb.get(), n)), -sign(PINYINCodeStrncmp(cb.get(), ca.get(), n)));
        if (a == b) {
            ASSERT_EQ(PINYINCodeStrcmp(ca.get(), cb.get()), 0);
        }
    }
}
