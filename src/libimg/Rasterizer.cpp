#include "libimg/Rasterizer.h"

#include "libimg/TileSource.h"
#include "platform/Logger.h"
#include "platform/Platform.h"

#include <mupdf/fitz.h>

#include <cmath>
#include <stdexcept>
#include <string_view>
#include <type_traits>

namespace img {

namespace {

constexpr const char* OPEN_ERROR = "Cannot open document: ";
constexpr const char* PIXMAP_ERROR = "Couldn't create pixmap: ";
constexpr const char* RENDER_ERROR = "Couldn't render page: ";
constexpr const char* PAGE_ERROR = "Couldn't load page";
constexpr const char* PARSE_ERROR = "Cannot parse page: ";
constexpr const char* IN_MEMORY = "a document in memory";

constexpr float DAY_PAPER = 1.0f;
constexpr float NIGHT_PAPER = 0.6f;
constexpr int PAGE_UNITS_PER_INCH = 72;

// In page units. Magnified 32 times, such a page just fits the 2^24 pixels that the library can address.
constexpr float MAX_PAGE_SIDE = 500'000;

// Hairlines and anti-aliasing reach this many pixels beyond the bounds of what is drawn.
constexpr int BLEED = 2;

// The library reports an error with a longjmp back into this frame. Nothing between here and the library may
// need destruction or throw, which is why the only caller passes a bare C function with plain arguments.
template <typename Action>
bool tryFitz(fz_context* context, const Action& action) noexcept {
    fz_try(context) {
        action();
    }
    fz_catch(context) {
        return false;
    }
    return true;
}

} // namespace

struct Rasterizer::Cookie {
    fz_cookie fitz{};

    // The library reads the flag on the rendering thread without a lock; it expects a plain store from elsewhere.
    void setAbort(bool abort) { __atomic_store_n(&fitz.abort, abort ? 1 : 0, __ATOMIC_RELAXED); }
    bool isAborted() const { return __atomic_load_n(&fitz.abort, __ATOMIC_RELAXED) != 0; }

