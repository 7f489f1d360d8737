#include "tools/skarvel-cli/CliSearch.h"

#include <chrono>
#include <thread>

bool RunSearchToEnd(CDeviceSearch& search) {
    if (search.StartSearch() != SEARCH_RUNNING)
        return false;
    // Same budget as the selection page: 70 polls of 100 ms.
    for (int i = 0; i < 70 && search.State() == SEARCH_RUNNING; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return search.State() == SEARCH_DONE;
}
