// What the user's own fix file says about a point.
#pragma once

#include <string>
#include <utility>

namespace xdata {

class UserFix {
public:
    enum class Type { NONE = 0, VRP = 1, POI = 2, MARKER = 3 };

    void setType(Type newType) { type = newType; }
    Type getType() const { return type; }

    void setName(std::string newName) { name = std::move(newName); }
    std::string getName() const { return name; }

private:
    Type type = Type::NONE;
    std::string name;
};

} // namespace xdata
