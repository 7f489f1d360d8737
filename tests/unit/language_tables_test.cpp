/*
 * Tests LanguageTables, which writes a language table from an embedded resource into a folder as a
 * file such as EN.ini and answers GetText lookups from that file. It also tests the language list,
 * PrivateTempDir and the built-in English table. The parameterised fixture gives each test a fresh
 * folder and a resource map the test can change. It runs every test twice, with caching on and
 * off, so both modes must give the same answers. A test calls WriteLanguageTable before looking up
 * text, and a lookup with no table file to read returns the default passed in.
 */
#include "core/lang/LanguageTables.h"
#include "core/lang/Languages.h"
#include "core/platform/EmbeddedResources.h"
#include "core/platform/PrivateTempDir.h"
#include "core/codec/TextEncoding.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// A table file as the wizard ships them: UTF-16LE, BOM, CRLF.
std::string MakeTable(const std::string& utf8Body) {
    // Each LF gets a CR put before it, so a\nb becomes a\r\nb; a body already holding CR LF would
    // come out as CR CR LF, so the bodies here use bare LF.
    std::string crlf;
    for (char c : utf8Body) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    // The mark is added as raw bytes after the conversion, so it does not pass through
    // Utf8ToUtf16Le.
    return std::string("\xFF\xFE") + Utf8ToUtf16Le(crlf);
}

// Each entry exercises one lookup rule tested below: case-blind keys, blank trimming, an empty
// value, positional placeholders, a repeated @@, and a key that sits under another section.
const std::string kEnTable = MakeTable("[language]\n"
                                       "about_01=About @@ Setup Wizard\n"
                                       "nvrpwd_04=Passwords do not match\n"
                                       "Next  =  Next  \n"
                                       "Empty=\n"
                                       "Args={0} and {1}, {2}/{3}\n"
                                       "Twice=@@ and @@\n"
                                       "[other]\n"
                                       "Outside=not in the section\n");
// Stored under the resource id that the language list gives index 21.
const std::string kJpTable = MakeTable("[language]\nNext=次へ\nabout_01=@@ について\n");

class LanguageFixture : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // The counter together with the process id gives every test and parameter variant its own
        // folder, and any leftover folder of that name is removed first.
        static int counter = 0;
        dir_ = (fs::temp_directory_path() /
                ("skarvel-lang-" + std::to_string(getpid()) + "-" + std::to_string(++counter)))
                   .string();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // These are the ids WriteLanguageTable asks for: 3153 is what index 0 reads, as the
        // English tests show, and 3174 is the id for index 21.
        resources_[3153] = kEnTable;
        resources_[3174] = kJpTable;
        // The folder callback returns the path with a trailing slash. The resource callback
        // returns an empty EmbeddedResource for any id not in the map, which is how a language
        // without a table is made. Both lambdas capture this, and tables_ is a member, so the
        // fixture outlives them.
        tables_ = std::make_unique<LanguageTables>(
            [this] { return dir_ + "/"; },
            [this](int id) -> EmbeddedResource {
                auto it = resources_.find(id);
                if (it == resources_.end())
                    return {};
                return {reinterpret_cast<const unsigned char*>(it->second.data()),
                        it->second.size()};
            });
        // true turns caching on; the instantiation at the end runs each test in both modes.
        tables_->SetCaching(GetParam());
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string dir_;
    std::map<int, std::string> resources_;
    std::unique_ptr<LanguageTables> tables_;
};

// With the English table written, keys compare case-blind and with blanks trimmed on both sides. A
// present but empty value is returned instead of the default. @@ becomes 880X both in found text
// and in the default, every occurrence of it is replaced, and keys under [other] are not seen.
TEST_P(LanguageFixture, LookupFollowsTheProfileReaderRules) {
    ASSERT_TRUE(tables_->WriteLanguageTable(0));
    LanguageTables& t = *tables_;
    EXPECT_EQ(t.GetText("about_01", "x"), "About 880X Setup Wizard");
    EXPECT_EQ(t.GetText("ABOUT_01", "x"), "About 880X Setup Wizard");
    EXPECT_EQ(t.GetText("nvrpwd_04 ", "x"), "Passwords do not match"); // trailing blank
    EXPECT_EQ(t.GetText("  Next", "x"), "Next");                       // blanks trimmed both sides
    EXPECT_EQ(t.GetText("Empty", "default"), "");                      // present but empty
    EXPECT_EQ(t.GetText("Missing", "Fallback @@"), "Fallback 880X");   // default, substituted
    EXPECT_EQ(t.GetText("Outside", "dflt"), "dflt");                   // other section
    EXPECT_EQ(t.GetText("Twice", ""), "880X and 880X");
}

