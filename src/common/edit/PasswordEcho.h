// Password fields that show "*" for every typed character, as the office
// expects, whatever character the desktop style would draw.
#pragma once

class QLineEdit;

// Masks `edit`: echo mode Password with "*" as the mask character. Switching
// the echo mode to Normal and back later keeps "*".
void maskWithAsterisks(QLineEdit* edit);
