/*
 * Checks the conversion between page fractions and world positions that two reference points
 * define, and its JSON form. A calibration works only once the second point has completed a usable
 * pair; setPoint2 reports this by its result and throws if both points name the same position.
 * Failed attempts must leave an earlier calibration as it was, and text that can't be read must
 * leave a new object uncalibrated.
 */
#include "maps/Calibration.h"

#include <gmock/gmock.h>

#include <cmath>

using maps::Calibration;
using testing::DoubleNear;
using testing::HasSubstr;
using testing::Pair;
using testing::StrEq;
using testing::ThrowsMessage;

namespace {

// Compared character by character with toString(), so member order, indentation and the ".0" of
// whole numbers all matter.
const std::string FILE_TEXT = R"({
  "calibration": {
    "latitude1": 47.5,
    "latitude2": 47.0,
    "longitude1": 8.5,
    "longitude2": 9.0,
    "x1": 0.25,
    "x2": 0.75,
    "y1": 0.25,
    "y2": 0.75
  }
})";

Calibration zurich() {
    Calibration calibration;
    calibration.setPoint1(0.25, 0.25, 47.5, 8.5);
    calibration.setPoint2(0.75, 0.75, 47.0, 9.0);
    return calibration;
}

// Replaces the first match only. The text has to occur in FILE_TEXT, as replace() throws
// std::out_of_range when find() returns npos.
std::string fileWith(const std::string& from, const std::string& to) {
    return std::string(FILE_TEXT).replace(FILE_TEXT.find(from), from.size(), to);
}

TEST(CalibrationTest, ConvertsBothWaysWhicheverPointComesFirst) {
    Calibration swapped;
    swapped.setPoint1(0.75, 0.75, 47.0, 9.0);
    EXPECT_FALSE(swapped.hasCalibration());
    EXPECT_TRUE(swapped.setPoint2(0.25, 0.25, 47.5, 8.5));

    for (const Calibration& calibration : {zurich(), swapped}) {
        EXPECT_TRUE(calibration.hasCalibration());
        // Halfway down the page is not the mean latitude 47.25, because rows are evenly spaced in
        // the Mercator projection. World positions go longitude first here, while setPoint1 and
        // setPoint2 take latitude first.
        EXPECT_THAT(calibration.pixelsToWorld(0.5, 0.5), Pair(8.75, DoubleNear(47.25059, 1e-5)));
        EXPECT_THAT(calibration.worldToPixels(8.5, 47.5), Pair(0.25, DoubleNear(0.25, 1e-12)));
        EXPECT_THAT(calibration.worldToPixels(9.0, 47.0), Pair(0.75, DoubleNear(0.75, 1e-12)));
    }
}

TEST(CalibrationTest, RefusesTheSamePositionTwice) {
    Calibration calibration = zurich();
    EXPECT_THAT([&] { calibration.setPoint2(0.9, 0.9, 47.5, 8.5); },
                ThrowsMessage<std::runtime_error>(StrEq("Must be two different points")));
    // The exception must come before the new point is stored, or the text would show 0.9.
    EXPECT_EQ(calibration.toString(), FILE_TEXT);
}

TEST(CalibrationTest, APairThatDeterminesNothingChangesNothing) {
    // In turn: equal x gives no longitude scale, equal y gives no latitude scale, the pole lies at
    // infinity in the Mercator projection, and NAN spoils any arithmetic. None of them throws;
    // setPoint2 returns false.
    const struct {
        double x, y, latitude, longitude;
    } secondPoints[] = {{0.25, 0.9, 40, 10}, {0.9, 0.25, 40, 10}, {0.9, 0, 90, 10}, {0.9, 0.9, 40, NAN}};

    for (const auto& p : secondPoints) {
        Calibration fresh;
        fresh.setPoint1(0.25, 0.25, 47.5, 8.5);
        EXPECT_FALSE(fresh.setPoint2(p.x, p.y, p.latitude, p.longitude));
        EXPECT_FALSE(fresh.hasCalibration());

        Calibration earlier = zurich();
        EXPECT_FALSE(earlier.setPoint2(p.x, p.y, p.latitude, p.longitude));
        EXPECT_TRUE(earlier.hasCalibration());
        EXPECT_EQ(earlier.pixelsToWorld(0.1, 0.7), zurich().pixelsToWorld(0.1, 0.7));
    }
}

TEST(CalibrationTest, SurvivesTheFileBitForBit) {
    Calibration written;
    // Thirds and sevenths have no finite binary or decimal form, so a digit lost in writing would
    // break the exact comparison below.
    written.setPoint1(1.0 / 3, 0.1, -33.946111, 151.177222);
    written.setPoint2(0.123456789012345, 6.0 / 7, -34.2, 150.9);

    Calibration read;
    read.fromString(written.toString());
    EXPECT_TRUE(read.hasCalibration());
    EXPECT_EQ(read.pixelsToWorld(0.3, 0.7), written.pixelsToWorld(0.3, 0.7));
}

TEST(CalibrationTest, ReadsWholeNumbersAndIgnoresOtherMembers) {
    Calibration calibration;
    // Writing the result again restores "9.0" and drops the unknown member.
    calibration.fromString(fileWith("\"longitude2\": 9.0", "\"note\": [], \"longitude2\": 9"));
    EXPECT_EQ(calibration.toString(), FILE_TEXT);
}

TEST(CalibrationTest, ADamagedFileThrowsAndCalibratesNothing) {
    // The second text is part of the expected message: either a parse error or the JSON type found
    // in place of the number. A missing member counts as null, and neither a quoted number nor
    // true is converted.
    const std::pair<std::string, std::string> cases[] = {
        {"", "parse error"},
        {FILE_TEXT.substr(0, 60), "parse error"},
        {"{}", "null"},
        {"[1]", "array"},
        {fileWith("\"x1\"", "\"z1\""), "null"},
        {fileWith("47.0", "\"47.0\""), "string"},
        {fileWith("47.0", "true"), "boolean"},
    };
    for (const auto& c : cases) {
        Calibration calibration;
        EXPECT_THAT([&] { calibration.fromString(c.first); }, ThrowsMessage<std::exception>(HasSubstr(c.second)));
        EXPECT_FALSE(calibration.hasCalibration());
    }
}

} // namespace
