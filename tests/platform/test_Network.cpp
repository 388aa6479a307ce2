/*
 * Two tables check the address rules of the platform library: which URLs a configuration lets
 * through, and which origin a URL belongs to. Each comparison prints its URL on failure, so a
 * broken row names itself.
 */
#include "platform/Network.h"

#include <gtest/gtest.h>

TEST(Network, OnlyHttpsOrLoopbackHttpUnderTheTestSettingIsAllowed) {
    platform::OnlineConfig strict;
    platform::OnlineConfig loopback;
    loopback.allowLoopbackHttp = true;
    struct Case {
        const char* url;
        bool strict;
        bool loopback;
    };
    const Case cases[] = {
        {"https://tiles.example.org/1/2/3.png", true, true},
        {"HTTPS://Example.org", true, true},
        {"https://127.0.0.1:8443/x", true, true},
        {"http://example.org/", false, false},
        {"http://127.0.0.1:8080/x", false, true},
        {"http://localhost/x", false, true},
        {"http://a.LOCALHOST:99/x?y", false, true},
        {"http://localhost.example.org/", false, false},
        {"http://evil.org/?localhost", false, false},
        {"http://user@localhost/", false, false},
        {"https://user:pw@example.org/", false, false},
        {"file:///etc/passwd", false, false},
        {"ftp://example.org/", false, false},
        {"https:///path", false, false},
        {"example.org/x", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::isAllowedAddress(c.url, strict), c.strict) << c.url;
        EXPECT_EQ(platform::isAllowedAddress(c.url, loopback), c.loopback) << c.url;
    }
}

TEST(Network, InitialisingTwiceIsHarmless) {
    platform::initNetworkLibrary();
    platform::initNetworkLibrary();
}

// Origins are compared as text, so they need one form: host in lower case, default port written
// out, user name, path, query and fragment dropped. Without a scheme there is no origin.
TEST(Network, OriginNamesSchemeHostAndPort) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://Charts.Example.org/1/airports?x=1", "https://charts.example.org:443"},
        {"https://charts.example.org:443/a", "https://charts.example.org:443"},
        {"https://charts.example.org:8443#frag", "https://charts.example.org:8443"},
        {"http://127.0.0.1/", "http://127.0.0.1:80"},
        {"https://user@evil.org/", "https://evil.org:443"},
        {"https://[::1]/x", "https://[::1]:443"},
        {"https://[::1]:9/x", "https://[::1]:9"},
        {"example.org/x", ""},
    };
    for (const auto& [url, origin] : cases) {
        EXPECT_EQ(platform::originOf(url), origin) << url;
    }
    // Names are not resolved, so two spellings of loopback on one port stay different origins.
    EXPECT_NE(platform::originOf("https://127.0.0.1:1000/"), platform::originOf("https://localhost:1000/"));
}
