// The current language, its table file in the private temporary folder, and text lookup.
//
// One process-wide instance serves the wizard through the free functions below; tests build
// their own with an injected temporary folder and resource lookup.
#pragma once

#include "core/lang/ProfileReader.h"
#include "core/platform/EmbeddedResources.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

class LanguageTables {
public:
    using TempDirFn = std::function<std::string()>;
    using ResourceFn = std::function<EmbeddedResource(int id)>;

    // Defaults: the private per-user temporary folder and the tables built into the program.
    LanguageTables(TempDirFn tempDir = {}, ResourceFn resource = {});

    // Writes the table of `index` (English for any index outside 0..21) to the temporary folder
    // and remembers the folder. False, with nothing changed, when the table is not built in;
    // false too when the folder or the file cannot be written.
    bool WriteLanguageTable(int index);

    // Looks `key` up in the current language's table (def when missing), then replaces "{0}"
    // ... "{3}" in order by the non-empty arguments and finally every "@@" by "880X". UTF-8.
    std::string GetText(std::string_view key, std::string_view def, std::string_view a0 = {},
                        std::string_view a1 = {}, std::string_view a2 = {},
                        std::string_view a3 = {}) const;

    int CurrentLanguage() const { return current_.load(std::memory_order_relaxed); }
    void SetCurrentLanguage(int index) { current_.store(index, std::memory_order_relaxed); }
    std::string RememberedFolder() const;

    // Either re-read the file on every lookup (as designed) or keep the parsed table and re-read
    // only when the file's identity, size or modification time changed. Same results.
    void SetCaching(bool on) { caching_ = on; }

private:
    std::string Lookup(const std::string& path, std::string_view key, std::string_view def) const;

    TempDirFn tempDir_;
    ResourceFn resource_;
    std::atomic<int> current_{0};
    mutable std::mutex mutex_; // guards folder_ and the cache
    std::string folder_;
    bool caching_ = true;

    struct Cache {
        std::string path;
        unsigned long long dev = 0, ino = 0, size = 0;
        long long mtimeNs = 0;
        bool valid = false;
        ProfileSection section;
    };
    mutable Cache cache_;
};

// Replaces the placeholders of a looked-up text as GetText does.
std::string SubstituteText(std::string text, std::string_view a0, std::string_view a1,
                           std::string_view a2, std::string_view a3);

// The process-wide tables and their shortcuts.
LanguageTables& Lang();
bool WriteLanguageTable(int index);
std::string GetText(std::string_view key, std::string_view def, std::string_view a0 = {},
                    std::string_view a1 = {}, std::string_view a2 = {}, std::string_view a3 = {});
int CurrentLanguage();
void SetCurrentLanguage(int index);
std::string GetLanguageCode();
int GetTimeZoneLanguage();
