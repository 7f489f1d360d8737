// skarvel-cli's argument lists of any content (split at NUL bytes into arguments): what every
// recorder command and `get` read from them before anything is sent.
#include "FuzzCheck.h"
#include "tools/skarvel-cli/GetArguments.h"
#include "tools/skarvel-cli/RecorderArguments.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string current;
    for (size_t i = 0; i < size && args.size() < 64; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (!current.empty())
        args.push_back(current);
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    argv.push_back(nullptr); // as main's argv ends
    const int argc = static_cast<int>(args.size());

    RecorderArguments rec;
    std::string why;
    if (SplitRecorderArguments(argc, argv.data(), rec, why)) {
        FUZZ_CHECK(rec.port >= -1 && rec.port <= 65535);
        // Every argument is one of the four, an option kept in order, or --port and its value.
        const size_t used = 4 + rec.options.size() + (rec.port >= 0 ? 2 : 0);
        FUZZ_CHECK(used <= args.size());
        FUZZ_CHECK(rec.address == args[0] || args[0] == "--port");
    } else {
        FUZZ_CHECK(!why.empty());
    }

    GetArguments get;
    why.clear();
    if (ParseGetArguments(argc, argv.data(), get, why)) {
        FUZZ_CHECK(get.port >= 0 && get.port <= 65535);
        FUZZ_CHECK(get.timeoutMs >= 0 && get.timeoutMs <= 600000);
        FUZZ_CHECK(get.host.rfind("--", 0) != 0 && get.target.rfind("--", 0) != 0);
    } else {
        FUZZ_CHECK(!why.empty());
    }
    return 0;
}
