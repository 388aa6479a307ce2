// Renders the pages of a PDF, or of any other file that MuPDF opens, as square tiles.
// One thread at a time may render; the const operations and abortRendering never touch the library and suit
// any thread. The library's warnings and errors go to the log under the document's name.
#pragma once

#include "libimg/Image.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct fz_context;
struct fz_display_list;
struct fz_document;
struct fz_pixmap;
struct fz_stream;

namespace img {

// Every failure of the library is thrown as std::runtime_error.
class Rasterizer {
public:
    explicit Rasterizer(const std::string& path);
    // A PDF held in memory.
    explicit Rasterizer(const std::vector<uint8_t>& data);

    ~Rasterizer();
    Rasterizer(const Rasterizer&) = delete;
    Rasterizer& operator=(const Rasterizer&) = delete;

    // Pixels per page unit (1/72 inch): a factor of the square root of 2 per zoom level.
    static float zoomToScale(int zoom);

    int getTileSize() const { return TILE_SIZE; }
    int getPageCount() const { return static_cast<int>(pageSizes.size()); }

    // In pixels; std::out_of_range for a page outside the document.
    int getPageWidth(int page, int zoom) const;
    int getPageHeight(int page, int zoom) const;

    // Transparent beyond the page's edges. Night mode changes the paper only.
    // Throws LoadCancelled ("Cancelled") when rendering was aborted.
    std::unique_ptr<Image> loadTile(int page, int x, int y, int zoom, bool night);

    // Only sets a flag: the render under way, and every one begun until resumeRendering, ends soon after.
    void abortRendering();
    // Called between renders, on the rendering thread.
    void resumeRendering();

    // Drops the parsed content of the page rendered last.
    void freeCurrentPage();

private:
    static constexpr int TILE_SIZE = 1024;

    // The library's cookie, which it polls while it parses or draws a page.
    struct Cookie;

    template <typename T>
    using Owned = std::unique_ptr<T, std::function<void(T*)>>;

    // In whole page units.
    struct PageSize {
        float width;
        float height;
    };

    static void logWarning(void* rasterizer, const char* message);
    static void logError(void* rasterizer, const char* message);
    void throwIfAborted(int page) const;

    void initFitz();
    void loadFile(const std::string& path);
    void checkImageSize(const std::string& path);
    void loadMemory();
    void loadDocument();
    PageSize measurePage(int page);
    std::unique_ptr<Image> renderTile(int page, int x, int y, int zoom, bool night);
    void loadPage(int page);
    void drawCurrentPage(fz_pixmap* pixmap, int zoom, bool night);

    template <typename Function, typename... Args>
    auto call(const char* errorPrefix, Function function, Args... args);
    template <typename T, typename Drop>
    Owned<T> own(T* object, Drop drop);

    // Names the document in the library's messages.
    const std::string documentName;
    const std::unique_ptr<Cookie> cookie;

    // Each of these needs the ones above it for as long as it lives.
    const std::vector<uint8_t> documentData;
    Owned<fz_context> context;
    Owned<fz_stream> stream;
    Owned<fz_document> document;
    Owned<fz_display_list> displayList;

    std::vector<PageSize> pageSizes;
    int currentPage = 0;
};

} // namespace img
