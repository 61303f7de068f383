// The painting core as a WebAssembly module: what web/site/gridora-worker.js calls. One
// painting at a time lives here; its pixels and files stay valid until the next call.
// tools/ builds the same file natively to time the core against the page.

#include "WebModule.h"

#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"
#include "painting/RandomGenerator.h"
#include "session/PaintingLink.h"
#include "session/PaintingTypes.h"
#include "storage/PictureWriters.h"
#include "settings/DeliveredValues.h"
#include "settings/SettingKeys.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
// Built natively for the timing tool, which calls the same entry points.
#define EMSCRIPTEN_KEEPALIVE
#endif

#include <string>
#include <vector>

using namespace gridora;

namespace {

// What the page receives from a call: the last painting and its files.
struct WebState
{
    Painting painting;
    std::vector<std::uint32_t> rgba;  // the painting's pixels as canvas bytes R, G, B, A
    std::string file;                 // the last file asked for
    std::string text;                 // the last message or description
};

WebState& state()
{
    static WebState web;
    return web;
}

// Bitmap32 holds 0xAARRGGBB; a canvas wants bytes R, G, B, A, which is 0xAABBGGRR read
// as a little-endian word.
void toCanvasBytes(const Bitmap32& bitmap, std::vector<std::uint32_t>& rgba)
{
    const std::vector<Colour32>& pixels = bitmap.pixels();
    rgba.resize(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t c = pixels[i];
        rgba[i] = 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
    }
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
    ValueRequest request;
    request.settings = link.link.settings;
    request.plates = link.link.plates;
    const ControlValues values = controlValuesFor(request);
    RandomGenerator random;
    if (link.link.seed)
        random.fixSeed(*link.link.seed);
    else
        random.seedFromClock();
    Painting painting;
    if (paintByType(painting, values, random) != PaintStatus::Painted) {
        web.text = "the canvas of " + std::to_string(values.paintWidth) + " x " + std::to_string(values.paintHeight) +
                   " pixels is too small for a Type 2 painting with pen width " + std::to_string(values.widthBar);
        return WebCanvasTooSmall;
    }
    web.painting = std::move(painting);
    toCanvasBytes(web.painting.WorkBitmap, web.rgba);
    web.text.clear();
    return WebPainted;
}

EMSCRIPTEN_KEEPALIVE int gridora_width() { return state().painting.WorkBitmap.width(); }
EMSCRIPTEN_KEEPALIVE int gridora_height() { return state().painting.WorkBitmap.height(); }
// The generator state the last painting started from: its seed.
EMSCRIPTEN_KEEPALIVE std::uint32_t gridora_seed() { return state().painting.seed; }
// The last painting's pixels, width x height x 4 bytes.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* gridora_pixels() { return state().rgba.data(); }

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

// The reason of the last refusal, or the text of gridora_describe_keys().
EMSCRIPTEN_KEEPALIVE const char* gridora_text() { return state().text.c_str(); }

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