TEST_P(LanguageFixture, SubstitutionIsSequential) {
    ASSERT_TRUE(tables_->WriteLanguageTable(0));
    // Placeholders are replaced one after another over the whole text. With the arguments {1}@@
    // and B, replacing {0} gives {1}@@ and {1}, {2}/{3}. Both {1} then become B, and finally @@
    // becomes 880X.
    EXPECT_EQ(tables_->GetText("Args", "", "A", "B", "C", "D"), "A and B, C/D");
    // An argument carrying a later placeholder or "@@" is substituted again.
    EXPECT_EQ(tables_->GetText("Args", "", "{1}@@", "B"), "B880X and B, {2}/{3}");
    // Empty arguments leave their placeholder alone.
    EXPECT_EQ(tables_->GetText("Args", "", "", "B"), "{0} and B, {2}/{3}");
}

TEST_P(LanguageFixture, OutOfRangeIndexMeansEnglish) {
    // Indexes outside the list fall back to English: the file EN.ini, the code en and time-zone
    // language 4.
    for (int index : {22, 99, -1}) {
        tables_->SetCurrentLanguage(index);
        // SetCurrentLanguage picks the file that GetText reads, while WriteLanguageTable writes
        // the table for the index it is given, so both get the same index here.
        ASSERT_TRUE(tables_->WriteLanguageTable(index));
        EXPECT_EQ(tables_->GetText("Next", "x"), "Next");
        EXPECT_STREQ(LanguageAt(index).code, "en");
        EXPECT_EQ(LanguageAt(index).timeZoneLanguage, 4);
    }
    // All three writes land on the one EN.ini.
    EXPECT_TRUE(fs::exists(dir_ + "/EN.ini"));
}

TEST_P(LanguageFixture, SwitchingLanguageRewritesAndKeepsOldFile) {
    // Writing a new language leaves the previous language's file in the folder. GetText follows
    // the current language, not the newest file.
    tables_->SetCurrentLanguage(21);
    ASSERT_TRUE(tables_->WriteLanguageTable(21));
    EXPECT_EQ(tables_->GetText("Next", "x"), "次へ");
    tables_->SetCurrentLanguage(0);
    ASSERT_TRUE(tables_->WriteLanguageTable(0));
    EXPECT_EQ(tables_->GetText("Next", "x"), "Next");
    EXPECT_TRUE(fs::exists(dir_ + "/JP.ini"));
    EXPECT_TRUE(fs::exists(dir_ + "/EN.ini"));
}

TEST_P(LanguageFixture, MissingTableFailsAndKeepsWhatWasThere) {
    EXPECT_EQ(tables_->GetText("Next", "dflt"), "dflt"); // nothing written yet
    ASSERT_TRUE(tables_->WriteLanguageTable(0));
    // RememberedFolder is the folder of the last successful write, and a failed write must not
    // change it.
    const std::string folder = tables_->RememberedFolder();
    tables_->SetCurrentLanguage(1); // Portuguese: no table built in
    // Fails because the fixture has no resource for index 1.
    EXPECT_FALSE(tables_->WriteLanguageTable(1));
    EXPECT_EQ(tables_->RememberedFolder(), folder);
    EXPECT_EQ(tables_->GetText("Next", "dflt"), "dflt"); // no PT.ini: defaults
    // A PT.ini left from an earlier run is read.
    std::ofstream(dir_ + "/PT.ini", std::ios::binary) << MakeTable("[language]\nNext=Seguinte\n");
    // This holds with caching on as well, so a lookup that found no file is not remembered.
    EXPECT_EQ(tables_->GetText("Next", "dflt"), "Seguinte");
}

// With caching on, rewriting the file must drop what was read before, so the second lookup sees
// the new value.
TEST_P(LanguageFixture, RewrittenFileIsSeenAtOnce) {
    ASSERT_TRUE(tables_->WriteLanguageTable(0));
    EXPECT_EQ(tables_->GetText("Next", "x"), "Next");
    resources_[3153] = MakeTable("[language]\nNext=Onward\n");
    ASSERT_TRUE(tables_->WriteLanguageTable(0));
    EXPECT_EQ(tables_->GetText("Next", "x"), "Onward");
}

