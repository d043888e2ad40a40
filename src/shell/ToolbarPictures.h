// The pictures of the main window's toolbar buttons, drawn by the program
// itself at start (no picture files to ship or lose).
#pragma once

#include <QIcon>
#include <QString>

// The picture of the toolbar button named `buttonName` ("SpeedButtonDay",
// "SpeedButtonDRRep90", "SpeedButtonDRGuest", "SpeedButtonDRGuestSMS",
// "SpeedButtonCorp", "SpeedButtonCID", "SpeedButtonSMSCall"); a null icon
// for any other name.
QIcon toolbarPicture(const QString& buttonName);
