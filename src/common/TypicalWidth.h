// How wide a grid column or an edit must be to show the widest value an
// office's typical data puts in its field: one rule for every window, from
// the field's width and the font's metrics, never from the average
// character (digits and Hangul syllables are wider than it).
#pragma once

#include <QString>

#include "common/grids/TableModel.h"

class QFontMetrics;

namespace xb {
struct FieldDef;
}

// Texts longer than this many bytes (addresses, notes) are shown by their
// start in an edit; shorter ones (names, numbers, dates, times, telephone
// numbers, places) are shown whole.
constexpr int kWholeTextBytes = 30;
// A grid column, which scrolls sideways, shows texts up to an address of
// 40 bytes whole; longer ones (notes, search keys) by their start.
constexpr int kWholeColumnBytes = 40;

// What a value of a field of `chars` characters is drawn as.
enum class ValueKind { Text, Amount, Date, Phone };

// The widest text of `kind` a field of `chars` characters holds for typical
// data: "2024.09.01", "010-9876-5432", an amount of that many digits (at
// most 999,999,999), or a text of that many digits or half as many Hangul
// syllables, whichever `metrics` draws wider.
QString widestTypicalText(ValueKind kind, int chars, const QFontMetrics& metrics);

// The characters column `column` shows whole: its field's width when the
// field is known and not longer than kWholeColumnBytes, else the width the
// column asks for; -1 for a long text shown by its start.
int shownCharacters(const TableColumn& column, const xb::FieldDef* field);

// The kind a column's cell format draws.
ValueKind valueKindOf(const TableColumn& column);

// The pixels an edit needs to show the widest typical value of a field of
// `chars` characters whole, frame and margins included.
int typicalEditWidth(ValueKind kind, int chars, const QFontMetrics& metrics);
