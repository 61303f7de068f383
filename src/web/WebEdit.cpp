// The editor's entry points of the web module: edits, undo and redo, projects.

#include "WebState.h"

#include "editor/EditTools.h"
#include "settings/DeliveredValues.h"
#include "storage/ProjectFile.h"

#include <string>

using namespace gridora;

extern "C" {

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
    ControlValues values = web.painting.WorkBitmap.empty() ? deliveredDefaults() : web.values;
    applyProjectRecord(record, painting, values);
    web.painting = std::move(painting);
    web.values = values;
    web.history.clear();
    web.text.clear();
    return WebPainted;
}

} // extern "C"
