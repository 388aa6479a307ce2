/*
 * Checks which scenery pack paths are handed over, and that an empty file gives none.
 */
#include "libxdata/parsers/CustomSceneryParser.h"

#include "parsers/ParseText.h"

using namespace test;

// Blanks before a path go but those after it stay, and a row without a path gives an empty one.
TEST(CustomSceneryParser, HandsOverTheEnabledPacksAsWritten) {
    expectRecords(&xdata::CustomSceneryParser::loadCustomScenery, [](const std::string& path) { return path; },
                  {
                      {"I\n1000 Version\nSCENERY\n\nSCENERY_PACK Custom Scenery/X/\nSCENERY_PACK_DISABLED Y/\n"
                       "SCENERY_PACK  D:\\Z z \nSCENERY_PACK\n",
                       {"Custom Scenery/X/", "D:\\Z z ", ""}},
                      {"", {}},
                  });
}
