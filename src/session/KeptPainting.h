#pragma once

#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"
#include "session/KeyedFile.h"
#include "storage/FileResult.h"

#include <cstdint>
#include <string>

namespace gridora {

// A painting kept so that it comes back exactly: its picture, its area table (slots
// 1..AreaCount with rectangles, sizes and colours), its type and seed, and every control
// value as it was.
struct KeptPainting
{
    enum class Source
    {
        Seed,     // an unedited generated painting: the generator paints it again
        Project,  // anything else: the project text of its table
    };

    Source source = Source::Seed;
    ControlValues values;    // all of them, the size of the next painting included
    std::uint8_t type = 1;   // Painting::type
    std::uint32_t seed = 0;  // Painting::seed
    std::string project;     // Project: the project text of the table
    // Project: the picture as PNG when the table does not redraw it exactly (edits made
    // under other control values, areas hidden under others); empty otherwise.
    std::string picture;
    Colour32 pen = OpaqueAlpha;  // with a picture: the outline pen it was left with

    friend bool operator==(const KeptPainting&, const KeptPainting&) = default;
};

// An unedited generated painting: `madeWith` are the values its generator ran with (its
// type and its size in paintWidth x paintHeight), `seed` the Painting::seed it recorded.
// Only valid while the painting is exactly what the generator made: no edit, no
// re-colouring.
KeptPainting keepGenerated(const ControlValues& madeWith, std::uint32_t seed);

// Any painting from its tables: `tables` may be a tablesCopy (its picture is not read)
// and `values` are the controls that belong to it. `picture` is the painting's picture:
// when a redraw of the tables does not give it exactly, it is kept as well. Pass nullptr
// only when the picture is known to be that redraw. Safe on a worker thread as long as
// nobody changes the arguments meanwhile. Allocates a scratch painting and redraws.
KeptPainting keepTables(const Painting& tables, const ControlValues& values, const Bitmap32* picture);

// Replaces `painting` and `values` by the kept painting: the picture and the tables
// byte for byte, the values exactly. All or nothing: on failure returns "<label>:
// reason" and changes neither.
FileResult restoreKeptPainting(const KeptPainting& kept, const std::string& label, Painting& painting,
                               ControlValues& values);

// Adds the kept painting's fields and blocks to `file`.
void writeKeptPainting(const KeptPainting& kept, KeyedFile& file);
// Reads what writeKeptPainting wrote: every value present and readable, sizes and type
// in range. "<label>: reason" on failure, `kept` unchanged.
FileResult readKeptPainting(const KeyedFile& file, const std::string& label, KeptPainting& kept);

} // namespace gridora
