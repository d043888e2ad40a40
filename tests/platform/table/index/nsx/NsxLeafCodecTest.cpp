// Leaf entries: the other engine's own entries decode to their keys, every
// key survives encode and decode against any previous key, and damaged
// entries are refused.
#include <gtest/gtest.h>

#include <random>

#include "NsxFixtures.h"
#include "platform/table/index/nsx/NsxLeafCodec.h"

using namespace xb::nsx;

namespace {

// Takes ints so that values such as 0xff can stand in a braced list without a narrowing error;
// zero bytes are kept, since nothing treats them as an end.
std::string bytesOf(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(char(v));
  return out;
}

// One entry and what it must decode to. With two-byte record numbers an entry is the number, low
// byte first, a length byte counting the whole entry, the count of bytes shared with `prev`, then
// the data. So 09 00 05 07 '7' is record 9, five bytes long, seven shared bytes and a '7', with
// blanks filling up the key.
struct DecodeCase {
  const char* what;
  std::string entry;
  std::string prev;  // empty: none
  std::string key;
  uint32_t recNo;
};

TEST(NsxLeafCodecTest, EntriesTheOtherEngineWroteDecodeToTheirKeys) {
  const KeyFormat name{10, ' '};
  const KeyFormat dn{14, ' '};
  const KeyFormat number{8, '\0'};
  // An entry of just three bytes has no prefix count and repeats the previous key. In the data
  // 0xFF opens a run as count and byte, so a lone 0xFF is written FF 01; data as long as the rest
  // of the key, as in the raw case with 1 + 9 = 10 bytes, stands as it is.
  const DecodeCase cases[] = {
      {"run of six A, then B0, padded", bytesOf({0x14, 0, 9, 0, 0xff, 6, 'A', 'B', '0'}), "",
       "AAAAAAB0  ", 20},
      {"prefix 7 then one byte", bytesOf({9, 0, 5, 7, '7'}), "AAAAAAB0  ", "AAAAAAB7  ", 9},
      {"same key as before", bytesOf({0x18, 0, 3}), "AAAAAAB8  ", "AAAAAAB8  ", 24},
      {"raw remainder", bytesOf({3, 0, 0x0d, 1, 'W', 'P', 'S', 'L', 'M', 'L', 'Y', 'U', 'P'}),
       "BDINCBOAIH", "BWPSLMLYUP", 3},
      {"single and tripled 0xFF", bytesOf({0x10, 0, 0x0b, 1, 0xff, 1, 'Y', 0xff, 3, 0xff, 'Z'}),
       "X         ", "X\xFFY\xFF\xFF\xFFZ   ", 16},
      {"run of four blanks inside", bytesOf({0x0c, 0, 0x0b, 6, '2', '6', 0xff, 4, ' ', '5', '1'}),
       "20240701   287", "20240726    51", 12},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the 14-byte key needs the longer format; the format's length decides how far a key is
    // padded.
    const KeyFormat f = c.key.size() == 14 ? dn : name;
    // The key goes in as the previous one, from which the shared prefix is taken, and comes out as
    // the decoded one.
    std::string key = c.prev;
    uint32_t recNo = 0;
    ASSERT_EQ(decodeLeafEntry(c.entry.data(), c.entry.size(), 2, f, &key, &recNo), c.entry.size());
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(recNo, c.recNo);
  }
  // A numeric key: five 0xFF bytes by run, the rest padded with zeros.
  std::string entry = bytesOf({0x1c, 0, 0x0a, 0, 0x3f, 0x72, 0x3f, 0xff, 5, 0xff});
  std::string key;
  uint32_t recNo = 0;
  // Three plain bytes and a run of five make up all eight bytes of the key.
  ASSERT_EQ(decodeLeafEntry(entry.data(), entry.size(), 2, number, &key, &recNo), entry.size());
  EXPECT_EQ(key, bytesOf({0x3f, 0x72, 0x3f, 0xff, 0xff, 0xff, 0xff, 0xff}));
}

TEST(NsxLeafCodecTest, RandomKeysRoundTripAgainstRandomPreviousKeys) {
  const KeyFormat formats[] = {{1, ' '}, {10, ' '}, {8, '\0'}, {60, ' '}, {250, ' '}};
  for (unsigned seed = 1; seed <= 4; ++seed) {
    std::mt19937 rng(seed);
    for (const KeyFormat f : formats) {
      // Few distinct bytes, so runs, shared prefixes and pad tails abound.
      const std::string alphabet = std::string("AB") + f.pad + '\xFF' + '\0';
      auto randomKey = [&] { return nsxtest::randomKey(rng, f, alphabet); };
      for (int i = 0; i < 400; ++i) {
        const std::string prev = randomKey();
        // One key in four repeats the previous one, which random draws of long keys would hardly
        // ever do.
        const std::string key = rng() % 4 == 0 ? prev : randomKey();
        const bool standAlone = rng() % 3 == 0;
        // The random shift spreads the numbers over all magnitudes, so that narrow record widths
        // are met as well as wide ones.
        const uint32_t recNo = uint32_t(rng()) >> (rng() % 32);
        // At times a byte wider than needed, as in a page whose width another entry sets; numbers
        // from 0x1000000 up already take four bytes and get no extra one.
        const int width = recordWidthFor(recNo) + int(rng() % 2 && recNo < 0x1000000u);
        std::string entry;
        encodeLeafEntry(key, standAlone ? std::string_view() : std::string_view(prev), recNo, width, f,
                        &entry);
        // The decoder must start from the same previous key the encoder was given, or the shared
        // prefix would be copied from other bytes.
        std::string decoded = standAlone ? std::string() : prev;
        uint32_t r = 0;
        ASSERT_EQ(decodeLeafEntry(entry.data(), entry.size(), width, f, &decoded, &r), entry.size())
            << "seed " << seed << " length " << f.length;
        ASSERT_EQ(decoded, key) << "seed " << seed << " length " << f.length;
        ASSERT_EQ(r, recNo) << "seed " << seed;
        // Run coding may not cost more than the raw key: at width 2 and length 10 an entry takes
        // at most 2 + 1 + 1 + 10 = 14 bytes.
        ASSERT_LE(entry.size(), size_t(width + 2 + f.length)) << "seed " << seed;
      }
    }
  }
}

TEST(NsxLeafCodecTest, DamagedEntriesAreRefused) {
  const KeyFormat f{10, ' '};
  struct Damaged {
    const char* what;
    std::string entry;
    std::string prev;
  };
  // Each entry breaks one rule for width 2 and ten-byte keys: 8 shared and 4 data bytes would make
  // 12, a run of 11 overshoots, and a length of 1 cannot cover the three bytes of number and
  // length.
  const Damaged cases[] = {
      {"shorter than its length", bytesOf({1, 0, 9, 0, 'A', 'B'}), ""},
      {"prefix and data beyond the key", bytesOf({1, 0, 8, 8, 'A', 'B', 'C', 'D'}), "AAAAAAAAAA"},
      {"run past the key", bytesOf({1, 0, 7, 0, 0xff, 11, 'A'}), ""},
      {"run cut short", bytesOf({1, 0, 5, 0, 0xff}), ""},
      {"same key with nothing before", bytesOf({1, 0, 3}), ""},
      {"prefix with nothing before", bytesOf({1, 0, 5, 2, 'A'}), ""},
      {"length below the record number", bytesOf({1, 0, 1}), ""},
  };
  for (const Damaged& d : cases) {
    std::string key = d.prev;
    uint32_t recNo = 0;
    // Zero can stand for a refusal because a valid entry takes up at least three bytes here.
    EXPECT_EQ(decodeLeafEntry(d.entry.data(), d.entry.size(), 2, f, &key, &recNo), 0u) << d.what;
  }
}

}  // namespace
