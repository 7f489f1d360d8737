// An error message line as the pages show it: the language's word for "Error" with a colon, then
// the message. Tables give the word with or without its colon ("Fehler:", "Erreur :", "Error",
// "エラー"); the line reads the same either way.
#pragma once

#include <string>
#include <string_view>

// UTF-8 in, UTF-8 out. A word that already ends in ':' or the full-width '：' keeps it; a word
// ending in a CJK character gets '：' with no blank after it; any other word gets ": ". An empty
// word leaves the message alone.
std::string ErrorLine(std::string_view errorWord, std::string_view message);

// A field label ended the way the language ends its other labels: `sample` is one of them
// ("Passwort:", "Mot de passe :", "密码："), and its colon (with a blank before it, or the
// full-width one) is put after `label` unless the label has one already. A sample without a
// colon leaves the label alone.
std::string LabelLike(std::string_view label, std::string_view sample);
