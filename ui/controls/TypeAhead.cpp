/*
 * Turns a stream of key presses into a list position. Key builds up a prefix from keys typed less
 * than a second apart, then searches the list from the current item onward, wrapping round.
 * Matches checks each item's text, and also the text after a leading bracketed part.
 */
#include "ui/controls/TypeAhead.h"

namespace {
constexpr qint64 kPauseMs = 1000;
}

bool TypeAhead::Matches(const QString& item, const QString& prefix) {
    if (item.startsWith(prefix, Qt::CaseInsensitive))
        return true;
    if (!item.startsWith(QLatin1Char('(')))
        return false;
    const qsizetype close = item.indexOf(QLatin1Char(')'));
    // For "(GMT+01:00) Berlin", the text after ')' trims to "Berlin", which matches "ber"; an item
    // with no ')' gives -1 and fails.
    return close > 0 && item.mid(close + 1).trimmed().startsWith(prefix, Qt::CaseInsensitive);
}

int TypeAhead::Key(const QString& keyText, int count, int current,
                   const std::function<QString(int)>& textAt) {
    if (keyText.isEmpty() || !keyText.at(0).isPrint() || count <= 0)
        return -1;
    if (!since_.isValid() || since_.elapsed() > kPauseMs)
        typed_.clear();
    since_.restart();
    typed_ += keyText;
    // One letter pressed again and again steps on to the next item with that letter.
    const bool repeated = typed_.size() > 1 && typed_.count(typed_.at(0)) == typed_.size();
    const QString prefix = repeated ? typed_.left(1) : typed_;
    // A first key or a repeated key searches from the next item; a longer prefix starts at the
    // current item so it stays selected if it still matches, and -1 becomes 0.
    const int start = typed_.size() == 1 || repeated ? current + 1 : std::max(current, 0);
    for (int i = 0; i < count; ++i) {
        // The modulo wraps the search: with 5 items, starting at 4, it checks 4, 0, 1, 2 and 3.
        const int index = (start + i) % count;
        if (Matches(textAt(index), prefix))
            return index;
    }
    return -1;
}
