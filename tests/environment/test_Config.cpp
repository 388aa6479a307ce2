/*
 * Writes small JSON files into a temporary folder, opens each as a Config and checks what lookups
 * by JSON pointer return or throw. Unreadable files fail in the constructor, while a missing or
 * mistyped value fails only when it is asked for. The online settings are read as one struct in
 * which absent values stay empty or false, and reading a configuration with an unusable CA file
 * adds a warning to the log. The last test opens the shipped configuration itself.
 */
#include "environment/Config.h"

#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/TestServer.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <climits>

using orvix::Config;
using testing::HasSubstr;
using testing::StartsWith;
using testing::ThrowsMessage;

TEST(Config, ReportsUnreadableFiles) {
    test::TempDir dir;
    const std::string missing = dir.path() + "missing.json";
    // The braces matter: Config(missing); would declare a variable called missing instead of
    // opening the file.
    EXPECT_THAT([&] { Config{missing}; },
                ThrowsMessage<std::runtime_error>(testing::Eq("Couldn't read config file " + missing)));
    // An empty file and one cut off after a key both run out of input, so one expected message
    // covers the two.
    for (const char* content : {"", R"({"a": )"}) {
        EXPECT_THAT([&] { Config{dir.write("config.json", content)}; },
                    ThrowsMessage<std::runtime_error>(
                        AllOf(StartsWith("Couldn't read config file: "), HasSubstr("unexpected end of input"))));
    }
}

TEST(Config, ConvertsValuesAndIgnoresTrailingText) {
    test::TempDir dir;
    const Config config(dir.write("config.json", R"({"a": {"on": true, "name": "Lübeck"},
                                                     "n": [7, 3.9, -3.9, 1e300]} trailing text)"));
    EXPECT_TRUE(config.getBool("/a/on"));
    EXPECT_EQ(config.getString("/a/name"), "Lübeck");
    // Fractions are cut towards zero, so -3.9 gives -3 and not -4. 1e300 is far beyond int and is
    // held at INT_MAX, and true counts as 1.
    const std::pair<const char*, int> numbers[] = {
        {"/n/0", 7}, {"/n/1", 3}, {"/n/2", -3}, {"/n/3", INT_MAX}, {"/a/on", 1}};
    for (const auto& [pointer, expected] : numbers) {
        EXPECT_EQ(config.getInt(pointer), expected) << pointer;
    }
}

TEST(Config, FailedLookupsSayWhyAndChangeNothing) {
    test::TempDir dir;
    const Config config(dir.write("config.json", R"({"text": "true", "left": 5})"));
    // The order matters: "/missing/below" is looked up before "/missing", so a lookup that created
    // the absent parent would make the second report an object instead of null. The text "true" is
    // not converted to a boolean, the empty pointer means the whole document, a number has nothing
    // below it, and "text" without its leading slash is no valid pointer.
    const std::pair<std::string, const char*> cases[] = {
        {"/text", "type must be boolean, but is string"},      {"/missing/below", "type must be boolean, but is null"},
        {"/missing", "type must be boolean, but is null"},     {"", "type must be boolean, but is object"},
        {"/left/below", "unresolved reference token 'below'"}, {"text", "parse_error.107"},
    };
    for (const auto& c : cases) {
        // The cases end in different exception types, so only their common base is named and the
        // message tells them apart.
        EXPECT_THAT([&] { config.getBool(c.first); }, ThrowsMessage<std::exception>(HasSubstr(c.second)));
    }
}

