/*
 * Tests Image: its sizes, scaling and moves, decoding from memory and from disk, and the encoded
 * bytes it may keep for storing later. Most tests share a fixture that writes a six-pixel PNG and
 * offers helpers that run a file through both ways of loading. Accepted pictures are compared with
 * stb_image or with known pixels. Refused ones must give an exact reason, leave the earlier pixels
 * in place and leave no encoded bytes behind, which the helpers check by loading the sample first
 * and trying to store afterwards.
 */
#include "libimg/Image.h"

#include "libimg/JpegDecoder.h"
#include "libimg/PngDecoder.h"
#include "libimg/support/BitmapBuilders.h"
#include "libimg/support/JpegBuilder.h"
#include "libimg/support/Pictures.h"
#include "libimg/support/PngBuilder.h"
#include "platform/Platform.h"
#include "support/Files.h"
#include "support/Snapshot.h"

#include <gmock/gmock.h>
#include <stb_image.h>

#include <climits>
#include <random>

namespace {

using img::Image;
using test::pixelsOf;
using test::PngColor;
using test::PngLayout;
using namespace testing;

// Three pixels by two, as 0xAARRGGBB. One is half transparent and one fully transparent but
// coloured, so a decoder that multiplies colours by alpha, or blanks what is transparent, does not
// return these values.
const std::vector<uint32_t> SAMPLE = {0xFF102030, 0x80405060, 0x00708090, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF};

// The file with a little-endian field of `size` bytes at `at` rewritten.
std::string withField(std::string file, size_t at, int size, uint32_t value) {
    for (int i = 0; i < size; ++i) {
        // The low byte goes first: 22000, which is 0x55F0, is written as F0 55. at() throws if the
        // field reaches past the end of the file, so a wrong offset cannot pass unnoticed.
        file.at(at + i) = static_cast<char>(value >> (8 * i));
    }
    return file;
}

// The file with width and height, such fields one after the other, rewritten.
std::string withClaimedSize(const std::string& file, size_t at, int size, uint32_t width, uint32_t height) {
    // The height follows directly on the width: for a field of 4 bytes at 18 it is at 22, for one
    // of 2 bytes at 6 it is at 8.
    return withField(withField(file, at, size, width), at + size, size, height);
}

class ImageFile : public Test {
protected:
    // Writes the sample to disk and keeps the same file's bytes in memory, so that both ways of
    // loading start from identical input.
    ImageFile() {
        test::writePng(pngPath, SAMPLE.data(), 3, 2);
        const std::string content = test::readFile(pngPath);
        png.assign(content.begin(), content.end());
    }

    // Tells whether the image still held encoded bytes, by whether storing them made a file.
    // Asking also clears them, so a second call on the same image gives false. The bytes must be
    // those of the sample, as the stored file is compared with it.
    bool storesBytes(Image& image) {
        // A new number for each call, so that a file from an earlier call is not taken for this
        // one's. The folders do not exist at the first call, so storing has to create them.
        const std::string path = dir.path() + "tiles//8/" + std::to_string(++stores) + ".png";
        image.storeAndClearEncodedData(path);
        if (!platform::fileExists(path)) {
            return false;
        }
        EXPECT_EQ(test::readFile(path), test::readFile(pngPath));
        return true;
    }

    // Decoding the file from memory and from disk fails with the reason; returns the file's path.
    std::string expectRefused(Image& image, const std::string& name, const std::string& file,
                              const std::string& reason) {
        const std::string path = dir.write(name, file);
        // The bytes are asked to be kept, so that storesBytes can afterwards show whether a failed
        // load held on to them.
        EXPECT_THAT([&] { image.loadEncodedData({file.begin(), file.end()}, true); },
                    ThrowsMessage<std::runtime_error>(StrEq("Couldn't decode image: " + reason)));
        EXPECT_THAT([&] { image.loadImageFile(path); },
                    ThrowsMessage<std::runtime_error>(StrEq("Couldn't load image " + path + ": " + reason)));
        return path;
    }

    struct Refusal {
        const char* name;
        std::string file;
        // The part of the message after the prefix, which differs between memory and disk and is
        // added by expectRefused.
        std::string reason;
    };

    // Each file is refused from memory and from disk; the image keeps its pixels and no bytes.
    void expectEachRefused(const std::vector<Refusal>& refusals, const std::string& fileName) {
        Image image;
        // Gives the image pixels and bytes that a failed load could harm. The bytes are gone after
        // the first refusal; from then on the check is that no refused file leaves its own behind.
        image.loadEncodedData(png, true);
        for (const auto& refusal : refusals) {
            SCOPED_TRACE(refusal.name);
            expectRefused(image, fileName, refusal.file, refusal.reason);
            EXPECT_EQ(pixelsOf(image), SAMPLE);
            EXPECT_FALSE(storesBytes(image));
        }
    }

    // The pixels of the file decoded from memory, once they were found the same from disk.
    std::vector<uint32_t> decodedBothWays(const std::string& file, int width, int height) {
        // Two separate images, so that the pixels of one load cannot stand in for those of the
        // other. The file on disk has no extension, so its format has to be found from its
        // content.
        Image fromMemory;
        fromMemory.loadEncodedData({file.begin(), file.end()}, false);
        EXPECT_EQ(fromMemory.getWidth(), width);
        EXPECT_EQ(fromMemory.getHeight(), height);
        Image fromFile;
        fromFile.loadImageFile(dir.write("decoded", file));
        EXPECT_EQ(pixelsOf(fromFile), pixelsOf(fromMemory));
        return pixelsOf(fromMemory);
    }

