#include "libxdata/world/Approach.h"
#include "libxdata/world/SID.h"
#include "libxdata/world/STAR.h"

#include "Describe.h"

#include <gtest/gtest.h>

using namespace test;
using namespace xdata;

namespace {

// Nodes are single characters: digits are runway ends, capitals global fixes, small letters terminal fixes.
class Procedures : public testing::Test {
protected:
    struct Case {
        // "1:AB" is the list A, B under the key 1.
        Lines runwayTransitions, commonRoutes, enrouteTransitions;
        std::string reported;
    };

    Procedures() {
        for (char id : std::string("12")) {
            nodes[id] = std::make_shared<Runway>(std::string(1, id));
        }
        for (char id : std::string("ABCDEt")) {
            const auto fix = std::make_shared<Fix>(nullptr, std::string(1, id), Location());
            fix->setGlobal(id != 't');
            nodes[id] = fix;
        }
    }

    NodeList list(const std::string& ids) const {
        NodeList result;
        for (char id : ids) {
            result.push_back(nodes.at(id));
        }
        return result;
    }

    void fill(Procedure& procedure, const Case& c) const {
        for (const auto& part : c.runwayTransitions) {
            procedure.attachRunwayTransition(std::dynamic_pointer_cast<Runway>(nodes.at(part[0])),
                                             list(part.substr(2)));
        }
        for (const auto& part : c.commonRoutes) {
            procedure.attachCommonRoute(nodes.at(part[0]), list(part.substr(2)));
        }
        for (const auto& part : c.enrouteTransitions) {
            procedure.attachEnrouteTransitions(list(part));
        }
    }

    std::map<char, std::shared_ptr<NavNode>> nodes;
};

TEST_F(Procedures, DeparturesReportTheirExitFixes) {
    const Case cases[] = {
        {{"1:1tA"}, {"A:AB"}, {"BC", "Bt", "BD", "AE"}, "1C 1D "},
        {{"2:A", "1:A"}, {"A:AB"}, {}, "1B 2B "},
        {{"1:A"}, {"A:At"}, {}, ""},
        {{"1:A"}, {}, {"At"}, ""},
        {{"1:t"}, {}, {"tC", "tC"}, "1C 1C "},
        {{"1:A", "1:E"}, {"1:B", "2:C", "2:E"}, {}, "1A 2C "},
        {{"1:2"}, {"2:B"}, {}, "2B "},
        {{}, {"A:AB"}, {"BC"}, ""},
        {{"1:"}, {"2:"}, {""}, ""},
    };
    for (const auto& c : cases) {
        SID sid("S");
        fill(sid, c);
        std::string reported;
        sid.iterate([&](auto runway, auto exit) { reported += runway->getID() + exit->getID() + " "; });
        EXPECT_EQ(reported, c.reported) << sid.toDebugString();
    }
}

TEST_F(Procedures, ArrivalsReportTheirEntryFixes) {
    const Case cases[] = {
        {{"1:CD"}, {"B:BC"}, {"AB", "tB", "EB"}, "1AD 1ED "},
        {{"2:Ct", "1:CD"}, {"B:BC"}, {}, "1BD 2Bt "},
        {{"1:tD"}, {}, {}, ""},
        {{"1:AB"}, {"1:CD"}, {}, "1CD "},
        {{"2:BC"}, {"1:AB"}, {}, "1AB 2AC "},
        {{"1:"}, {"2:"}, {""}, ""},
    };
    for (const auto& c : cases) {
        STAR star("S");
        fill(star, c);
        std::string reported;
        star.iterate([&](auto runway, auto entry, auto last) {
            reported += runway->getID() + entry->getID() + last->getID() + " ";
        });
        EXPECT_EQ(reported, c.reported) << star.toDebugString();
    }
}

TEST_F(Procedures, ApproachesReportTransitionsThatBeginAtGlobalFixes) {
    Approach approach("I1");
    EXPECT_FALSE(approach.getStartFix() || approach.getRunway());
    approach.addApproach(list("2A"));
    EXPECT_FALSE(approach.getStartFix());

    approach.addApproach(list("t1B2"));
    approach.addTransition("T1", list("At"));
    approach.addTransition("T1", list("Bt"));
    approach.addTransition("T2", list("tA"));
    approach.addTransition("T3", {});

    Lines reported;
    approach.iterateTransitions([&](const std::string& name, auto fix, auto runway) {
        reported.push_back(fields(name, fix->getID(), runway->getID()));
    });
    EXPECT_EQ(reported, Lines{"T1|A|1"});
    EXPECT_EQ(approach.getStartFix(), nodes['t']);
    EXPECT_EQ(approach.toDebugString(), "  Transition T1 connects A, t, \n  Transition T2 connects t, A, \n"
                                        "  Transition T3 connects \n  Actual approach: t, 1, B, 2, \n");
}

TEST_F(Procedures, RejectAMissingRunwayAndListTheirLegs) {
    SID sid("S");
    EXPECT_EQ(errorOf([&] { sid.attachRunwayTransition(nullptr, {}); }), "Null runway passed to procedure S");
    EXPECT_EQ(errorOf([&] { sid.attachEnrouteTransitions(NodeList(70000, nodes['A'])); }),
              "Too many legs in procedure S");
    fill(sid, {{"1:1A"}, {"A:AB"}, {"BC"}, ""});
    EXPECT_EQ(sid.toDebugString(),
              "  Runway 1 connects to 1, A, \n  Common route A connects A, B, \n  Enroute transition B, C, \n");

    // One list under several runways, keys in the order the nodes were created whatever the order attached.
    STAR star("S");
    fill(star, {{"2:AB", "1:AB", "2:C"}, {"B:BC", "A:AB"}, {"DA", "DA"}, ""});
    EXPECT_EQ(star.toDebugString(), "  Runway 1 connects to A, B, \n  Runway 2 connects to A, B, \n"
                                    "  Common route A connects A, B, \n  Common route B connects B, C, \n"
                                    "  Enroute transition D, A, \n  Enroute transition D, A, \n");
}

} // namespace