TEST_P(LanguageFixture, ASecondWizardNeverReadsAHalfWrittenTable) {
    // Two wizards of one user share the table folder. While one rewrites a table, the other
    // must keep finding the entries (the one looked up sits at the end of a long table), never
    // a cut-off file that would send it to the built-in defaults.
    std::string body = "[language]\n";
    // About 4000 lines of roughly 50 characters make a file of around 400 KB in UTF-16. That is
    // long enough for a read that overlaps a write to see a cut-off file, and Last sits after all
    // of those lines.
    for (int i = 0; i < 4000; ++i)
        body += "filler_" + std::to_string(i) + "=" + std::string(40, 'x') + "\n";
    resources_[3153] = MakeTable(body + "Last=found\n");
    ASSERT_TRUE(tables_->WriteLanguageTable(0));
    // A second LanguageTables shares the folder and the resources, as another wizard would; it
    // keeps the default caching and writes from its own thread while tables_ reads.
    LanguageTables other([this] { return dir_ + "/"; },
                         [this](int id) -> EmbeddedResource {
                             // at throws for an unknown id; only index 0 is written here.
                             const std::string& t = resources_.at(id);
                             return {reinterpret_cast<const unsigned char*>(t.data()), t.size()};
                         });
    std::atomic<bool> stop{false};
    // Rewrites EN.ini in a loop until the reader's 400 ms are over.
    std::thread writer([&] {
        while (!stop.load())
            ASSERT_TRUE(other.WriteLanguageTable(0));
    });
    int misses = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    while (std::chrono::steady_clock::now() < until)
        misses += tables_->GetText("Last", "default") != "found";
    stop = true;
    writer.join();
    EXPECT_EQ(misses, 0);
    // Nothing is left behind beside the tables.
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename(), "EN.ini");
}

TEST_P(LanguageFixture, LongTextsAreCutTo4095Characters) {
    // Long is 5000 ASCII characters. Wide is 5000 é, each of which takes two bytes in UTF-8, so it
    // is 10000 bytes.
    resources_[3153] = MakeTable("[language]\nLong=" + std::string(5000, 'x') + "\nWide=" +
                                 [] {
                                     std::string s;
                                     for (int i = 0; i < 5000; ++i)
                                         s += "é";
                                     return s;
                                 }() + "\n");
    ASSERT_TRUE(tables_->WriteLanguageTable(0));
    // For ASCII, 4095 characters are 4095 bytes.
    EXPECT_EQ(tables_->GetText("Long", "").size(), 4095u);
    // Measured with Utf8Length rather than size(), because the cut counts characters: the result
    // is 8190 bytes.
    EXPECT_EQ(Utf8Length(tables_->GetText("Wide", "")), 4095u);
}

TEST_P(LanguageFixture, WriteRefusesAPlantedLink) {
    // EN.ini is made a symbolic link to another file before the write. WriteLanguageTable must
    // return false and leave the linked file's content as it was.
    const std::string victim = dir_ + "/victim.txt";
    std::ofstream(victim) << "keep me";
    ASSERT_EQ(symlink(victim.c_str(), (dir_ + "/EN.ini").c_str()), 0);
    EXPECT_FALSE(tables_->WriteLanguageTable(0));
    std::ifstream in(victim);
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "keep me");
}

