/*
 * Supplies the wizard's translated text. WriteLanguageTable copies the chosen language's built-in
 * table into a temporary folder and remembers that folder. GetText then reads keys from the
 * current language's file in that folder and fills in placeholders. Lookup either re-parses the
 * file on every call or keeps one parsed section, reusing it until the file's path, device, inode,
 * size or nanosecond modification time changes. A mutex guards the remembered folder and that
 * cache, while the current language index is a separate relaxed atomic; Lang() holds the
 * process-wide instance the free functions forward to.
 */
#include "core/lang/LanguageTables.h"

#include "core/lang/Languages.h"
#include "core/platform/PrivateTempDir.h"
#include "core/codec/TextEncoding.h"

#include <cstdio>

#include <sys/stat.h>

namespace {
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Resuming after the inserted text stops a replacement that itself contains `from` from
        // being matched again, which would otherwise loop without end.
        pos += to.size();
    }
}
} // namespace

std::string SubstituteText(std::string text, std::string_view a0, std::string_view a1,
                           std::string_view a2, std::string_view a3) {
    // Sequential on purpose: an argument that carries "{1}" or "@@" is substituted again.
    const std::string_view args[4] = {a0, a1, a2, a3};
    static constexpr std::string_view kMarks[4] = {"{0}", "{1}", "{2}", "{3}"};
    // An empty argument is skipped, so its mark stays in the text as written: with a0 "A" and a1
    // empty, "{0}-{1}" becomes "A-{1}".
    for (int i = 0; i < 4; ++i)
        if (!args[i].empty())
            ReplaceAll(text, kMarks[i], args[i]);
    // Because this runs after the arguments, an "@@" brought in by an argument is replaced as
    // well.
    ReplaceAll(text, "@@", "880X");
    return text;
}

// An empty function in either argument falls back to the built-in default.
LanguageTables::LanguageTables(TempDirFn tempDir, ResourceFn resource)
    : tempDir_(tempDir ? std::move(tempDir) : TempDirFn([] { return PrivateTempDir(); })),
      resource_(resource ? std::move(resource)
                         : ResourceFn([](int id) { return FindEmbeddedResource("INI", id); })) {}

bool LanguageTables::WriteLanguageTable(int index) {
    const LanguageInfo& lang = LanguageAt(index);
    const EmbeddedResource res = resource_(lang.resourceId);
    if (!res)
        return false;
    // Both early returns leave folder_ and the cache untouched. From here on the folder is
    // remembered even if the file write below fails.
    const std::string folder = tempDir_();
    if (folder.empty())
        return false;
    {
        std::lock_guard lock(mutex_);
        folder_ = folder;
        cache_.valid = false; // a rewrite within one clock tick must not serve the old table
    }
    return WritePrivateFile(folder, lang.fileName, res.data, res.size);
}

std::string LanguageTables::RememberedFolder() const {
    std::lock_guard lock(mutex_);
    return folder_;
}

std::string LanguageTables::GetText(std::string_view key, std::string_view def,
                                    std::string_view a0, std::string_view a1,
                                    std::string_view a2, std::string_view a3) const {
    // Before any table was written the path is the bare file name, which normally does not
    // exist, so every lookup gives its default.
    const std::string path = RememberedFolder() + LanguageAt(CurrentLanguage()).fileName;
    return SubstituteText(Lookup(path, key, def), a0, a1, a2, a3);
}

std::string LanguageTables::Lookup(const std::string& path, std::string_view key,
                                   std::string_view def) const {
    // With caching off, every lookup opens and parses the whole file again through
    // ReadProfileString.
    if (!caching_)
        return ReadProfileString(path, "language", key, def);

    struct stat st {};
    // A file that cannot be stat'ed takes the uncached way through ReadProfileString.
    if (stat(path.c_str(), &st) != 0)
        return ReadProfileString(path, "language", key, def);
    // The lock stays held through reading and parsing, so concurrent lookups wait and never see a
    // half-built cache.
    std::lock_guard lock(mutex_);
    const long long mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL +
                              st.st_mtim.tv_nsec;
    if (!cache_.valid || cache_.path != path || cache_.dev != st.st_dev ||
        cache_.ino != st.st_ino || cache_.size != static_cast<unsigned long long>(st.st_size) ||
        cache_.mtimeNs != mtimeNs) {
        std::string bytes;
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            char buf[8192];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
                bytes.append(buf, n);
            std::fclose(f);
        } else {
            // An unreadable file gives the default and leaves the cache as it was.
            return std::string(Utf8Prefix(def, kProfileValueCap));
        }
        cache_ = Cache{path, static_cast<unsigned long long>(st.st_dev),
                       static_cast<unsigned long long>(st.st_ino),
                       static_cast<unsigned long long>(st.st_size), mtimeNs, true,
                       ProfileSection::Parse(bytes, "language")};
    }
    auto value = cache_.section.Find(key);
    return value ? *value : std::string(Utf8Prefix(def, kProfileValueCap));
}

LanguageTables& Lang() {
    // A function-local static is built on first use, and C++ makes that first construction
    // thread-safe.
    static LanguageTables tables;
    return tables;
}

bool WriteLanguageTable(int index) { return Lang().WriteLanguageTable(index); }

std::string GetText(std::string_view key, std::string_view def, std::string_view a0,
                    std::string_view a1, std::string_view a2, std::string_view a3) {
    return Lang().GetText(key, def, a0, a1, a2, a3);
}

int CurrentLanguage() { return Lang().CurrentLanguage(); }
void SetCurrentLanguage(int index) { Lang().SetCurrentLanguage(index); }
// Both read the row of the current index through LanguageAt, so an out-of-range index set earlier
// yields English values.
std::string GetLanguageCode() { return LanguageAt(CurrentLanguage()).code; }
int GetTimeZoneLanguage() { return LanguageAt(CurrentLanguage()).timeZoneLanguage; }
