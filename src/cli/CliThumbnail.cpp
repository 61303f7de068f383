/*
 * Parses the thumbnail options, checks how they are combined, supplies their usage lines and
 * writes the thumbnail. The caller's argument loop hands each argument to parseThumbnailOption,
 * which fills one ThumbnailRequest. thumbnailOptionsError then judges the gathered request.
 * writeThumbnail reads the project, paints it from its table in runs of rows, area-averages it
 * down and writes a PNG.
 */
#include "CliThumbnail.h"

#include "CliRun.h"

#include "painting/AreaAverage.h"
#include "painting/RowsAverage.h"
#include "painting/PaintedRows.h"
#include "session/PaintingDocument.h"
#include "storage/PictureWriters.h"

#include <charconv>

namespace gridora::cli {

std::optional<std::string> parseThumbnailOption(const std::vector<std::string>& args, std::size_t& i,
                                                ThumbnailRequest& into)
{
    const std::string& arg = args[i];
    if (arg == "--thumbnail") {
        // Both following arguments must exist and be non-empty. For example, with args
        // {"--thumbnail", "a"} and i = 0, i + 2 = 2 is not below size 2, so the call is refused.
        if (i + 2 >= args.size() || args[i + 1].empty() || args[i + 2].empty())
            return std::string("--thumbnail needs the project file and the PNG file to write");
        // i is left on the PNG argument, the last one consumed.
        into.project = args[++i];
        into.output = args[++i];
        return std::string();
    }
    if (arg == "--thumbnail-size") {
        // i advances only when a value follows; a missing value becomes empty and is refused
        // below.
        const std::string value = i + 1 < args.size() ? args[++i] : std::string();
        int size = 0;
        const char* end = value.data() + value.size();
        const auto parsed = std::from_chars(value.data(), end, size);
        // ptr != end refuses trailing text such as "256px". "0" or "3000" parse but fall outside
        // 1..2048.
        if (value.empty() || parsed.ec != std::errc() || parsed.ptr != end || size < ThumbnailSizeMin ||
            size > ThumbnailSizeMax)
            return "--thumbnail-size needs a number of pixels from " + std::to_string(ThumbnailSizeMin) + " to " +
                   std::to_string(ThumbnailSizeMax);
        into.size = size;
        return std::string();
    }
    // nullopt tells the caller that this argument belongs to some other option.
    return std::nullopt;
}

std::string thumbnailOptionsError(const ThumbnailRequest& request, bool otherOptions)
{
    // A size alone is incomplete, and a project with any other option is refused.
    if (request.size && !request.project)
        return "--thumbnail-size needs --thumbnail PROJECT OUT.png";
    if (request.project && otherOptions)
        return "--thumbnail writes only the thumbnail: it cannot be combined with other options but "
               "--thumbnail-size";
    return {};
}

std::string thumbnailUsage()
{
    return "  --thumbnail PROJECT OUT.png  write a file manager's thumbnail of a project: its picture\n"
           "                   fitted into the thumbnail size by area averaging (alone, or with\n"
           "                   --thumbnail-size)\n"
           "  --thumbnail-size N  the thumbnail's longer side at most N pixels (1..2048, default 256);\n"
           "                   a smaller picture keeps its own size\n";
}

int writeThumbnail(const ThumbnailRequest& request, std::ostream& err)
{
    // The project is read with the reader's limits (size, number of areas, file length),
    // keeping only its table: the picture is painted from it a run of rows at a time.
    PaintingDocument document;
    document.setPictureMode(PictureMode::FromTables);
    // The values start at the delivered defaults and are handed to readProject with the document.
    ControlValues values = deliveredDefaults();
    if (const FileResult read = document.readProject(*request.project, values); !read) {
        err << "gridora-cli: " << read.message << "; no thumbnail written\n";
        return ExitFileError;
    }
    const Painting& painting = document.painting();
    const PaintedRows rows(painting, values);
    const int side = request.size.value_or(ThumbnailDefaultSize);
    // The same side is used for both limits. A picture already within them keeps its own size:
    // with the default 256, a 100 x 50 picture stays 100 x 50.
    const FittedSize size = fittedSize(rows.width(), rows.height(), side, side);
    const Bitmap32 thumbnail = averagedRows(rows, size.width, size.height);
    // A failed PNG write is reported with the writer's own message.
    if (const FileResult written = writePng(thumbnail, *request.output); !written) {
        err << "gridora-cli: " << written.message << "\n";
        return ExitFileError;
    }
    return ExitOk;
}

} // namespace gridora::cli
