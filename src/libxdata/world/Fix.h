// A named point of the navigation graph with the navaids and the user data found at it.
#pragma once

#include "libxdata/world/FixKind.h"
#include "libxdata/world/NavNode.h"
#include "libxdata/world/RadioNavaid.h"
#include "libxdata/world/Region.h"
#include "libxdata/world/UserFix.h"

namespace xdata {

class Fix : public NavNode {
public:
    Fix(std::shared_ptr<Region> region, std::string id, Location location);

    const std::string& getID() const override { return id; }
    const Location& getLocation() const override { return location; }
    const std::shared_ptr<Region>& getRegion() const { return region; }

    // Global fixes are those in the world's index; a terminal fix belongs to its airport alone.
    bool isGlobalFix() const override { return global; }
    void setGlobal(bool value) { global = value; }

    FixKind getKind() const;

    void attachNDB(std::shared_ptr<NDB> navaid) { attachments().ndb = std::move(navaid); }
    void attachDME(std::shared_ptr<DME> navaid) { attachments().dme = std::move(navaid); }
    void attachVOR(std::shared_ptr<VOR> navaid) { attachments().vor = std::move(navaid); }
    void attachILSLocalizer(std::shared_ptr<ILSLocalizer> navaid) { attachments().ilsLocalizer = std::move(navaid); }
    void attachUserFix(std::shared_ptr<UserFix> data) { attachments().userFix = std::move(data); }

    std::shared_ptr<NDB> getNDB() const { return attached ? attached->ndb : nullptr; }
    std::shared_ptr<DME> getDME() const { return attached ? attached->dme : nullptr; }
    std::shared_ptr<VOR> getVOR() const { return attached ? attached->vor : nullptr; }
    std::shared_ptr<ILSLocalizer> getILSLocalizer() const { return attached ? attached->ilsLocalizer : nullptr; }
    std::shared_ptr<UserFix> getUserFix() const { return attached ? attached->userFix : nullptr; }

private:
    // Most fixes are plain waypoints, so what a few have lies apart.
    struct Attachments {
        std::shared_ptr<NDB> ndb;
        std::shared_ptr<DME> dme;
        std::shared_ptr<VOR> vor;
        std::shared_ptr<ILSLocalizer> ilsLocalizer;
        std::shared_ptr<UserFix> userFix;
    };

    Attachments& attachments();

    std::shared_ptr<Region> region;
    std::string id;
    Location location;
    bool global = false;
    std::unique_ptr<Attachments> attached;
};

} // namespace xdata
