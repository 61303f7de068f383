#pragma once

// What the web module's entry points share: the one painting that lives in the module and
// what the last calls handed back (WebModule.cpp, WebEdit.cpp, WebPrint.cpp,
// WebPlot.cpp, WebAnimate.cpp).

#include "WebModule.h"

#include "editor/EditHistory.h"
#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
// Built natively for the timing tool, which calls the same entry points.
#define EMSCRIPTEN_KEEPALIVE
#endif

#include <cstdint>
#include <string>
#include <vector>

// Status codes of gridora_paint and gridora_open_project.
enum WebStatus : int { WebPainted = 0, WebInvalid = 1, WebCanvasTooSmall = 2 };

struct WebState
{
    gridora::Painting painting;
    gridora::ControlValues values;    // the values the painting was made or opened with
    gridora::EditHistory history;     // the edits of this painting, for undo and redo
    std::vector<std::uint8_t> view;   // the last view asked for, as canvas bytes R, G, B, A
    int viewWidth = 0, viewHeight = 0;
    std::string file;                 // the last file asked for
    std::string text;                 // the last message or description
};

// The module's one state (WebModule.cpp).
WebState& state();
