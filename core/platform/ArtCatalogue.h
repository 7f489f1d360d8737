// The artwork table: which file holds the picture of each resource number, and its size in
// logical pixels. Read from the CSV file `id,name,file,width,height,description` that lives
// beside the pictures.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ArtEntry {
    int id = 0;
    std::string name; // a short symbolic name, e.g. "IDB_HOME_BG"
    std::string file; // relative to the artwork folder
    int width = 0;    // logical pixels
    int height = 0;
};

struct ArtCatalogue {
    std::vector<ArtEntry> entries;
    std::vector<std::string> problems; // one line per row that was refused, with its line number

    const ArtEntry* Find(int id) const;
    const ArtEntry* FindByName(std::string_view name) const;
};

// Parses the table. The header line is required; fields may be quoted ("" inside quotes is a
// quote); blank lines are skipped. A row is refused (and named in `problems`) when its id is
// not a positive number, the id repeats, the size is not positive, or the file is empty,
// absolute or climbs out of the folder with "..".
ArtCatalogue ParseArtCatalogue(std::string_view csv);
