// The painting core as a WebAssembly module: what web/site/gridora-worker.js calls. One
// painting at a time lives here; the page receives only what it shows (a view fitted by
// area averaging), and the full picture only as a file or a 1:1 view. What a call hands
// back (view bytes, a file, a text) stays valid until the next call of that kind.
// tools/ builds the same file natively to time the core against the page.

#include "WebModule.h"

#include "CliOptions.h"
#include "CliPrint.h"
#include "CliRun.h"

#include "editor/EditTools.h"
#include "painting/AreaAverage.h"
#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"
#include "painting/RandomGenerator.h"
#include "print/PaintingRectangles.h"
#include "print/PrintPdf.h"
#include "session/PaintingLink.h"
#include "session/PaintingTypes.h"
#include "storage/PictureWriters.h"
#include "storage/ProjectFile.h"
#include "settings/SettingKeys.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
// Built natively for the timing tool, which calls the same entry points.
#define EMSCRIPTEN_KEEPALIVE
#endif

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using namespace gridora;

namespace {

// What the page receives from a call: the last painting and its files.
struct WebState
{
    Painting painting;
    ControlValues values;             // the values the painting was made or opened with
    EditHistory history;              // the edits of this painting, for undo and redo
    std::vector<std::uint8_t> view;   // the last view asked for, as canvas bytes R, G, B, A
    int viewWidth = 0, viewHeight = 0;
    std::string file;                 // the last file asked for
    std::string text;                 // the last message or description
};

WebState& state()
{
    static WebState web;
    return web;
}

} // namespace

