/*
 * Drives ChartFoxAPI through requests to a test server and checks both ends: what the server
 * received, and what the caller gets back as charts, exceptions and log lines. The fixture points
 * the configuration at its own server; listFor registers a reply and asks for the list, while
 * chartAt makes a chart without a list, so that loading can be tried on chosen addresses. Loops
 * that count log lines per case open a LogCapture of their own for each one. Refused input is also
 * checked by the server's request count, which must stay at zero.
 */
#include "chartservices/chartfox/ChartFoxAPI.h"

#include "libimg/support/PdfBuilder.h"
#include "libimg/support/Views.h"
#include "maps/sources/ImageSource.h"
#include "maps/sources/PDFSource.h"
#include "support/LogCapture.h"
#include "support/TestServer.h"
#include "support/Thrown.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

using chartfox::ChartFoxAPI;
using chartfox::ChartFoxChart;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

// Blanks and form characters show where the token is escaped; a dummy, like every value here.
const std::string TOKEN = "dummy tok&en=1";
// An unescaped "&" would end the form field after "dummy tok", so the tests compare with this
// exact text. A blank is expected as "%20", not as "+".
const std::string ESCAPED_TOKEN = "dummy%20tok%26en%3D1";

// The entries of a group may be an array, as in the first group, or an object, as in the second.
// Only the first entry has both an identifier and a name, which shows that the identifier is the
// one listed.
const char* const TWO_GROUPS = R"({"charts": [
  {"charts": [
    {"type_code": 2, "identifier": "AD 2", "name": "Aerodrome", "url": "https://files.localhost/a.pdf", "id": 7},
    {"type_code": 6, "identifier": "SID 1", "url": "https://files.localhost/b.pdf"},
    {"type_code": 7, "identifier": "STAR 1", "url": "https://files.localhost/c.pdf"}]},
  {"charts": {
    "x": {"type_code": 8, "identifier": "ILS 26R", "url": "https://files.localhost/d.pdf"},
    "y": {"type_code": 9, "identifier": "RNP 08L", "url": "https://files.localhost/e.pdf"}}}]})";

struct Listed {
    std::string index;
    std::string name;
    std::string url;
};

// Also checks in passing that listing alone loads no chart. A chart that is not a ChartFoxChart
// gets an empty address and so fails the three-value matcher.
std::vector<Listed> describe(const std::vector<std::shared_ptr<apis::Chart>>& charts) {
    std::vector<Listed> listed;
    for (const auto& chart : charts) {
        auto fromChartFox = std::dynamic_pointer_cast<ChartFoxChart>(chart);
        listed.push_back({chart->getIndex(), chart->getName(), fromChartFox ? fromChartFox->getURL() : ""});
        EXPECT_FALSE(chart->isLoaded());
    }
    return listed;
}

MATCHER_P3(IsListed, index, name, url, "") {
    return arg.index == index && arg.name == name && arg.url == url;
}
// For tests in which the address does not matter; gMock tells the two matchers apart by their
// number of parameters.
MATCHER_P2(IsListed, index, name, "") {
    return arg.index == index && arg.name == name;
}

class ChartFoxAPITest : public testing::Test {
protected:
    platform::OnlineConfig config() const {
        platform::OnlineConfig online = test::onlineConfig();
        online.chartFoxUrl = server.url("/api");
        online.chartFoxToken = TOKEN;
        return online;
    }

    // Loops call this repeatedly and count on the newest reply replacing the earlier one for the
    // same path.
    std::vector<std::shared_ptr<apis::Chart>> listFor(const std::string& body, int status = 200) {
        server.on("POST", "/api/charts/grouped/EDDM", test::HttpReply::withStatus(status, body));
        return api.getChartsFor("EDDM");
    }

    std::shared_ptr<ChartFoxChart> chartAt(const std::string& url) {
        const nlohmann::json entry = {{"type_code", 9}, {"identifier", "ILS 26R"}, {"url", url}};
        return std::make_shared<ChartFoxChart>(entry, "EDDM", 1);
    }

