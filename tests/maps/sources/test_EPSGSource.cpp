/*
 * Checks a map source that reads its tiles from a folder laid out as zoom/x/y.png. The fixture
 * builds such folders in a temporary directory and writes tiles of one colour into them. The tests
 * construct a source on a folder and check the zoom range, the grid arithmetic and the loaded
 * pixels. Others feed it damaged, oversized or foreign files, which must be refused at little cost
 * in memory and left unchanged. The last one shows a folder with gaps through the stitcher.
 */
#include "maps/sources/EPSGSource.h"

#include "libimg/Stitcher.h"
#include "libimg/support/JpegBuilder.h"
#include "libimg/support/Pictures.h"
#include "libimg/support/PngBuilder.h"
#include "libimg/support/Views.h"
#include "platform/Platform.h"
#include "support/Files.h"
#include "support/Process.h"
#include "support/Snapshot.h"

#include <gmock/gmock.h>

#include <vector>

using maps::EPSGSource;
using test::pixelAt;
using testing::DoubleNear;
using testing::HasSubstr;
using testing::Pair;
using testing::StrEq;
using testing::ThrowsMessage;

namespace {

constexpr int TILE_SIZE = 256;

class EPSGSourceTest : public testing::Test {
protected:
    // The folder as the file chooser gives it, ending in "/".
    std::string folder(const std::vector<std::string>& subFolders) {
        // The counter gives each call a folder of its own, so the levels of one case cannot leak
        // into the next.
        const std::string path = dir.path() + "tiles" + std::to_string(++folders) + "/";
        platform::mkdir(path);
        for (const std::string& name : subFolders) {
            // Creates parent folders as well, which lets a name such as 3/0 stand for a zoom level
            // with a column.
            platform::mkpath(path + name);
        }
        return path;
    }

    // Returns the file's path.
    static std::string writeTile(const std::string& root, int zoom, int x, int y, uint32_t color,
                                 int width = TILE_SIZE, int height = TILE_SIZE) {
        // The zoom folder is created on the way, so writing a tile can add a level to the root.
        const std::string column = root + std::to_string(zoom) + "/" + std::to_string(x);
        platform::mkpath(column);
        // Widened before the multiplication, so the product is not computed as an int.
        const std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, color);
        const std::string path = column + "/" + std::to_string(y) + ".png";
        test::writePng(path, pixels.data(), width, height);
        return path;
    }

    test::TempDir dir;
    int folders = 0;
};

TEST_F(EPSGSourceTest, ZoomRangeComesFromTheNumericSubFolders) {
    // The initial level is the middle of the range, rounded down: (3 + 4) / 2 = 3. It need not
    // have a folder, as 11 has none between 10 and 12_old. Folders starting with a dot do not
    // count, even if a number follows.
    const struct {
        std::vector<std::string> subFolders;
        int min, max, initial;
    } cases[] = {
        {{"10", "12", "14"}, 10, 14, 12},
        {{"3", "4"}, 3, 4, 3},
        {{"7"}, 7, 7, 7},
        // std::stoi reads the number at the front and ignores the rest.
        {{"10", "12_old"}, 10, 12, 11},
        {{"5", ".20", ".cache"}, 5, 5, 5},
    };
    for (const auto& c : cases) {
        const std::string path = folder(c.subFolders);
        // A plain file among the levels has to be skipped; its name would not parse as a number.
        platform::writeFileAtomically(path + "readme.txt", "tiles of the Alps");
        const EPSGSource source(path);
        EXPECT_EQ(source.getMinZoomLevel(), c.min) << testing::PrintToString(c.subFolders);
        EXPECT_EQ(source.getMaxZoomLevel(), c.max) << testing::PrintToString(c.subFolders);
        EXPECT_EQ(source.getInitialZoomLevel(), c.initial) << testing::PrintToString(c.subFolders);
    }
}

TEST_F(EPSGSourceTest, RefusesFoldersWithoutUsableZoomLevels) {
    // The parse errors of std::stoi come through the constructor as they are: one name has no
    // number in front, the other has one too large for an int.
    EXPECT_THAT([&] { EPSGSource(folder({"10", "old"})); }, ThrowsMessage<std::invalid_argument>(StrEq("stoi")));
    EXPECT_THAT([&] { EPSGSource(folder({"10", "99999999999"})); }, ThrowsMessage<std::out_of_range>(StrEq("stoi")));

    // Neither a hidden folder nor a file with a numeric name makes a zoom level.
    const std::string onlyFiles = folder({".hidden"});
    platform::writeFileAtomically(onlyFiles + "12", "not a folder");
    for (const std::string& path : {folder({}), onlyFiles}) {
        EXPECT_THAT([&] { EPSGSource{path}; }, ThrowsMessage<std::runtime_error>(StrEq("No zoom levels"))) << path;
    }
    EXPECT_THROW(EPSGSource(dir.path() + "missing/"), std::exception);
}

