/*
 * Wraps the parser's line loop so that an UnknownRowType ends only its own line; other exceptions
 * pass through.
 */
#include "libxdata/parsers/UnknownRows.h"

#include "platform/Logger.h"

namespace xdata {

void UnknownRowLog::eachKnownLine(BaseParser& parser, const std::function<void()>& parseLine) {
    parser.eachLine([&] {
        try {
            parseLine();
        } catch (const UnknownRowType& e) {
            // The message is the key, so it must name the row type but nothing that varies by
            // line, or each row would warn.
            if (!reported.insert(e.what()).second) {
                return;
            }
            const std::string warning = std::string(e.what()) + " in line " +
                                        std::to_string(parser.getLineNumber()) + " of " + file + ", skipping such rows";
            if (warningHandler) {
                warningHandler(warning);
            } else {
                logger::warn("%s", warning.c_str());
            }
        }
    });
}

} // namespace xdata
