// The 500 x 263 product picture of the splash window and the about box.
#pragma once

#include <QPixmap>

QPixmap productPicture();
