// A linked Navigraph account on a local fake identity provider whose token endpoint answers
// whatever a fuzz input makes of it. Shared by the login targets.
#pragma once

#include "chartservices/navigraph/OIDCClient.h"

#include "support/FakeOpenIDProvider.h"
#include "support/Files.h"

#include <memory>
#include <mutex>
#include <string>

namespace fuzz {

class LoginFixture {
public:
    LoginFixture();

    // Loads the stored login anew and makes one authorized request, whose token refresh gets
    // this reply. Failures are the client's business and end here.
    void refreshWith(const std::string& reply);

    test::FakeOpenIDProvider provider;

private:
    test::TempDir dir;
    const std::string folder = dir.path() + "Navigraph";
    std::string storedLogin;
    std::mutex mutex;
    std::string tokenReply;
    std::unique_ptr<navigraph::OIDCClient> client;
};

} // namespace fuzz
