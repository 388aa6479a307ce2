/*
 * Builds a wrapper script around chromium and sets the environment so that xdg-open runs it. The
 * constructor hashes the test certificate's key into the script's command line, and the script
 * leaves its process id in a file. That file is the only link back to the browser: its content
 * tells whether one has started and which process to end.
 */
#include "support/HeadlessBrowser.h"

#include "support/TestServer.h"

#include <csignal>
#include <filesystem>
#include <optional>
#include <utility>

#include <unistd.h>

namespace test {
namespace {

// The base64 of the SHA-256 of the certificate's public key, as chromium's SPKI list takes it.
std::string spkiHash(const std::string& dir, const std::string& certFile) {
    openssl(dir, {"x509", "-in", certFile, "-pubkey", "-noout", "-out", dir + "pub.pem"});
    openssl(dir, {"pkey", "-pubin", "-in", dir + "pub.pem", "-outform", "DER", "-out", dir + "pub.der"});
    openssl(dir, {"dgst", "-sha256", "-binary", "-out", dir + "pub.sha256", dir + "pub.der"});
    // -A keeps the base64 on one line without a newline, so it can stand inside the wrapper's
    // command line.
    openssl(dir, {"base64", "-A", "-in", dir + "pub.sha256", "-out", dir + "pub.spki"});
    return readFile(dir + "pub.spki");
}

} // namespace

bool HeadlessBrowser::isInstalled() {
    return std::filesystem::exists("/usr/bin/chromium") && std::filesystem::exists("/usr/bin/xdg-open");
}

HeadlessBrowser::HeadlessBrowser() : pidFile(dir.path() + "browser.pid") {
    const std::string spki = spkiHash(dir.path(), testCertificates().certFile);
    // $$ is the shell's own process id. The exec below replaces the shell without changing that
    // id, so the file names chromium itself.
    std::string script = "#!/bin/sh\necho $$ > '" + pidFile + "'\n";
    script += "exec chromium --headless --disable-gpu --no-first-run --disable-background-networking"
              " --disable-component-update --disable-sync";
    script += " --user-data-dir='" + dir.path() + "profile' --ignore-certificate-errors-spki-list=" + spki;
    if (::geteuid() == 0) {
        script += " --no-sandbox"; // chromium refuses to run as root with its sandbox
    }
    script += " \"$@\"\n";
    const std::string wrapper = dir.write("browser.sh", script);
    std::filesystem::permissions(wrapper, std::filesystem::perms::owner_all);

    // Folders without applications or default-application lists: no desktop file answers for
    // https, so xdg-open falls back to BROWSER.
    const std::string empty = dir.path() + "xdg/";
    std::filesystem::create_directories(empty);
    const std::pair<const char*, std::optional<std::string>> variables[] = {
        {"BROWSER", wrapper},
        {"XDG_CURRENT_DESKTOP", std::nullopt},
        {"DESKTOP_SESSION", std::nullopt},
        {"KDE_FULL_SESSION", std::nullopt},
        {"GNOME_DESKTOP_SESSION_ID", std::nullopt},
        {"MATE_DESKTOP_SESSION_ID", std::nullopt},
        {"LXQT_SESSION_CONFIG", std::nullopt},
        {"XDG_CONFIG_HOME", empty},
        {"XDG_CONFIG_DIRS", empty},
        {"XDG_DATA_HOME", empty},
        {"XDG_DATA_DIRS", empty},
    };
    for (const auto& [name, value] : variables) {
        // Each variable gets its former value back when its entry is destroyed, which happens
        // before dir is removed, as members die in reverse order.
        environment.push_back(std::make_unique<ScopedEnv>(name, value));
    }
}

HeadlessBrowser::~HeadlessBrowser() {
    end();
}

bool HeadlessBrowser::hasStarted() const {
    // The shell creates the file before echo fills it, so an empty file still counts as not
    // started.
    return std::filesystem::exists(pidFile) && !readFile(pidFile).empty();
}

bool HeadlessBrowser::end() {
    if (!hasStarted()) {
        return true;
    }
    const pid_t browser = std::stoi(readFile(pidFile));
    // Without the file a later call, such as the destructor's, returns true at once and signals no
    // process id that may by then belong to another program.
    std::filesystem::remove(pidFile);
    ::kill(browser, SIGTERM);
    // Signal 0 delivers nothing; it only asks whether the process id still exists.
    return eventually([&] { return ::kill(browser, 0) != 0; });
}

} // namespace test