    // Must stay ahead of pngPath: members are initialised in the order of their declaration, and
    // that path is made from this folder's.
    test::TempDir dir;
    const std::string pngPath = dir.path() + "sample.png";
    std::vector<uint8_t> png;
    int stores = 0;
};

TEST(Image, ResizeFillsEveryPixelAndKeepsTheBufferOfAnUnchangedSize) {
    Image image(1, 1, 1);
    image.resize(3, 2, 0x11223344);
    EXPECT_EQ(image.getWidth(), 3);
    EXPECT_EQ(image.getHeight(), 2);
    EXPECT_EQ(pixelsOf(image), std::vector<uint32_t>(6, 0x11223344));

    // The same address after the second resize shows that the buffer was kept, while the new fill
    // value must still reach all six pixels.
    const uint32_t* buffer = image.getPixels();
    image.resize(3, 2, 7);
    EXPECT_EQ(image.getPixels(), buffer);
    EXPECT_THAT(pixelsOf(image), Each(7));

    // A side of zero is a valid size with no pixels, unlike the negative ones refused in the next
    // test.
    image.resize(5, 0, 7);
    EXPECT_THAT(pixelsOf(image), IsEmpty());
}

TEST(Image, RefusesImpossibleSizesAndStaysAsItWas) {
    // The sides have to be checked one by one: -2 x -2 has the product 4, which looks like a fine
    // pixel count.
    const struct {
        int width, height;
        const char* message;
    } cases[] = {
        {-1, 5, "Invalid image size: -1 x 5"},
        {-2, -2, "Invalid image size: -2 x -2"},
        {65536, 65536, "Image too large: 65536 x 65536"}, // 0 in 32 bits
        {INT_MAX, INT_MAX, "Image too large: 2147483647 x 2147483647"},
    };
    for (const auto& c : cases) {
        Image image(2, 1, 9);
        const auto refuses = ThrowsMessage<std::runtime_error>(StrEq(c.message));
        EXPECT_THAT([&] { image.resize(c.width, c.height, 0); }, refuses);
        EXPECT_THAT([&] { image.scale(c.width, c.height); }, refuses);
        // The null source must not be read, so the size has to be refused before any copying
        // starts.
        EXPECT_THAT([&] { image.setPixels(nullptr, c.width, c.height); }, refuses);
        EXPECT_THAT(pixelsOf(image), ElementsAre(9, 9));
    }
}

TEST(Image, ScaleResamplesEachChannelOnItsOwn) {
    // The left half is fully transparent orange and the right half opaque blue. If colours were
    // weighted by alpha, the orange would not survive in the corner, which has to keep 0x00FF4000
    // exactly.
    Image image(40, 20, 0x00FF4000);
    image.drawImage(Image(20, 20, 0xFF0080FF), 20, 0);

    // The first round shrinks 40 columns to 10, and the second enlarges that result to 64, so both
    // directions are covered.
    for (const int width : {10, 64}) {
        image.scale(width, 4);
        ASSERT_EQ(image.getWidth(), width);
        ASSERT_EQ(image.getHeight(), 4);
        EXPECT_EQ(test::pixelAt(image, 0, 0), 0x00FF4000u);
        EXPECT_EQ(test::pixelAt(image, width - 1, 3), 0xFF0080FFu);
        // The column just right of the middle mixes both halves: nearer to the opaque one, hence
        // above 127, but not yet 255.
        EXPECT_THAT(test::alphasOf(image)[0][width / 2], AllOf(Gt(127), Lt(255)));
    }

    // An image scaled to nothing has no pixel left to sample, so enlarging it again must give
    // zeros instead of reading from an empty buffer.
    image.scale(0, 0);
    image.scale(2, 1);
    EXPECT_THAT(pixelsOf(image), ElementsAre(0, 0));
}

TEST_F(ImageFile, DecodesFilesAndMemory) {
    Image fromFile;
    fromFile.loadImageFile(pngPath);
    EXPECT_EQ(fromFile.getWidth(), 3);
    EXPECT_EQ(pixelsOf(fromFile), SAMPLE);

    Image fromMemory;
    fromMemory.loadEncodedData(png, false);
    EXPECT_EQ(fromMemory.getHeight(), 2);
    EXPECT_EQ(pixelsOf(fromMemory), SAMPLE);

    // Reuses an image that holds another picture, so its old size and pixels must give way. BMP
    // palette entries carry no alpha and come out opaque.
    fromFile.loadImageFile(
        dir.write("grey.bmp", test::bmpFile({2, 1, 8, 40, false, 0, {}, {0x101010, 0xF0F0F0}}, {0, 1})));
    EXPECT_THAT(pixelsOf(fromFile), ElementsAre(0xFF101010, 0xFFF0F0F0));
}

TEST_F(ImageFile, FailedDecodingKeepsThePixelsButNotTheBytes) {
    Image image;
    image.loadEncodedData(png, true);

    const std::string missing = dir.path() + "missing.png";
    EXPECT_THAT([&] { image.loadImageFile(missing); },
                ThrowsMessage<std::runtime_error>(StrEq("Couldn't load image " + missing + ": can't fopen")));
    EXPECT_THROW(image.loadImageFile(dir.write("text.png", "not a picture")), std::runtime_error);

    // The same vector is cut twice, first to half a file and then to nothing. The comparison in
    // storesBytes is not affected, as it reads the sample from disk.
    for (const size_t length : {png.size() / 2, size_t{0}}) {
        png.resize(length);
        EXPECT_THAT([&] { image.loadEncodedData(png, true); },
                    ThrowsMessage<std::runtime_error>(StartsWith("Couldn't decode image: ")));
    }
    EXPECT_EQ(pixelsOf(image), SAMPLE);
    EXPECT_FALSE(storesBytes(image));
}

TEST_F(ImageFile, RefusesAPictureAboveThePixelLimitFromItsHeaderAlone) {
    // This helper also renews the header's checksum, so the file cannot be refused for a damaged
    // header before its size is looked at.
    const std::string bomb = test::withClaimedSize(test::readFile(pngPath), 16384, 16384);
    const std::string bombPath = dir.write("bomb.png", bomb);
    const std::vector<uint8_t> bombBytes(bomb.begin(), bomb.end());
    Image image;
    image.loadEncodedData(png, true);

    // Only the header is this large: decoding would fail on the missing rows, with another reason.
    const std::string refusal = "image of 16384 x 16384 pixels is larger than 1048576 pixels";
    // 1 << 20 is 1,048,576 pixels, and the header claims 16384 x 16384 = 268,435,456.
    EXPECT_THAT([&] { image.loadImageFile(bombPath, 1 << 20); },
                ThrowsMessage<std::runtime_error>(StrEq("Couldn't load image " + bombPath + ": " + refusal)));
    EXPECT_THAT([&] { image.loadEncodedData(bombBytes, true, 1 << 20); },
                ThrowsMessage<std::runtime_error>(StrEq("Couldn't decode image: " + refusal)));
    EXPECT_EQ(pixelsOf(image), SAMPLE);
    EXPECT_FALSE(storesBytes(image));

    // The sample has 6 pixels: a limit of 6 takes it, one of 5 does not.
    Image fromFile;
    fromFile.loadImageFile(pngPath, 6);
    EXPECT_EQ(pixelsOf(fromFile), SAMPLE);
    image.loadEncodedData(png, false, 6);
    EXPECT_EQ(pixelsOf(image), SAMPLE);
    // Both ways of loading must end in this text; only their prefixes differ, hence the match on
    // the end alone.
    const auto tooLarge = ThrowsMessage<std::runtime_error>(EndsWith(": image of 3 x 2 pixels is larger than 5 pixels"));
    EXPECT_THAT([&] { fromFile.loadImageFile(pngPath, 5); }, tooLarge);
    EXPECT_THAT([&] { image.loadEncodedData(png, false, 5); }, tooLarge);
}

// What stb_image, the reference, makes of a picture.
std::vector<uint32_t> referencePixels(const std::string& file) {
    int width = 0;
    int height = 0;
    // Owns the decoder's buffer, so that it is freed with stb's own function when building the
    // vector throws, too. The last argument 4 asks for RGBA whatever the file holds, and the loop
    // below relies on four bytes per pixel.
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> rgba(
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(file.data()), static_cast<int>(file.size()), &width,
                              &height, nullptr, 4),
        stbi_image_free);
    if (!rgba) {
        throw std::runtime_error(std::string("Reference decoder: ") + stbi_failure_reason());
    }
    std::vector<uint32_t> pixels;
    for (size_t i = 0; i < size_t{4} * width * height; i += 4) {
        const stbi_uc* p = rgba.get() + i;
        // The reference gives the bytes in the order red, green, blue, alpha: 10 20 30 FF becomes
        // 0xFF102030.
        pixels.push_back(uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2]);
    }
    return pixels;
}