// ::testing::Bool() gives false and true, named Uncached and Cached.
INSTANTIATE_TEST_SUITE_P(ReadEveryTimeAndCached, LanguageFixture, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Cached" : "Uncached"; });

// PrivateTempDir returns a folder under the given base that ends in '/', has mode 0700 and is the
// same on repeated calls. Once that folder's mode is widened, it returns a different folder, again
// with mode 0700.
TEST(PrivateTempDir, IsPrivateAndAvoidsAForeignFolder) {
    const fs::path base = fs::temp_directory_path() / ("skarvel-base-" + std::to_string(getpid()));
    fs::remove_all(base);
    fs::create_directories(base);
    const std::string first = PrivateTempDir(base.string());
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.back(), '/');
    struct stat st {};
    ASSERT_EQ(stat(first.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(PrivateTempDir(base.string()), first); // stable within a user

    // Someone made the usual name group-writable (or a link): a fresh folder is used instead.
    chmod(first.c_str(), 0777);
    const std::string second = PrivateTempDir(base.string());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(second, first);
    ASSERT_EQ(stat(second.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    fs::remove_all(base);
}

TEST(BuiltInTables, EnglishTableIsWellFormedAndComplete) {
    // Reads the embedded English table directly, not through LanguageTables.
    const EmbeddedResource res = FindEmbeddedResource("INI", LanguageAt(0).resourceId);
    ASSERT_TRUE(res);
    const std::string_view bytes(reinterpret_cast<const char*>(res.data), res.size);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    const std::string text = Utf16LeToUtf8(res.data + 2, res.size - 2);
    // rfind from position 0 can only match at the start, so this checks that the text begins with
    // the section line.
    EXPECT_EQ(text.rfind("[language]\r\n", 0), 0u);
    size_t lines = 0;
    // Every LF must follow a CR. Because the text begins with [language]\r\n, the first LF is
    // never at position 0.
    for (size_t pos = 0; (pos = text.find('\n', pos)) != std::string::npos; ++pos) {
        ++lines;
        EXPECT_EQ(text[pos - 1], '\r') << "bare LF at byte " << pos;
    }
    EXPECT_EQ(lines, 253u); // the section line and 252 entries
    // Parse is given the raw bytes, byte-order mark included.
    const ProfileSection section = ProfileSection::Parse(bytes, "language");
    // "NEXT" and "Next" are one key to the case-blind reader; the first one wins.
    EXPECT_EQ(section.size(), 251u);
    EXPECT_EQ(section.Find("about_01").value_or(""), "About @@ Setup Wizard");
}

TEST(LanguageList, NamesAndCodesAreStoredExactly) {
    // The Russian name starts with Latin P, y, c, c; the Greek one with a Latin E.
    EXPECT_EQ(std::string(LanguageAt(2).displayName).substr(0, 4), "Pycc");
    EXPECT_EQ(std::string(LanguageAt(17).displayName).substr(0, 1), "E");
    EXPECT_EQ(std::string(LanguageAt(19).displayName), "Românâ");
    EXPECT_STREQ(LanguageAt(4).code, "zh_TW");
    EXPECT_EQ(LanguageAt(4).timeZoneLanguage, 23);
    EXPECT_EQ(LanguageAt(11).timeZoneLanguage, 0);
    EXPECT_STREQ(LanguageAt(9).fileName, "NL_BE.ini");
    // Ties the fixture's Japanese resource id to the language list.
    EXPECT_EQ(LanguageAt(21).resourceId, 3174);
}
} // namespace

// Uses a default-constructed LanguageTables, with no folder or resource callbacks from the test.
// Every language must write its table and carry each entry checked below.
TEST(BuiltInTables, EveryLanguageIsBuiltInAndLabelsItsButtons) {
    LanguageTables tables;
    for (int i = 0; i < kLanguageCount; ++i) {
        tables.SetCurrentLanguage(i);
        ASSERT_TRUE(tables.WriteLanguageTable(i)) << LanguageAt(i).fileName;
        EXPECT_FALSE(tables.GetText("Next", "").empty()) << LanguageAt(i).fileName;
        EXPECT_FALSE(tables.GetText("nvrpwd_07", "").empty()) << LanguageAt(i).fileName;
        if (i != kEnglish) { // English takes the program's own wording for this one
            EXPECT_FALSE(tables.GetText("nvrpwd_06", "").empty()) << LanguageAt(i).fileName;
        }
        const std::string welcome = tables.GetText("home_01", "");
        // The welcome text must contain 880X, whether written out or substituted for @@.
        EXPECT_NE(welcome.find("880X"), std::string::npos) << LanguageAt(i).fileName;
        // What the summary and the camera password pop-up ask for is built in for every
        // language, not left to the English fallback.
        EXPECT_FALSE(tables.GetText("Cameras", "").empty()) << LanguageAt(i).fileName;
        const std::string rule = tables.GetText("camsearch_09", "");
        // Every language's text for this key must contain the digits 30.
        EXPECT_NE(rule.find("30"), std::string::npos) << LanguageAt(i).fileName;
    }
}
