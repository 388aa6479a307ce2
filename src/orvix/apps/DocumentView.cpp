/*
 * Connects a file's tile source to a stitcher and an overlay map, then turns pointer events into
 * pans of the stitched view.
 */
#include "orvix/apps/DocumentView.h"

#include "maps/sources/PDFSource.h"
#include "platform/Platform.h"

namespace orvix {

DocumentView::DocumentView(AppFunctions& api, const std::string& path, std::shared_ptr<img::Image> picture,
                           std::shared_ptr<maps::OverlayConfig> overlayConfig, std::function<void()> redraw)
    : source(std::make_shared<maps::PDFSource>(path)),
      stitcher(std::make_shared<img::Stitcher>(std::move(picture), source)) {
    stitcher->setCacheDirectory(api.getDataPath() + "MapTiles/");
    map = std::make_shared<maps::OverlayedMap>(stitcher, std::move(overlayConfig));
    map->loadOverlayIcons(api.getDataPath() + "icons/");
    map->setRedrawCallback(std::move(redraw));
    map->updateImage();
}

std::string DocumentView::getPageCaption() const {
    // The stitcher counts pages from 0, hence the + 1.
    return platform::formatString("Page %d / %d", stitcher->getCurrentPage() + 1, stitcher->getPageCount());
}

void DocumentView::onDrag(int x, int y, bool pressed, bool released) {
    if (released) {
        return;
    }
    // A press only stores the starting point. Moving from x 100 to 90 then pans by 10, and the new
    // position becomes the next reference.
    if (!pressed && (x != panPosX || y != panPosY)) {
        stitcher->pan(panPosX - x, panPosY - y);
    }
    panPosX = x;
    panPosY = y;
}

} // namespace orvix