TEST_F(EPSGSourceTest, ReadsEachTileFromItsFileInTheWebMercatorGrid) {
    const std::string path = folder({"9"});
    // Written before the source is created, because the constructor takes the zoom range from the
    // folders it finds.
    writeTile(path, 10, 545, 361, 0xFF336699);
    EPSGSource source(path);

    EXPECT_EQ(source.getUniqueTileName(0, 545, 361, 10), "10/545/361.png");
    const auto tile = source.loadTileImage(0, 545, 361, 10);
    EXPECT_EQ(tile->getWidth(), TILE_SIZE);
    EXPECT_EQ(pixelAt(*tile, 17, 200), 0xFF336699u);

    // Zoom 10 has 2^10 = 1024 tiles each way, numbered 0 to 1023. The cases are a second page, a
    // column one past the last and a negative row.
    for (const auto& [page, x, y, zoom] : {std::tuple{1, 0, 0, 10}, {0, 1024, 0, 10}, {0, 0, -1, 10}}) {
        EXPECT_FALSE(source.isTileValid(page, x, y, zoom));
        // The bindings are captured as copies under the same names because C++17 lambdas cannot
        // capture structured bindings. The extra parentheses keep the commas of the capture list
        // from splitting the macro's arguments.
        EXPECT_THAT(([&, page = page, x = x, y = y, zoom = zoom] { source.getUniqueTileName(page, x, y, zoom); }),
                    ThrowsMessage<std::runtime_error>(StrEq("Invalid coordinates")));
        EXPECT_THAT(([&, page = page, x = x, y = y, zoom = zoom] { source.loadTileImage(page, x, y, zoom); }),
                    ThrowsMessage<std::runtime_error>(StrEq("Invalid coordinates")));
    }
    // Whether the file exists is the load's business.
    EXPECT_TRUE(source.isTileValid(0, 1023, 1023, 10));
    EXPECT_THROW(source.loadTileImage(0, 1023, 1023, 10), std::exception);

    EXPECT_EQ(source.suggestInitialCenter(0), img::TilePoint(0, 0));
    EXPECT_TRUE(source.supportsWorldCoords());
    // Longitude comes first in the results of xyToWorld(). The world's origin is the middle of the
    // grid, 1024 / 2 = 512, and column 256 is a quarter of the way round: 360 / 4 - 180 = -90.
    EXPECT_THAT(source.worldToXY(0, 0, 10), Pair(DoubleNear(512, 1e-9), DoubleNear(512, 1e-9)));
    EXPECT_THAT(source.xyToWorld(256, 512, 10), Pair(DoubleNear(-90, 1e-9), DoubleNear(0, 1e-9)));
    // One level out halves both coordinates: 545 / 2 = 272.5.
    EXPECT_THAT(source.transformZoomedPoint(0, 545, 361, 10, 9), Pair(272.5, 180.5));
}

// The folder is the pilot's own: its files are read as they are and never changed.
TEST_F(EPSGSourceTest, FitsATileOfAnotherSizeToTheGridAndRefusesOneFarLargerUnread) {
    const std::string path = folder({"3"});
    // A smaller, a larger and an oblong tile. As each has a single colour, scaling must leave the
    // middle pixel as it was.
    const struct {
        int width, height;
    } sizes[] = {{7, 3}, {512, 512}, {1024, 256}};
    int x = 0;
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::PrintToString(std::pair{size.width, size.height}));
        // Columns 1 to 3 are used here; column 0 stays free for the oversized file below, which is
        // made from the tile in column 1.
        const std::string file = writeTile(path, 3, ++x, 1, 0xFF336699, size.width, size.height);
        const std::string before = test::readFile(file);
        const auto tile = EPSGSource(path).loadTileImage(0, x, 1, 3);
        EXPECT_EQ(tile->getWidth(), TILE_SIZE);
        EXPECT_EQ(tile->getHeight(), TILE_SIZE);
        EXPECT_EQ(pixelAt(*tile, 128, 128), 0xFF336699u);
        EXPECT_EQ(test::readFile(file), before);
    }

    const std::string bomb = path + "3/0/1.png";
    platform::mkpath(path + "3/0");
    // The small tile now claims 16384 x 16384 pixels, which would take 1 GiB at four bytes each.
    const std::string claimed = test::withClaimedSize(test::readFile(path + "3/1/1.png"), 16384, 16384);
    platform::writeFileAtomically(bomb, claimed);
    // A peak never falls, so it is read right before the load, and the limit below applies to the
    // growth alone. Staying under 64 MiB shows that the claimed size was refused before room was
    // made for it.
    size_t memoryBefore = test::peakMemory();
    EXPECT_THAT([&] { EPSGSource(path).loadTileImage(0, 0, 1, 3); },
                ThrowsMessage<std::runtime_error>(
                    testing::EndsWith("3/0/1.png: image of 16384 x 16384 pixels is larger than 1048576 pixels")));
    EXPECT_LT(test::peakMemory(), memoryBefore + (size_t{64} << 20));
    EXPECT_EQ(test::readFile(bomb), claimed);

    // A tile in its header, 2 GB in its image data: the tile ends with its last row, and the rest
    // is neither inflated nor read.
    const std::string inflating = test::inflatingPng(TILE_SIZE, TILE_SIZE, test::BOMB_INFLATED_SIZE);
    platform::writeFileAtomically(bomb, inflating);
    memoryBefore = test::peakMemory();
    const auto tile = EPSGSource(path).loadTileImage(0, 0, 1, 3);
    EXPECT_EQ(tile->getWidth(), TILE_SIZE);
    EXPECT_EQ(tile->getHeight(), TILE_SIZE);
    // The last pixel of the last row, so the tile was read to its end.
    EXPECT_EQ(pixelAt(*tile, 255, 255), 0u);
    EXPECT_LT(test::peakMemory(), memoryBefore + (size_t{64} << 20));
    EXPECT_EQ(test::readFile(bomb), inflating);
}