// A tRNS chunk holds its grey or RGB samples as 16-bit numbers, high byte first, whatever the bit
// depth of the picture.
std::string bigEndian16(const std::vector<uint16_t>& values) {
    std::string bytes;
    for (const uint16_t value : values) {
        bytes += static_cast<char>(value >> 8);
        bytes += static_cast<char>(value & 0xFF);
    }
    return bytes;
}

TEST_F(ImageFile, DecodesEveryKindOfPngAsTheReferenceDecoderDoes) {
    const struct {
        PngColor color;
        int bitDepth;
        bool transparentColor; // a tRNS chunk
    } kinds[] = {
        {PngColor::GRAY, 1, false},    {PngColor::GRAY, 2, false},       {PngColor::GRAY, 4, true},
        {PngColor::GRAY, 8, false},    {PngColor::GRAY, 8, true},        {PngColor::GRAY, 16, true},
        {PngColor::RGB, 8, false},     {PngColor::RGB, 8, true},         {PngColor::RGB, 16, true},
        {PngColor::PALETTE, 1, false}, {PngColor::PALETTE, 2, true},     {PngColor::PALETTE, 4, true},
        {PngColor::PALETTE, 8, true},  {PngColor::GRAY_ALPHA, 8, false}, {PngColor::GRAY_ALPHA, 16, false},
        {PngColor::RGBA, 8, false},    {PngColor::RGBA, 16, false},
    };
    // Every Adam7 pass is in an odd-sized picture, some are missing from tiny ones, and the largest
    // file is read in several pieces.
    const std::pair<uint32_t, uint32_t> sizes[] = {{13, 11}, {1, 1}, {3, 1}, {1, 5}, {160, 120}};
    // 1 / 2.2, which neither decoder applies, and a text after the image data.
    const std::string gamma = test::pngChunk("gAMA", std::string("\x00\x00\xB1\x8F", 4));
    const std::string text = test::pngChunk("tEXt", std::string("Comment\0after the pixels", 24));
    // The fixed seed gives the same pictures on each run, so a failure can be repeated.
    std::mt19937 random(7);

    for (const auto& kind : kinds) {
        for (const bool interlaced : {false, true}) {
            for (const auto& [width, height] : sizes) {
                const PngLayout layout{width, height, kind.color, kind.bitDepth, interlaced};
                SCOPED_TRACE(testing::Message()
                             << "colour type " << static_cast<int>(kind.color) << ", " << kind.bitDepth << " bits, "
                             << width << " x " << height << (interlaced ? ", interlaced" : ""));
                // At 8 bits the palette has 200 entries and not 256. Samples must then stop at
                // 199, which is why the upper bound below depends on the colour type: an index
                // past the palette would make the file invalid.
                const int paletteSize = std::min(1 << kind.bitDepth, 200);
                const int top = kind.color == PngColor::PALETTE ? paletteSize - 1 : (1 << kind.bitDepth) - 1;
                std::vector<uint16_t> samples(size_t{width} * height * layout.channels());
                for (uint16_t& sample : samples) {
                    sample = static_cast<uint16_t>(std::uniform_int_distribution<>(0, top)(random));
                }

                std::string chunks = gamma;
                if (kind.color == PngColor::PALETTE) {
                    std::string palette;
                    for (int i = 0; i < 3 * paletteSize; ++i) {
                        palette += static_cast<char>(random());
                    }
                    chunks += test::pngChunk("PLTE", palette);
                }
                if (kind.transparentColor && kind.color == PngColor::PALETTE) {
                    // One alpha per entry, and never more of them than the palette has entries.
                    // The first four get 0, 64, 128 and 200; entries without a value are opaque.
                    chunks += test::pngChunk("tRNS", std::string("\x00\x40\x80\xC8", std::min(4, paletteSize)));
                } else if (kind.transparentColor) {
                    // The colour of the first pixel, so that at least one pixel turns transparent.
                    chunks +=
                        test::pngChunk("tRNS", bigEndian16({samples.begin(), samples.begin() + layout.channels()}));
                }

                const std::string png = test::pngFile(layout, samples, chunks, text);
                // The reference gets the very same file, so only the decoding can differ, not the
                // random samples or palette.
                const std::vector<uint32_t> expected = referencePixels(png);
                Image fromMemory;
                fromMemory.loadEncodedData({png.begin(), png.end()}, false);
                EXPECT_EQ(fromMemory.getWidth(), static_cast<int>(width));
                EXPECT_EQ(fromMemory.getHeight(), static_cast<int>(height));
                EXPECT_EQ(pixelsOf(fromMemory), expected);
                Image fromFile;
                fromFile.loadImageFile(dir.write("kind.png", png));
                EXPECT_EQ(pixelsOf(fromFile), expected);
            }
        }
    }
}

