#include "environment/Config.h"

#include "support/Files.h"

#include <gmock/gmock.h>

#include <climits>

using orvix::Config;
using testing::HasSubstr;
using testing::StartsWith;
using testing::ThrowsMessage;

TEST(Config, ReportsUnreadableFiles) {
    test::TempDir dir;
    const std::string missing = dir.path() + "missing.json";
    EXPECT_THAT([&] { Config{missing}; },
                ThrowsMessage<std::runtime_error>(testing::Eq("Couldn't read config file " + missing)));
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
    const std::pair<const char*, int> numbers[] = {
        {"/n/0", 7}, {"/n/1", 3}, {"/n/2", -3}, {"/n/3", INT_MAX}, {"/a/on", 1}};
    for (const auto& [pointer, expected] : numbers) {
        EXPECT_EQ(config.getInt(pointer), expected) << pointer;
    }
}

TEST(Config, FailedLookupsSayWhyAndChangeNothing) {
    test::TempDir dir;
    const Config config(dir.write("config.json", R"({"text": "true", "left": 5})"));
    const std::pair<std::string, const char*> cases[] = {
        {"/text", "type must be boolean, but is string"},      {"/missing/below", "type must be boolean, but is null"},
        {"/missing", "type must be boolean, but is null"},     {"", "type must be boolean, but is object"},
        {"/left/below", "unresolved reference token 'below'"}, {"text", "parse_error.107"},
    };
    for (const auto& c : cases) {
        EXPECT_THAT([&] { config.getBool(c.first); }, ThrowsMessage<std::exception>(HasSubstr(c.second)));
    }
}
