// The link through which the invoice settings open the picture window of the
// office's seal (<data folder>/IMAGE/SYSTEM01.JPG). The shell wires it to
// the customers' picture window, which books may not include; an empty link
// leaves the command disabled.
#pragma once

#include <functional>

class QWidget;

using SealPictureLink = std::function<void(QWidget* owner)>;
