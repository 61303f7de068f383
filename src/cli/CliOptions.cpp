/*
 * Turns the command line into CliOptions and decides whether those options go together, and builds
 * the usage text. parseCliArguments reads the arguments in order and fails at once on a missing,
 * malformed or out-of-range value. An argument it does not know is offered to the thumbnail,
 * animation and plot parsers in turn. Once the loop ends, and unless help was asked, cross-option
 * checks run in a fixed order and the first message found becomes the outcome's error, which stays
 * empty on success.
 */
#include "CliOptions.h"

#include "CliNames.h"
#include "CliPlot.h"
#include "CliSameFile.h"

#include "painting/ControlValues.h"
#include "plates/BeadColours.h"
#include "session/PaintingLink.h"
#include "print/PrintGeometry.h"
#include "settings/SettingKeys.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace gridora::cli {

namespace {

// Whole number of type T with nothing else in the text: from_chars accepts no sign for unsigned
// types, no "+" and no spaces, and reports overflow as an error. "12a" stops at "a" and fails,
// "4294967296" overflows a uint32, and an empty text fails.
template <typename T>
bool parseWhole(const std::string& text, T& value)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

bool parseSize(const std::string& text, std::pair<int, int>& size)
{
    // The first "x" or "X" splits width from height: "800x600" gives (800, 600), while "800x600x2"
    // fails because "600x2" is no whole number.
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos)
        return false;
    int w = 0, h = 0;
    if (!parseWhole(text.substr(0, x), w) || !parseWhole(text.substr(x + 1), h))
        return false;
    if (w < 1 || h < 1 || w > limits::PaintSideMax || h > limits::PaintSideMax)
        return false;
    size = {w, h};
    return true;
}

// A decimal number (digits with an optional fraction) within [min, max].
bool parseLength(const std::string& text, double min, double max, double& value)
{
    // Both bounds are inclusive, so "--bleed 0" and "--bleed 25" are accepted.
    return parseDecimal(text, value) && value >= min && value <= max;
}

// "A-B" and "A" items separated by commas, each range with A <= B.
bool parseSeedRanges(const std::string& text, std::vector<std::pair<std::uint32_t, std::uint32_t>>& ranges)
{
    // Ranges are appended to what the vector already holds, so a repeated --seeds adds to the
    // list. "1-100,200" gives (1,100) and (200,200); an empty item, as in "1,,2" or a trailing
    // comma, fails because parseWhole rejects empty text.
    std::size_t at = 0;
    while (true) {
        const std::size_t comma = text.find(',', at);
        const std::string item = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        const std::size_t dash = item.find('-');
        std::uint32_t first = 0, last = 0;
        if (dash == std::string::npos) {
            // A single seed becomes the range from that seed to itself.
            if (!parseWhole(item, first))
                return false;
            last = first;
        } else if (!parseWhole(item.substr(0, dash), first) || !parseWhole(item.substr(dash + 1), last) ||
                   last < first) {
            return false;
        }
        ranges.emplace_back(first, last);
        if (comma == std::string::npos)
            return true;
        at = comma + 1;
    }
}

// "K/N" with 1 <= K <= N.
bool parseShard(const std::string& text, std::pair<unsigned, unsigned>& shard)
{
    // "2/8" gives (2, 8); "0/8" and "9/8" fail, and so does N of 0, since K must be at least 1.
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos)
        return false;
    unsigned k = 0, n = 0;
    if (!parseWhole(text.substr(0, slash), k) || !parseWhole(text.substr(slash + 1), n) || k < 1 || k > n)
        return false;
    shard = {k, n};
    return true;
}

