/*
 * Runs a moving map in which one tile source at a time feeds a stitcher and an overlay map,
 * drawing into mapImage for pixMap to show. A source button leads through setMapSource, directly
 * or by way of a file chooser, to setTileSource, which replaces source, stitcher and map together.
 * The timer passes aircraft positions to the map and recentres it while trackPlane is set; the map
 * reports back through onRedrawNeeded. The map is null until a source has opened, so the handlers
 * test it first.
 */
#include "orvix/apps/MapApp.h"

#include "chartservices/ChartService.h"
#include "chartservices/navigraph/NavigraphAPI.h"
#include "maps/sources/EPSGSource.h"
#include "maps/sources/GeoTIFFSource.h"
#include "maps/sources/NavigraphSource.h"
#include "maps/sources/OpenTopoSource.h"
#include "maps/sources/PDFSource.h"
#include "maps/sources/XPlaneSource.h"
#include "platform/Logger.h"
#include "platform/Platform.h"

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace orvix {

namespace {

using Symbol = Widget::Symbol;

constexpr int REFRESH_PERIOD_MS = 200;
constexpr int ROW_GAP = 10;
constexpr int FIELD_HEIGHT = 40;
constexpr int KEYBOARD_HEIGHT = 80;
// The Mercator ordinate grows without bound towards the poles, so reference points stay short of them.
constexpr double MAX_CALIBRATION_LATITUDE = 89;
constexpr double MAX_LONGITUDE = 180;
constexpr const char* USER_FIXES_SETTING = "userfixes_file";

const char* const CALIBRATION_HINT = "The current file is not yet calibrated.\n"
                                     "\n"
                                     "Please follow the calibration instructions in the documentation.\n"
                                     "To fill the field with the current aircraft coordinates, clear the field and "
                                     "press the tracking button.\n";

} // namespace

// Describes one kind of source that is picked from disk. The selectors keep their instances
// static, because the chooser's callback holds a reference that it uses long after the selector
// has returned. The filter is ignored when directories is true.
struct MapApp::FileChoice {
    const char* folder; // below the data path
    bool directories;
    const char* filter;
    const char* title;
    const char* kind; // names the choice in the warning
    std::shared_ptr<img::TileSource> (*create)(const std::string& path);
};

MapApp::MapApp(AppFunctions* api)
    : App(api), overlayConfig(api->getSettings()->getOverlayConfig()), window(createMainWindow("")),
      settings(api->getSettings()), updateTimer([this] { return onTimer(); }, REFRESH_PERIOD_MS) {
    // Each of these changes widgets, so it runs after the click that asked for it.
    window->addSymbol(Symbol::LIST, [this] { onSettingsButton(); });
    window->addSymbol(Symbol::SETTINGS, [this] { this->api()->executeLater([this] { onOverlaysButton(); }); });
    window->addSymbol(Symbol::MINUS, [this] { onMinusButton(); });
    window->addSymbol(Symbol::PLUS, [this] { onPlusButton(); });
    trackButton = window->addSymbol(Symbol::GPS, [this] { this->api()->executeLater([this] { onTrackButton(); }); });
    trackButton->setToggleState(trackPlane);

    // A window shrunk to nothing still needs a picture to draw into.
    mapImage = std::make_shared<img::Image>(std::max(1, window->getContentWidth()),
                                            std::max(1, window->getContentHeight()), 0);
    pixMap = std::make_shared<PixMap>(window);
    pixMap->setClickable(true);
    pixMap->setClickHandler([this](int x, int y, bool pressed, bool released) { onMapPan(x, y, pressed, released); });

    // The settings panel and the chooser container must both exist before setMapSource below,
    // which ends by hiding the panel and, for some sources, shows the chooser.
    createSettingsLayout();

    const auto ui = getUIContainer();
    chooserContainer = std::make_shared<Container>();
    chooserContainer->setDimensions(static_cast<int>(0.75 * ui->getWidth()), static_cast<int>(0.75 * ui->getHeight()));
    chooserContainer->centerInParent();
    chooserContainer->setVisible(false);

    // If this source can't be opened, map stays null and the app still starts, with the error as
    // its caption.
    setMapSource(MapSource::OPEN_TOPO);

    pixMap->draw(*mapImage);
    onTimer();
}

MapApp::~MapApp() = default;

// Only the chooser returns by itself. The source and overlay panels were closed by suspend and
// have to be opened again.
void MapApp::resume() {
    suspended = false;
    if (fileChooser) {
        chooserContainer->setVisible(true);
    }
}

// The file chooser is hidden but kept, so its callbacks and its place in the folders survive until
// resume. The overlay panel is destroyed, not hidden. While suspended is set, onTimer leaves the
// map alone and onRedrawNeeded skips the repaint.
void MapApp::suspend() {
    settingsContainer->setVisible(false);
    resetWidgets();
    // The chooser floats above every screen; it comes back with the app.
    chooserContainer->setVisible(false);
    suspended = true;
}

void MapApp::onMouseWheel(int direction, int x, int y) {
    // The chooser lies above the map; the wheel goes to what is under the pointer.
    if (fileChooser && fileChooser->onMouseWheel(direction, x, y)) {
        return;
    }
    // The panels float above the map too and have nothing to scroll: the map beneath stays put.
    for (const auto& panel : {settingsContainer, overlaysContainer}) {
        // overlaysContainer is null while its panel is closed, whereas the settings panel exists
        // all the time and is merely hidden.
        if (panel && panel->isVisible() && panel->isUnderPointer(x, y)) {
            return;
        }
    }
    direction > 0 ? onPlusButton() : onMinusButton();
}

void MapApp::recentre() {
    // onTrackButton toggles, so without this test a call during tracking would switch it off.
    if (!trackPlane) {
        onTrackButton();
    }
}

// dx and dy are percentages of the visible map: 10 on a map 800 pixels wide pans by 80 pixels. The
// integer division drops fractions of a pixel.
void MapApp::pan(int dx, int dy) {
    if (trackPlane) {
        // If tracking stayed on, the next timer run would centre the map on the aircraft again and
        // undo the pan.
        showTracking(false);
    }
    if (map) {
        map->pan(dx * pixMap->getWidth() / 100, dy * pixMap->getHeight() / 100, -1, -1);
    }
}

// Also called directly after a zoom, a source change or a calibration, so that the result shows
// without waiting for the next period of 200 ms.
bool MapApp::onTimer() {
    if (suspended || !map) {
        return true;
    }
    std::vector<Location> locations;
    const int count = api()->getActiveAircraftCount();
    for (int i = 0; i < count; ++i) {
        locations.push_back(api()->getAircraftLocation(static_cast<unsigned>(i)));
    }
    // Centred before the aircraft are placed, since placing them redraws: a fresh view would
    // otherwise first ask for the tiles around the source's suggested centre.
    if (trackPlane && !locations.empty()) {
        // Tracking follows the first location in the list. With no aircraft the list is empty and
        // the view stays where it is.
        map->centerOnWorldPos(locations.front().latitude, locations.front().longitude);
    }
    map->setPlaneLocations(locations);
    map->doWork();
    return true;
}

void MapApp::onPlusButton() {
    if (map) {
        map->zoomIn();
    }
    onTimer();
}

void MapApp::onMinusButton() {
    if (map) {
        map->zoomOut();
    }
    onTimer();
}

// One button with three jobs, chosen by the state of the map. A calibrated map toggles tracking, a
// calibration at point 1 or 2 takes the typed coordinates, and otherwise a calibration is offered.
// The keyboard's OK key ends up here too.
void MapApp::onTrackButton() {
    if (!map) {
        return;
    }
    if (map->isCalibrated()) {
        showTracking(!trackPlane);
        onTimer();
    } else if (const int step = map->getCalibrationStep(); step == 1 || step == 2) {
        processCalibrationPoint(step);
    } else {
        startCalibration();
    }
}

void MapApp::showTracking(bool on) {
    trackPlane = on;
    trackButton->setToggleState(on);
}

// Pressing stops tracking, even without a drag. Each later move pans by the old position minus the
// new one, so dragging from x 300 to 280 gives 20. The release only stores the position.
void MapApp::onMapPan(int x, int y, bool pressed, bool released) {
    if (pressed) {
        showTracking(false);
    } else if (!released && map) {
        map->pan(panPosX - x, panPosY - y, x, y);
    }
    panPosX = x;
    panPosY = y;
}

// Relies on map and mapStitcher both being set, which is why setTileSource registers this callback
// after assigning them. The caption is updated even while the app is suspended.
void MapApp::onRedrawNeeded() {
    if (!suspended) {
        pixMap->invalidate();
    }
    double latitude = 0;
    double longitude = 0;
    map->getCenterLocation(latitude, longitude);
    window->setCaption(
        platform::formatString("%.3f, %.3f, zoom: %d", latitude, longitude, mapStitcher->getZoomLevel()));
}

// Takes a source that is already built, so a constructor that throws at the caller leaves the
// running map untouched.
void MapApp::setTileSource(std::shared_ptr<img::TileSource> source) {
    // The image is cleared and used again, not replaced, because pixMap was given this very object
    // once, in the constructor.
    mapImage->clear(0);
    // Released from the top down: the map uses the stitcher, and the stitcher uses the source.
    map.reset();
    mapStitcher.reset();
    tileSource = std::move(source);
    // A new map starts out following the aircraft, so the onTimer call at the end already centres
    // it there.
    showTracking(true);

    mapStitcher = std::make_shared<img::Stitcher>(mapImage, tileSource);
    mapStitcher->setCacheDirectory(api()->getDataPath() + "MapTiles/");
    map = std::make_shared<maps::OverlayedMap>(mapStitcher, overlayConfig);
    map->loadOverlayIcons(api()->getDataPath() + "icons/");
    map->setRedrawCallback([this] { onRedrawNeeded(); });
    map->setNavWorld(api()->getNavWorld());

    // A calibration under way belonged to the old map, and so did a hint that would start one.
    keyboard.reset();
    coordsField.reset();
    messageBox.reset();
    onTimer();
}

namespace {

// A row of the source panel: the button with its description to the right, owned by the panel.
std::shared_ptr<Label> describeSourceRow(const std::shared_ptr<Container>& panel, const std::shared_ptr<Button>& button,
                                         const std::string& text) {
    auto label = std::make_shared<Label>(panel, text);
    label->alignRightOf(button, ROW_GAP);
    label->setManaged();
    return label;
}

// Every row after the first is as wide and high as the first one's button.
std::shared_ptr<Button> addSourceRow(const std::shared_ptr<Container>& panel, const std::shared_ptr<Button>& first,
                                     const std::shared_ptr<Widget>& above, const std::string& caption,
                                     const std::string& text) {
    auto button = std::make_shared<Button>(panel, caption);
    button->setFit(false, true);
    button->setDimensions(first->getWidth(), first->getHeight());
    // The EPSG row passes null here and is positioned by its caller.
    if (above) {
        button->alignBelow(above, ROW_GAP);
    }
    describeSourceRow(panel, button, text);
    return button;
}

} // namespace

void MapApp::createSettingsLayout() {
    const auto ui = getUIContainer();
    settingsContainer = std::make_shared<Container>();
    settingsContainer->setDimensions(ui->getWidth() / 2, ui->getHeight() / 2);
    settingsContainer->setFit(Container::Fit::TIGHT, Container::Fit::TIGHT);
    settingsContainer->centerInParent();
    settingsContainer->setVisible(false);

    auto describe = [this](const std::shared_ptr<Button>& button, const std::string& text) {
        return describeSourceRow(settingsContainer, button, text);
    };
    auto addRow = [&](const std::shared_ptr<Widget>& above, const std::string& caption, const std::string& text) {
        return addSourceRow(settingsContainer, openTopoButton, above, caption, text);
    };

    // Has to be made before the other rows, since addRow copies its width and height.
    openTopoButton = std::make_shared<Button>(settingsContainer, "OpenTopo");
    const auto openTopoLabel = describe(openTopoButton, "Downloads map tiles on demand.\n"
                                                        "Map Data (c) OpenStreetMap + SRTM\n"
                                                        "Map Style (c) OpenTopoMap (CC-BY-SA)");
    epsgButton = addRow(nullptr, "EPSG-3857", "Uses slippy tiles that you downloaded.");
    // The description of the first row runs over three lines, so this row is placed by the label's
    // height and not the button's. With the button at y 10 and a label 60 high, it starts at y 70.
    epsgButton->setPosition(openTopoButton->getX(), openTopoButton->getY() + openTopoLabel->getHeight());
    geoTiffButton = addRow(epsgButton, "GeoTIFF", "Uses GeoTIFF images that you downloaded.");
    xplaneButton = addRow(geoTiffButton, "X-Plane", "Uses X-Plane earth textures as map.");
    mercatorButton = addRow(xplaneButton, "Mercator", "Uses any PDF or image as Mercator map.");

    const std::pair<std::shared_ptr<Button>, MapSource> choices[] = {
        {openTopoButton, MapSource::OPEN_TOPO}, {epsgButton, MapSource::EPSG},
        {geoTiffButton, MapSource::GEOTIFF},    {xplaneButton, MapSource::XPLANE},
        {mercatorButton, MapSource::MERCATOR},
    };
    for (const auto& [button, source] : choices) {
        chooseOnClick(*button, source);
    }
}

void MapApp::chooseOnClick(Button& button, MapSource source) {
    // The choice replaces the map, so it runs after the click.
    button.setCallback([this, source](const Button&) { api()->executeLater([this, source] { setMapSource(source); }); });
}

void MapApp::onSettingsButton() {
    addEnrouteRows();
    settingsContainer->setVisible(!settingsContainer->isVisible());
}

// Called each time the settings button is pressed, because the login may happen long after the
// panel was built. navigraphLowButton doubles as the mark that the rows are there, so they are
// added once.
void MapApp::addEnrouteRows() {
    const auto service = api()->getChartService();
    const auto navigraph = service ? service->getNavigraph() : nullptr;
    // The key comes with the first login of the run and stays until the end of the process.
    if (navigraphLowButton || !navigraph || navigraph->getEnrouteKey().empty()) {
        return;
    }
    navigraphLowButton =
        addSourceRow(settingsContainer, openTopoButton, mercatorButton, "Navigraph L", "Navigraph low enroute charts");
    navigraphHighButton = addSourceRow(settingsContainer, openTopoButton, navigraphLowButton, "Navigraph H",
                                       "Navigraph high enroute charts");
    const std::pair<std::shared_ptr<Button>, MapSource> choices[] = {
        {navigraphLowButton, MapSource::NAVIGRAPH_LOW},
        {navigraphHighButton, MapSource::NAVIGRAPH_HIGH},
    };
    for (const auto& [button, source] : choices) {
        chooseOnClick(*button, source);
    }
}

// OpenTopo, X-Plane and Navigraph are switched to at once. The other sources only open a chooser
// here, and the current map stays until a file or folder has been picked and opened. The panel is
// hidden in both cases.
void MapApp::setMapSource(MapSource source) {
    switch (source) {
    case MapSource::OPEN_TOPO:
        try {
            setTileSource(std::make_shared<maps::OpenTopoSource>(api()->getOnlineConfig()));
        } catch (const std::exception& e) {
            // Without a configured tile host the other sources still work.
            logger::warn("Couldn't open OpenTopo: %s", e.what());
            window->setCaption(e.what());
        }
        break;
    case MapSource::XPLANE:
        setTileSource(std::make_shared<maps::XPlaneSource>(api()->getEarthTexturePath()));
        break;
    case MapSource::MERCATOR:
        selectMercator();
        break;
    case MapSource::GEOTIFF:
        selectGeoTIFF();
        break;
    case MapSource::EPSG:
        selectEPSG();
        break;
    case MapSource::NAVIGRAPH_HIGH:
        selectNavigraph(true);
        break;
    case MapSource::NAVIGRAPH_LOW:
        selectNavigraph(false);
        break;
    }
    settingsContainer->setVisible(false);
}

namespace {

// Gives the source classes one common function signature, so that FileChoice can hold a plain
// function pointer. What the constructor throws passes through to the chooser's callback.
template <typename Source>
std::shared_ptr<img::TileSource> openSource(const std::string& path) {
    return std::make_shared<Source>(path);
}

} // namespace

void MapApp::selectNavigraph(bool high) {
    try {
        setTileSource(std::make_shared<maps::NavigraphSource>(api()->getChartService()->getNavigraph(),
                                                              api()->getOnlineConfig(), false, high));
    } catch (const std::exception& e) {
        // Without a configured tile service the current map stays.
        logger::warn("Couldn't open Navigraph: %s", e.what());
        window->setCaption(e.what());
    }
}

void MapApp::selectEPSG() {
    static const FileChoice choice{"MapTiles/EPSG-3857/",       true, "", "Select a SlippyTiles directory", "EPSG",
                                   openSource<maps::EPSGSource>};
    selectSourceFile(choice);
}

void MapApp::selectGeoTIFF() {
    static const FileChoice choice{"MapTiles/GeoTIFFs/", false,     "\\.(tif|tiff)$",
                                   "Select a GeoTIFF",   "GeoTIFF", openSource<maps::GeoTIFFSource>};
    selectSourceFile(choice);
}

void MapApp::selectMercator() {
    static const FileChoice choice{"MapTiles/Mercator/",          false,      "\\.(pdf|png|jpg|jpeg|bmp)$",
                                   "Select a Mercator map image", "Mercator", openSource<maps::PDFSource>};
    selectSourceFile(choice);
}

// Shared by the three sources that come from disk. Assigning fileChooser destroys a chooser that
// is still open, so at most one exists, and the user fixes use the same member.
void MapApp::selectSourceFile(const FileChoice& choice) {
    const std::string folder = api()->getDataPath() + choice.folder;
    fileChooser = std::make_unique<FileChooser>(api());
    fileChooser->setBaseDirectory(folder);
    if (choice.directories) {
        fileChooser->setDirectorySelect(true);
    } else {
        fileChooser->setFilterRegex(choice.filter);
    }
    // The path is copied into the job because chosen is only a reference, while choice may stay a
    // reference since it is static.
    fileChooser->setSelectCallback([this, &choice](const std::string& chosen) {
        api()->executeLater([this, &choice, path = chosen] {
            try {
                // create runs before setTileSource is entered. A file that can't be opened
                // therefore leaves the old map in place, and the chooser stays open for another
                // try.
                setTileSource(choice.create(path));
                closeFileChooser();
            } catch (const std::exception& e) {
                logger::warn("Couldn't open %s %s: %s", choice.kind, path.c_str(), e.what());
            }
        });
    });
    // Posted because closing destroys the chooser that is making this call.
    fileChooser->setCancelCallback([this] { api()->executeLater([this] { closeFileChooser(); }); });

    try {
        // A fresh installation has none of the map folders yet.
        platform::mkpath(folder);
        fileChooser->show(chooserContainer, choice.title);
        chooserContainer->setVisible(true);
    } catch (const std::exception& e) {
        logger::warn("Couldn't open %s %s: %s", choice.kind, folder.c_str(), e.what());
        closeFileChooser();
    }
}

void MapApp::closeFileChooser() {
    fileChooser.reset();
    chooserContainer->setVisible(false);
}

// overlaysContainer also serves as the flag for an open panel: set means the click closes it.
// Without a map the panel isn't opened.
void MapApp::onOverlaysButton() {
    if (overlaysContainer) {
        resetWidgets();
    } else if (map) {
        showOverlaySettings();
    }
}

void MapApp::showOverlaySettings() {
    const auto ui = getUIContainer();
    overlaysContainer = std::make_shared<Container>();
    overlaysContainer->setDimensions(ui->getWidth() / 8, ui->getHeight() / 2);
    overlaysContainer->alignTopRightInParent(10, 66);
    overlaysContainer->setFit(Container::Fit::TIGHT, Container::Fit::TIGHT);
    overlaysContainer->setVisible(true);

    overlayLabel = std::make_shared<Label>(overlaysContainer, "Overlays:");
    overlayLabel->alignInTopLeft();

    enum class Place { BELOW, RIGHT };
    // The member pointer picks the option a box stands for: &C::airports makes it read and write
    // overlayConfig->airports. The callback holds its own share of the configuration and needs
    // nothing from this app. get() is there because shared_ptr has no ->* operator.
    auto add = [this](const std::string& text, bool maps::OverlayConfig::*field, const std::shared_ptr<Widget>& anchor,
                      Place place, int gap) {
        auto box = std::make_shared<Checkbox>(overlaysContainer, text);
        place == Place::BELOW ? box->alignBelow(anchor, gap) : box->alignRightOf(anchor, gap);
        box->setChecked(overlayConfig.get()->*field);
        box->setCallback([config = overlayConfig, field](bool checked) { config.get()->*field = checked; });
        return box;
    };
    using C = maps::OverlayConfig;
    // BELOW starts a new row under the first item of the row above, and RIGHT continues the row.
    // Moving one box therefore shifts those anchored to it.
    myAircraftCheckbox = add("My Aircraft", &C::my_aircraft, overlayLabel, Place::BELOW, 0);
    otherAircraftCheckbox = add("Other Aircraft", &C::other_aircraft, myAircraftCheckbox, Place::RIGHT, 0);
    airportCheckbox = add("Airports", &C::airports, myAircraftCheckbox, Place::BELOW, 0);
    airstripCheckbox = add("Airstrips", &C::airstrips, airportCheckbox, Place::RIGHT, 0);
    heliseaportCheckbox = add("Heli/Seaports", &C::heliports_seaports, airstripCheckbox, Place::RIGHT, 0);
    vorCheckbox = add("VOR/DME", &C::VORs, airportCheckbox, Place::BELOW, 0);
    ndbCheckbox = add("NDB", &C::NDBs, vorCheckbox, Place::RIGHT, 0);
    ilsCheckbox = add("ILS", &C::ILSs, ndbCheckbox, Place::RIGHT, 0);
    waypointCheckbox = add("Waypoint", &C::waypoints, ilsCheckbox, Place::RIGHT, 0);

    loadUserFixesButton = std::make_shared<Button>(overlaysContainer, "Load");
    loadUserFixesButton->alignBelow(vorCheckbox, ROW_GAP);
    loadUserFixesButton->setCallback([this](const Button&) { api()->executeLater([this] { selectUserFixesFile(); }); });

    poiCheckbox = add("POI", &C::POIs, loadUserFixesButton, Place::RIGHT, 5);
    vrpCheckbox = add("VRP", &C::VRPs, poiCheckbox, Place::RIGHT, 0);
    markerCheckbox = add("Marker", &C::markers, vrpCheckbox, Place::RIGHT, 0);
}

// Can be called when the panel is closed, as suspend does, since resetting an empty pointer has no
// effect.
void MapApp::resetWidgets() {
    // Children first: each keeps its parent alive.
    for (auto* box :
         {&markerCheckbox, &vrpCheckbox, &poiCheckbox, &waypointCheckbox, &ilsCheckbox, &ndbCheckbox, &vorCheckbox,
          &heliseaportCheckbox, &airstripCheckbox, &airportCheckbox, &otherAircraftCheckbox, &myAircraftCheckbox}) {
        box->reset();
    }
    loadUserFixesButton.reset();
    overlayLabel.reset();
    overlaysContainer.reset();
}

// The overlay panel makes room for the chooser and comes back after a successful load, a cancel or
// a chooser that can't be shown. After a failed load the chooser stays open instead.
void MapApp::selectUserFixesFile() {
    resetWidgets();
    fileChooser = std::make_unique<FileChooser>(api());

    const std::string stored = settings->getGeneralSetting<std::string>(USER_FIXES_SETTING);
    const std::string storedFolder = stored.empty() ? "" : platform::getDirNameFromPath(stored);
    // The folder may have gone since the setting was saved, in which case browsing starts at the
    // data path. A stored folder "/fixes" is passed on as "/fixes/".
    const bool useStored = !storedFolder.empty() && platform::fileExists(storedFolder);
    fileChooser->setBaseDirectory(useStored ? storedFolder + "/" : api()->getDataPath());
    fileChooser->setFilterRegex("\\.csv$");

    fileChooser->setSelectCallback([this](const std::string& chosen) {
        api()->executeLater([this, path = chosen] {
            try {
                // Loading comes first and saving the setting last, so a file that fails to load is
                // never remembered for the next time.
                api()->loadUserFixes(path);
                closeFileChooser();
                showOverlaySettings();
                settings->setGeneralSetting<std::string>(USER_FIXES_SETTING, path);
            } catch (const std::exception& e) {
                logger::warn("Couldn't open user fix file '%s': %s", path.c_str(), e.what());
            }
        });
    });
    fileChooser->setCancelCallback([this] {
        api()->executeLater([this] {
            closeFileChooser();
            showOverlaySettings();
        });
    });

    try {
        fileChooser->show(chooserContainer, "Select a user fixes .csv file");
        chooserContainer->setVisible(true);
    } catch (const std::exception& e) {
        logger::warn("Couldn't open user fix file '%s': %s", stored.c_str(), e.what());
        closeFileChooser();
        showOverlaySettings();
    }
}

// Puts up the hint, the field and the keyboard together, but calibration begins only with the
// hint's Ok. If setTileSource runs before that, it removes all three, so a pending hint can't
// start a calibration on the new map.
void MapApp::startCalibration() {
    messageBox = std::make_unique<MessageBox>(getUIContainer(), CALIBRATION_HINT);
    messageBox->centerInParent();
    messageBox->addButton("Ok", [this] {
        api()->executeLater([this] {
            // Destroys the box that was clicked, hence the posted job around it.
            messageBox.reset();
            // Only with the field to type the points into.
            if (map && coordsField) {
                map->beginCalibration();
            }
        });
    });

    coordsField = std::make_shared<TextArea>(window, "1.234, -2 30 59.9");
    coordsField->setDimensions(window->getContentWidth(), FIELD_HEIGHT);
    coordsField->alignInTopLeft();

    keyboard = std::make_unique<Keyboard>(window, coordsField);
    keyboard->setNumericLayout();
    keyboard->setDimensions(window->getContentWidth(), KEYBOARD_HEIGHT);
    keyboard->alignInBottomCenter();
    // Goes through onTrackButton, so the OK key and the tracking button submit the field in the
    // same way.
    keyboard->setOnOk([this] { api()->executeLater([this] { onTrackButton(); }); });
}

void MapApp::processCalibrationPoint(int step) {
    if (!coordsField) {
        return;
    }
    const std::string text = coordsField->getText();
    // An empty field is filled with the aircraft's position and nothing is submitted yet. The user
    // can check or edit the text and confirm it with another press.
    if (text.empty()) {
        const Location aircraft = api()->getAircraftLocation(0);
        std::ostringstream position;
        position << aircraft.latitude << ", " << aircraft.longitude;
        coordsField->setText(position.str());
        return;
    }
    // "1.234, -2 30 59.9" is split into "1.234" and " -2 30 59.9"; getCoordinate strips the
    // leading blank. Without a comma the text stays in the field for correction.
    const size_t comma = text.find(',');
    if (comma == std::string::npos) {
        return;
    }

    try {
        const double latitude = getCoordinate(text.substr(0, comma));
        const double longitude = getCoordinate(text.substr(comma + 1));
        // Latitude 89 is refused, while longitude 180 is accepted. Because the comparisons are
        // negated, a NaN would be refused as well.
        if (!(std::abs(latitude) < MAX_CALIBRATION_LATITUDE) || !(std::abs(longitude) <= MAX_LONGITUDE)) {
            LOG_ERROR("Out of bounds lat/lon in '%s'", text.c_str());
            return;
        }
        LOG_INFO(true, "From '%s', got %f, %f", text.c_str(), latitude, longitude);
        // The first point clears the field for the second. The second ends the input, dropping the
        // keyboard before the field it types into. Text that is refused or can't be parsed reaches
        // neither branch, so the step and the text remain.
        if (step == 1) {
            map->setCalibrationPoint1(latitude, longitude);
            coordsField->setText("");
        } else {
            map->setCalibrationPoint2(latitude, longitude);
            keyboard.reset();
            coordsField.reset();
            onTimer();
        }
    } catch (const std::exception& e) {
        LOG_ERROR("Failed to parse '%s': %s", text.c_str(), e.what());
    }
}

// Accepts decimal degrees, or degrees followed by minutes and seconds separated by single blanks.
// Throws on anything else it can't read, and leaves the range of the result to the caller.
double MapApp::getCoordinate(const std::string& text) {
    // Checked up front because std::stod is more lenient: it would read "1e1" as 10 and stop
    // quietly at the letters in "12abc".
    for (char c : text) {
        if (!(c == '+' || c == '-' || c == '.' || c == ' ' || (c >= '0' && c <= '9'))) {
            LOG_ERROR("Error parsing calibration coordinate '%s', invalid character '%c'", text.c_str(), c);
            throw std::invalid_argument("Invalid character in coordinate string");
        }
    }
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    // An empty or blank text has no first character, and substr says so with std::out_of_range.
    const std::string trimmed = text.substr(first, last - first + 1);

    if (trimmed.find(' ') == std::string::npos) {
        return std::stod(trimmed);
    }
    // For "-2 30 59.9" the parts add up to 2 + 30 / 60 + 59.9 / 3600, about 2.51664, and the sign
    // applied at the end makes it -2.51664.
    double value = 0;
    double unit = 1;
    size_t start = 0;
    for (int part = 0; start <= trimmed.size(); ++part) {
        // For the last part find returns npos, which is cut to the text's length; start then lands
        // one past it and ends the loop. Two blanks in a row give an empty part, on which
        // std::stod throws.
        const size_t blank = std::min(trimmed.find(' ', start), trimmed.size());
        // The sign is taken off here, or "-2 30" would come out as -2 + 0.5 = -1.5.
        const double number = std::abs(std::stod(trimmed.substr(start, blank - start)));
        // The first part is exempt, since degrees may well exceed 60. "2 60" is refused and has to
        // be written as "3 0".
        if (part > 0 && number >= 60) {
            LOG_ERROR("Error parsing DMS or DM calibration coordinate %s, value (%f) >= 60", trimmed.c_str(), number);
            throw std::invalid_argument("Invalid DMS or DM coordinates");
        }
        value += number / unit;
        unit *= 60;
        start = blank + 1;
    }
    // Looks for the sign in the text and not in the number, so "-0 30" correctly gives -0.5
    // although its degrees are zero.
    return trimmed.find('-') == std::string::npos ? value : -value;
}

} // namespace orvix