TEST(Config, OnlineValuesAreOptionalButMustHaveTheirType) {
    test::TempDir dir;
    const Config shipped(dir.write("config.json", R"({"Orvix": {}})"));
    const platform::OnlineConfig none = shipped.getOnlineConfig();
    EXPECT_EQ(none.caFile, "");
    EXPECT_FALSE(none.allowLoopbackHttp);
    EXPECT_EQ(none.topoHost, "");
    EXPECT_EQ(none.navigraphClientSecret, "");

    // The strings all differ, so two fields filled from each other's keys would show up below.
    // URLs come back as written, with or without a final slash.
    const Config filled(dir.write("config.json", R"({"Online": {"caFile": "/tmp/ca.pem", "allowLoopbackHttp": true},
        "Maps": {"topoHost": "localhost:8443", "enrouteUrl": "https://e/"},
        "ChartFox": {"url": "https://c", "token": "t"},
        "Navigraph": {"chartsUrl": "https://n", "identityUrl": "https://i", "clientId": "id",
                      "clientSecret": "s", "keyModulus": "m"}})"));
    const platform::OnlineConfig online = filled.getOnlineConfig();
    EXPECT_EQ(online.caFile, "/tmp/ca.pem");
    EXPECT_TRUE(online.allowLoopbackHttp);
    EXPECT_EQ(online.topoHost, "localhost:8443");
    EXPECT_EQ(online.enrouteUrl, "https://e/");
    EXPECT_EQ(online.chartFoxUrl, "https://c");
    EXPECT_EQ(online.chartFoxToken, "t");
    EXPECT_EQ(online.navigraphChartsUrl, "https://n");
    EXPECT_EQ(online.navigraphIdentityUrl, "https://i");
    EXPECT_EQ(online.navigraphClientId, "id");
    EXPECT_EQ(online.navigraphClientSecret, "s");
    EXPECT_EQ(online.navigraphKeyModulus, "m");

    // Built outside the lambda because construction has to succeed; the wrong type is noticed only
    // by getOnlineConfig.
    const Config mistyped(dir.write("config.json", R"({"Online": {"allowLoopbackHttp": "yes"}})"));
    EXPECT_THAT([&] { mistyped.getOnlineConfig(); },
                ThrowsMessage<std::runtime_error>(testing::Eq("Config value /Online/allowLoopbackHttp must be true or false")));
}

TEST(Config, TellsOnceWhyTheCAFileCannotServe) {
    // Without a usable authority every online request fails later with no word of the cause.
    test::TempDir dir;
    test::LogCapture log;
    const std::string notPem = dir.write("notes.txt", "just some text\n");
    // Each path is paired with the cause its warning must contain. The empty cause marks the
    // usable certificate file, which must add no line.
    const std::pair<std::string, std::string> cases[] = {
        {dir.path() + "missing.pem", "No such file or directory"},
        {dir.path(), "Is a directory"},
        {notPem, "no certificate in it"},
        {test::testCertificates().caFile, ""},
    };
    for (const auto& [caFile, cause] : cases) {
        // One capture serves all the cases, so only lines added after this count belong to the
        // current one.
        const std::size_t before = log.lines().size();
        const Config config(dir.write("config.json", nlohmann::json{{"Online", {{"caFile", caFile}}}}.dump()));
        // The path is handed on unchanged even when the file can't be used; the warning is the
        // only difference.
        EXPECT_EQ(config.getOnlineConfig().caFile, caFile);
        const std::vector<std::string> lines = log.lines();
        const std::vector<std::string> added(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end());
        if (cause.empty()) {
            EXPECT_THAT(added, testing::IsEmpty()) << caFile;
        } else {
            // A single matcher in ElementsAre demands exactly one new line, so a repeated warning
            // fails as well.
            EXPECT_THAT(added, testing::ElementsAre(AllOf(StartsWith("w: "), HasSubstr("'" + caFile + "'"), HasSubstr(cause))))
                << caFile;
        }
    }
}

TEST(Config, ShippedConfigurationNamesTheTileHostThatTheMapCredits) {
    const Config shipped(ORVIX_SHIPPED_CONFIG);
    EXPECT_FALSE(shipped.getBool("/Orvix/logToStdOut"));
    EXPECT_TRUE(shipped.getBool("/Orvix/loadNavData"));
    const platform::OnlineConfig online = shipped.getOnlineConfig();
    EXPECT_EQ(online.topoHost, "tile.opentopomap.org");
    // A private CA file or loopback HTTP left in the shipped file after local work would fail
    // here.
    EXPECT_EQ(online.caFile, "");
    EXPECT_FALSE(online.allowLoopbackHttp);
}