// What PngDecoder makes of a file fed to it in pieces of `pieceSize` bytes, as a file is read.
std::vector<uint32_t> decodedInPieces(const std::string& png, size_t pieceSize) {
    std::vector<uint32_t> pixels;
    // The decoder asks for its output buffer once it knows the size. The vector is declared first,
    // so it outlives the decoder that writes into it, and it must not be resized while the pieces
    // are fed.
    img::PngDecoder decoder([&](int width, int height) {
        pixels.assign(static_cast<size_t>(width) * height, 0);
        return pixels.data();
    });
    const auto* bytes = reinterpret_cast<const uint8_t*>(png.data());
    for (size_t offset = 0; offset < png.size(); offset += pieceSize) {
        // The last piece is what remains: 23 bytes in pieces of 5 end with one of 3. A piece size
        // of 0 would never advance.
        decoder.feed(bytes + offset, std::min(pieceSize, png.size() - offset));
    }
    // Only here is it certain that no more bytes will come, so a file cut short can be told from
    // one that is still being read.
    decoder.finish();
    return pixels;
}

// A 4 x 4 picture of 8-bit RGBA samples of 0x80, with what the test puts around its rows.
struct SmallPng {
    bool interlaced = false;

    std::string header() const { return test::pngHeader({4, 4, PngColor::RGBA, 8, interlaced}); }
    std::string rows() const {
        // 4 x 4 pixels of 4 channels need 64 samples. Without interlacing a row is 17 bytes, a
        // filter byte and 16 samples, which is the 17 used to add or cut whole rows in the tests
        // below.
        return test::pngScanlines({4, 4, PngColor::RGBA, 8, interlaced}, std::vector<uint16_t>(64, 0x80));
    }
    std::string imageData() const { return test::pngChunk("IDAT", test::zlibOf(rows())); }
    // The same byte in each channel, so the expected pixel does not depend on channel order. It
    // also differs from 0, the value that decodedInPieces fills its buffer with, so a row left
    // undecoded shows.
    static constexpr uint32_t PIXEL = 0x80808080;
};

std::string withBadChecksum(std::string chunk) {
    // The checksum is the last four bytes of a chunk, so changing one bit of the last byte leaves
    // length, type and data as they were.
    chunk.back() = static_cast<char>(chunk.back() ^ 0x01);
    return chunk;
}

