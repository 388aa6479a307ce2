// Storage, decoding and scaling of img::Image.
#include "libimg/Image.h"

#include "libimg/BmpDecoder.h"
#include "libimg/GifDecoder.h"
#include "libimg/JpegDecoder.h"
#include "libimg/PictureInput.h"
#include "libimg/PngDecoder.h"
#include "platform/Platform.h"

#include <stb_image_resize.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>

namespace img {

namespace {

// Bytes per pixel, both in the RGBA input of setPixels and in the buffers given to the scaler.
constexpr int CHANNELS = 4;

std::string sizeText(int64_t width, int64_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// An empty text when the size is within the limit, otherwise the reason for refusing it.
std::string sizeRefusal(int width, int height, size_t maxPixels) {
    // The product needs 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass any limit.
    if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) <= maxPixels) {
        return "";
    }
    return "image of " + sizeText(width, height) + " pixels is larger than " + std::to_string(maxPixels) + " pixels";
}

struct FileCloser {
    // unique_ptr does not call its deleter for null, so a failed fopen never reaches fclose.
    void operator()(FILE* file) const { std::fclose(file); }
};

// The caller's own limit comes first, with its own reason; then the one for every picture from
// outside.
void checkDecodedSize(int width, int height, size_t maxPixels) {
    if (const std::string refusal = sizeRefusal(width, height, maxPixels); !refusal.empty()) {
        throw std::runtime_error(refusal);
    }
    // Called for its exception alone; it also catches negative sizes that the first check lets
    // through.
    Image::checkedPixelCount(width, height, Image::MAX_DECODED_PIXELS);
}

// Pushes the input into the decoder piece by piece, whereas the other formats' decoders are handed
// the input itself.
void decodePng(PictureInput& input, const DecodeTarget& target) {
    PngDecoder decoder(target);
    const uint8_t* piece = nullptr;
    // What follows a complete picture is not read.
    while (!decoder.isComplete()) {
        const size_t length = input.next(piece);
        if (length == 0) {
            break;
        }
        decoder.feed(piece, length);
    }
    // The loop also ends on a length of 0 after a read error, so that is reported here, before
    // finish judges the data.
    if (input.failed()) {
        throw std::runtime_error("can't fread");
    }
    decoder.finish();
}

// Each format that comes from outside goes to a decoder made for untrusted input; the others,
// which no tile server, chart service or icon uses, are refused.
void decodePicture(PictureInput& input, const DecodeTarget& target) {
    uint8_t signature[PngDecoder::SIGNATURE_SIZE];
    // Peeking leaves the bytes in place, because the chosen decoder reads the picture from its
    // start. A short input fills only part of the array, so each test gets the length as well.
    const size_t length = input.peek(signature, sizeof signature);
    if (PngDecoder::hasSignature(signature, length)) {
        decodePng(input, target);
    } else if (JpegDecoder::hasSignature(signature, length)) {
        JpegDecoder::decode(input, target);
    } else if (GifDecoder::hasSignature(signature, length)) {
        GifDecoder::decode(input, target);
    } else if (BmpDecoder::hasSignature(signature, length)) {
        BmpDecoder::decode(input, target);
    } else if (input.failed()) {
        // A failed read can leave too few bytes for any signature and would otherwise be reported
        // as an unsupported format.
        throw std::runtime_error("can't fread");
    } else {
        throw std::runtime_error("Unsupported picture format");
    }
}

} // namespace

size_t Image::checkedPixelCount(int64_t width, int64_t height, size_t maxPixels) {
    if (width < 0 || height < 0) {
        throw std::runtime_error("Invalid image size: " + sizeText(width, height));
    }
    // Capped so that a limit of SIZE_MAX still fits the signed type used in the comparisons.
    const auto limit = static_cast<int64_t>(std::min<size_t>(maxPixels, INT64_MAX));
    // Each side is compared before multiplying. With MAX_PIXELS the product is then at most
    // 2.5e17, well within 64 bits. 30000 x 20000 passes the side tests but is refused for its
    // 600,000,000 pixels. A zero side is accepted and gives 0.
    if (width > limit || height > limit || width * height > limit) {
        throw std::runtime_error("Image too large: " + sizeText(width, height));
    }
    return static_cast<size_t>(width * height);
}

Image::Image(int width, int height, uint32_t color) {
    resize(width, height, color);
}

Image::Image(Image&& other) noexcept {
    *this = std::move(other);
}

// The source becomes a valid empty image: moving the vector alone would leave its old width and
// height behind. The drawing colour and the circle cache are not transferred; cached discs depend
// on radius and colour alone, so each image can keep its own.
Image& Image::operator=(Image&& other) noexcept {
    width = std::exchange(other.width, 0);
    height = std::exchange(other.height, 0);
    pixels = std::exchange(other.pixels, {});
    encodedData = std::move(other.encodedData);
    return *this;
}

