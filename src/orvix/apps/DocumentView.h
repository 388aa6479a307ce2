// The view of one PDF or image file, as the charts app and the document viewer show it: the file's
// tile source, a stitched view drawing into a picture and an overlay map over that, which a drag pans.
#pragma once

#include "gui/AppFunctions.h"
#include "maps/OverlayedMap.h"

#include <functional>
#include <memory>
#include <string>

namespace orvix {

class DocumentView {
public:
    // Throws when the file cannot be opened. The redraw callback runs when the picture has changed.
    DocumentView(AppFunctions& api, const std::string& path, std::shared_ptr<img::Image> picture,
                 std::shared_ptr<maps::OverlayConfig> overlayConfig, std::function<void()> redraw);

    img::Stitcher& getStitcher() { return *stitcher; }
    maps::OverlayedMap& getMap() { return *map; }

    // "Page 2 / 3".
    std::string getPageCaption() const;

    // The click handler of the picture's pixmap: each move with the button held pans by the
    // pointer's movement.
    void onDrag(int x, int y, bool pressed, bool released);

private:
    // Released in reverse: the map before the stitcher, whose tile loader is joined before the source goes.
    std::shared_ptr<img::TileSource> source;
    std::shared_ptr<img::Stitcher> stitcher;
    std::shared_ptr<maps::OverlayedMap> map;
    int panPosX = 0;
    int panPosY = 0;
};

} // namespace orvix
