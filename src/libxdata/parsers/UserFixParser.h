// Reads the user's fix file: comma-separated lines of type, name, identifier, latitude and longitude.
#pragma once

#include "libxdata/parsers/BaseParser.h"
#include "libxdata/world/Location.h"
#include "libxdata/world/UserFix.h"

namespace xdata {

struct UserFixData {
    UserFix::Type type = UserFix::Type::NONE;
    std::string name;
    std::string ident;
    double latitude = NOT_A_NUMBER;
    double longitude = NOT_A_NUMBER;
};

class UserFixParser {
public:
    using Acceptor = std::function<void(const UserFixData&)>;

    explicit UserFixParser(const std::string& file) : parser(file) {}

    void setAcceptor(Acceptor fn) { acceptor = std::move(fn); }

    // Before loading: the number of the file's first line, which identifiers made from line numbers carry.
    void setFirstLineNumber(int64_t number) { parser.setFirstLineNumber(number); }

    // Lines of other types are skipped silently, faulty lines with a warning.
    void loadUserFixes();

private:
    void parseLine();
    static UserFix::Type parseType(const std::string& text);
    bool parseFields(UserFixData& fix);
    bool parseCoordinate(double& degrees);

    Acceptor acceptor;
    BaseParser parser;
};

} // namespace xdata
