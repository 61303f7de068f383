#pragma once

#include <QIcon>

namespace gridora::shell {

// The pictures of the four large option buttons, drawn at 40 x 40 pixels.
QIcon quickSizeIcon();
QIcon shapeSettingsIcon();
QIcon manualSizeIcon();
QIcon generalOptionsIcon();
// The program's own icon: a small painting.
QIcon applicationIcon();

} // namespace gridora::shell
