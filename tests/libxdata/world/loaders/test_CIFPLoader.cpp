/*
 * Loads procedures for an airport with four runways and checks which connections arise between it
 * and the global fixes. SIDs lead from the airport to fixes; STARs and approaches lead from fixes
 * to the airport. The fixture builds a new world for each load, with airport, fixes and navaids in
 * place before the procedures that refer to them. Further tests cover faulty procedures,
 * namesakes, cancelling, and the split into prepare, which leaves the shared fixes alone, and
 * apply, which links them.
 */
#include "libxdata/world/loaders/CIFPLoader.h"

#include "libxdata/world/loaders/FixLoader.h"
#include "libxdata/world/loaders/NavaidLoader.h"
#include "world/loaders/LoaderTest.h"

using namespace test;
using namespace xdata;

namespace {

// A line for each of the fixes, which lie in the region ED.
std::string legs(const std::string& kind, const std::string& typeIdAndTransition, const Lines& fixes) {
    std::string text;
    for (const auto& fix : fixes) {
        // For example, kind SID with "1,S,RW27L" and fix A gives "SID:010,1,S,RW27L,A,ED,E,A".
        text += kind + ":010," + typeIdAndTransition + "," + fix + ",ED,E,A\n";
    }
    return text;
}

class CIFPLoading : public LoaderTest {
protected:
    // A, B and C are global fixes; T is a terminal fix and, in another region, a global one.
    void loadProcedures(const std::string& text, bool cancelled = false) {
        world = std::make_shared<World>();
        addAirport("EGXX", {"09L", "09R", "27L", "27R"});
        airport = world->findAirportByID("EGXX");
        // A is also a terminal fix of EGXX, so the cases show that a link goes to the global
        // namesake.
        load<FixLoader>("0 0 A ENRT ED\n0 0 B ENRT ED\n0 0 C ENRT ED\n0 0 T ENRT EK\n0 0 T EGXX ED\n0 0 A EGXX ED");
        load<NavaidLoader>("2 0 0 0 339 25 0 HAM ENRT ED NDB\n3 0 0 0 11310 25 0 HAM ENRT ED VOR");
        if (cancelled) {
            // Comes after the loads of fixes and navaids, so that the request meets only the load
            // of the procedures.
            world->cancelLoading();
        }
        CIFPLoader(world).load(airport, dir.write("EGXX.dat", text));
    }

    std::string allConnections() const {
        // The order is airport, A, B, C: "S>A|||" means that the airport leads to A by S and that
        // no fix leads anywhere.
        return fields(describeConnections(*airport), connectionsOf("A"), connectionsOf("B"), connectionsOf("C"));
    }

