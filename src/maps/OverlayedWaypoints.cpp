/*
 * Turns fixes into map symbols with labels: an outlined triangle for a waypoint, a prebuilt round
 * icon for a user fix. Each factory tests the configuration and the view first and returns null
 * for a fix that is not to be drawn. Constructing a user fix builds the icons if they are still
 * empty, so drawGraphics can rely on them. drawText splits the name into a line list shared by the
 * class, measures it, and sizes the frame to the widest line.
 */
#include "maps/OverlayedWaypoints.h"

#include "libxdata/world/Fix.h"
#include "libxdata/world/UserFix.h"

#include <algorithm>
#include <cstdlib>

namespace maps {

namespace {

using Type = xdata::UserFix::Type;

constexpr uint32_t WAYPOINT_COLOR = 0xFF000000;
constexpr uint32_t POI_COLOR = 0xFF702060;
constexpr uint32_t VRP_COLOR = 0xFF103070;
constexpr uint32_t MARKER_COLOR = 0xFFFF1010;
constexpr int WAYPOINT_VISIBILITY = 50;
constexpr int USER_FIX_VISIBILITY = 100;
constexpr int TEXT_SIZE = 10;
constexpr int ICON_SIZE = 13;
// 13 / 2 = 6, the exact middle pixel, with six more on either side; blending at the position minus
// 6 centres the icon on the fix.
constexpr int ICON_MIDDLE = ICON_SIZE / 2;

bool isEnabled(const OverlayConfig& config, Type type) {
    switch (type) {
    case Type::POI:
        return config.POIs;
    case Type::VRP:
        return config.VRPs;
    case Type::MARKER:
        return config.markers;
    default:
        return false;
    }
}

} // namespace

img::Image OverlayedUserFix::POIIcon;
img::Image OverlayedUserFix::VRPIcon;
img::Image OverlayedUserFix::MarkerIcon;
// One buffer for all user fixes: each split overwrites the last, so it holds only the most
// recently split name.
std::vector<std::string> OverlayedUserFix::textLines;

std::shared_ptr<OverlayedNode> OverlayedWaypoint::getInstanceIfVisible(std::shared_ptr<IOverlayHelper> map,
                                                                       const xdata::Fix& fix) {
    if (!map->getOverlayConfig().waypoints || !map->isLocVisibleWithMargin(fix.getLocation(), WAYPOINT_VISIBILITY)) {
        return nullptr;
    }
    return std::make_shared<OverlayedWaypoint>(std::move(map), &fix);
}

void OverlayedWaypoint::drawGraphics() {
    const int x = posX;
    const int y = posY;
    mapImage.drawLine(x, y - 6, x + 5, y + 3, WAYPOINT_COLOR);
    mapImage.drawLine(x + 5, y + 3, x - 5, y + 3, WAYPOINT_COLOR);
    mapImage.drawLine(x - 5, y + 3, x, y - 6, WAYPOINT_COLOR);
}

void OverlayedWaypoint::drawText(bool) {
    drawLabel(fix->getID(), TEXT_SIZE, posX + 6, posY - 6, WAYPOINT_COLOR, NO_BACKGROUND, img::ALIGN_LEFT);
}

std::shared_ptr<OverlayedNode> OverlayedUserFix::getInstanceIfVisible(std::shared_ptr<IOverlayHelper> map,
                                                                      const xdata::Fix& fix) {
    const auto userFix = fix.getUserFix();
    // The null test has to come first, since a fix without user data has no type to look up.
    if (!userFix || !isEnabled(map->getOverlayConfig(), userFix->getType()) ||
        !map->isLocVisibleWithMargin(fix.getLocation(), USER_FIX_VISIBILITY)) {
        return nullptr;
    }
    return std::make_shared<OverlayedUserFix>(std::move(map), &fix);
}

void OverlayedUserFix::createIcons() {
    const struct {
        img::Image& icon;
        uint32_t color;
    } symbols[] = {{POIIcon, POI_COLOR}, {VRPIcon, VRP_COLOR}, {MarkerIcon, MARKER_COLOR}};
    for (const auto& symbol : symbols) {
        symbol.icon.resize(ICON_SIZE, ICON_SIZE, 0);
        // The white disc goes down before the coloured ring, and the inner marks follow after the
        // loop, because a later fill would cover them.
        symbol.icon.fillCircle(ICON_MIDDLE, ICON_MIDDLE, ICON_MIDDLE, 0xFFFFFFFF);
        symbol.icon.drawCircle(ICON_MIDDLE, ICON_MIDDLE, ICON_MIDDLE, symbol.color);
    }
    POIIcon.drawLine(2, 2, 10, 10, POI_COLOR);
    POIIcon.drawLine(10, 2, 2, 10, POI_COLOR);
    VRPIcon.drawLine(0, 6, 12, 6, VRP_COLOR);
    VRPIcon.drawLine(6, 0, 6, 12, VRP_COLOR);
    MarkerIcon.drawCircle(ICON_MIDDLE, ICON_MIDDLE, 3, MARKER_COLOR);
}

const img::Image& OverlayedUserFix::getIcon(int type) {
    // Static, so that the returned reference stays valid after the call.
    static const img::Image none;
    switch (static_cast<Type>(type)) {
    case Type::POI:
        return POIIcon;
    case Type::VRP:
        return VRPIcon;
    case Type::MARKER:
        return MarkerIcon;
    default:
        return none;
    }
}

OverlayedUserFix::OverlayedUserFix(std::shared_ptr<IOverlayHelper> map, const xdata::Fix* fix)
    : OverlayedFix(std::move(map), fix) {
    // createIcons fills all three icons together, so the width of one tells whether any of them
    // still has to be built.
    if (POIIcon.getWidth() == 0) {
        createIcons();
    }
}

void OverlayedUserFix::drawGraphics() {
    const img::Image& icon = getIcon(static_cast<int>(fix->getUserFix()->getType()));
    // A type without an icon gets the empty image and draws nothing.
    if (icon.getWidth() != 0) {
        mapImage.blendImage0(icon, posX - ICON_MIDDLE, posY - ICON_MIDDLE);
    }
}

void OverlayedUserFix::splitNameToLines() {
    textLines.clear();
    const std::string name = fix->getUserFix()->getName();
    // Signed, so that distances to the left of the middle don't wrap. "Lake North Shore" has 16
    // characters and middle 8; its blanks at 4 and 10 lie 4 and 2 away, giving "Lake North" and
    // "Shore". On a tie the earlier separator stays.
    const long middle = static_cast<long>(name.size() / 2);
    size_t split = std::string::npos;
    for (size_t i = name.find_first_of(" ,"); i != std::string::npos; i = name.find_first_of(" ,", i + 1)) {
        if (split == std::string::npos ||
            std::labs(static_cast<long>(i) - middle) < std::labs(static_cast<long>(split) - middle)) {
            split = i;
        }
    }
    if (split == std::string::npos) {
        textLines.push_back(name);
    } else {
        textLines.push_back(name.substr(0, split));
        // The separator itself belongs to neither line.
        textLines.push_back(name.substr(split + 1));
    }
}

void OverlayedUserFix::drawText(bool detailed) {
    const Type type = fix->getUserFix()->getType();
    // Other types must leave here, as the choices below would label them as markers.
    if (!detailed || (type != Type::POI && type != Type::VRP && type != Type::MARKER)) {
        return;
    }
    const char* tag = type == Type::POI ? "POI" : type == Type::VRP ? "VRP" : "MRK";
    const uint32_t color = type == Type::POI ? POI_COLOR : type == Type::VRP ? VRP_COLOR : MARKER_COLOR;

    splitNameToLines();
    int width = 0;
    for (const std::string& line : textLines) {
        width = std::max(width, getLabelWidth(line, TEXT_SIZE, color));
    }
    // One line gives 16 pixels, two give 26.
    const int height = static_cast<int>((textLines.size() + 0.5) * 10 + 1);
    const int x = posX;
    const int y = posY;
    mapImage.fillRectangle(x + 6, y + 6, x + width + 8, y + height + 4, WHITE);
    for (size_t i = 0; i < textLines.size(); i++) {
        drawLabel(textLines[i], TEXT_SIZE, x + width / 2 + 8, y + 10 + 10 * static_cast<int>(i), color, NO_BACKGROUND,
                  img::ALIGN_CENTER);
    }
    // The frame follows the fill, which ends one pixel inside it, and the tag comes last so that
    // the frame's upper edge doesn't cross it.
    mapImage.drawRectangle(x + 5, y + 5, x + width + 9, y + height + 5, color);
    drawLabel(tag, TEXT_SIZE, x + 5 + (width + 4) / 2, y + 1, color, WHITE, img::ALIGN_CENTER);
}

} // namespace maps
