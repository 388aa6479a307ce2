// Puts the points of a user fix file into the world as global fixes of the region "USER_FIX", in
// place of those loaded before.
#pragma once

#include "libxdata/parsers/UserFixParser.h"
#include "libxdata/world/World.h"

namespace xdata {

class UserFixLoader {
public:
    explicit UserFixLoader(std::shared_ptr<World> world) : world(std::move(world)) {}

    void load(const std::string& path);
    void onUserFixLoaded(const UserFixData& record);

private:
    std::shared_ptr<World> world;
};

} // namespace xdata
