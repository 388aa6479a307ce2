// The one raster type: 0xAARRGGBB pixels with straight alpha, row-major without padding.
// All drawing is clipped to the image. An image is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace img {

enum Align { ALIGN_LEFT = 0, ALIGN_CENTER = 1, ALIGN_RIGHT = 2 };

class PictureInput;

class Image {
public:
    // Room for a scanned sectional chart, while every byte offset still fits the decoders' int.
    static constexpr size_t MAX_PIXELS = 500'000'000;
    // Room for any chart image, a few thousand pixels a side, and far below what a picture from
    // outside, decoded whole, could otherwise claim in its header.
    static constexpr size_t MAX_DECODED_PIXELS = size_t{8192} * 8192;

    // Width times height. Like every operation that takes a size, it throws std::runtime_error
    // for a negative size or one above the limit, MAX_PIXELS unless given.
    static size_t checkedPixelCount(int64_t width, int64_t height, size_t maxPixels = MAX_PIXELS);

    Image() = default;
    Image(int width, int height, uint32_t color);
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;
    virtual ~Image() = default;

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    uint32_t* getPixels() { return pixels.data(); }
    const uint32_t* getPixels() const { return pixels.data(); }

    // Discards the content. The pixel buffer stays in place when the size does not change.
    void resize(int newWidth, int newHeight, uint32_t color);
    void clear(uint32_t color);
    void setPixels(const uint8_t* rgba, int newWidth, int newHeight);
    void scale(int newWidth, int newHeight);

    // PNG, JPEG, BMP and the first frame of a GIF; other formats are refused. A failure throws
    // std::runtime_error and leaves the pixels as they were. A picture of more than the caller's
    // maxPixels, or else of more than MAX_DECODED_PIXELS, is refused from its header, before any
    // of it is decoded. A picture is complete with its last row: what follows it is not read.
    void loadImageFile(const std::string& path, size_t maxPixels = SIZE_MAX);
    void loadEncodedData(const std::vector<uint8_t>& data, bool keep, size_t maxPixels = SIZE_MAX);

    // Writes the kept bytes, if any, as a whole file or not at all; a failure is not reported.
    void storeAndClearEncodedData(const std::string& path);
    void clearEncodedData();

    // These overwrite pixels.
    void drawPixel(int x, int y, uint32_t color);
    void drawLine(int x1, int y1, int x2, int y2, uint32_t color);
    void drawRectangle(int x1, int y1, int x2, int y2, uint32_t color);

    // These compose the colour over the pixels.
    void blendPixel(int x, int y, uint32_t color);
    void fillRectangle(int x1, int y1, int x2, int y2, uint32_t color);

    // The anti-aliased shapes use their coverage as alpha and ignore the colour's own.
    void fillRectangle(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, uint32_t color);
    void drawLineAA(float x1, float y1, float x2, float y2, uint32_t color);
    void plot(int x, int y, float brightness); // in the colour of the last drawLineAA
    void drawCircle(int x, int y, int radius, uint32_t color);
    void fillCircle(int x, int y, int radius, uint32_t color);
    void fillCircleCacheImage(int x, int y, int radius, uint32_t color);

    // For the GUI thread only. The text's top is at y; a bgColor with alpha 0 draws no box.
    void drawText(const std::string& text, int size, int x, int y, uint32_t color, uint32_t bgColor, Align align);
    int getTextWidth(const std::string& text, int size) const;
    // Places a rendered text as drawText does.
    void drawTextStamp(const Image& stamp, int size, int x, int y, uint32_t bgColor, Align align);

    void drawImage(const Image& src, int x, int y);
    void blendImage0(const Image& src, int x, int y);
    void blendImage270(const Image& src, int x, int y);
    // Turns src clockwise about its centre, within the box of its own size at (x, y).
    void blendImage(const Image& src, int x, int y, double angle);
    // Puts a background of the colour behind the image.
    void alphaBlend(uint32_t color);
    // Copies the dst-sized window at (x, y); what lies outside this image keeps dst's pixels.
    void copyTo(Image& dst, int x, int y) const;
    // Fills dst from the centre of this image turned clockwise by 0, 90, 180 or 270 degrees.
    void rotate(Image& dst, int angle) const;

private:
    bool contains(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }
    uint32_t* row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
    const uint32_t* row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
    void allocate(int newWidth, int newHeight);
    // Takes the decoded pixels only once the whole picture was read.
    void decode(PictureInput& input, size_t maxPixels);
    void copyFrom(const Image& src, int64_t x, int64_t y);

    int32_t width = 0;
    int32_t height = 0;
    uint32_t drawColor = 0;
    std::unique_ptr<std::vector<uint8_t>> encodedData;
    std::vector<uint32_t> pixels;
    std::map<uint64_t, std::shared_ptr<Image>> circleCache;
};

} // namespace img