// The extension keeps its dot and comes from the last dot of the file name, so "a.tar.PNG" gives
// ".png" and a name without a dot gives an empty string. The cast to unsigned char keeps tolower
// defined for bytes above 127.
std::string lowerExtension(const std::string& file)
{
    std::string ext = std::filesystem::path(file).extension().string();
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// Why the print options do not go together; empty when they do.
std::string printOptionsError(const CliOptions& o)
{
    // Without --print-pdF, a plotter file still uses --paper, --width-mm, --dpi and --margin, but
    // never the poster, overlap or bleed.
    if (!o.printPdf) {
        // A plotter file takes the paper, the size and the margin too.
        if (o.wantsPlot() && (o.poster || o.overlap || o.bleed))
            return "--poster, --overlap and --bleed need --print-pdf FILE.pdf";
        // With neither a PDF nor a plotter file, any layout option is an error.
        if (!o.wantsPlot() && (o.paper || o.poster || o.widthMm || o.dpi || o.overlap || o.bleed || o.margin))
            return "--paper, --poster, --width-mm, --dpi, --overlap, --bleed and --margin need --print-pdf FILE.pdf"
                   " (or --plot-svg or --hpgl)";
        return {};
    }
    // From here on --print-pdf is given, and each option counts as given when its optional holds a
    // value.
    if (o.paper && o.poster)
        return "--paper and --poster cannot be combined: a poster prints on sheets of its own paper";
    if (o.widthMm && o.dpi)
        return "--width-mm and --dpi cannot be combined: each sets the printed size";
    if (o.poster && !o.widthMm && !o.dpi)
        return "--poster needs the poster's size: --width-mm MM or --dpi N";
    if (o.overlap && !o.poster)
        return "--overlap needs --poster PAPER";
    // --bleed is accepted only on the print shop's page, that is, with neither --paper nor
    // --poster.
    if (o.bleed && (o.paper || o.poster))
        return "--bleed is for a print shop's page: it cannot be combined with --paper or --poster";
    // A margin alone with --print-pdf would apply to the print shop's page, so it is accepted only
    // when --paper, --poster or a plotter file uses it.
    if (o.margin && !o.paper && !o.poster && !o.wantsPlot())
        return "--margin needs --paper or --poster: a print shop's page has no margin";
    return {};
}

// Why the batch, manifest and label options do not go together; empty when they do.
std::string batchOptionsError(const CliOptions& o, bool seedGiven, bool linkGiven)
{
    // --count counts as given whenever its optional holds a value; parseCliArguments has already
    // rejected 0.
    if (!o.seedRanges.empty() && o.count)
        return "--seeds and --count cannot be combined: each gives the run's seeds";
    if (!o.seedRanges.empty() && seedGiven)
        return "--seeds gives every painting's seed: it cannot be combined with --seed (--count draws from --seed)";
    if (o.isBatch() && (linkGiven || o.readProject))
        return "--seeds and --count paint new paintings: they cannot be combined with --link or --read";
    if (!o.isBatch() && (o.shard || o.jobs))
        return "--shard and --jobs need a batch: --seeds A-B or --count N";
    if (o.resume && !o.manifest)
        return "--resume needs --manifest FILE: it skips the paintings the manifest holds";
    if (o.truchet && (o.labels || o.labelMask))
        return "--truchet paints no areas: it cannot be combined with --labels or --label-mask";
    std::string error;
    // Only the first error is kept. A name's template error is reported before the batch rule, so
    // for every name given, a batch with "art.png" fails while "art-{n}.png" passes.
    forEachOutputFile(o, [&](const std::string& file) {
        if (error.empty())
            error = nameTemplateError(file);
        if (error.empty() && o.isBatch() && !namesEachPainting(file))
            error = "in a batch every output name must hold {seed} or {n}, or the paintings overwrite each "
                    "other: \"" + file + "\"";
    });
    return error;
}

} // namespace

