// Finding an item of a long list by typing its first letters, as list boxes do: keys typed within
// a second of each other add up to one prefix; a single key repeated steps through the items
// starting with it. Items are matched without regard to letter case, on their whole text and on
// what follows a leading "(...)" (a time zone's offset), so "ber" finds "(GMT+01:00) Berlin".
#pragma once

#include <QElapsedTimer>
#include <QString>

#include <functional>

class TypeAhead {
public:
    // Takes one key's text; returns the item to move to, or -1 when none matches (or the key
    // types nothing). `current` is the item shown now (-1 for none).
    int Key(const QString& keyText, int count, int current,
            const std::function<QString(int)>& textAt);

private:
    static bool Matches(const QString& item, const QString& prefix);

    QString typed_;
    QElapsedTimer since_;
};
