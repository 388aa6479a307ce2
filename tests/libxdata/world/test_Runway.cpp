#include "libxdata/world/Runway.h"

#include "Describe.h"

#include <gtest/gtest.h>

using namespace xdata;

TEST(Runway, ClassifiesItsSurface) {
    const std::pair<int, std::string> cases[] = {
        {1, "Asphalt|1|0"}, {2, "Concrete|1|0"},        {3, "Turf/Grass|0|0"},       {4, "Dirt|0|0"},
        {5, "Gravel|0|0"},  {12, "Dry lakebed|0|0"},    {13, "Water|0|1"},           {14, "Snow/Ice|0|0"},
        {15, "Hard?|1|0"},  {0, "Unknown surface|0|0"}, {70, "Unknown surface|0|0"},
    };
    for (const auto& [code, expected] : cases) {
        Runway runway("09");
        runway.setSurfaceType(static_cast<Runway::SurfaceType>(code));
        EXPECT_EQ(test::fields(runway.getSurfaceTypeDescription(), runway.hasHardSurface(), runway.isWater()),
                  expected);
    }
}

TEST(Runway, RefersToALocalizerWithoutOwningIt) {
    Runway runway("09");
    auto fix = std::make_shared<Fix>(nullptr, "ILS", Location());
    EXPECT_EQ(test::errorOf([&] { runway.attachILSData(fix); }), "Adding ILS fix without ILS data");

    fix->attachILSLocalizer(std::make_shared<ILSLocalizer>(Frequency(), 18));
    runway.attachILSData(fix);
    EXPECT_EQ(runway.getILSData(), fix);

    fix.reset();
    EXPECT_FALSE(runway.getILSData());
    EXPECT_EQ(test::errorOf([&] { runway.attachILSData(fix); }), "Adding ILS fix without ILS data");
}
