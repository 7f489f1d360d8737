// Text from a device made safe to print on a terminal: nothing in it can move the cursor,
// change colours or retitle the window. Escaped as \xNN: C0 control bytes, DEL, the C1
// controls in their UTF-8 form (U+0080..U+009F, e.g. the one-byte CSI) and bytes that are not
// valid UTF-8; the bidirectional marks, embeddings, overrides and isolates (U+061C, U+200E,
// U+200F, U+202A..U+202E, U+2066..U+2069) become \uNNNN, so no name can reorder the line it
// stands in; a backslash becomes "\\" so that escaped and real text stay apart. Other valid
// UTF-8 (accented and CJK names) passes unchanged. Every command prints device text through
// this, and only through this.
#pragma once

#include <string>
#include <string_view>

enum class TerminalLines {
    kEscape, // one-line fields: line feed, carriage return and tab are escaped too
    kKeep,   // text bodies: line feed, tab and CR LF pairs pass; a lone CR is escaped
};

// Escapes the whole of `text`.
std::string EscapeForTerminal(std::string_view text, TerminalLines lines = TerminalLines::kEscape);

// For text that arrives in pieces: appends the escaped form of `text` to `out` and returns how
// many bytes were used. While `more` is set, a UTF-8 sequence or CR LF pair cut by the end of
// the piece is left unused; the caller puts it in front of the next piece.
size_t EscapeForTerminal(std::string_view text, TerminalLines lines, bool more, std::string& out);
