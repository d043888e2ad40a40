// The picture inside an older embedded-object file (IMAGE/M<n>.OLE): the
// object was a Paintbrush bitmap or a photo whose bytes lie in one of the
// compound file's streams, so the file is read, never written.
#pragma once

#include <QImage>
#include <filesystem>

enum class OlePictureRead {
  Read,        // *image holds the picture
  Unreadable,  // the file is missing, not a compound file, or damaged
  NoPicture,   // a compound file without a BMP, DIB or JPEG stream in it
};

// Reads the first BMP, DIB or JPEG picture found in the streams of the
// compound file `file` (which may follow a short header of the program that
// wrote it). *image is changed only on Read. Never writes to the file.
OlePictureRead readOlePicture(const std::filesystem::path& file, QImage* image);
