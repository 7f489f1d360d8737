// The hand-off shortcut built from what the recorder and the cloud report: the link it opens,
// its file name and the desktop entry that carries it, for values of any content.
#include "FuzzCheck.h"
#include "core/setup/DesktopShortcut.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cctype>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    HostCloudValues cloud;
    cloud.access = in.ConsumeBool() ? "1" : in.ConsumeRandomLengthString(3);
    cloud.portalHost = in.ConsumeRandomLengthString(80);
    cloud.deviceNumber = in.ConsumeRandomLengthString(40);
    cloud.localLink = in.ConsumeRandomLengthString(120);
    const std::string icon = in.ConsumeRandomLengthString(60);
    const bool recorderKnown = in.ConsumeBool();
    const std::string link = in.ConsumeRemainingBytesAsString();

    if (IsSafeWebLink(link)) {
        std::string head = link.substr(0, 8);
        std::transform(head.begin(), head.end(), head.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        FUZZ_CHECK(head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0);
        for (const char c : link)
            FUZZ_CHECK(static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x7F &&
                       std::string_view("\"'\\$`<>{}|^").find(c) == std::string_view::npos);
    }

    const std::string recorder = recorderKnown ? "http://10.77.0.10/" : link;
    const ShortcutChoice choice = ChooseShortcut(cloud, recorder);
    FUZZ_CHECK(IsSafeWebLink(choice.link));
    const std::string& file = choice.fileName;
    FUZZ_CHECK(file.rfind("KVR-880X", 0) == 0 && file.ends_with(".desktop"));
    FUZZ_CHECK(file.find('/') == std::string::npos && file.find('\0') == std::string::npos);
    FUZZ_CHECK(file.find("..") == std::string::npos);

    // Whatever the values, the entry has its fixed lines and no more: nothing can add a second
    // Exec= line or a group. The Exec line opens the link in double quotes with "%" doubled.
    std::string quoted = "\"";
    for (const char c : choice.link)
        quoted += c == '%' ? std::string("%%") : std::string(1, c);
    quoted += "\"";
    FUZZ_CHECK(QuotedExecArgument(choice.link) == quoted);
    for (const std::string& name : {std::string("KVR-880X"), link}) {
        const std::string text = DesktopEntryText(name, choice.link, icon);
        const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
        FUZZ_CHECK(lines == (icon.empty() ? 5u : 6u));
        FUZZ_CHECK(text.find("\nExec=xdg-open " + quoted + "\n") != std::string::npos);
        FUZZ_CHECK(text.find("\nExec") == text.rfind("\nExec"));
    }
    return 0;
}
