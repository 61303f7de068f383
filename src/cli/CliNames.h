#pragma once

#include "CliOptions.h"

#include <cstdint>
#include <string>

namespace gridora::cli {

// What an output name template can name about one painting.
struct PaintingNameFields
{
    std::uint32_t seed = 0;   // {seed}: the generator state the painting started from
    std::uint64_t n = 1;      // {n}: its place in the run's list of seeds, from 1
    std::string type;         // {type}: 1, 2 or truchet
    int width = 0;            // {width}, {height}: its size in pixels
    int height = 0;
};

// Why `name` is no output name template (a "{" without a known field and "}"); empty
// when it is one. Text outside the braces is kept as it is.
std::string nameTemplateError(const std::string& name);
// Whether the template names the painting itself ({seed} or {n}), so that every painting
// of a batch gets a file of its own.
bool namesEachPainting(const std::string& name);
// The name with every field filled in.
std::string fillNameTemplate(const std::string& name, const PaintingNameFields& fields);
// The options with every output file name (forEachOutputFile) filled in.
CliOptions withPaintingNames(CliOptions options, const PaintingNameFields& fields);

} // namespace gridora::cli
