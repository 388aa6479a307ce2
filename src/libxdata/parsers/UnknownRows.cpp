#include "libxdata/parsers/UnknownRows.h"

#include "platform/Logger.h"

namespace xdata {

void UnknownRowLog::eachKnownLine(BaseParser& parser, const std::function<void()>& parseLine) {
    parser.eachLine([&] {
        try {
            parseLine();
        } catch (const UnknownRowType& e) {
            if (reported.insert(e.what()).second) {
                logger::warn("%s in line %d of %s, skipping such rows", e.what(), parser.getLineNumber(), file.c_str());
            }
        }
    });
}

} // namespace xdata
