/*
 * Checks two joins for translated text. ErrorLine puts a language's error word before a message.
 * LabelLike gives a label the same colon ending as another label from the same language. The cases
 * expect a word that already ends in a colon to keep its own form. A bare word gets ": ", except
 * for some scripts, which get a different separator with no space. An empty word leaves the
 * message alone.
 */
#include "core/lang/ErrorLine.h"

#include <gtest/gtest.h>

TEST(ErrorLine, OneColonWhateverTheTableGives) {
    struct Case {
        const char* word;
        const char* expected;
    } cases[] = {
        {"Error", "Error: Must be 6-31"},
        {"Fehler:", "Fehler: Must be 6-31"},
        {"Erreur :", "Erreur : Must be 6-31"},
        {"Fejl  ", "Fejl: Must be 6-31"},
        {"\xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC", "\xE3\x82\xA8\xE3\x83\xA9\xE3\x83\xBC\xEF\xBC\x9AMust be 6-31"},
        {"\xE9\x8C\xAF\xE8\xAA\xA4\xEF\xBC\x9A", "\xE9\x8C\xAF\xE8\xAA\xA4\xEF\xBC\x9AMust be 6-31"},
        {"\xCE\xA3\xCF\x86\xCE\xAC\xCE\xBB\xCE\xBC\xCE\xB1", "\xCE\xA3\xCF\x86\xCE\xAC\xCE\xBB\xCE\xBC\xCE\xB1: Must be 6-31"},
        {"", "Must be 6-31"},
        {"bad\xE3\x82", "bad\xE3\x82: Must be 6-31"}, // a cut character is not taken for CJK
    };
    // Trailing spaces are dropped before the colon is added, so "Fejl  " gives "Fejl: ". A word
    // whose last UTF-8 character is cut off is joined like a Latin word.
    for (const Case& c : cases)
        EXPECT_EQ(ErrorLine(c.word, "Must be 6-31"), c.expected) << c.word;
}

TEST(ErrorLine, LabelsTakeTheColonOfTheLanguagesOtherLabels) {
    struct Case {
        const char* label;
        const char* sample;
        const char* expected;
    } cases[] = {
        {"First Name", "Password:", "First Name:"},
        {"Vorname", "Passwort:", "Vorname:"},
        {"Pr\xC3\xA9nom", "Mot de passe :", "Pr\xC3\xA9nom :"},
        {"Nom", "Mot de passe\xC2\xA0:", "Nom\xC2\xA0:"},
        {"\xE5\x90\x8D\xE5\xAD\x97", "\xE5\xAF\x86\xE7\xA0\x81\xEF\xBC\x9A",
         "\xE5\x90\x8D\xE5\xAD\x97\xEF\xBC\x9A"},
        {"Last Name:", "Password:", "Last Name:"}, // a table that already has it
        {"\xE5\xA7\x93\xEF\xBC\x9A", "\xE5\xAF\x86\xE7\xA0\x81\xEF\xBC\x9A",
         "\xE5\xA7\x93\xEF\xBC\x9A"},
        {"Etunimi ", "Salasana", "Etunimi"}, // a language without colons stays without
        {"", "Password:", ""},
    };
    // LabelLike copies whatever ending the sample has, including any separator before the colon,
    // and leaves a label alone if it already has that ending. When the sample has no colon, it
    // only trims the label's trailing space; an empty label stays empty.
    for (const Case& c : cases)
        EXPECT_EQ(LabelLike(c.label, c.sample), c.expected) << c.label << " / " << c.sample;
}
