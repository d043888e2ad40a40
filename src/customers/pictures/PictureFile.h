// A record's picture in the data folder's IMAGE folder (customer "M<n>",
// shop "C<n>", the invoices' seal "SYSTEM01"), and the settings of the
// picture window: fit or actual size per picture, and the folder the
// operator last picked a file from.
#pragma once

#include <QImage>
#include <filesystem>
#include <string>
#include <string_view>

// <data folder>/IMAGE/<key><extension> ("IMAGE" matched in any case, as
// the office's folders mix "IMAGE" and "Image"); a '/' or '\\' of the key
// stands as '_', so the file is always in IMAGE itself.
std::filesystem::path picturePath(const std::filesystem::path& dataFolder, std::string_view key,
                                  std::string_view extension);

// Reads a JPEG or BMP file (by its content); false, leaving *image as it
// was, when the file cannot be read as a picture.
bool readPicture(const std::filesystem::path& file, QImage* image);

// Writes `image` as the JPEG picture of `key`, creating the IMAGE folder:
// the new file is written whole under a temporary name and renamed over the
// old one, so a failure never loses the picture there was. False on failure.
bool writePicture(const std::filesystem::path& dataFolder, std::string_view key,
                  const QImage& image);

// BPIMAGE.INI [SCRMODE] <key> in the data folder's LOG folder: "T" fits
// the picture to the window.
bool loadFitToWindow(const std::filesystem::path& dataLog, std::string_view key);
void saveFitToWindow(const std::filesystem::path& dataLog, std::string_view key, bool fit);

// SLSTRING.INI [Directory] GetPicDir in the program's LOG folder, as typed
// (a folder name keeps its case); `fallback` when unset.
std::string loadPictureFolder(const std::filesystem::path& programLog, std::string_view fallback);
void savePictureFolder(const std::filesystem::path& programLog, std::string_view folder);