    std::shared_ptr<Airport> airport;
};

TEST_F(CIFPLoading, ConnectsProceduresToGlobalFixes) {
    // A SID links once for each runway it serves: one for RW27L, two for RW27B, four for ALL and
    // none for RW27, which EGXX lacks. It leads to the last global fix of each final transition,
    // so X and Y give B and C. A STAR starts at the first fix of a transition: X gives A, twice
    // for RW09B, while Y starts at the terminal T and gives nothing. An approach without
    // transitions starts at its own first fix, B.
    const std::pair<std::string, std::string> cases[] = {
        {legs("SID", "1,S,RW27L", {"RW27L", "T", "A"}), "S>A|||"},
        {legs("SID", "1,S,RW27B", {"A"}), "S>A S>A|||"},
        {legs("SID", "2,S,ALL", {"EGXX", "A"}), "S>A S>A S>A S>A|||"},
        {legs("SID", "1,S,RW27", {"A"}) + legs("SID", "1,S,RW", {"A"}), "|||"},
        {legs("SID", "1,S,RW09L", {"A", "RW18", "UNKNOWN"}), "S>A|||"},
        {legs("SID", "1,S,RW09L", {"T"}) + legs("SID", "2,S,", {"T", "A"}) + legs("SID", "3,S,X", {"A", "B"}) +
             legs("SID", "3,S,Y", {"A", "C"}) + legs("SID", "3,S,Z", {""}),
         "S>B S>C|||"},
        {legs("SID", "1,S,RW09L", {"A"}) + "\n" + legs("SID", "1,S,RW09L", {"B"}), "S>A S>B|||"},
        {legs("STAR", "1,S,X", {"A", "B"}) + legs("STAR", "1,S,Y", {"T", "B"}) + legs("STAR", "2,S,", {"B", "C"}) +
             legs("STAR", "3,S,RW09B", {"C", "T"}),
         "|S>EGXX S>EGXX||"},
        {legs("APPCH", "A,I,X", {"A", "T"}) + legs("APPCH", "A,I,Y", {"T"}) +
             legs("APPCH", "I,I,", {"T", "RW27L", "C"}),
         "|I>EGXX||"},
        {legs("APPCH", "I,I,", {"B", "RW18", "UNKNOWN"}), "||I>EGXX|"},
    };
    for (const auto& [text, connections] : cases) {
        loadProcedures(text);
        EXPECT_EQ(allConnections(), connections) << text;
        // Rows of one identifier form one procedure, however many transitions or blank lines they
        // have, and it counts even without a connection.
        EXPECT_EQ(airport->countProcedures(), 1u) << text;
    }
    EXPECT_EQ(log.lines(), Lines{});
}

TEST_F(CIFPLoading, DropsAFaultyProcedureWholeAndGoesOn) {
    // Three of the cases begin with a valid row, so the missing connections show that nothing of P
    // is kept once a later row fails. B exists in ED only, so asking for it in EK fails.
    const std::pair<std::string, std::string> cases[] = {
        {legs("SID", "1,P,RW09L", {"A"}) + legs("SID", "1,P,27L", {"A"}), "Runway spec invalid: EGXX, RW: 27L"},
        {legs("SID", "1,P,", {"A"}), "Runway spec invalid: EGXX, RW: "},
        {legs("STAR", "3,P,bad", {"A"}) + legs("STAR", "1,P,X", {"LOST"}), "Couldn't find fix LOST for EGXX"},
        {legs("APPCH", "A,P,X", {"A"}) + "APPCH:010,I,P,,B,EK\n", "Couldn't find fix B for EGXX"},
    };
    for (const auto& [text, reason] : cases) {
        // A capture for each case keeps the warnings of the earlier cases out of the comparison.
        const LogCapture caseLog;
        loadProcedures(text + legs("APPCH", "I,GOOD,", {"C"}));
        EXPECT_EQ(caseLog.lines(), Lines{"w: CIFP error in P: " + reason});
        EXPECT_EQ(allConnections(), "|||GOOD>EGXX");
        EXPECT_EQ(airport->countProcedures(), 1u);
    }
}

TEST_F(CIFPLoading, ChoosesAmongNamesakesBySectionCode) {
    // The three rows differ in the section codes after the region: D with a blank means the VOR,
    // while D,B and P,N both mean the NDB.
    loadProcedures("APPCH:010,V,VOR,,HAM,ED,D, \nAPPCH:010,N,NDB,,HAM,ED,D,B\nAPPCH:010,N,LCTR,,HAM,ED,P,N\n");
    EXPECT_EQ(connectionsOf("HAM", FixKind::VHF_NAVAID), "VOR>EGXX");
    EXPECT_EQ(connectionsOf("HAM", FixKind::NDB), "NDB>EGXX LCTR>EGXX");
}

TEST_F(CIFPLoading, PreparesAllButTheLinksFromTheSharedFixes) {
    // An empty text only sets up the world; the procedures come through prepare below.
    loadProcedures("");
    const std::string text = legs("SID", "1,S,RW27L", {"RW27L", "A"}) + legs("STAR", "1,P,X", {"LOST"}) +
                             legs("STAR", "1,R,X", {"B"}) + legs("STAR", "3,R,RW27L", {"B"}) +
                             legs("APPCH", "I,I,", {"C"});
    const CIFPLoader loader(world);
    const auto prepared = loader.prepare(airport, dir.write("EGXX.dat", text));
    Lines entries;
    for (const auto& entry : prepared.entries) {
        entries.push_back(
            fields(entry.procedure ? entry.procedure->getID() : "-", entry.linkCount, entry.warning.value_or("-")));
    }
    EXPECT_EQ(entries, (Lines{"-|0|-", "-|0|CIFP error in P: Couldn't find fix LOST for EGXX", "R|1|-", "I|1|-"}));
    EXPECT_EQ(allConnections(), "S>A|||");
    EXPECT_EQ(airport->countProcedures(), 3u);
    EXPECT_EQ(log.lines(), Lines{});

    // Makes the links from B and C and logs the stored warning, in the order of the entries.
    CIFPLoader(world).apply(airport, prepared);
    EXPECT_EQ(allConnections(), "S>A||R>EGXX|I>EGXX");
    EXPECT_EQ(log.lines(), Lines{"w: CIFP error in P: Couldn't find fix LOST for EGXX"});
}

TEST_F(CIFPLoading, StopsAfterTheCurrentProcedureWhenCancelled) {
    const std::string text = legs("APPCH", "I,P,", {"A"}) + legs("APPCH", "I,Q,", {"B"});
    EXPECT_EQ(errorOf([&] { loadProcedures(text, true); }), "Cancelled");
    // P was under way and is linked in full; Q is not begun, so B has no connection.
    EXPECT_EQ(allConnections(), "|P>EGXX||");
}

} // namespace
