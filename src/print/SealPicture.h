// The company seal as printed on invoices: the picture turned red on white.
#pragma once

#include <QImage>

// Every pixel whose blue and green are both above 128 becomes white, every
// other pure red. A null picture gives a null picture.
QImage RedSeal(const QImage& picture);