    std::vector<std::string> errorLines() const {
        std::vector<std::string> errors;
        for (const std::string& line : log.lines()) {
            // rfind with position 0 can match only at the start, so an "e: " further along in a
            // line does not make it an error line.
            if (line.rfind("e: ", 0) == 0) {
                errors.push_back(line);
            }
        }
        return errors;
    }

    test::LogCapture log;
    test::TestServer server;
    // Must stay below the server: members are built in the order of declaration, and config() asks
    // the server for its address.
    ChartFoxAPI api{config()};
};

TEST_F(ChartFoxAPITest, ListsEveryGroupWithIndicesCountedPerGroup) {
    const auto charts = listFor(TWO_GROUPS);

    // The middle number follows the category and the last one the position within the group,
    // whatever the category. "SID 1" is a departure chart in second place, hence "CF-3-2"; "ILS
    // 26R" opens the second group, so its count starts again at 1.
    EXPECT_THAT(describe(charts), ElementsAre(IsListed("CF-2-1", "AD 2", "https://files.localhost/a.pdf"),
                                              IsListed("CF-3-2", "SID 1", "https://files.localhost/b.pdf"),
                                              IsListed("CF-4-3", "STAR 1", "https://files.localhost/c.pdf"),
                                              IsListed("CF-5-1", "ILS 26R", "https://files.localhost/d.pdf"),
                                              IsListed("CF-5-2", "RNP 08L", "https://files.localhost/e.pdf")));
    for (const auto& chart : charts) {
        EXPECT_EQ(chart->getICAO(), "EDDM");
    }
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(ChartFoxAPITest, AsksWithTheTokenInTheFormAndTheReferrer) {
    listFor(R"({"charts": []})");

    // Stops the test here if no request arrived, since the next line reads the first one.
    ASSERT_EQ(server.requestCount(), 1u);
    const test::HttpRequest request = server.requests().at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/charts/grouped/EDDM");
    // The token belongs in the body alone; in the query it would be part of the address.
    EXPECT_EQ(request.query, "");
    EXPECT_EQ(request.body, "token=" + ESCAPED_TOKEN);
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.header("Referer"), "app.orvix");
    EXPECT_EQ(request.header("User-Agent"), "Orvix 0.4.7");
    EXPECT_FALSE(request.hasHeader("Authorization"));
}

TEST_F(ChartFoxAPITest, GroupsOfAnObjectComeInTheOrderOfTheirKeys) {
    const auto charts = listFor(R"({"charts": {
        "b": {"charts": [{"type_code": 1, "identifier": "under b", "url": "https://x.localhost/b"}]},
        "a": {"charts": [{"type_code": 1, "identifier": "under a", "url": "https://x.localhost/a"}]}}})");

    // The default nlohmann object sorts its keys, so "a" comes first although the reply names "b"
    // first. Both charts are "CF-1-1": an index is unique only within its group.
    EXPECT_THAT(describe(charts), ElementsAre(IsListed("CF-1-1", "under a"), IsListed("CF-1-1", "under b")));
}

