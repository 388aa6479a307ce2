/*
 * Runs Settings against real files in a temporary folder and checks the values it gives, the lines
 * it logs and the file it leaves behind. A changed Settings reaches the disk when it is destroyed,
 * so the tests put it in a block of its own or use a temporary, and read the file only after that.
 * The fixture's log collects over a whole test, which is why some counts grow from one start to
 * the next. The colour tests at the end call static conversions and need neither file nor fixture.
 */
#include "environment/Settings.h"

#include "platform/Platform.h"
#include "support/Files.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <cstring>

using orvix::Settings;
using testing::HasSubstr;

namespace {

// Compared with the saved file byte for byte, so the indentation, the missing final newline and
// the member order count too: names are sorted by character code, which puts "VRPs" before
// "airports".
const char* const DEFAULT_FILE = R"({
    "general": {
        "prefs_version": 1,
        "show_fps": true
    },
    "overlay": {
        "ILSs": false,
        "NDBs": false,
        "POIs": false,
        "VORs": false,
        "VRPs": false,
        "airports": false,
        "airstrips": false,
        "colors": {
            "other_aircraft": {
                "above": "BLUE",
                "below": "GREEN",
                "same": "BLACK"
            }
        },
        "heliports_seaports": false,
        "markers": false,
        "my_aircraft": true,
        "other_aircraft": true,
        "waypoints": false
    }
})";

class SettingsTest : public testing::Test {
protected:
    test::LogCapture log;
    test::TempDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in the order of
    // declaration.
    const std::string file = dir.path() + "orvix.prf";
};

} // namespace

TEST_F(SettingsTest, AFirstStartGivesTheDefaultsWithoutAWarning) {
    {
        // The inner block destroys the settings before the log and the file are looked at.
        Settings settings(file);
        EXPECT_TRUE(settings.getGeneralSetting<bool>("show_fps"));
        // Neither useChartFox nor userfixes_file is in the default file, so these two lines check
        // what a getter gives for a member that isn't stored: false and the empty string.
        EXPECT_FALSE(settings.getGeneralSetting<bool>("useChartFox"));
        EXPECT_EQ(settings.getGeneralSetting<std::string>("userfixes_file"), "");
    }
    EXPECT_THAT(log.lines(), testing::IsEmpty());
    EXPECT_EQ(test::readFile(file), DEFAULT_FILE);
}

TEST_F(SettingsTest, AnUnreadableFileIsKeptAsideAndTheDefaultsAreUsed) {
    // In turn: a trailing comma, a text cut off in the middle, valid JSON that isn't an object,
    // and a NUL byte. The length 11 in the last one covers the ten characters of {"general" and
    // the NUL, which a plain C string would lose. The order matters, as the kept files pile up in
    // one folder and the numbering of their names goes on from case to case.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"general": {"show_fps": false,}})", "orvix.prf.broken"},
        {R"({"general": {"show_fps": false}, "ov)", "orvix.prf.broken-2"},
        {"[1]", "orvix.prf.broken-3"},
        {std::string("{\"general\"\0", 11), "orvix.prf.broken-4"},
    };
    int starts = 0;
    for (const auto& [content, keptName] : cases) {
        dir.write("orvix.prf", content);
        {
            Settings settings(file);
            EXPECT_TRUE(settings.getGeneralSetting<bool>("show_fps"));
        }
        EXPECT_TRUE(log.hasInOrder({"w: Settings.cpp::load():", "w: Settings.cpp::keepUnreadableFile():"}));
        // The same message comes back at each start, so its count rises with the cases; the name
        // of the kept file differs per case and is counted once.
        EXPECT_EQ(log.count("Could not load user settings from " + file + ", using defaults"), ++starts);
        EXPECT_EQ(log.count("Kept the unreadable settings file as " + dir.path() + keptName), 1);
        EXPECT_EQ(test::readFile(dir.path() + keptName), content);
        EXPECT_EQ(test::readFile(file), DEFAULT_FILE);
        // Starts again on the file just written. A warning here would also upset the count of
        // starts in the next case. The braces are needed: with parentheses the statement would
        // declare a variable called file.
        EXPECT_NO_THROW(Settings{file});
    }
}