extern "C" {

// Status codes of gridora_paint.
enum WebStatus : int { WebPainted = 0, WebInvalid = 1, WebCanvasTooSmall = 2 };

// Paints the painting a share link's query describes (seed and settings keys over the
// renderer's delivered defaults), as gridora-cli --link paints it. On a refusal the
// reason is in gridora_text() and the last painting stays.
EMSCRIPTEN_KEEPALIVE int gridora_paint(const char* query)
{
    WebState& web = state();
    const PaintingLinkResult link = parsePaintingLink(query);
    if (!link.error.empty()) {
        web.text = link.error;
        return WebInvalid;
    }
    cli::CliOptions options;
    options.settings = link.link.settings;
    options.plates = link.link.plates;
    const ControlValues values = cli::controlValuesFor(options);
    RandomGenerator random;
    if (link.link.seed)
        random.fixSeed(*link.link.seed);
    else
        random.seedFromClock();
    // Painted in place: a refused Type 2 canvas leaves the last painting whole, and the
    // module's memory holds one painting, not the old and the new side by side.
    if (paintByType(web.painting, values, random) != PaintStatus::Painted) {
        web.text = "the canvas of " + std::to_string(values.paintWidth) + " x " + std::to_string(values.paintHeight) +
                   " pixels is too small for a Type 2 painting with pen width " + std::to_string(values.widthBar);
        return WebCanvasTooSmall;
    }
    web.values = values;
    web.history.clear();
    web.text.clear();
    return WebPainted;
}

EMSCRIPTEN_KEEPALIVE int gridora_width() { return state().painting.WorkBitmap.width(); }
EMSCRIPTEN_KEEPALIVE int gridora_height() { return state().painting.WorkBitmap.height(); }
// The generator state the last painting started from: its seed.
EMSCRIPTEN_KEEPALIVE std::uint32_t gridora_seed() { return state().painting.seed; }

// Fits the last painting into boxWidth x boxHeight pixels (never enlarged; a box of the
// painting's size gives its pixels) by area averaging, as canvas bytes at
// gridora_view_data(), gridora_view_width() x gridora_view_height() x 4 long. Returns the
// view's width (0 when there is no painting).
EMSCRIPTEN_KEEPALIVE int gridora_view(int boxWidth, int boxHeight)
{
    WebState& web = state();
    const Bitmap32& bitmap = web.painting.WorkBitmap;
    const FittedSize fit = fittedSize(bitmap.width(), bitmap.height(), boxWidth, boxHeight);
    averagedCanvasBytes(bitmap, fit.width, fit.height, web.view);
    web.viewWidth = fit.width;
    web.viewHeight = fit.height;
    return fit.width;
}
EMSCRIPTEN_KEEPALIVE int gridora_view_height() { return state().viewHeight; }
EMSCRIPTEN_KEEPALIVE const std::uint8_t* gridora_view_data() { return state().view.data(); }

// Status codes of the edits.
enum WebEditStatus : int { WebEdited = 0, WebUnchanged = 1, WebRefused = 2 };
// The edit tools of gridora_edit.
enum WebTool : int { WebRecolour = 0, WebMerge = 1, WebCut = 2 };

// Edits the painting at its own size, as the desktop program's edit tab does: 0 recolour
// the area at (x, y) with colour `option` (1..5), 1 merge the area at (x, y) with the one
// at (x2, y2), 2 cut the area at (x, y) across (`option` 0) or down (1). Returns 0 when
// the painting changed, 1 when nothing did and 2 when a cut is refused, with the reason
// in gridora_text(). The edits go into the files written next.
EMSCRIPTEN_KEEPALIVE int gridora_edit(int tool, int x, int y, int x2, int y2, int option)
{
    WebState& web = state();
    web.text.clear();
    if (web.painting.WorkBitmap.empty())
        return WebUnchanged;
    EditResult result;
    if (tool == WebRecolour)
        result = Recolor(web.painting, web.values, x, y, option, web.history);
    else if (tool == WebMerge)
        result = MergeAreas(web.painting, web.values, x, y, x2, y2, web.history);
    else if (tool == WebCut)
        result = CutCell(web.painting, web.values, x, y, option != 0, web.history);
    if (result.refusal == EditRefusal::TableFull)
        web.text = "Nothing cut: the painting holds the most areas it can (" + std::to_string(AreaCapacity) + ").";
    else if (result.refusal == EditRefusal::HiddenPart)
        web.text = "Nothing cut: a part would be no wider than the lines (" + std::to_string(web.values.widthBar) +
                   " px) and would not show. Cut further from the lines.";
    else if (tool == WebMerge && !result.changed)
        web.text = "Nothing merged: two areas merge only when they share a whole side.";
    return result.changed ? WebEdited : web.text.empty() || tool != WebCut ? WebUnchanged : WebRefused;
}

// Undoes the newest edit (step -1) or brings back the newest undone one (step 1); returns
// whether the painting changed.
EMSCRIPTEN_KEEPALIVE int gridora_undo_redo(int step)
{
    WebState& web = state();
    const EditResult result = step < 0 ? web.history.ApplyHistory(web.painting, web.values)
                                       : web.history.Redo(web.painting, web.values);
    return result.changed ? 1 : 0;
}
// How many edits can be undone and redone.
EMSCRIPTEN_KEEPALIVE int gridora_undo_count() { return state().history.HistoryCount(); }
EMSCRIPTEN_KEEPALIVE int gridora_redo_count() { return state().history.RedoCount(); }

// Writes the project of the last painting (its areas, edits included, and its values, as
// the desktop program saves it) at gridora_file_data(); returns its size.
EMSCRIPTEN_KEEPALIVE int gridora_project()
{
    WebState& web = state();
    web.file = projectText(web.painting, web.values);
    return int(web.file.size());
}

// Opens a project's text as the painting, as the desktop program reads it; returns 0
// when opened, 1 when refused with the reason in gridora_text() (the painting stays).
EMSCRIPTEN_KEEPALIVE int gridora_open_project(const char* text)
{
    WebState& web = state();
    ProjectRecord record;
    const FileResult parsed = parseProjectText(text, "the project", record);
    if (!parsed) {
        web.text = parsed.message;
        return WebInvalid;
    }
    Painting painting;
    ControlValues values = web.painting.WorkBitmap.empty() ? cli::deliveredDefaults() : web.values;
    applyProjectRecord(record, painting, values);
    web.painting = std::move(painting);
    web.values = values;
    web.history.clear();
    web.text.clear();
    return WebPainted;
}

// Writes the last painting, edits included, as the printed PDF gridora-cli --print-pdf
// writes: `options` are the renderer's print options one a line ("--paper", "A4",
// "--dpi", "300"; none: a print shop's page with bleed), read and checked as the
// renderer reads them. Returns the size at gridora_file_data(), or 0 with the reason in
// gridora_text().
EMSCRIPTEN_KEEPALIVE int gridora_print_pdf(const char* options)
{
    WebState& web = state();
    web.file.clear();
    static const std::vector<std::string> printOptions{"--paper", "--poster", "--width-mm", "--dpi",
                                                       "--overlap", "--bleed", "--margin"};
    std::vector<std::string> arguments{"--print-pdf", "painting.pdf"};
    std::istringstream lines(options);
    for (std::string line; std::getline(lines, line);) {
        const bool option = line.rfind("--", 0) == 0;
        if (option && std::find(printOptions.begin(), printOptions.end(), line) == printOptions.end()) {
            web.text = "unknown print option \"" + line + "\"";
            return 0;
        }
        arguments.push_back(line);
    }
    const cli::ParseOutcome parsed = cli::parseCliArguments(arguments);
    if (!parsed.error.empty()) {
        web.text = parsed.error;
        return 0;
    }
    if (web.painting.WorkBitmap.empty()) {
        web.text = "nothing is painted yet";
        return 0;
    }
    const cli::PrintPlan plan = cli::printPagesFor(parsed.options, web.painting.WorkBitmap.width(),
                                                   web.painting.WorkBitmap.height());
    if (!plan.error.empty()) {
        web.text = plan.error;
        return 0;
    }
    web.file = printPdfBytes(printRectangles(web.painting, web.values), plan.pages, "Gridora Creator painting");
    return int(web.file.size());
}

// Writes the last painting as 0 PNG, 1 BMP or 2 SVG; the bytes are gridora_file_data()
// and gridora_file_size() long. Returns the size (0 when there is no painting).
EMSCRIPTEN_KEEPALIVE int gridora_file(int format)
{
    WebState& web = state();
    const Bitmap32& bitmap = web.painting.WorkBitmap;
    web.file = format == 0 ? pngBytes(bitmap) : format == 1 ? bmpBytes(bitmap) : svgText(bitmap);
    return int(web.file.size());
}
EMSCRIPTEN_KEEPALIVE const char* gridora_file_data() { return state().file.data(); }

// The reason of the last refusal, or the text of gridora_describe_keys(): UTF-8,
// gridora_text_size() bytes long (a link's decoded key may hold a null).
EMSCRIPTEN_KEEPALIVE const char* gridora_text() { return state().text.c_str(); }
EMSCRIPTEN_KEEPALIVE int gridora_text_size() { return int(state().text.size()); }

// The settings keys as JSON lines the page builds its controls from: name, form, range
// and the delivered default as text, one key a line in the settings file's order;
// "Baseplate" also lists the captions of its entries.
EMSCRIPTEN_KEEPALIVE const char* gridora_describe_keys()
{
    static const char* forms[] = {"integer", "switch", "spin", "colour", "choice"};
    const ControlValues defaults = cli::deliveredDefaults();
    std::string& text = state().text;
    text = "[";
    for (const SettingKey& key : settingKeysInSaveOrder()) {
        text += text.size() > 1 ? ",\n" : "\n";
        text += "{\"name\":\"" + std::string(key.name) + "\",\"form\":\"" + forms[int(key.form)] +
                "\",\"min\":" + std::to_string(key.min) + ",\"max\":" + std::to_string(key.max) +
                ",\"value\":\"" + settingText(defaults, key) + "\"";
        if (key.number == &ControlValues::baseplate) {
            text += ",\"choices\":[";
            for (const Baseplate& plate : BaseplateTable)
                text += (text.back() == '[' ? "\"" : ",\"") + std::string(plate.caption) + "\"";
            text += "]";
        }
        text += "}";
    }
    text += "\n]";
    return text.c_str();
}

} // extern "C"