// Checks the size and obtains the new buffer before changing any member, so an exception leaves
// the image as it was. An equal pixel count keeps the buffer with its old content, even when going
// from 200 x 100 to 100 x 200, so callers that reuse an image must overwrite every pixel.
void Image::allocate(int newWidth, int newHeight) {
    const size_t count = checkedPixelCount(newWidth, newHeight);
    if (count != pixels.size()) {
        pixels = std::vector<uint32_t>(count);
    }
    width = newWidth;
    height = newHeight;
}

void Image::resize(int newWidth, int newHeight, uint32_t color) {
    allocate(newWidth, newHeight);
    clear(color);
}

void Image::clear(uint32_t color) {
    // An empty image has no first row to fill or copy.
    if (pixels.empty()) {
        return;
    }
    // Copying the first row runs at memory speed whether or not the compiler vectorises a fill.
    std::fill_n(row(0), width, color);
    for (int y = 1; y < height; y++) {
        std::copy_n(row(0), width, row(y));
    }
}

// The input must hold four bytes for each pixel, without padding between rows. The bytes 11 22 33
// FF become 0xFF112233.
void Image::setPixels(const uint8_t* rgba, int newWidth, int newHeight) {
    allocate(newWidth, newHeight);
    for (uint32_t& pixel : pixels) {
        pixel = uint32_t{rgba[3]} << 24 | uint32_t{rgba[0]} << 16 | uint32_t{rgba[1]} << 8 | rgba[2];
        rgba += CHANNELS;
    }
}

// Works in a temporary, so a failure leaves this image unchanged. When either size is empty the
// scaler is not called and the new pixels stay 0. The final move also replaces the kept encoded
// bytes with none, since they no longer match the pixels.
void Image::scale(int newWidth, int newHeight) {
    Image scaled;
    scaled.allocate(newWidth, newHeight);
    if (!pixels.empty() && !scaled.pixels.empty()) {
        const auto* from = reinterpret_cast<const uint8_t*>(getPixels());
        auto* to = reinterpret_cast<uint8_t*>(scaled.getPixels());
        // The zeros are strides and mean rows without padding. All four channels are filtered
        // alike, so their order in memory does not matter.
        if (!stbir_resize_uint8(from, width, height, 0, to, newWidth, newHeight, 0, CHANNELS)) {
            throw std::runtime_error("Couldn't scale image to " + sizeText(newWidth, newHeight));
        }
    }
    *this = std::move(scaled);
}

void Image::loadImageFile(const std::string& path, size_t maxPixels) {
    try {
        const std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
        if (!file) {
            throw std::runtime_error("can't fopen");
        }
        PictureInput input(file.get());
        decode(input, maxPixels);
    } catch (const std::exception& e) {
        throw std::runtime_error("Couldn't load image " + path + ": " + e.what());
    }
}

// Bytes kept by an earlier load are dropped first, even if this one then fails, while the pixels
// survive a failure.
void Image::loadEncodedData(const std::vector<uint8_t>& data, bool keep, size_t maxPixels) {
    clearEncodedData();
    try {
        PictureInput input(data.data(), data.size());
        decode(input, maxPixels);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("Couldn't decode image: ") + e.what());
    }

    // Reached only after successful decoding, so a picture that was refused is never kept for
    // storing.
    if (keep) {
        encodedData = std::make_unique<std::vector<uint8_t>>(data);
    }
}

void Image::decode(PictureInput& input, size_t maxPixels) {
    Image decoded;
    // The decoder calls this with the size from the header and writes through the returned
    // pointer, which stays valid because decoded outlives the call. An oversized picture throws
    // here, before its buffer is allocated.
    decodePicture(input, [&](int decodedWidth, int decodedHeight) {
        checkDecodedSize(decodedWidth, decodedHeight, maxPixels);
        decoded.allocate(decodedWidth, decodedHeight);
        return decoded.getPixels();
    });
    // Taken over member by member, because the move assignment would also replace encodedData.
    width = decoded.width;
    height = decoded.height;
    pixels = std::move(decoded.pixels);
}

void Image::storeAndClearEncodedData(const std::string& path) {
    // Moving the bytes out first means they are released when this returns, whether or not the
    // write succeeds.
    const auto data = std::move(encodedData);
    if (!data) {
        return;
    }
    try {
        const std::string directory = platform::getDirNameFromPath(path);
        if (!directory.empty()) {
            platform::mkpath(directory);
        }
        platform::writeFileAtomically(path, {reinterpret_cast<const char*>(data->data()), data->size()});
    } catch (const std::exception&) {
        // The file is only a cache: without it the image is fetched again next time.
    }
}

void Image::clearEncodedData() {
    encodedData.reset();
}

} // namespace img
