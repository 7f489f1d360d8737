// Writes the FINISH shortcut the way the summary page does, into the desktop and data folders
// of the environment, and prints the entry's path and the link it opens.
//   write_shortcut ACCESS PORTAL_HOST DEVICE_NUMBER LOCAL_LINK RECORDER_ADDRESS
#include "core/platform/DesktopFolder.h"
#include "core/platform/IconFile.h"
#include "core/setup/DesktopShortcut.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s ACCESS PORTAL NUMBER LOCAL_LINK RECORDER\n", argv[0]);
        return 2;
    }
    HostCloudValues cloud;
    cloud.access = argv[1];
    cloud.portalHost = argv[2];
    cloud.deviceNumber = argv[3];
    cloud.localLink = argv[4];
    const HandOffShortcut shortcut =
        WriteHandOffShortcut(cloud, RecorderWebLink(argv[5], 80), UserDesktopFolder(),
                             UserDataFolder(), "com.skarvel.Wizard");
    if (!shortcut.written) {
        std::fprintf(stderr, "%s\n", shortcut.error.c_str());
        return 1;
    }
    std::printf("%s\n%s\n", shortcut.path.c_str(), shortcut.link.c_str());
    return 0;
}