TEST_F(EPSGSourceTest, RefusesATileInAFormatOfNoTileServerAndReadsAJpeg) {
    const std::string path = folder({"3/0"});
    const std::string file = path + "3/0/1.png";
    // The pictures take turns in the same file, whose name ends in .png throughout, so the refusal
    // must come from their contents.
    for (const auto& picture : test::hostilePictures()) {
        SCOPED_TRACE(picture.name);
        platform::writeFileAtomically(file, picture.bytes);
        EXPECT_THAT([&] { EPSGSource(path).loadTileImage(0, 0, 1, 3); },
                    ThrowsMessage<std::runtime_error>(testing::EndsWith("3/0/1.png: Unsupported picture format")));
        EXPECT_EQ(test::readFile(file), picture.bytes);
    }

    // A JPEG under the .png name loads, since the bytes decide. Its compression is lossy, hence
    // the tolerance of 2.
    platform::writeFileAtomically(file, test::jpegOf(TILE_SIZE, TILE_SIZE, 0xFF336699));
    const auto tile = EPSGSource(path).loadTileImage(0, 0, 1, 3);
    EXPECT_LE(test::largestDifference({pixelAt(*tile, 0, 0), pixelAt(*tile, 128, 128)}, {0xFF336699, 0xFF336699}), 2);
}

TEST_F(EPSGSourceTest, MissingTileShowsAsAnErrorTileAndTheMapStillMoves) {
    const std::string path = folder({"1", "2"});
    const uint32_t colors[] = {0xFF102030, 0xFF405060, 0xFF708090};
    writeTile(path, 1, 0, 0, colors[0]);
    writeTile(path, 1, 1, 0, colors[1]);
    writeTile(path, 1, 0, 1, colors[2]);

    // Two tiles wide and high, so that centred on (1, 1), the corner where the four tiles of zoom
    // 1 meet, the view shows each of them whole. Pixel (400, 400) falls into tile 1/1/1, which was
    // not written.
    auto target = std::make_shared<img::Image>(2 * TILE_SIZE, 2 * TILE_SIZE, 0);
    img::Stitcher view(target, std::make_shared<EPSGSource>(path));
    view.setZoomLevel(1);
    view.setCenter(1, 1);
    test::finishLoading(view);
    test::saveSnapshot("epsg_missing_tile", target->getPixels(), target->getWidth(), target->getHeight());

    EXPECT_EQ(pixelAt(*target, 100, 100), colors[0]);
    EXPECT_EQ(pixelAt(*target, 400, 100), colors[1]);
    EXPECT_EQ(pixelAt(*target, 100, 400), colors[2]);
    EXPECT_EQ(pixelAt(*target, 400, 400), img::Stitcher::ERROR_TILE_COLOR);

    // The centre doubles with the zoom to (2, 2), so the view spans tiles 1 and 2 both ways and
    // this tile lands in its upper left quarter.
    writeTile(path, 2, 1, 1, colors[1]);
    view.setZoomLevel(2);
    test::finishLoading(view);
    EXPECT_EQ(pixelAt(*target, 100, 100), colors[1]);
    EXPECT_EQ(pixelAt(*target, 400, 400), img::Stitcher::ERROR_TILE_COLOR);

    view.pan(TILE_SIZE, TILE_SIZE);
    test::finishLoading(view);
    // A tile that could not be loaded counts as done; otherwise the view would wait for it
    // forever.
    EXPECT_FALSE(view.isIncomplete());
}

} // namespace