TEST_F(SettingsTest, StoredMembersReplaceDefaultMembersWhole) {
    // Defaults are filled in per top-level member, not merged deeper. An empty "general" therefore
    // displaces the default one along with its show_fps, while a file without "general" still gets
    // show_fps as true.
    EXPECT_FALSE(Settings(dir.write("a.prf", R"({"general": {}})")).getGeneralSetting<bool>("show_fps"));
    EXPECT_TRUE(Settings(dir.write("b.prf", R"({"overlay": {}})")).getGeneralSetting<bool>("show_fps"));
}

TEST_F(SettingsTest, ChangesAndUnknownMembersSurviveARestart) {
    dir.write("orvix.prf", R"({"plugin": {"level": 3}})");
    {
        Settings settings(file);
        settings.setGeneralSetting<std::string>("userfixes_file", "/home/jörg/fixes.csv");
        // The configuration is changed through the returned pointer, with no setter call
        // afterwards, so these values reach the file only if destruction writes them.
        settings.getOverlayConfig()->my_aircraft = false;
        settings.getOverlayConfig()->VORs = true;
        settings.getOverlayConfig()->color_same = 0x80ff00aa;
    }
    EXPECT_THAT(test::readFile(file),
                AllOf(HasSubstr("jörg"), HasSubstr(R"("level": 3)"), HasSubstr(R"("VORs": true)")));

    Settings settings(file);
    EXPECT_EQ(settings.getGeneralSetting<std::string>("userfixes_file"), "/home/jörg/fixes.csv");
    // FieldsAre matches by position and needs one value per field, so this list has to follow the
    // declaration order of the struct and change along with it.
    EXPECT_THAT(*settings.getOverlayConfig(),
                testing::FieldsAre(false, true, 0xff008000, 0x80ff00aa, 0xff0000a0, false, false, false, true, false,
                                   false, false, false, false, false));
    // The stored 3 belongs to a member that Settings doesn't know, so the wrong type shows up on
    // reading, as an exception, and not as a warning on loading.
    EXPECT_THAT([&] { settings.getSetting<bool>("/plugin/level", false); },
                testing::ThrowsMessage<std::exception>(HasSubstr("type must be boolean, but is number")));
    // The path leads through the number 3, where nothing can lie beneath. Reading treats that as
    // absent and returns the default, whereas writing has no place for the value and throws.
    EXPECT_TRUE(settings.getSetting<bool>("/plugin/level/below", true));
    EXPECT_THROW(settings.setSetting<bool>("/plugin/level/below", true), std::exception);
}

TEST_F(SettingsTest, AMistypedValueCostsOnlyThatValue) {
    // Every case also stores "NDBs": true, which must survive the bad value next to it. A mistyped
    // "colors" is reported once as a whole, not once per colour inside it.
    const std::pair<std::string, std::string> cases[] = {
        {"/overlay/my_aircraft", R"({"overlay": {"NDBs": true, "my_aircraft": "no"}})"},
        {"/overlay/colors/other_aircraft/above",
         R"({"overlay": {"NDBs": true, "colors": {"other_aircraft": {"above": 5}}}})"},
        {"/overlay/colors", R"({"overlay": {"NDBs": true, "colors": "RED"}})"},
        {"/general/userfixes_file", R"({"overlay": {"NDBs": true}, "general": {"userfixes_file": 1}})"},
    };
    for (const auto& [key, content] : cases) {
        {
            Settings settings(dir.write("orvix.prf", content));
            EXPECT_TRUE(settings.getOverlayConfig()->NDBs);
            EXPECT_TRUE(settings.getOverlayConfig()->my_aircraft);
            EXPECT_EQ(settings.getOverlayConfig()->color_above, 0xff0000a0);
            EXPECT_EQ(settings.getGeneralSetting<std::string>("userfixes_file"), "");
        }
        EXPECT_EQ(log.count("Setting " + key + " has the wrong type"), 1);
        // Holds even for the last case, whose file has no colours at all: saving writes the
        // complete overlay section.
        EXPECT_THAT(test::readFile(file), HasSubstr(R"("above": "BLUE")"));
    }
}

