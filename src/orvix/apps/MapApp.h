// The launcher's moving map: the aircraft over a chosen tile source with the navigation data on top,
// a panel of sources, a panel of overlay switches with the user fix file, and the two-point
// calibration of a chart used as a Mercator map. GUI thread only.
#pragma once

#include "environment/Settings.h"
#include "gui/FileChooser.h"
#include "gui/Timer.h"
#include "gui/widgets/Checkbox.h"
#include "gui/widgets/Keyboard.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/PixMap.h"
#include "gui/widgets/TextArea.h"
#include "maps/OverlayedMap.h"
#include "orvix/App.h"

#include <memory>
#include <string>

namespace orvix {

class MapApp : public App {
public:
    enum class MapSource {
        OPEN_TOPO = 0,
        XPLANE = 1,
        MERCATOR = 2,
        GEOTIFF = 3,
        EPSG = 4,
        NAVIGRAPH_HIGH = 5,
        NAVIGRAPH_LOW = 6
    };

    explicit MapApp(AppFunctions* api);
    ~MapApp() override;

    void resume() override;
    void suspend() override;
    void onMouseWheel(int direction, int x, int y) override;
    void recentre() override;
    // In percent of the view.
    void pan(int dx, int dy) override;

    // Degrees from decimal degrees, "D M" or "D M S"; a minus anywhere makes the value negative.
    // Throws std::invalid_argument or std::out_of_range for a text that is none of these.
    static double getCoordinate(const std::string& text);

private:
    struct FileChoice;

    bool onTimer();
    void onPlusButton();
    void onMinusButton();
    void onTrackButton();
    void showTracking(bool on);
    void onMapPan(int x, int y, bool pressed, bool released);
    void onRedrawNeeded();
    void setTileSource(std::shared_ptr<img::TileSource> source);

    void createSettingsLayout();
    void onSettingsButton();
    void addEnrouteRows();
    void chooseOnClick(Button& button, MapSource source);
    void setMapSource(MapSource source);
    void selectEPSG();
    void selectGeoTIFF();
    void selectMercator();
    void selectNavigraph(bool high);
    void selectSourceFile(const FileChoice& choice);
    void closeFileChooser();
    bool showFileChooser(const std::string& title);

    void onOverlaysButton();
    void showOverlaySettings();
    void resetWidgets();
    void selectUserFixesFile();

    void startCalibration();
    void processCalibrationPoint(int step);

    std::shared_ptr<maps::OverlayConfig> overlayConfig;
    std::unique_ptr<FileChooser> fileChooser;
    std::shared_ptr<img::TileSource> tileSource;
    std::shared_ptr<img::Image> mapImage;
    std::shared_ptr<img::Stitcher> mapStitcher;
    std::shared_ptr<maps::OverlayedMap> map;
    std::shared_ptr<Window> window;
    std::shared_ptr<PixMap> pixMap;
    std::shared_ptr<Button> trackButton;
    std::shared_ptr<Container> settingsContainer, chooserContainer, overlaysContainer;
    std::shared_ptr<Button> openTopoButton, mercatorButton, xplaneButton, geoTiffButton, epsgButton;
    // Empty until the linked account's enroute charts are offered.
    std::shared_ptr<Button> navigraphLowButton, navigraphHighButton;
    std::shared_ptr<Label> overlayLabel;
    std::shared_ptr<Checkbox> myAircraftCheckbox, otherAircraftCheckbox, airportCheckbox, heliseaportCheckbox,
        airstripCheckbox, vorCheckbox, ndbCheckbox, ilsCheckbox, waypointCheckbox;
    std::shared_ptr<Button> loadUserFixesButton;
    std::shared_ptr<Checkbox> poiCheckbox, vrpCheckbox, markerCheckbox;
    std::unique_ptr<MessageBox> messageBox;
    std::shared_ptr<TextArea> coordsField;
    std::unique_ptr<Keyboard> keyboard;
    std::shared_ptr<Settings> settings;
    // Declared last, so that it stops first.
    Timer updateTimer;
    bool trackPlane = true;
    bool suspended = true;
    int panPosX = 0;
    int panPosY = 0;
};

} // namespace orvix
