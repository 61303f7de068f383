// The painting core as a WebAssembly module: what web/site/gridora-worker.js calls. One
// painting at a time lives here; the page receives only what it shows (a view fitted by
// area averaging), and the full picture only as a file or a 1:1 view. What a call hands
// back (view bytes, a file, a text) stays valid until the next call of that kind.
// Here: painting, the fitted view, files and texts; the editor's entry points are in
// WebEdit.cpp, the printed PDF's in WebPrint.cpp. tools/ builds this file natively to
// time the core against the page.

#include "WebState.h"

#include "painting/AreaAverage.h"
#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"
#include "painting/RandomGenerator.h"
#include "session/PaintingLink.h"
#include "session/PaintingTypes.h"
#include "storage/PictureWriters.h"
#include "settings/DeliveredValues.h"
#include "settings/SettingKeys.h"

#include <string>

using namespace gridora;

WebState& state()
{
    static WebState web;
    return web;
}

extern "C" {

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
    ValueRequest request;
    request.settings = link.link.settings;
    request.plates = link.link.plates;
    const ControlValues values = controlValuesFor(request);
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
    const ControlValues defaults = deliveredDefaults();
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
