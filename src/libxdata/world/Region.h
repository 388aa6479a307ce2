// An ICAO region, shared by the airports and fixes that lie in it.
#pragma once

#include <string>

namespace xdata {

class Region {
public:
    explicit Region(const std::string& id) : id(id) {}

    const std::string& getId() const { return id; }
    const std::string& getName() const { return name; }
    void setName(const std::string& newName) { name = newName; }

private:
    std::string id;
    std::string name;
};

} // namespace xdata
