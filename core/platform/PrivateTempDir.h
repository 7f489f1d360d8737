// A temporary folder that only this user can write, for the language table files.
#pragma once

#include <string>
#include <string_view>

// Returns "<base>/skarvel-<uid>/" (with the trailing separator), creating it 0700. An existing
// entry of that name is used only if it is a real directory (not a link) owned by this user with
// no group/other access; otherwise a fresh mkdtemp folder is made beside it. `base` defaults to
// $TMPDIR or /tmp. Returns an empty string when no private folder can be had.
std::string PrivateTempDir(std::string_view base = {});

// Creates or truncates `path` with `mode` and writes `data`, never following a symbolic link at
// that name. True when every byte was written.
bool WriteFileNoFollow(const std::string& path, const void* data, size_t size, unsigned mode);

// Replaces `dir` + `name` by a 0600 file holding `data`, in one step: a reader sees the old
// content or the new, never part of it. A symbolic link (or anything but a file) planted at that
// name is refused and left alone. True when every byte was written and the file is in place.
bool WritePrivateFile(const std::string& dir, const std::string& name, const void* data,
                      size_t size);