    // The library only ever adds to these; the abort flag is not its to clear.
    void restartCount() {
        fitz.progress = 0;
        fitz.progress_max = 0;
        fitz.errors = 0;
        fitz.incomplete = 0;
    }
};

// Calls a library function with the context as its first argument and turns its error into an exception.
template <typename Function, typename... Args>
auto Rasterizer::call(const char* errorPrefix, Function function, Args... args) {
    static_assert(std::is_pointer_v<Function> && (std::is_trivially_copyable_v<Args> && ...));
    auto run = [&](const auto& action) {
        if (!tryFitz(context.get(), action)) {
            throw std::runtime_error(std::string(errorPrefix) + fz_caught_message(context.get()));
        }
    };

    fz_context* const fitz = context.get();
    using Result = decltype(function(fitz, args...));
    if constexpr (std::is_void_v<Result>) {
        run([&] { function(fitz, args...); });
    } else {
        Result result{};
        run([&] { result = function(fitz, args...); });
        return result;
    }
}

template <typename T, typename Drop>
Rasterizer::Owned<T> Rasterizer::own(T* object, Drop drop) {
    return Owned<T>(object, [fitz = context.get(), drop](T* owned) { drop(fitz, owned); });
}

Rasterizer::Rasterizer(const std::string& path) : documentName(path), cookie(std::make_unique<Cookie>()) {
    initFitz();
    loadFile(path);
    loadDocument();
}

Rasterizer::Rasterizer(const std::vector<uint8_t>& data)
    : documentName(IN_MEMORY), cookie(std::make_unique<Cookie>()), documentData(data) {
    initFitz();
    loadMemory();
    loadDocument();
}

Rasterizer::~Rasterizer() = default;

float Rasterizer::zoomToScale(int zoom) {
    return static_cast<float>(std::pow(M_SQRT2, zoom));
}

int Rasterizer::getPageWidth(int page, int zoom) const {
    return static_cast<int>(zoomToScale(zoom) * pageSizes.at(page).width);
}

int Rasterizer::getPageHeight(int page, int zoom) const {
    return static_cast<int>(zoomToScale(zoom) * pageSizes.at(page).height);
}

std::unique_ptr<Image> Rasterizer::loadTile(int page, int x, int y, int zoom, bool night) {
    cookie->restartCount();
    try {
        return renderTile(page, x, y, zoom, night);
    } catch (const std::runtime_error&) {
        // The library may report an abort as an error of its own.
        throwIfAborted(page);
        throw;
    }
}

std::unique_ptr<Image> Rasterizer::renderTile(int page, int x, int y, int zoom, bool night) {
    loadPage(page);

    // The library's B, G, R, A bytes are the image's pixels, so it draws straight into them.
    auto image = std::make_unique<Image>(TILE_SIZE, TILE_SIZE, 0);
    auto* samples = reinterpret_cast<unsigned char*>(image->getPixels());
    const fz_irect box{x * TILE_SIZE, y * TILE_SIZE, (x + 1) * TILE_SIZE, (y + 1) * TILE_SIZE};
    constexpr int WITH_ALPHA = 1;
    const auto pixmap = own(call(PIXMAP_ERROR, fz_new_pixmap_with_bbox_and_data, fz_device_bgr(context.get()), box,
                                 nullptr, WITH_ALPHA, samples),
                            fz_drop_pixmap);
    fz_set_pixmap_resolution(context.get(), pixmap.get(), PAGE_UNITS_PER_INCH, PAGE_UNITS_PER_INCH);

    drawCurrentPage(pixmap.get(), zoom, night);
    fz_flush_warnings(context.get());
    return image;
}

void Rasterizer::abortRendering() {
    cookie->setAbort(true);
}

void Rasterizer::resumeRendering() {
    cookie->setAbort(false);
}

void Rasterizer::freeCurrentPage() {
    displayList.reset();
}

// The callbacks must neither throw nor return into the library with an exception pending.
void Rasterizer::logWarning(void* rasterizer, const char* message) {
    logger::warn("MuPDF: %s: %s", static_cast<const Rasterizer*>(rasterizer)->documentName.c_str(), message);
}

void Rasterizer::logError(void* rasterizer, const char* message) {
    logger::error("MuPDF: %s: %s", static_cast<const Rasterizer*>(rasterizer)->documentName.c_str(), message);
}

void Rasterizer::throwIfAborted(int page) const {
    if (cookie->isAborted()) {
        logger::verbose("Rendering of page %d aborted", page);
        throw LoadCancelled();
    }
}

void Rasterizer::initFitz() {
    logger::verbose("Init fitz in thread %d", platform::getThreadId());
    context = Owned<fz_context>(fz_new_context(nullptr, nullptr, FZ_STORE_UNLIMITED), fz_drop_context);
    if (!context) {
        throw std::runtime_error("Couldn't initialize fitz");
    }
    fz_set_warning_callback(context.get(), logWarning, this);
    fz_set_error_callback(context.get(), logError, this);
    call("Cannot register document handlers: ", fz_register_document_handlers);
}

void Rasterizer::loadFile(const std::string& path) {
    document = own(call(OPEN_ERROR, fz_open_document, path.c_str()), fz_drop_document);

    char format[16] = "";
    call(OPEN_ERROR, fz_lookup_metadata, document.get(), FZ_META_FORMAT, format, static_cast<int>(sizeof(format)));
    if (std::string_view(format) == "Image") {
        checkImageSize(path);
    }
}

// An image file is decoded whole for its first tile, whatever its header claims.
void Rasterizer::checkImageSize(const std::string& path) {
    const auto undecoded = own(call(OPEN_ERROR, fz_new_image_from_file, path.c_str()), fz_drop_image);
    Image::checkedPixelCount(undecoded->w, undecoded->h);
}

void Rasterizer::loadMemory() {
    stream = own(call(OPEN_ERROR, fz_open_memory, documentData.data(), documentData.size()), fz_drop_stream);
    document = own(call(OPEN_ERROR, fz_open_document_with_stream, "application/pdf", stream.get()), fz_drop_document);
}

void Rasterizer::loadDocument() {
    logger::info("Loading document in thread %d", platform::getThreadId());
    // A locked document would open and show nothing but blank paper.
    if (call(OPEN_ERROR, fz_needs_password, document.get())) {
        throw std::runtime_error(std::string(OPEN_ERROR) + "password required");
    }

    const int pageCount = call("Cannot count pages: ", fz_count_pages, document.get());
    logger::verbose("Document has %d pages", pageCount);
    if (pageCount < 1) {
        throw std::runtime_error(PAGE_ERROR);
    }
    for (int page = 0; page < pageCount; ++page) {
        pageSizes.push_back(measurePage(page));
    }
    fz_flush_warnings(context.get());
    logger::info("Document loaded");
}

Rasterizer::PageSize Rasterizer::measurePage(int page) {
    fz_rect bounds;
    try {
        const auto loaded = own(call("", fz_load_page, document.get(), page), fz_drop_page);
        if (!loaded) {
            throw std::runtime_error("no such page");
        }
        bounds = call("", fz_bound_page, loaded.get());
    } catch (const std::runtime_error&) {
        throw std::runtime_error(PAGE_ERROR);
    }

    const PageSize size{std::trunc(bounds.x1 - bounds.x0), std::trunc(bounds.y1 - bounds.y0)};
    if (!(std::abs(size.width) <= MAX_PAGE_SIDE && std::abs(size.height) <= MAX_PAGE_SIDE)) {
        throw std::runtime_error(platform::formatString("Page too large: %.0f x %.0f", size.width, size.height));
    }
    return size;
}

void Rasterizer::loadPage(int page) {
    if (displayList && page == currentPage) {
        return;
    }

    freeCurrentPage();
    if (page != currentPage) {
        // The store has no limit: leafing through a scanned manual would keep every decoded page.
        fz_empty_store(context.get());
    }
    logger::verbose("Loading page %d in thread %d", page, platform::getThreadId());
    // Parsing a heavy page takes long, too, so it is done through the cookie.
    const auto loaded = own(call(PARSE_ERROR, fz_load_page, document.get(), page), fz_drop_page);
    auto list = own(call(PARSE_ERROR, fz_new_display_list, call(PARSE_ERROR, fz_bound_page, loaded.get())),
                    fz_drop_display_list);
    const auto device = own(call(PARSE_ERROR, fz_new_list_device, list.get()), fz_drop_device);
    call(PARSE_ERROR, fz_run_page, loaded.get(), device.get(), fz_identity, &cookie->fitz);
    call(PARSE_ERROR, fz_close_device, device.get());
    // An aborted parse leaves part of the page in the list, which must not be drawn later.
    throwIfAborted(page);

    displayList = std::move(list);
    currentPage = page;
    logger::verbose("Page %d rasterized", page);
}

void Rasterizer::drawCurrentPage(fz_pixmap* pixmap, int zoom, bool night) {
    // Whole pixels only: the library would leave a partly covered edge with premultiplied alpha.
    const fz_irect pageBox{0, 0, getPageWidth(currentPage, zoom), getPageHeight(currentPage, zoom)};
    const fz_irect visible = fz_intersect_irect(pageBox, fz_pixmap_bbox(context.get(), pixmap));
    if (fz_is_empty_irect(visible)) {
        return;
    }

    const float scale = zoomToScale(zoom);
    const auto device =
        own(call(RENDER_ERROR, fz_new_draw_device_with_bbox, fz_scale(scale, scale), pixmap, &visible), fz_drop_device);

    // In page units. The library skips what lies outside, so a tile costs only its own share of the page.
    const fz_rect area =
        fz_transform_rect(fz_rect_from_irect(fz_expand_irect(visible, BLEED)), fz_scale(1 / scale, 1 / scale));

    const auto paper = own(call(RENDER_ERROR, fz_new_path), fz_drop_path);
    const float grey = night ? NIGHT_PAPER : DAY_PAPER;
    constexpr int NON_ZERO_WINDING = 0;
    call(RENDER_ERROR, fz_rectto, paper.get(), area.x0, area.y0, area.x1, area.y1);
    call(RENDER_ERROR, fz_fill_path, device.get(), paper.get(), NON_ZERO_WINDING, fz_identity,
         fz_device_gray(context.get()), &grey, 1.0f, fz_default_color_params);

    call(RENDER_ERROR, fz_run_display_list, displayList.get(), device.get(), fz_identity, area, &cookie->fitz);
    call(RENDER_ERROR, fz_close_device, device.get());
    throwIfAborted(currentPage);
}

} // namespace img
