#pragma once

#include <QIcon>
#include <QPixmap>

namespace gridora::shell {

// The help image of the help buttons and the group box captions: a white question
// mark on a blue disc, `size` pixels square.
QPixmap helpImage(int size);
QIcon helpIcon();

} // namespace gridora::shell
