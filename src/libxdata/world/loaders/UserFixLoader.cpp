/*
 * Swaps the fixes of one reserved region for the records of a file: load empties the region first,
 * then the parser passes each record through the acceptor to onUserFixLoaded, which builds a fix
 * from it.
 */
#include "libxdata/world/loaders/UserFixLoader.h"

#include "libxdata/world/loaders/RecordAcceptor.h"

namespace xdata {
namespace {

constexpr const char* USER_REGION = "USER_FIX";

} // namespace

void UserFixLoader::load(const std::string& path) {
    // The fixes of the file loaded before give way to the new file's.
    world->removeFixesOfRegion(USER_REGION);
    UserFixParser parser(path);
    // A record that throws is logged with its ident and skipped. A cancel throws out of the
    // acceptor after the current record, when the old fixes are already gone.
    parser.setAcceptor(makeRecordAcceptor(*world, "Can't parse userfix", &UserFixData::ident,
                                          [this](const UserFixData& record) { onUserFixLoaded(record); }));
    parser.loadUserFixes();
}

void UserFixLoader::onUserFixLoaded(const UserFixData& record) {
    auto userFix = std::make_shared<UserFix>();
    userFix->setType(record.type);
    userFix->setName(record.name);

    auto fix = std::make_shared<Fix>(world->findOrCreateRegion(USER_REGION), record.ident,
                                     Location(record.latitude, record.longitude));
    fix->attachUserFix(std::move(userFix));
    world->addFix(std::move(fix));
}

} // namespace xdata