// The bead range ids are listed quoted and comma-separated, with the default one marked; the
// thumbnail and animation help is spliced in among the print and plot options.
std::string usageText()
{
    std::string ranges;
    for (const BeadRange& range : beadRanges())
        ranges += (ranges.empty() ? "" : ", ") + std::string("\"") + range.id + "\"" +
                  (range.id == DefaultBeadRange ? " (default)" : "");
    return "Usage: gridora-cli [options] --out FILE [--out FILE ...]\n"
           "Paints one painting, or many with --seeds or --count, and writes them.\n"
           "\n"
           "  --set KEY=VALUE  set a settings key (e.g. \"Pen width=6\", Type=1, \"Colour 1=C00000\");\n"
           "                   repeatable, applied in order\n"
           "  --plates         take the size from \"Baseplate\", \"Hor plates\" and \"Ver plates\"\n"
           "  --size WxH       paint exactly W x H pixels (1..13333 each)\n"
           "  --seed N         start the random generator at N (0..4294967295): same seed, same painting\n"
           "  --link URL       paint the painting of a web page's share link: its seed and settings\n"
           "                   (\"...?seed=11&Type=2&Pen%20width=5\"); not with --seed, --size,\n"
           "                   --plates, --settings, --read or --truchet\n"
           "  --out FILE       write the picture: .bmp, .png or .svg by extension; repeatable\n"
           "  --truchet        paint the Truchet-line painting instead (a raster picture: .bmp or .png)\n"
           "  --build-sheet FILE.pdf  write the build sheet: a cover page and one page per plate\n"
           "  --parts FILE.csv        write the parts list per plate: studs per colour (LEGO plates)\n"
           "                          or beads per bead colour (peg boards)\n"
           "  --wanted-list FILE.xml  write a BrickLink wanted list of 1 x 1 round plates\n"
           "                   (these three need --plates and a baseplate other than \"No baseplate\";\n"
           "                   the wanted list only a LEGO baseplate)\n"
           "  --beads RANGE    the bead range whose colours a peg-board build sheet and parts list\n"
           "                   name: " + ranges + " (any case, or a unique beginning: hama)\n"
           "  --settings FILE  start from section \"Settings\" of this settings file, as the desktop\n"
           "                   program loads it (a missing key takes its built-in default)\n"
           "  --section NAME   read section NAME of the --settings file instead (e.g. Defaults)\n"
           "  --read FILE.xml  read a project and rebuild its picture instead of painting a new one;\n"
           "                   the size is the project's\n"
           "  --project FILE   write the project (parameters and area table) of the painting\n"
           + thumbnailUsage() +
           "  --print-pdf FILE.pdf  write the painting as a vector PDF: by default a print shop's page\n"
           "                   (the printed size with a bleed, TrimBox, BleedBox and crop marks)\n"
           "  --paper PAPER    print on one page of PAPER instead, fitted inside the margins, or\n"
           "                   centred at --width-mm or --dpi: " + paperNameList() + " or WxHmm\n"
           "  --poster PAPER   print a poster on as many sheets of PAPER as the size needs, with cut\n"
           "                   marks and each sheet's row and column (needs --width-mm or --dpi)\n"
           "  --width-mm MM    the printed width in millimetres (1..10000); the height follows\n"
           "  --dpi N          the printed size at N painting pixels per inch (1..10000); a print\n"
           "                   shop's page without --width-mm or --dpi is printed at 300\n"
           "  --overlap MM     how far the poster's sheets overlap for glueing (0..100, default 10)\n"
           "  --bleed MM       the print shop's bleed around the printed size (0..25, default 3)\n"
           "  --margin MM      the free edge of each page or sheet (0..50, default 10)\n"
           + animateUsage() +
           "  --plot-svg FILE.svg  write the painting for a pen plotter: one layer per colour (white\n"
           "                   left out), areas hatched edge to edge, black lines as strokes side by\n"
           "                   side, travel between strokes kept short; on --paper (default A4),\n"
           "                   fitted inside --margin or at --width-mm or --dpi\n"
           "  --hpgl FILE.hpgl the same drawing as HPGL, one pen number per layer\n"
           "  --pen MM         the plotter pen's width (0.05..5, default 0.5)\n"
           "  --speeds DOWN,UP,LIFT  drawing and travel speed in mm/s and seconds per pen lift for\n"
           "                   the plotting time printed (default 50.2,150.6,0.277)\n"
           "  --labels FILE.json  write every area's rectangle and colour class and the lines'\n"
           "                   rectangles, in pixels\n"
           "  --label-mask FILE.png  write each pixel's class as a grey level: red 40, blue 80,\n"
           "                   yellow 120, white 160, black 200, line 240\n"
           "  --help           show this text\n"
           "\n"
           "Many paintings: every output name may hold {seed}, {n} (the place in the list, from 1),\n"
           "{type} (1, 2 or truchet), {width} and {height}; in a batch each must hold {seed} or {n}.\n"
           "  --seeds LIST     paint these seeds: A-B, A,B,C or both (1-100,200)\n"
           "  --count N        paint N seeds drawn from --seed (from the clock without it)\n"
           "  --jobs N         paint N at a time (default: the machine's cores)\n"
           "  --shard K/N      paint only part K (1..N) of N: every N-th painting from the K-th\n"
           "  --manifest FILE  write a line per finished painting (.jsonl or .csv): seed, settings,\n"
           "                   share link, colour shares, areas, each file's size and SHA-256\n"
           "  --resume         skip the paintings whose files the manifest holds intact\n"
           "\n"
           "Exit status: 0 written, 1 a file could not be read or written or the canvas is too small\n"
           "for a Type 2 painting (nothing written), or in a batch some painting was not written\n"
           "(each is reported with its seed; the others are written), 2 usage error.\n";
}