// A picture is complete with its last row, as browsers and ImageMagick take it: what a server or a
// writer leaves after it is not read, and image data beyond the rows, as a picture bomb has, is not
// inflated.
TEST_F(ImageFile, APngIsCompleteWithItsLastRowWhateverFollows) {
    const SmallPng plain;
    const SmallPng interlaced{true};
    // Zeros read as rows of transparent pixels.
    const std::string moreRows(4 * 17, '\0');
    const std::string end = test::pngEnd();
    const std::string text = test::pngChunk("tEXt", std::string("Comment\0written after the pixels", 32));
    const std::string time = test::pngChunk("tIME", std::string("\x07\xEA\x0C\x1E\x03\x35\x0A", 7));
    // The cases differ only in what follows the last row: more rows in the same stream, loose
    // bytes in the same chunk, further chunks that may be damaged, or nothing at all. All must
    // give the same 16 pixels.
    const struct {
        const char* name;
        std::string png;
    } cases[] = {
        {"rows beyond the last", plain.header() + test::pngChunk("IDAT", test::zlibOf(plain.rows() + moreRows)) + end},
        {"interlaced rows beyond the last",
         interlaced.header() + test::pngChunk("IDAT", test::zlibOf(interlaced.rows() + moreRows)) + end},
        {"4 bytes after the compressed rows",
         plain.header() + test::pngChunk("IDAT", test::zlibOf(plain.rows()) + "more") + end},
        {"a second stream of image data", plain.header() + plain.imageData() + plain.imageData() + end},
        {"a text with a bad checksum after the image data",
         plain.header() + plain.imageData() + withBadChecksum(text) + end},
        {"a time with a bad checksum after the image data",
         plain.header() + plain.imageData() + withBadChecksum(time) + end},
        {"an end with a bad checksum", plain.header() + plain.imageData() + withBadChecksum(end)},
        {"an end cut off in its checksum", plain.header() + plain.imageData() + end.substr(0, end.size() - 2)},
        {"no end", plain.header() + plain.imageData()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image fromMemory;
        fromMemory.loadEncodedData({c.png.begin(), c.png.end()}, true);
        EXPECT_THAT(pixelsOf(fromMemory), AllOf(SizeIs(16), Each(SmallPng::PIXEL)));
        Image fromFile;
        fromFile.loadImageFile(dir.write("complete.png", c.png));
        EXPECT_THAT(pixelsOf(fromFile), AllOf(SizeIs(16), Each(SmallPng::PIXEL)));
        // Small pieces split lengths, types and checksums between calls, and the last row may be
        // finished in the middle of the input, with pieces still to be fed.
        for (const size_t pieceSize : {1, 5, 13}) {
            EXPECT_THAT(decodedInPieces(c.png, pieceSize), AllOf(SizeIs(16), Each(SmallPng::PIXEL))) << pieceSize;
        }
        // The tile cache stores the file as it came.
        const std::string stored = dir.path() + "stored.png";
        // Works only because the bytes were kept when loading. The whole file must come back,
        // including the part after the last row that was not needed for the pixels.
        fromMemory.storeAndClearEncodedData(stored);
        EXPECT_EQ(test::readFile(stored), c.png);
    }
}

TEST_F(ImageFile, APngThatEndsBeforeItsLastRowOrIsDamagedWithinItsRowsIsRefused) {
    const SmallPng plain;
    const std::string rows = plain.rows();
    const std::string compressed = test::zlibOf(rows);
    const std::string end = test::pngEnd();
    // The reason tells how the rows came to be missing. Input that just stops, or a complete
    // stream with too few rows, lacks image data; a compressed stream broken off by the end chunk
    // lacks compressed data. In the last case the first chunk holds only four compressed bytes, so
    // its bad checksum comes well before the last row.
    const struct {
        const char* name;
        std::string png;
        const char* reason;
    } cases[] = {
        {"cut within the image data",
         (plain.header() + plain.imageData()).substr(0, plain.header().size() + 8 + compressed.size() / 2),
         "Not enough image data"},
        {"a stream of three rows of four",
         plain.header() + test::pngChunk("IDAT", test::zlibOf(rows.substr(0, 3 * 17))) + end, "Not enough image data"},
        {"image data cut before the last row and the end after it",
         plain.header() + test::pngChunk("IDAT", compressed.substr(0, compressed.size() / 2)) + end,
         "Not enough compressed data"},
        {"a bad checksum on image data before the last row",
         plain.header() + withBadChecksum(test::pngChunk("IDAT", compressed.substr(0, 4))) +
             test::pngChunk("IDAT", compressed.substr(4)) + end,
         "IDAT: CRC error"},
    };
    Image image;
    image.loadEncodedData(png, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectRefused(image, "refused.png", c.png, c.reason);
        // Without Image around it the decoder's message is the bare reason, with no prefix. Pieces
        // of 3 bytes must not change which reason is given.
        EXPECT_THAT([&] { decodedInPieces(c.png, 3); }, ThrowsMessage<std::runtime_error>(StrEq(c.reason)));
        EXPECT_EQ(pixelsOf(image), SAMPLE);
        EXPECT_FALSE(storesBytes(image));
    }
}

// Only the chunks that make up the pixels are read; the others are passed over however large they
// are, as libpng would not (it keeps a chunk whole before it looks at it, 8 MB at most).
TEST_F(ImageFile, APngWithALargeChunkBeforeItsImageDataIsDecoded) {
    const SmallPng plain;
    const std::string large(9'000'000, 'x');
    // The profile has a bad checksum as well, so a chunk that is passed over must not be able to
    // fail the file either.
    const struct {
        const char* name;
        std::string chunks;
    } cases[] = {
        {"a text of 9 MB", test::pngChunk("tEXt", "Comment" + std::string(1, '\0') + large)},
        {"a private chunk of 9 MB", test::pngChunk("prVt", large)},
        {"a profile of 9 MB with a bad checksum", withBadChecksum(test::pngChunk("iCCP", large))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The large chunk stands ahead of the rows. The decoder has to get past all of it to find
        // them, and cannot stop early as it may with chunks after the last row.
        const std::string file = plain.header() + c.chunks + plain.imageData() + test::pngEnd();
        Image fromMemory;
        fromMemory.loadEncodedData({file.begin(), file.end()}, false);
        EXPECT_THAT(pixelsOf(fromMemory), AllOf(SizeIs(16), Each(SmallPng::PIXEL)));
        Image fromFile;
        fromFile.loadImageFile(dir.write("large.png", file));
        EXPECT_THAT(pixelsOf(fromFile), AllOf(SizeIs(16), Each(SmallPng::PIXEL)));
    }
}

// Chart images come from whatever host a signed address names; real ones are a few thousand
// pixels a side.
TEST_F(ImageFile, RefusesAWholePictureLargerThanAnyChartFromItsHeader) {
    // The claims are 22000 x 22000 = 484,000,000 pixels, except for one of 8192 x 8193 =
    // 67,117,056 close to the limit. No file holds the rows it claims, so a decoder that went on
    // past the header would fail with another reason than the one expected.
    const struct {
        const char* name;
        std::string file;
        const char* refusal;
    } cases[] = {
        // 59 kilobytes when complete, and 3.8 gigabytes decoded.
        {"a one-bit PNG", test::headerOnlyPng(22000, 22000), "Image too large: 22000 x 22000"},
        {"a PNG just above the limit", test::headerOnlyPng(8192, 8193), "Image too large: 8192 x 8193"},
        {"a JPEG", test::withJpegSize(test::jpegFile({8, 8}, test::jpegSamples(8, 8, 3)), 22000, 22000),
         "Image too large: 22000 x 22000"},
        {"a BMP", withClaimedSize(test::bmpFile({1, 1}, {0}), 18, 4, 22000, 22000), "Image too large: 22000 x 22000"},
        {"a GIF", withClaimedSize(test::gifFile({1, 1, {0, 0}, 0, -1, {0, 0, 1, 1}}, {0}), 6, 2, 22000, 22000),
         "Image too large: 22000 x 22000"},
    };
    Image image;
    image.loadEncodedData(png, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The helper loads without a limit of the caller's, so the built-in one applies. The
        // returned path lets the same file be loaded again with a smaller limit, whose wording is
        // different.
        const std::string path = expectRefused(image, "huge", c.file, c.refusal);
        // A caller's own limit words its refusal as before.
        EXPECT_THAT([&] { image.loadImageFile(path, 1 << 20); },
                    ThrowsMessage<std::runtime_error>(EndsWith(" pixels is larger than 1048576 pixels")));
        EXPECT_EQ(pixelsOf(image), SAMPLE);
        EXPECT_FALSE(storesBytes(image));
    }
}

TEST_F(ImageFile, KeptBytesLastUntilStoredOrOutdated) {
    // Loading from a file leaves earlier kept bytes alone, whereas decoding from memory without
    // keeping drops them. A failed store drops them, too.
    const struct {
        const char* name;
        std::function<void(Image&)> action;
        bool stillKept;
    } cases[] = {
        {"untouched", [](Image&) {}, true},
        {"file loaded", [&](Image& image) { image.loadImageFile(pngPath); }, true},
        {"decoded without keeping", [&](Image& image) { image.loadEncodedData(png, false); }, false},
        {"scaled", [](Image& image) { image.scale(6, 4); }, false},
        {"cleared", [](Image& image) { image.clearEncodedData(); }, false},
        {"stored", [&](Image& image) { EXPECT_TRUE(storesBytes(image)); }, false},
        {"no folder", [&](Image& image) { image.storeAndClearEncodedData(pngPath + "/a/b.png"); }, false},
        {"not writable", [&](Image& image) { image.storeAndClearEncodedData(dir.path() + "tiles"); }, false},
    };
    // The order of the cases matters for the last one: storesBytes in the earlier rounds has made
    // "tiles" a folder, and that is why it cannot be written as a file. In the case before it, the
    // sample itself stands where a folder would be needed.
    for (const auto& c : cases) {
        Image image;
        image.loadEncodedData(png, true);
        c.action(image);
        EXPECT_EQ(storesBytes(image), c.stillKept) << c.name;
    }
}

TEST_F(ImageFile, MovingHandsOverTheBuffersWithoutCopying) {
    Image source;
    source.loadEncodedData(png, true);
    const uint32_t* buffer = source.getPixels();

    // The buffer passes through both the move constructor and the move assignment. The target of
    // the second already has 81 pixels of its own, which must give way to the moved ones.
    Image constructed(std::move(source));
    Image assigned(9, 9, 0);
    assigned = std::move(constructed);

    // The same address as in the source shows that the pixels were handed over and not copied; the
    // encoded bytes must have come along as well.
    EXPECT_EQ(assigned.getPixels(), buffer);
    EXPECT_EQ(pixelsOf(assigned), SAMPLE);
    EXPECT_TRUE(storesBytes(assigned));
}

TEST_F(ImageFile, DecodesJpegsAsTheReferenceDecoderDoesWithinRounding) {
    // Where chroma is sampled more coarsely, or YCCK goes through RGB to CMYK, each decoder rounds
    // twice in its own way.
    const int ROUNDED_TWICE = 2;
    const struct {
        const char* name;
        test::JpegLayout layout;
        int tolerance;
    } cases[] = {
        {"colour, chroma per 2 x 2", {160, 120, 3, false, false, 2, 2}, ROUNDED_TWICE},
        {"colour, chroma per 2 x 1", {160, 120, 3, false, false, 2, 1}, ROUNDED_TWICE},
        {"colour, chroma per 1 x 2", {160, 120, 3, false, false, 1, 2}, ROUNDED_TWICE},
        {"colour, full chroma", {160, 120, 3, false, false, 1, 1}, 1},
        {"progressive colour", {160, 120, 3, false, true, 2, 2}, ROUNDED_TWICE},
        {"odd size", {13, 11, 3, false, false, 2, 2}, ROUNDED_TWICE},
        {"one pixel", {1, 1, 3, false, false, 2, 2}, ROUNDED_TWICE},
        {"grey", {57, 33, 1}, 1},
        {"progressive grey", {57, 33, 1, false, true}, 1},
        {"CMYK", {64, 48, 4}, 1},
        {"YCCK", {64, 48, 4, true, false, 2, 2}, ROUNDED_TWICE},
        {"progressive YCCK", {64, 48, 4, true, true}, ROUNDED_TWICE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& layout = c.layout;
        const std::string jpeg =
            test::jpegFile(layout, test::jpegSamples(layout.width, layout.height, layout.components));
        // Lists of different lengths count as a difference of 256, so no tolerance here can hide a
        // wrong number of pixels.
        EXPECT_LE(test::largestDifference(decodedBothWays(jpeg, layout.width, layout.height), referencePixels(jpeg)),
                  c.tolerance);
    }
}

TEST_F(ImageFile, RefusesADamagedJpegAndOneOfEndlessScans) {
    const std::string baseline = test::jpegFile({32, 16}, test::jpegSamples(32, 16, 3));
    const std::string progressive = test::jpegFile({32, 16, 3, false, true}, test::jpegSamples(32, 16, 3));
    // A table of 510 codes where 256 is the most that a byte can tell apart, before the file's own.
    std::string codes(16, '\0');
    // Two of the sixteen counts are set to 255, which makes 510 codes, and 510 value bytes follow
    // to match them. The table is thus consistent in its length and wrong only in its number of
    // codes.
    codes[14] = codes[15] = '\xFF';
    const std::string hugeTable = std::string(1, '\0') + codes + std::string(510, '\x01');
    // The scan case asks for one more than the decoder's own constant, so it follows when that
    // limit is changed. The last file is cut after 20 bytes, before any frame has begun.
    expectEachRefused(
        {
            {"a Huffman table beyond its end", test::withJpegSegment(baseline, 0xC4, hugeTable),
             "Bogus Huffman table definition"},
            {"scans beyond any encoder's", test::withScans(progressive, img::JpegDecoder::MAX_SCANS + 1),
             "Too many scans"},
            {"no frame", baseline.substr(0, 20), "JPEG datastream contains no image"},
        },
        "damaged.jpg");

    // Repeated scans as such are damage that the decoder mends.
    const std::string manyScans = test::withScans(progressive, 50);
    // Must load without throwing, which together with the refusal above shows that the number of
    // scans is what counts. The pixels are not compared.
    Image image;
    image.loadEncodedData({manyScans.begin(), manyScans.end()}, false);
    EXPECT_EQ(image.getWidth(), 32);
}

TEST_F(ImageFile, DecodesBmpsAsTheReferenceDecoderDoes) {
    std::vector<uint32_t> palette;
    for (uint32_t i = 0; i < 256; ++i) {
        // The channels rise in steps of 1, 3 and 5, so swapped channels or a shifted index change
        // the colour: entry 2 is 0x02060A.
        palette.push_back(i * 0x010305 & 0xFFFFFF);
    }
    const auto paletteOf = [&](size_t size) { return std::vector<uint32_t>(palette.begin(), palette.begin() + size); };
    const struct {
        const char* name;
        test::BmpLayout layout;
        uint32_t valueMask;  // random values within it
        uint32_t valueLimit; // and below it
    } cases[] = {
        {"1 bit", {13, 5, 1, 40, false, 0, {}, paletteOf(2)}, 1, 2},
        {"4 bits", {7, 5, 4, 40, false, 0, {}, paletteOf(16)}, 15, 16},
        {"8 bits", {5, 4, 8, 40, false, 0, {}, paletteOf(256)}, 255, 256},
        {"8 bits, a short palette", {5, 4, 8, 40, false, 0, {}, paletteOf(3)}, 255, 3},
        // The reference reads four entries too few of an OS/2 palette.
        {"OS/2, 8 bits", {6, 3, 8, 12, false, 0, {}, paletteOf(16)}, 255, 12},
        {"OS/2, 24 bits", {6, 3, 24, 12}, 0xFFFFFF, UINT32_MAX},
        {"16 bits", {5, 3, 16}, 0x7FFF, UINT32_MAX},
        {"16 bits, 5-6-5", {5, 3, 16, 40, false, 3, {0xF800, 0x07E0, 0x001F}}, 0xFFFF, UINT32_MAX},
        {"24 bits", {3, 5, 24}, 0xFFFFFF, UINT32_MAX},
        {"24 bits, top-down", {3, 5, 24, 40, true}, 0xFFFFFF, UINT32_MAX},
        {"32 bits, the fourth byte 0", {4, 2, 32}, 0xFFFFFF, UINT32_MAX},
        {"32 bits with alpha", {4, 2, 32}, 0xFFFFFFFF, UINT32_MAX},
        {"V4, 32 bits, bit fields with alpha",
         {4, 3, 32, 108, false, 3, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}},
         0xFFFFFFFF,
         UINT32_MAX},
        {"V5, 16 bits, 4-4-4-4", {4, 3, 16, 124, true, 3, {0x0F00, 0x00F0, 0x000F, 0xF000}}, 0xFFFF, UINT32_MAX},
        {"V5, 24 bits", {4, 3, 24, 124}, 0xFFFFFF, UINT32_MAX},
    };
    std::mt19937 random(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& layout = c.layout;
        std::vector<uint32_t> values(static_cast<size_t>(layout.width) * layout.height);
        for (uint32_t& value : values) {
            // The mask keeps the value within the pixel's bits and the remainder keeps indices
            // within the palette: with a limit of 3 only 0, 1 and 2 occur. A limit of UINT32_MAX
            // changes just one value, 0xFFFFFFFF, which becomes 0.
            value = (static_cast<uint32_t>(random()) & c.valueMask) % c.valueLimit;
        }
        const std::string bmp = test::bmpFile(layout, values);
        EXPECT_EQ(decodedBothWays(bmp, layout.width, layout.height), referencePixels(bmp));
    }
}

TEST_F(ImageFile, RefusesABmpThatItCannotReadWhole) {
    // Three pixels of 24 bits take 9 bytes, padded to 12. Cutting 3 bytes off the file therefore
    // costs only padding, while the 4 cut in the case of a short row take a byte of the last
    // pixel.
    const std::string bmp = test::bmpFile({3, 2}, std::vector<uint32_t>(6, 0x102030));
    // Without the padding of its last row it is whole.
    Image image;
    image.loadEncodedData({bmp.begin(), bmp.end() - 3}, false);
    EXPECT_THAT(pixelsOf(image), Each(0xFF102030));

    // Some files are built wrong; the others are the good one with a single field changed, so that
    // nothing else can be the cause. The fields are the pixel offset at 10, the header size at 14
    // and the width at 18. An offset of 20 points into the header, which begins at 14.
    expectEachRefused(
        {
            {"run lengths", test::bmpFile({2, 2, 8, 40, false, 1, {}, {0, 0}}, {0, 0, 0, 0}),
             "Unsupported BMP compression"},
            {"2 bits", test::bmpFile({4, 1, 2, 40, false, 0, {}, {0, 0, 0, 0}}, {0, 1, 2, 3}), "Unsupported BMP depth"},
            {"no palette", test::bmpFile({2, 1, 8}, {0, 0}), "Corrupt BMP: no palette"},
            {"a row short", bmp.substr(0, bmp.size() - 4), "Not enough image data"},
            {"the header short", bmp.substr(0, 30), "Not enough image data"},
            {"an unknown header", withField(bmp, 14, 4, 64), "Unsupported BMP header"},
            {"no width", withClaimedSize(bmp, 18, 4, 0, 2), "Invalid BMP size"},
            {"pixels inside the header", withField(bmp, 10, 4, 20), "Corrupt BMP: pixels inside the header"},
        },
        "damaged.bmp");
}

TEST_F(ImageFile, DecodesTheFirstFrameOfAGifAsTheReferenceDecoderDoes) {
    std::vector<uint32_t> colors;
    for (uint32_t i = 0; i < 16; ++i) {
        // Multiples of one number give 16 different colours, cut to 24 bits: the last would be
        // 0x1234560 and becomes 0x234560.
        colors.push_back(0x123456 * (i + 1) & 0xFFFFFF);
    }
    // The reference swaps red and blue of the background colour, and only of that one.
    colors[3] = 0x808080;
    // The same colours in reverse, so an index names another colour here than in the screen's
    // table. Looking it up in the wrong table would show.
    const std::vector<uint32_t> local(colors.rbegin(), colors.rend());
    const struct {
        const char* name;
        test::GifLayout layout;
    } cases[] = {
        {"a whole screen", {13, 7, colors, 0, -1, {0, 0, 13, 7}}},
        {"a transparent colour", {13, 7, colors, 0, 5, {0, 0, 13, 7}}},
        {"interlaced", {9, 21, colors, 0, -1, {0, 0, 9, 21, true}}},
        {"a colour table of its own", {13, 7, colors, 0, -1, {0, 0, 13, 7, false, local}}},
        {"a frame inside the screen, the background transparent in it", {20, 10, colors, 3, 3, {4, 2, 9, 5}}},
        {"a frame inside the screen, background 0", {20, 10, colors, 0, -1, {4, 2, 9, 5}}},
        {"the background beyond the table", {20, 10, {0xFF0000, 0x00FF00}, 7, -1, {4, 2, 9, 5}}},
    };
    std::mt19937 random(5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& frame = c.layout.frame;
        // One index per pixel of the frame, not of the screen: a frame of 9 x 5 needs 45, even on
        // a screen of 20 x 10.
        std::vector<uint8_t> indices(static_cast<size_t>(frame.width) * frame.height);
        // The frame's own table takes the place of the screen's when it has one. Indices stay
        // below its size, so in the case with two colours only 0 and 1 occur.
        const size_t tableSize = (frame.colors.empty() ? c.layout.colors : frame.colors).size();
        for (uint8_t& index : indices) {
            index = static_cast<uint8_t>(random() % tableSize);
        }
        const std::string gif = test::gifFile(c.layout, indices);
        // The result has the size of the screen, also where the frame is smaller, so the area
        // around the frame is compared as well.
        EXPECT_EQ(decodedBothWays(gif, c.layout.width, c.layout.height), referencePixels(gif));
    }

    // The background is the screen table's colour, red in red.
    const std::string framed = test::gifFile({4, 1, {0x102030, 0xA0B0C0}, 1, -1, {0, 0, 2, 1}}, {0, 0});
    // The frame covers two of four columns with colour 0, and the rest shows the background, index
    // 1. Its red and blue differ, so a swap would give 0xFFC0B0A0.
    EXPECT_THAT(decodedBothWays(framed, 4, 1), ElementsAre(0xFF102030, 0xFF102030, 0xFFA0B0C0, 0xFFA0B0C0));
}

TEST_F(ImageFile, RefusesAGifThatItCannotReadWhole) {
    const std::string gif = test::gifFile({8, 8, {0, 0xFFFFFF}, 0, -1, {0, 0, 8, 8}}, std::vector<uint8_t>(64, 1));
    // The first file keeps its frame of 8 x 8 and only the screen shrinks to 4 x 8. For the last
    // one, clearing the top bit of byte 10 says that there is no screen table, and its two colours
    // of 3 bytes each, at 13 to 18, are taken out so that the frame follows directly.
    expectEachRefused(
        {
            {"a frame outside the screen", withClaimedSize(gif, 6, 2, 4, 8), "Corrupt GIF: frame outside the screen"},
            {"rows missing", gif.substr(0, gif.size() - 8), "Failed to read from given file"},
            // Without the flag and the two colours of the screen's table.
            {"no colour table",
             gif.substr(0, 10) + static_cast<char>(gif[10] & 0x7F) + gif.substr(11, 2) + gif.substr(19),
             "Neither global nor local color map"},
        },
        "damaged.gif");
}

// Formats that no tile server, chart service or icon uses have no decoder made for input from
// outside; some crashed or hung the one they had.
TEST_F(ImageFile, RefusesEveryOtherFormat) {
    const std::string reason = "Unsupported picture format";
    // A TGA has no signature at its start, so it can only be refused for matching nothing known.
    // The empty file checks that the format is not looked for in bytes that are not there.
    std::vector<Refusal> refusals = {
        {"a PGM", "P5 2 1 255 \x10\xF0", reason},
        // One pixel of 24 bits, uncompressed.
        {"a TGA", std::string("\0\0\2\0\0\0\0\0\0\0\0\0\1\0\1\0\x18\0\x10\x20\x30", 21), reason},
        {"text", "not a picture", reason},
        {"nothing", "", reason},
    };
    // These go through memory and disk like the rest, and the reason must be the unknown format.
    // An error from within a decoder would mean that one had started on the bytes.
    for (const auto& picture : test::hostilePictures()) {
        refusals.push_back({picture.name, picture.bytes, reason});
    }
    expectEachRefused(refusals, "other");
}

} // namespace
