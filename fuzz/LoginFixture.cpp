/*
 * Keeps one login client talking to a local provider whose token endpoint returns the current
 * reply text. The constructor registers the handlers and encrypts a login once; each refreshWith
 * then swaps the reply, puts that login back on disk and has the client use it for a request.
 */
#include "LoginFixture.h"

#include "chartservices/Crypto.h"
#include "platform/Logger.h"
#include "platform/Network.h"
#include "platform/Platform.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace fuzz {

LoginFixture::LoginFixture() {
    platform::initNetworkLibrary();
    logger::init(dir.path());
    test::TestServer& server = provider.testServer();
    server.on("POST", "/connect/token", [this](const test::HttpRequest&) {
        std::lock_guard<std::mutex> lock(mutex);
        return test::HttpReply::ok(tokenReply, {{"Content-Type", "application/json"}});
    });
    server.on("GET", "/data", test::HttpReply::ok("data"));

    // As the client itself stores a login that a browser login gave.
    apis::Crypto crypto;
    const nlohmann::json login = {
        {"id_token", provider.signToken({{"alg", "RS256"}, {"typ", "JWT"}}, provider.standardClaims())},
        {"refresh_token", "dummy-refresh-token"}};
    storedLogin = crypto.aesEncrypt(login.dump(), std::string(test::FakeOpenIDProvider::CLIENT_SECRET) +
                                                      platform::getMachineID());
    client = std::make_unique<navigraph::OIDCClient>(provider.onlineConfig());
}

void LoginFixture::refreshWith(const std::string& reply) {
    {
        // Released before the request below, because the token handler takes the same mutex while
        // the client waits for its answer.
        std::lock_guard<std::mutex> lock(mutex);
        tokenReply = reply;
    }
    platform::mkpath(folder);
    // Written anew each time, so that every input starts from the same login.
    platform::writeFileAtomically(folder + "/login.orvixcrypt", storedLogin);
    client->setCacheDirectory(folder);
    try {
        client->get(provider.issuer() + "/data");
    } catch (const std::exception&) {
    }
    client->getAccountName();
}

} // namespace fuzz
