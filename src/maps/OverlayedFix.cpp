/*
 * Turns a fix from the navigation data into the overlay node for its kind, and gives those nodes a
 * shared text box with Morse code. getInstanceIfVisible drops fixes when the view is too wide,
 * then hands the rest to the first matching class, which may still decline it. The constructor
 * projects the location once, so a node holds for one view. drawNavTextBox sizes its box around
 * the text and the code that drawMorse paints into it.
 */
#include "maps/OverlayedFix.h"

#include "libxdata/world/Fix.h"
#include "maps/OverlayedNavaids.h"
#include "maps/OverlayedWaypoints.h"

#include <algorithm>

namespace maps {

namespace {

constexpr double FIX_LIMIT_NM = 200;
constexpr double USER_FIX_LIMIT_NM = 1000;
constexpr int BOX_TEXT_SIZE = 10;
constexpr int BOX_MORSE_SIZE = 2;

} // namespace

const xdata::Morse OverlayedFix::morse;

std::shared_ptr<OverlayedNode> OverlayedFix::getInstanceIfVisible(std::shared_ptr<IOverlayHelper> map,
                                                                  const xdata::Fix& fix) {
    // User fixes stay on the map in much wider views: at 500 nm they are still considered while
    // all others are gone.
    const double limit = fix.getUserFix() ? USER_FIX_LIMIT_NM : FIX_LIMIT_NM;
    if (map->getMapWidthNM() > limit) {
        return nullptr;
    }
    // A fix can carry several aids, and the order decides which one it is drawn as: with both NDB
    // and VOR it becomes an NDB. The plain waypoint is the fallback.
    if (fix.getNDB()) {
        return OverlayedNDB::getInstanceIfVisible(std::move(map), fix);
    }
    if (fix.getVOR()) {
        return OverlayedVOR::getInstanceIfVisible(std::move(map), fix);
    }
    if (isDMEOnly(fix)) {
        return OverlayedDME::getInstanceIfVisible(std::move(map), fix);
    }
    if (fix.getILSLocalizer()) {
        return OverlayedILSLocalizer::getInstanceIfVisible(std::move(map), fix);
    }
    if (fix.getUserFix()) {
        return OverlayedUserFix::getInstanceIfVisible(std::move(map), fix);
    }
    return OverlayedWaypoint::getInstanceIfVisible(std::move(map), fix);
}

// Ignores an NDB, so getInstanceIfVisible has to test for that first. A DME paired with a VOR or
// localizer is left to that aid's class.
bool OverlayedFix::isDMEOnly(const xdata::Fix& fix) {
    return fix.getDME() && !fix.getVOR() && !fix.getILSLocalizer();
}

// Keeps the pointer without owning the fix, which must therefore outlive the node.
OverlayedFix::OverlayedFix(std::shared_ptr<IOverlayHelper> map, const xdata::Fix* fix)
    : OverlayedNode(std::move(map)), fix(fix) {
    overlayHelper->positionToPixel(fix->getLocation().latitude, fix->getLocation().longitude, posX, posY);
}

std::string OverlayedFix::getID() const {
    return fix->getID();
}

void OverlayedFix::drawNavTextBox(const std::shared_ptr<IOverlayHelper>& map, const std::string& type,
                                  const std::string& ident, const std::string& frequency, int x, int y,
                                  uint32_t colour, const std::string& footer) {
    constexpr uint32_t WHITE = 0xFFFFFFFF;
    img::LabelCache& labels = map->getLabelCache();
    img::Image& image = *map->getMapImage();

    // With a type given, the content moves down 5 pixels to make room for the type label, which
    // straddles the top border.
    const int tab = type.empty() ? 0 : 5;
    const int textWidth =
        std::max(labels.getTextWidth(frequency, BOX_TEXT_SIZE, colour), labels.getTextWidth(ident, BOX_TEXT_SIZE, colour));
    int longestCode = 0;
    for (const char character : ident) {
        longestCode = std::max(longestCode, morse.getLength(character));
    }
    // The 2 is the width of a dot in pixels and has to change along with BOX_MORSE_SIZE.
    const int morseWidth = 2 * longestCode;
    // With text 40 wide and code 22 wide the box is 70: text from 3 to 43, code from 46 to 68,
    // then 2 pixels to the border.
    const int boxWidth = textWidth + morseWidth + 8;
    const int bottom = y + tab + (footer.empty() ? 22 : 32);

    image.fillRectangle(x + 1, y + 1, x + boxWidth, bottom, WHITE);
    labels.drawText(image, ident, BOX_TEXT_SIZE, x + textWidth / 2 + 3, y + tab + 1, colour, 0, img::ALIGN_CENTER);
    labels.drawText(image, frequency, BOX_TEXT_SIZE, x + textWidth / 2 + 3, y + tab + 11, colour, 0,
                    img::ALIGN_CENTER);
    drawMorse(map, x + textWidth + 6, y + tab + 4, ident, BOX_MORSE_SIZE, colour);
    if (!footer.empty()) {
        labels.drawText(image, footer, BOX_TEXT_SIZE, x + boxWidth / 2, y + tab + 21, colour, 0, img::ALIGN_CENTER);
    }
    // The border follows the content, and the type comes last so that its white background
    // interrupts the border line.
    image.drawRectangle(x, y, x + boxWidth, bottom, colour);
    if (!type.empty()) {
        labels.drawText(image, type, BOX_TEXT_SIZE, x + boxWidth / 2, y - tab + 1, colour, WHITE, img::ALIGN_CENTER);
    }
}

// Writes one character per row, top to bottom, with rows 2 * size apart, so that a gap as high as
// the strokes separates them.
void OverlayedFix::drawMorse(const std::shared_ptr<IOverlayHelper>& map, int x, int y, const std::string& text,
                             int size, uint32_t colour) {
    img::Image& image = *map->getMapImage();
    for (size_t k = 0; k < text.size(); k++) {
        const int rowTop = y + 2 * size * static_cast<int>(k);
        const std::string code = morse.getCode(text[k]);
        for (int line = 0; line < size; line++) {
            int left = x;
            for (const char symbol : code) {
                const int length = symbol == '-' ? 3 * size : size;
                for (int px = left; px < left + length; px++) {
                    image.blendPixel(px, rowTop + line, colour);
                }
                // One dot's width separates the symbols: at size 2, ".-" fills pixels 0 to 1 and 4
                // to 9.
                left += length + size;
            }
        }
    }
}

} // namespace maps
