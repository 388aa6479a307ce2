/*
 * Reads one user fix per line and passes the complete ones to the acceptor, which must be set
 * before loading. The type column comes first and decides whether the line is read on at all;
 * parseFields then takes the other columns in file order.
 */
#include "libxdata/parsers/UserFixParser.h"

#include "platform/Logger.h"

#include <cinttypes>

namespace xdata {
namespace {

constexpr bool LOG_EVERY_FIX = false;

std::string trimSpaces(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    // For "  AB " first is 2 and the last non-space is 3, so 3 - 2 + 1 = 2 characters stay.
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

void UserFixParser::loadUserFixes() {
    parser.eachLine([this] { parseLine(); });
}

void UserFixParser::parseLine() {
    UserFixData fix;
    fix.type = parseType(parser.nextCSVValue());
    if (fix.type == UserFix::Type::NONE) {
        return;
    }

    const int type = static_cast<int>(fix.type);
    // Fields not reached before a failure keep their defaults, so the warning shows how far the
    // line was read.
    if (!parseFields(fix)) {
        LOG_WARN("Unable to parse userfix @ line %" PRId64 ", type=%d, name='%s', ident='%s', %f, %f",
                 parser.getLineNumber(), type, fix.name.c_str(), fix.ident.c_str(), fix.latitude, fix.longitude);
        return;
    }
    LOG_INFO(LOG_EVERY_FIX, "type=%d, name='%s', ident='%s', %f, %f", type, fix.name.c_str(), fix.ident.c_str(),
             fix.latitude, fix.longitude);
    acceptor(fix);
}

UserFix::Type UserFixParser::parseType(const std::string& text) {
    if (text == "VRP" || text == "11") {
        return UserFix::Type::VRP;
    }
    if (text == "POI" || text == "8") {
        return UserFix::Type::POI;
    }
    if (text == "Marker" || text == "9" || text == "10") {
        return UserFix::Type::MARKER;
    }
    return UserFix::Type::NONE;
}

bool UserFixParser::parseFields(UserFixData& fix) {
    fix.name = trimSpaces(parser.nextCSVValue());
    if (fix.name.empty()) {
        return false;
    }
    fix.ident = parser.nextCSVValue();
    if (fix.ident.empty()) {
        fix.ident = "USER_FIX_" + std::to_string(parser.getLineNumber());
    }
    // The order matters: each call takes the next column, and a bad latitude leaves the longitude
    // unread.
    return parseCoordinate(fix.latitude) && parseCoordinate(fix.longitude) &&
           Location(fix.latitude, fix.longitude).isValid();
}

bool UserFixParser::parseCoordinate(double& degrees) {
    const auto value = BaseParser::toDouble(parser.nextCSVValue());
    degrees = value.value_or(NOT_A_NUMBER);
    return value.has_value();
}

} // namespace xdata