TEST_F(SettingsTest, AFailedSaveIsLoggedAndKeepsTheOldFile) {
    dir.write("orvix.prf", DEFAULT_FILE);
    // The byte \xff can't be written as JSON text, so this save fails before the old file is
    // replaced. The temporary is destroyed, and thereby saved, at the end of the statement.
    Settings(file).setGeneralSetting<std::string>("userfixes_file", "not UTF-8: \xff");
    // A folder now occupies the name with .tmp appended, which makes the next save fail although
    // its content is fine. Together with the one before, that gives the two messages counted
    // below.
    platform::mkdir(file + ".tmp");
    Settings(file).setGeneralSetting<bool>("show_fps", false);
    EXPECT_EQ(log.count("Could not save user settings to " + file), 2);
    EXPECT_EQ(test::readFile(file), DEFAULT_FILE);

    // Lies beneath a regular file, so nothing can be created there.
    const std::string unwritable = file + "/orvix.prf";
    Settings{unwritable};
    EXPECT_EQ(log.count("Could not save user settings to " + unwritable), 1);
}

TEST_F(SettingsTest, AFailedSaveSaysWhy) {
    const std::string notAFolder = dir.write("a file", "");
    const struct {
        // The first case fails through its path alone, the second through its content alone.
        std::string path, change, reason;
    } cases[] = {
        {notAFolder + "/orvix.prf", "", std::strerror(ENOTDIR)},
        {file, "not UTF-8: \xff", "invalid UTF-8 byte"},
    };
    for (const auto& c : cases) {
        Settings(c.path).setGeneralSetting<std::string>("userfixes_file", c.change);
        EXPECT_EQ(log.count("Could not save user settings to " + c.path + ": "), 1) << c.path;
        EXPECT_THAT(log.lines().back(), HasSubstr(c.reason));
    }
}

TEST(SettingsColors, ReadsNamesAndHexValues) {
    constexpr uint32_t GREEN = 0xff008000;
    // Names are found in either case. Hex digits are read up to the first other character, and
    // exactly six of them get an opaque alpha: "#FF0000ZZ" gives 0xffff0000, but "#12345G" has
    // only five and gives 0x00012345. Fewer than six characters after the #, no digit at all or a
    // number too large lead to the fallback.
    const std::pair<const char*, uint32_t> cases[] = {
        {"red", 0xff800000},
        {"Yellow", 0xff808000},
        {"GREY", 0xff303030},
        {"#123456", 0xff123456},
        {"#80ff00aa", 0x80ff00aa},
        {"#1234567", 0x01234567},
        {"#12345G", 0x00012345},
        {"#FF0000ZZ", 0xffff0000},
        {"#12345", GREEN},
        {"#GGGGGG", GREEN},
        {"purple", GREEN},
        {"#11112222333344445", GREEN},
        {"", GREEN},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(Settings::colorStringToInt(text, "GREEN"), value) << text;
    }
    // The fallback name is matched in upper case only. "green" isn't found, and white comes out
    // instead.
    EXPECT_EQ(Settings::colorStringToInt("purple", "green"), 0xffffffff);
}

TEST(SettingsColors, WritesNamesWhereThereIsOne) {
    // Values without a name are padded to eight digits. For 1 that is what makes the way back
    // work: "#1" would be too short to be read, and with six digits the alpha would turn opaque.
    const std::pair<uint32_t, const char*> cases[] = {
        {0xff0000a0, "BLUE"}, {0xffffffff, "WHITE"}, {0x80ff00aa, "#80ff00aa"}, {1, "#00000001"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(Settings::colorIntToString(value), text);
        EXPECT_EQ(Settings::colorStringToInt(text, "GREEN"), value);
    }
}
