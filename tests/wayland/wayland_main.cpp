// One QApplication for the Wayland tests, on the compositor with_weston.sh started. With
// WAYLAND_DEBUG=client the protocol log goes to $XDG_RUNTIME_DIR/wayland-client.log, where the
// tests read which requests reached the compositor.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (std::getenv("WAYLAND_DEBUG") && runtime) {
        const std::string log = std::string(runtime) + "/wayland-client.log";
        if (!std::freopen(log.c_str(), "w", stderr))
            return 1;
        std::setvbuf(stderr, nullptr, _IONBF, 0);
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
