// Reads the paths of the enabled scenery packs from scenery_packs.ini, highest priority first.
#pragma once

#include "libxdata/parsers/BaseParser.h"

namespace xdata {

class CustomSceneryParser {
public:
    using Acceptor = std::function<void(const std::string&)>;

    explicit CustomSceneryParser(const std::string& file) : parser(file) {}

    void setAcceptor(Acceptor fn) { acceptor = std::move(fn); }
    void loadCustomScenery();

private:
    void parseLine();

    Acceptor acceptor;
    BaseParser parser;
};

} // namespace xdata
