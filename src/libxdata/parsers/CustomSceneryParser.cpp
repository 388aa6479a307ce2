/*
 * Hands the rest of each line whose first word is SCENERY_PACK to the acceptor, which must be set
 * before loading.
 */
#include "libxdata/parsers/CustomSceneryParser.h"

namespace xdata {

void CustomSceneryParser::loadCustomScenery() {
    parser.eachLine([this] { parseLine(); });
}

void CustomSceneryParser::parseLine() {
    if (parser.parseWord() == "SCENERY_PACK") {
        acceptor(std::string(parser.restOfLine()));
    }
}

} // namespace xdata
