/*
 * Draws and measures labels from stamps kept in two maps, the recent ones and the generation
 * before. Both go through one lookup, so measuring a label also readies it for drawing. A miss in
 * both maps sets up the shared stamper and stores a copy of its result.
 */
#include "libimg/LabelCache.h"

#include "libimg/Color.h"

namespace img {

LabelCache::LabelCache(size_t capacity) : capacity(capacity) {}

void LabelCache::drawText(Image& image, const std::string& text, int size, int x, int y, uint32_t color,
                          uint32_t bgColor, Align align) {
    image.drawTextStamp(stampFor(text, size, color), size, x, y, bgColor, align);
}

int LabelCache::getTextWidth(const std::string& text, int size, uint32_t color) {
    return stampFor(text, size, color).getWidth();
}

void LabelCache::clear() {
    recent.clear();
    older.clear();
}

const Image& LabelCache::stampFor(const std::string& text, int size, uint32_t color) {
    Key key{text, size, withAlpha(color, 0)};
    if (const auto found = recent.find(key); found != recent.end()) {
        return found->second;
    }
    // Labels left unused for a whole turnover are dropped; the rest move up.
    if (recent.size() >= capacity) {
        // With a capacity of 2 and A and B in recent, asking for C moves both to older. Asking for
        // A brings it back, and D then discards B.
        older = std::move(recent);
        // A moved-from map has unspecified contents.
        recent.clear();
    }
    if (auto found = older.find(key); found != older.end()) {
        auto node = older.extract(found);
        return recent.insert(std::move(node)).position->second;
    }

    if (!stamper) {
        stamper = std::make_unique<TTFStamper>(MAP_FONT);
    }
    stamper->setSize(static_cast<float>(size));
    stamper->setColor(std::get<2>(key));
    stamper->setText(text);
    const Image& rendered = stamper->getStamp();
    Image stamp(rendered.getWidth(), rendered.getHeight(), 0);
    stamp.drawImage(rendered, 0, 0);
    renders++;
    return recent.emplace(std::move(key), std::move(stamp)).first->second;
}

} // namespace img
