// Files the command line writes (pictures, reports): the bytes go into a new file of our own
// (mkstemp beside the target, mode 0600, synced), which is then renamed over the target and the
// folder synced. Nothing is written through a name someone else prepared (a planted "<name>.tmp"
// file or FIFO is never opened), and a reader never sees half a file. Two writers of one target
// each write a whole file; the one that renames last is what stays.
#pragma once

#include <string>
#include <string_view>

// False with `error` (naming the file, never the bytes) when any step fails; no file is left.
bool WriteFreshFile(const std::string& path, std::string_view bytes, std::string& error);
