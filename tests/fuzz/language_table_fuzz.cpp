// Language-table files of any content, UTF-16LE with its BOM and UTF-8 without: the section's
// entries, and the same text read the same in both encodings.
#include "FuzzCheck.h"
#include "core/codec/TextEncoding.h"
#include "core/lang/ProfileReader.h"

#include <fuzzer/FuzzedDataProvider.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string section = in.ConsumeBool() ? "language" : in.ConsumeRandomLengthString(12);
    const std::string key = in.ConsumeRandomLengthString(24);
    const std::string file = in.ConsumeRemainingBytesAsString();

    // The bytes as they are (a BOM among them or not), and with a BOM in front.
    const ProfileSection raw = ProfileSection::Parse(file, section);
    const ProfileSection withBom = ProfileSection::Parse("\xFF\xFE" + file, section);
    for (const ProfileSection* s : {&raw, &withBom})
        if (const auto v = s->Find(key))
            FUZZ_CHECK(Utf8Length(*v) <= kProfileValueCap);

    // A well-formed UTF-8 text and its UTF-16LE form give the same entries.
    if (FromDeviceText(file) == file) {
        const std::string utf16 = "\xFF\xFE" + Utf8ToUtf16Le(file);
        FUZZ_CHECK(Utf16LeToUtf8(reinterpret_cast<const unsigned char*>(utf16.data()) + 2,
                                 utf16.size() - 2) == file);
        const ProfileSection wide = ProfileSection::Parse(utf16, section);
        FUZZ_CHECK(wide.size() == raw.size());
        FUZZ_CHECK(wide.Find(key) == raw.Find(key));
    }
    return 0;
}