TEST_F(ChartFoxAPITest, SkipsUnusableEntriesAndStillCountsThem) {
    const auto charts = listFor(R"({"charts": [{"charts": [
        {"type_code": 5, "identifier": "first", "url": "https://x.localhost/a b  c%20d.pdf"},
        {"type_code": 5, "identifier": "no address", "url": null},
        {"type_code": 5, "identifier": null, "name": "by name", "url": "https://x.localhost/n"},
        {"type_code": 5, "identifier": null, "name": null, "url": "https://x.localhost/none"},
        {"type_code": 5, "identifier": "no url member"},
        {"type_code": "8", "identifier": "type as text", "url": "https://x.localhost/t"},
        {"type_code": 5, "identifier": 42, "url": "https://x.localhost/number"},
        "a text as an entry",
        {"type_code": 5, "identifier": "last", "url": "https://x.localhost/last"}]},
      {"charts": null},
      {"charts": "a text as the entries"}]})");

    // Each blank turns into "%20", two in a row into two, while the "%20" already there is not
    // escaped again to "%2520". The last number is the place in the reply, so "last" keeps 9
    // although only two charts precede it.
    EXPECT_THAT(describe(charts), ElementsAre(IsListed("CF-1-1", "first", "https://x.localhost/a%20b%20%20c%20d.pdf"),
                                              IsListed("CF-1-3", "by name", "https://x.localhost/n"),
                                              IsListed("CF-1-9", "last", "https://x.localhost/last")));
    // Six of the seven come from the first group, where three of nine entries are usable. The
    // seventh is the text in place of a group's entries: JSON iteration visits a lone value once
    // and a null not at all.
    EXPECT_EQ(log.count("v: Ignoring chart: "), 7);
    // An address that is null and one that is absent are reported differently, so just one of the
    // two entries gives this message.
    EXPECT_EQ(log.count("v: Ignoring chart: No chart URL"), 1);
    EXPECT_EQ(log.count("v: Ignoring chart: No chart name"), 1);
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(ChartFoxAPITest, MapsTypeCodesOntoCategories) {
    // The codes are kept as JSON text so that numbers of any size and form reach the parser. The
    // last two do not fit a 64-bit signed integer and must still end as REF instead of being
    // narrowed to some known code.
    const struct {
        const char* typeCode;
        apis::ChartCategory category;
    } cases[] = {
        {"2", apis::ChartCategory::APT}, {"6", apis::ChartCategory::DEP}, {"7", apis::ChartCategory::ARR},
        {"8", apis::ChartCategory::APP}, {"9", apis::ChartCategory::APP}, {"5", apis::ChartCategory::REF},
        {"0", apis::ChartCategory::REF}, {"-7", apis::ChartCategory::REF}, {"1e300", apis::ChartCategory::REF},
        {"18446744073709551615", apis::ChartCategory::REF},
    };
    for (const auto& c : cases) {
        const nlohmann::json entry = nlohmann::json::parse(std::string(R"({"identifier": "x", "url": "https://x", "type_code": )") +
                                                           c.typeCode + "}");
        EXPECT_EQ(ChartFoxChart(entry, "EDDM", 1).getCategory(), c.category) << c.typeCode;
    }
}

// A list that fails is no list without charts: the failure is thrown, with what was read.
TEST_F(ChartFoxAPITest, AFailedListThrowsWithWhatWasReadAndOneErrorLine) {
    for (const int status : {404, 500}) {
        test::LogCapture caseLog;
        try {
            listFor("trouble", status);
            ADD_FAILURE() << status << " taken for a list";
        } catch (const apis::HTTPException& e) {
            EXPECT_EQ(e.getStatusCode(), status);
        }
        EXPECT_EQ(caseLog.count("e: HTTP status " + std::to_string(status)), 1);
    }

    // The number is how many charts were read before the failure. In the last two cases the first
    // group is sound and the second is not, so one chart must survive inside the exception.
    const struct {
        const char* body;
        size_t charts;
    } cases[] = {
        {"not json", 0},
        {R"({"groups": []})", 0},
        {R"({"charts": "text"})", 0},
        {R"([1, 2])", 0},
        {R"({"charts": [{"charts": [{"type_code": 2, "identifier": "kept", "url": "https://x"}]}, 7]})", 1},
        {R"({"charts": [{"charts": [{"type_code": 2, "identifier": "kept", "url": "https://x"}]}, {"no": 1}]})", 1},
    };
    for (const auto& c : cases) {
        test::LogCapture caseLog;
        try {
            listFor(c.body);
            ADD_FAILURE() << c.body << " taken for a list";
        } catch (const apis::ChartListError& e) {
            // A ChartListError is right only where something was read. The cases with 0 must end
            // in the general handler below, so an error carrying an empty list would fail here.
            EXPECT_EQ(c.charts, 1u) << c.body;
            EXPECT_THAT(describe(e.getCharts()), ElementsAre(IsListed("CF-2-1", "kept"))) << c.body;
        } catch (const std::exception& e) {
            EXPECT_EQ(c.charts, 0u) << c.body << ": " << e.what();
        }
        // Exactly one line, so the same failure is not reported again on its way up to the caller.
        EXPECT_EQ(caseLog.count("e: "), 1) << c.body;
    }
}

TEST_F(ChartFoxAPITest, NoChartsIsNoError) {
    // An empty or null "charts" is a valid answer, unlike a reply without that member, which the
    // test above expects to throw.
    for (const char* body : {R"({"charts": null})", R"({"charts": {}})", R"({"charts": []})"}) {
        EXPECT_TRUE(listFor(body).empty()) << body;
    }
    EXPECT_TRUE(errorLines().empty());
    EXPECT_EQ(log.count("Ignoring chart"), 0);
}

TEST_F(ChartFoxAPITest, AsksOnlyForAirportCodesOfLettersAndDigits) {
    // Answers whatever path is asked for, so a code that slipped through would be served and show
    // up in the request count.
    server.on("*", "*", test::HttpReply::ok(R"({"charts": []})"));
    // The lengths 1 and 9 lie just outside the accepted range, whose ends "K1" and "EDDM1234" are
    // tried below. The explicit length of 4 keeps the zero byte inside the string, which would
    // otherwise end at "ED".
    for (const std::string& code : std::vector<std::string>{"", "E", "EDDM12345", "ED DM", "../x", "EDDM/../../link", "EDDM?token=a",
                                   "ED%2F", std::string("ED\0M", 4), "EDDM\n", "ÉDDM"}) {
        test::LogCapture caseLog;
        EXPECT_TRUE(api.getChartsFor(code).empty());
        EXPECT_EQ(caseLog.count("e: "), 1) << code;
    }
    // Checked between the loops because the count runs on: the 4 below then stands for the
    // accepted codes alone.
    EXPECT_EQ(server.requestCount(), 0u);

    for (const std::string code : {"K1", "EDDM", "lowd", "EDDM1234"}) {
        server.on("POST", "/api/charts/grouped/" + code, test::HttpReply::ok(R"({"charts": []})"));
        EXPECT_TRUE(api.getChartsFor(code).empty()) << code;
    }
    EXPECT_EQ(server.requestCount(), 4u);
}

TEST_F(ChartFoxAPITest, ALoadedChartOpensAsAPdfSource) {
    const std::vector<uint8_t> pdf = test::PdfBuilder().page(400, 300).page(300, 400).page(100, 100).bytes();
    // Registered with "%20" while the chart's address has blanks, so the load succeeds only if
    // they are escaped on the way.
    server.on("GET", "/charts/EDDM%20ILS%2026R.pdf", test::HttpReply::ok(std::string(pdf.begin(), pdf.end())));
    auto chart = chartAt(server.url("/charts/EDDM ILS 26R.pdf"));
    EXPECT_EQ(test::thrown<std::runtime_error>([&] { chart->createTileSource(false); }), "Chart not loaded");

    api.loadChart(chart);

    ASSERT_TRUE(chart->isLoaded());
    EXPECT_EQ(server.requests().at(0).header("Referer"), "app.orvix");
    EXPECT_FALSE(server.requests().at(0).hasHeader("Authorization"));
    auto day = chart->createTileSource(false);
    ASSERT_NE(std::dynamic_pointer_cast<maps::PDFSource>(day), nullptr);
    EXPECT_EQ(day->getPageCount(), 3);

    // The same content in other colours: an empty page is white by day and dark by night.
    auto night = chart->createTileSource(true);
    const uint32_t dayPixel = test::pixelAt(*day->loadTileImage(0, 0, 0, 0), 10, 10);
    // Compared with the day pixel rather than with a fixed colour, so the test does not depend on
    // the night palette.
    EXPECT_NE(test::pixelAt(*night->loadTileImage(0, 0, 0, 0), 10, 10), dayPixel);
    // Switches the existing source in place; its next tile must already show the other colours.
    chart->changeNightMode(night, false);
    EXPECT_EQ(test::pixelAt(*night->loadTileImage(0, 0, 0, 0), 10, 10), dayPixel);

    // Sources of another kind, or none, are left alone.
    auto picture = std::make_shared<maps::ImageSource>(std::make_shared<img::Image>(64, 64, 0xFFFFFFFF));
    chart->changeNightMode(picture, true);
    EXPECT_EQ(test::pixelAt(*picture->loadTileImage(0, 0, 0, 0), 10, 10), 0xFFFFFFFFu);
    chart->changeNightMode(nullptr, true);

    // Loading again replaces the document.
    server.on("GET", "/charts/EDDM%20ILS%2026R.pdf", test::HttpReply::ok(test::PdfBuilder().page(10, 10).str()));
    api.loadChart(chart);
    EXPECT_EQ(chart->createTileSource(false)->getPageCount(), 1);
}

TEST_F(ChartFoxAPITest, RefusesHostileChartAddresses) {
    // Serves a valid PDF on every path, so that a failed load can only come from the refusal and
    // not from a bad answer.
    server.on("*", "*", test::HttpReply::ok(test::PdfBuilder().page(10, 10).str()));
    const test::TestServer plain(test::TestServer::Scheme::Http);
    for (const std::string& url : {std::string("file:///etc/passwd"), std::string("ftp://127.0.0.1/chart.pdf"),
                                  std::string("gopher://127.0.0.1/"), plain.url("/chart.pdf"),
                                  "https://user@127.0.0.1:" + std::to_string(server.port()) + "/chart.pdf",
                                  std::string("chart.pdf"), std::string("")}) {
        auto chart = chartAt(url);
        EXPECT_THROW(api.loadChart(chart), std::runtime_error) << url;
        EXPECT_FALSE(chart->isLoaded()) << url;
    }
    // Neither server was contacted: the addresses are turned down before a request goes out, not
    // after a bad reply.
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(plain.requestCount(), 0u);
}

TEST_F(ChartFoxAPITest, RefusesAChartLargerThanTheCap) {
    apis::RESTClient::Limits limits;
    limits.maxBodySize = 2000;
    // A second client with its own limits; the fixture's one keeps the defaults. The body of 5000
    // bytes exceeds the cap of 2000.
    ChartFoxAPI capped(config(), limits);
    server.on("GET", "/big.pdf", test::HttpReply::ok(std::string(5000, '%')));
    auto chart = chartAt(server.url("/big.pdf"));

    EXPECT_THROW(capped.loadChart(chart), std::runtime_error);
    // No part of the cut-off body may be kept as the chart's document.
    EXPECT_FALSE(chart->isLoaded());
}

TEST_F(ChartFoxAPITest, DonationLinkWithTheEscapedTokenAndNoTokenInTheLog) {
    server.on("GET", "/api/link/donation", test::HttpReply::ok(R"({"link": "https://donate.localhost/chartfox"})"));
    // Sends the token in a form first, so that the log check below covers that request as well as
    // the one with the token in its query.
    listFor(TWO_GROUPS);

    EXPECT_EQ(api.getDonationLink(), "https://donate.localhost/chartfox");

    const test::HttpRequest request = server.requests().back();
    EXPECT_EQ(request.query, "token=" + ESCAPED_TOKEN);
    EXPECT_EQ(request.header("Referer"), "app.orvix");
    // Without a logged GET, the absence of the token from the log would prove nothing.
    EXPECT_GE(log.count("GET '"), 1);
    for (const std::string& line : log.lines()) {
        // "tok" occurs in the plain and in the escaped token and also in the parameter name
        // "token", so one search covers them all.
        EXPECT_THAT(line, testing::Not(HasSubstr("tok"))) << line;
    }
}

TEST_F(ChartFoxAPITest, GivesOutOnlyAnHttpsDonationLink) {
    for (const char* body : {R"({"link": "http://donate.localhost/"})", "{\"link\": \"javascript:alert(1)\"}",
                             R"({"link": "file:///etc/passwd"})", R"({"link": "--help"})",
                             R"({"link": "https://user@donate.localhost/"})", R"({"link": 5})", R"({})",
                             "no json"}) {
        server.on("GET", "/api/link/donation", test::HttpReply::ok(body));
        // The kind of exception is left open because the causes differ: a refused address, a link
        // that is no text, a missing link and a body that is no JSON.
        EXPECT_ANY_THROW(api.getDonationLink()) << body;
    }
    server.on("GET", "/api/link/donation", test::HttpReply::withStatus(503));
    // A failing status keeps its own type, so a caller can tell it from an unusable link.
    EXPECT_THROW(api.getDonationLink(), apis::HTTPException);
}

} // namespace