// The error stays empty while the arguments are accepted; fail records the message and returns the
// outcome as it is at that point.
ParseOutcome parseCliArguments(const std::vector<std::string>& args)
{
    ParseOutcome outcome;
    CliOptions& o = outcome.options;
    // Compared with the argument count later, this tells thumbnailOptionsError whether any
    // argument besides the thumbnail options was given.
    std::size_t thumbnailArgs = 0;  // the arguments the thumbnail options took
    auto fail = [&](const std::string& message) {
        outcome.error = message;
        return outcome;
    };
    // Cross-option checks after the loop need to know whether --seed and --link were written,
    // because --link also fills o.seed.
    bool seedGiven = false, linkGiven = false;
    // Extensions compare in lower case, so "RUN.JSONL" passes as ".jsonl".
    auto endsIn = [](const std::string& file, std::initializer_list<const char*> extensions) {
        const std::string ext = lowerExtension(file);
        return std::any_of(extensions.begin(), extensions.end(), [&](const char* wanted) { return ext == wanted; });
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // On success i moves past the consumed value, so the loop resumes at the next option; an
        // option that is the last argument gets false and fails.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size())
                return false;
            into = args[++i];
            return true;
        };
        std::string v;
        // Help only sets a flag: later arguments are still parsed, and an unknown one still fails
        // before the help is honoured.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--truchet") {
            o.truchet = true;
        } else if (arg == "--plates") {
            o.plates = true;
        } else if (arg == "--set") {
            if (!value(v))
                return fail("--set needs KEY=VALUE");
            // The key ends at the first "=", so the value may hold further "=" signs; "Colour
            // 1=C00000" gives the key "Colour 1".
            const auto eq = v.find('=');
            if (eq == std::string::npos)
                return fail("--set needs KEY=VALUE, got \"" + v + "\"");
            const std::string key = v.substr(0, eq);
            if (!findSettingKey(key))
                return fail("--set: unknown settings key \"" + key + "\"");
            // Pairs keep their order, and a key given twice stays twice.
            o.settings.emplace_back(key, v.substr(eq + 1));
        } else if (arg == "--size") {
            std::pair<int, int> size;
            if (!value(v) || !parseSize(v, size))
                return fail("--size needs WxH with W and H from 1 to 13333");
            o.size = size;
        } else if (arg == "--seed") {
            std::uint32_t seed = 0;
            if (!value(v) || !parseWhole(v, seed))
                return fail("--seed needs a number from 0 to 4294967295");
            o.seed = seed;
            seedGiven = true;
        } else if (arg == "--link") {
            if (!value(v))
                return fail("--link needs the address of a painting");
            const PaintingLinkResult link = parsePaintingLink(v);
            if (!link.error.empty())
                return fail("--link: " + link.error);
            // The link's settings go after any --set given before it, while its seed and plates
            // flag replace what was there.
            o.settings.insert(o.settings.end(), link.link.settings.begin(), link.link.settings.end());
            o.seed = link.link.seed;
            o.plates = link.link.plates;
            linkGiven = true;
        } else if (arg == "--out") {
            if (!value(v))
                return fail("--out needs a file name");
            const std::string ext = lowerExtension(v);
            // The extension test ignores case, but the name is stored as written, so "A.PNG" is
            // accepted and kept as "A.PNG".
            if (ext != ".bmp" && ext != ".png" && ext != ".svg")
                return fail("--out: \"" + v + "\" must end in .bmp, .png or .svg");
            o.outputs.push_back(v);
        } else if (arg == "--build-sheet" || arg == "--parts" || arg == "--wanted-list") {
            // Each of the three options takes its own extension, and a repeated option replaces
            // the earlier file name.
            const std::string wanted = arg == "--build-sheet" ? ".pdf" : arg == "--parts" ? ".csv" : ".xml";
            if (!value(v) || lowerExtension(v) != wanted)
                return fail(arg + " needs a file name ending in " + wanted);
            (arg == "--build-sheet" ? o.buildSheet : arg == "--parts" ? o.partsList : o.wantedList) = v;
        } else if (arg == "--seeds") {
            // Seeds from repeated --seeds options accumulate in o.seedRanges.
            if (!value(v) || !parseSeedRanges(v, o.seedRanges))
                return fail("--seeds needs seeds from 0 to 4294967295 as A-B or A,B,C (or both: 1-10,20)");
        } else if (arg == "--count") {
            std::uint32_t count = 0;
            // The lower bound rejects --count 0, so an empty batch is never requested.
            if (!value(v) || !parseWhole(v, count) || count < 1)
                return fail("--count needs a number of paintings from 1 to 4294967295");
            o.count = count;
        } else if (arg == "--jobs") {
            unsigned jobs = 0;
            if (!value(v) || !parseWhole(v, jobs) || jobs < 1 || jobs > 1024)
                return fail("--jobs needs a number from 1 to 1024");
            o.jobs = jobs;
        } else if (arg == "--shard") {
            std::pair<unsigned, unsigned> shard;
            if (!value(v) || !parseShard(v, shard))
                return fail("--shard needs K/N with N parts and K from 1 to N, e.g. 2/8");
            o.shard = shard;
        } else if (arg == "--manifest") {
            // Extension comparison is case-insensitive, and the suffix decides the manifest's
            // format.
            if (!value(v) || !endsIn(v, {".jsonl", ".csv"}))
                return fail("--manifest needs a file name ending in .jsonl or .csv");
            o.manifest = v;
        } else if (arg == "--resume") {
            o.resume = true;
        } else if (arg == "--labels" || arg == "--label-mask") {
            const char* wanted = arg == "--labels" ? ".json" : ".png";
            if (!value(v) || !endsIn(v, {wanted}))
                return fail(arg + " needs a file name ending in " + wanted);
            (arg == "--labels" ? o.labels : o.labelMask) = v;
        } else if (arg == "--beads") {
            if (!value(v))
                return fail("--beads needs a bead range: one of " + beadRangeList());
            // A name may match several ranges as a beginning; exactly one match is needed, and the
            // option stores that range's id rather than the text typed.
            const std::vector<const BeadRange*> ranges = beadRangesNamed(v);
            if (ranges.size() > 1)
                return fail("--beads: \"" + v + "\" could mean more than one bead range; known ranges: " +
                            beadRangeList());
            if (ranges.empty())
                return fail("--beads: unknown bead range \"" + v + "\"; known ranges: " + beadRangeList());
            o.beads = ranges.front()->id;
        } else if (arg == "--settings" || arg == "--section" || arg == "--read" || arg == "--project") {
            // An empty argument, as in --read "", is rejected just like a missing one.
            if (!value(v) || v.empty())
                return fail(arg + " needs " + (arg == "--section" ? "a section name" : "a file name"));
            // field refers to the optional chosen by the option's name, so a single assignment
            // serves all four options.
            auto& field = arg == "--settings" ? o.settingsFile
                          : arg == "--section" ? o.settingsSection
                          : arg == "--read"    ? o.readProject
                                               : o.writeProject;
            field = v;
        } else if (arg == "--print-pdf") {
            if (!value(v) || lowerExtension(v) != ".pdf")
                return fail("--print-pdf needs a file name ending in .pdf");
            o.printPdf = v;
        } else if (arg == "--paper" || arg == "--poster") {
            // The message quotes the rejected text only when some text was given.
            if (!value(v) || !paperNamed(v))
                return fail(arg + " needs a paper: " + paperNameList() + ", or WxHmm with sides from 10 to 5000" +
                            (v.empty() ? "" : ", not \"" + v + "\""));
            (arg == "--paper" ? o.paper : o.poster) = v;
        } else if (arg == "--width-mm" || arg == "--dpi" || arg == "--overlap" || arg == "--bleed" ||
                   arg == "--margin") {
            // One table row per option holds its inclusive bounds and the field it fills; values
            // may have a fraction, while the message prints the bounds as whole numbers, so
            // "--overlap 150" reports "from 0 to 100".
            struct Range { double min, max; std::optional<double>* field; };
            const Range range = arg == "--width-mm" ? Range{1, 10000, &o.widthMm}
                                : arg == "--dpi"    ? Range{1, 10000, &o.dpi}
                                : arg == "--overlap" ? Range{0, 100, &o.overlap}
                                : arg == "--bleed"  ? Range{0, 25, &o.bleed}
                                                    : Range{0, 50, &o.margin};
            double number = 0;
            if (!value(v) || !parseLength(v, range.min, range.max, number))
                return fail(arg + " needs a number from " + std::to_string(int(range.min)) + " to " +
                            std::to_string(int(range.max)));
            *range.field = number;
        } else if (const std::size_t at = i; const auto thumbnail = parseThumbnailOption(args, i, o.thumbnail)) {
            if (!thumbnail->empty())
                return fail(*thumbnail);
            thumbnailArgs += i - at + 1;
        } else if (const auto animate = parseAnimateOption(args, i, o.animation)) {
            if (!animate->empty())
                return fail(*animate);
        } else if (std::string plotError; parsePlotOption(args, i, o, plotError)) {
            if (!plotError.empty())
                return fail(plotError);
        } else {
            return fail("unknown option \"" + arg + "\"");
        }
    }
    // With --help the options come back without any cross-option check, so "--help" alone is not
    // "nothing to write".
    if (o.help)
        return outcome;
    // Thumbnail checks run first; with thumbnail.project set, every later check is skipped,
    // including the need for an output file.
    if (const std::string error = thumbnailOptionsError(o.thumbnail, args.size() > thumbnailArgs); !error.empty())
        return fail(error);
    if (o.thumbnail.project)
        return outcome;
    // A link is a whole painting: another seed, size or starting point would paint another.
    if (linkGiven && (seedGiven || o.size || o.settingsFile || o.readProject || o.truchet ||
                      std::count(args.begin(), args.end(), "--plates") > 0))
        return fail("--link gives the seed, size and settings of a painting: it cannot be combined with "
                    "--seed, --size, --plates, --settings, --read or --truchet");
    if (o.plates && o.size)
        return fail("--plates and --size cannot be combined");
    if (o.settingsSection && !o.settingsFile)
        return fail("--section needs --settings FILE");
    // The project's size would otherwise conflict with a size taken from plates or --size.
    if (o.readProject && (o.plates || o.size))
        return fail("--read takes the size from the project: it cannot be combined with --plates or --size");
    if (o.readProject && o.truchet)
        return fail("--read rebuilds a project's painting: it cannot be combined with --truchet");
    // Plate outputs need a size that comes from a baseplate's plates.
    if (o.wantsPlateOutputs() && !o.plates)
        return fail("--build-sheet, --parts and --wanted-list need --plates: the size must come from a baseplate");
    if (const std::string error = printOptionsError(o); !error.empty())
        return fail(error);
    if (const std::string error = animateOptionsError(o); !error.empty())
        return fail(error);
    if (const std::string error = plotOptionsError(o); !error.empty())
        return fail(error);
    // forEachOutputFile visits every output name option, so any file option counts, not just
    // --out.
    bool writesAny = false;
    forEachOutputFile(o, [&](const std::string&) { writesAny = true; });
    if (!writesAny)
        return fail("nothing to write: give --out FILE");
    // Batch checks run only once some file is requested; they also enforce {seed} or {n} in each
    // output name.
    if (const std::string error = batchOptionsError(o, seedGiven, linkGiven); !error.empty())
        return fail(error);
    if (o.truchet && o.wantsPlateOutputs())
        return fail("--truchet paints no areas: it cannot be combined with --build-sheet, --parts or --wanted-list");
    if (o.truchet && o.writeProject)
        return fail("--truchet paints no areas: it cannot be saved as a project");
    // SVG is the only vector format --out accepts, and --truchet paints a raster picture.
    if (o.truchet)
        for (const std::string& file : o.outputs)
            if (lowerExtension(file) == ".svg")
                return fail("--truchet makes a raster picture, which \"" + file +
                            "\" cannot hold: write it as .bmp or .png");
    // The check that two options do not name the same file runs last, once every file name has
    // passed its own checks.
    if (const std::string error = sameFileError(o); !error.empty())
        return fail(error);
    // Every check passed: the error is empty and the options are complete.
    return outcome;
}

} // namespace gridora::cli
